#pragma once

#include <QStringList>

#include "components/window/NameDialog.h"

// The new-favourite-list dialog: asks for the name of a new list. Modal;
// the caller reads the answer after it has closed. A name is refused, with a
// message, when it is blank, is no valid file name, or names a list that
// already exists.
class SetFavNew1 : public NameDialog
{
    Q_OBJECT

public:
    // existingNames are the lists there are, compared exactly.
    explicit SetFavNew1(QStringList existingNames, QWidget* parent = nullptr);

    // The name as typed, blanks included; empty unless OK confirmed one.
    QString NEWFAVORITELIST;
    // On when the dialog was cancelled with its Cancel button.
    bool CANCEL_FLG = false;

    void OKBtn_Click() override;
    void CancelBtn_Click() override;

private:
    QStringList existingNames_;
};
