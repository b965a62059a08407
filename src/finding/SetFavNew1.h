#pragma once

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-favourite-list dialog: asks for the name of a new list. Modal;
// the caller reads the answer after it has closed. A name is refused, with a
// message, when it is blank, is no valid file name, or names a list that
// already exists.
class SetFavNew1 : public QDialog
{
    Q_OBJECT

public:
    // existingNames are the lists there are, compared exactly.
    explicit SetFavNew1(QStringList existingNames, QWidget* parent = nullptr);

    // The name as typed, blanks included; empty unless OK confirmed one.
    QString NEWFAVORITELIST;
    // On when the dialog was cancelled with its Cancel button.
    bool CANCEL_FLG = false;

    void OKBtn_Click();
    void CancelBtn_Click();

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();

    QStringList existingNames_;
};
