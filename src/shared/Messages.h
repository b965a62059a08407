#pragma once

#include <QString>

// Every message box of the program goes through one service: the real
// program shows a QMessageBox (components/MessageBoxes.h), tests install a
// scripted answerer that records each question. Boxes carry the buttons and
// title as given and no icon.

inline const QString kProgramTitle = QStringLiteral("Lumivex 2.0");

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString Text;
    QString Title = kProgramTitle;
    MessageButtons Buttons = MessageButtons::Ok;
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer Ask(const MessageRequest& request) = 0;
};

// The installed service. Without one, a box is answered as if its window
// were closed (Ok, No or Cancel) and its text goes to the debug log.
MessageService& Messages();

// Installs service (not owned) for as long as the returned guard lives and
// restores the one it replaced.
class ScopedMessageService
{
public:
    explicit ScopedMessageService(MessageService* service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

// An OK box with the program's title.
void ShowMessage(const QString& text, const QString& title = kProgramTitle);

// A question with the given buttons and the program's title.
MessageAnswer AskQuestion(const QString& text, MessageButtons buttons,
                          const QString& title = kProgramTitle);
