#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "shared/Messages.h"

// Answers message boxes from a script and records every box shown.
// Installed for its own lifetime. A box with no scripted answer left is
// answered Ok, No or Cancel, as if its window were closed.
class ScriptedMessages final : public MessageService
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    // Queues answers for the next boxes, in order.
    ScriptedMessages& Answer(MessageAnswer answer);

    MessageAnswer Ask(const MessageRequest& request) override;

    const QList<MessageRequest>& Shown() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); }

private:
    std::deque<MessageAnswer> script_;
    QList<MessageRequest> shown_;
    ScopedMessageService installation_;
};
