/*
 * Sends every question to the installed service, or to a fallback that answers without waiting for
 * anyone; both helper functions look the service up on each call, so a newly installed one takes
 * effect at once.
 */
#include "shared/Messages.h"

#include <QDebug>

namespace {

class UnattendedMessages final : public MessageService
{
public:
    MessageAnswer Ask(const MessageRequest& request) override
    {
        qDebug().noquote() << "message:" << request.Title << "-" << request.Text;
        switch (request.Buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            // Where a Cancel button exists it wins, so YesNoCancel gives Cancel and not No.
            break;
        }
        return MessageAnswer::Cancel;
    }
};

UnattendedMessages unattended;
MessageService* installed = nullptr;

} // namespace

MessageService& Messages()
{
    return installed ? *installed : unattended;
}

ScopedMessageService::ScopedMessageService(MessageService* service) : previous_(installed)
{
    installed = service;
}

ScopedMessageService::~ScopedMessageService()
{
    // Nested guards unwind to the outer service, and the outermost one back to the fallback.
    installed = previous_;
}

void ShowMessage(const QString& text, const QString& title)
{
    Messages().Ask({text, title, MessageButtons::Ok});
}

MessageAnswer AskQuestion(const QString& text, MessageButtons buttons, const QString& title)
{
    return Messages().Ask({text, title, buttons});
}
