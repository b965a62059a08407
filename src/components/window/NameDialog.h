#pragma once

#include "components/window/DialogBase.h"

class QFrame;
class QLabel;
class QLineEdit;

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
// the name box. What OK and Cancel do is the subclass's; Enter presses the
// default button, OK.
class NameDialog : public DialogBase
{
    Q_OBJECT

public:
    NameDialog(const NameDialogTexts& texts, QWidget* parent = nullptr);

    void OKBtn_Click() override = 0;
    void CancelBtn_Click() override = 0;

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    bool EnterPressed() override { return false; }
    // Shows message, then puts the focus back into the name box; the
    // window stays open.
    void RefuseName(const QString& message);

private:
    void Form_Activate() override;
};
