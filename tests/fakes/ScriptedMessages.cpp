/*
 * Stands in for message boxes: a box is recorded, then answered from the queue, or by a fallback
 * that depends on its buttons.
 */
#include "fakes/ScriptedMessages.h"

ScriptedMessages::ScriptedMessages() : installation_(this) {}

ScriptedMessages::~ScriptedMessages() = default;

ScriptedMessages& ScriptedMessages::Answer(MessageAnswer answer)
{
    script_.push_back(answer);
    return *this;
}

MessageAnswer ScriptedMessages::Ask(const MessageRequest& request)
{
    shown_.append(request);
    if (!script_.empty()) {
        const MessageAnswer answer = script_.front();
        script_.pop_front();
        return answer;
    }
    // YesNo has no Cancel to give, so its fallback is No; the two sets with a Cancel button leave
    // the switch for the return below.
    switch (request.Buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

QStringList ScriptedMessages::Texts() const
{
    QStringList texts;
    for (const MessageRequest& request : shown_)
        texts.append(request.Text);
    return texts;
}
