#include "components/window/NameDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

NameDialog::NameDialog(const NameDialogTexts& texts, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(texts.Title);
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Label1 = new QLabel(texts.Label, Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(texts.NameToolTip);
    OKBtn = new QPushButton(QStringLiteral("OK"), Frame1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(texts.OKToolTip);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), Frame1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(texts.CancelToolTip);
    CancelBtn->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    frameLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Frame1);
    resize(340, 120);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
}

void NameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void NameDialog::Form_Activate()
{
    const SharedState& state = State();
    ApplyDialogColorScheme({this, {Frame1}, {Label1}, {Text1}, {}, {OKBtn, CancelBtn}},
                           state.Colors, state.Options);
    Text1->setFocus();
}

void NameDialog::RefuseName(const QString& message)
{
    ShowMessage(message);
    Text1->setFocus();
}
