#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The captions and tooltips of a name dialog.
struct NameDialogTexts
{
    QString Title;
    QString Label;
    QString NameToolTip;
    QString OKToolTip;
    QString CancelToolTip;
};

// A small modal window that asks for one name: a label, the name box Text1,
// OK and Cancel on the panel Frame1. Each activation paints it with the
// colour scheme (the name box with the entry pair) and puts the focus into
// the name box. What OK and Cancel do is the subclass's.
class NameDialog : public QDialog
{
    Q_OBJECT

public:
    NameDialog(const NameDialogTexts& texts, QWidget* parent = nullptr);

    virtual void OKBtn_Click() = 0;
    virtual void CancelBtn_Click() = 0;

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Shows message, then puts the focus back into the name box; the
    // window stays open.
    void RefuseName(const QString& message);

private:
    void Form_Activate();
};
