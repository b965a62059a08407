#pragma once

#include "shared/Messages.h"

class QWidget;

// The program's message-box service: a QMessageBox without icon, with the
// title and buttons asked for, modal over the given parent. The text is
// always shown as plain text, markup included.
class QtMessageBoxes final : public MessageService
{
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    MessageAnswer Ask(const MessageRequest& request) override;

private:
    QWidget* parent_;
};
