/*
 * Builds a window with one entry field from the texts it is handed. The constructor makes the
 * panel first, then the controls that stand on it, and lays them out last. Colours and focus are
 * left to Form_Activate, so they are set anew each time it runs.
 */
#include "components/window/NameDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "shared/Messages.h"

NameDialog::NameDialog(const NameDialogTexts& texts, QWidget* parent) : DialogBase(parent)
{
    setWindowTitle(texts.Title);
    setModal(true);

    Frame1 = MakePanel();
    Label1 = new QLabel(texts.Label, Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(texts.NameToolTip);
    MakeStandardButtons(Frame1, {texts.OKToolTip, texts.CancelToolTip, QString()},
                        HelpButton::None);
    OKBtn->setAutoDefault(true);
    OKBtn->setDefault(true);

    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    frameLayout->addLayout(StandardButtonRow());
    resize(340, 120);
}

void NameDialog::Form_Activate()
{
    ApplyColorRule({this, {Frame1}, {Label1}, {Text1}, {}, {OKBtn, CancelBtn}});
    Text1->setFocus();
}

void NameDialog::RefuseName(const QString& message)
{
    // The focus moves only after ShowMessage has returned, so the user can correct the name at
    // once.
    ShowMessage(message);
    Text1->setFocus();
}
