#include "components/dialogs/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

MessageAnswer QtMessageBoxes::Ask(const MessageRequest& request)
{
    // A box asked for while a modal window is up (the full-screen slide show,
    // a dialog) belongs over that window, not behind it.
    QWidget* modal = QApplication::activeModalWidget();
    QMessageBox box(QMessageBox::NoIcon, request.Title, request.Text, QMessageBox::NoButton,
                    modal ? modal : parent_);
    // Texts carry page titles, file names and addresses from outside; as
    // rich text they could pull pictures off the disk and restyle the box.
    box.setTextFormat(Qt::PlainText);
    switch (request.Buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Closing a Yes/No box by its close box counts as No.
        return request.Buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
}
