#include "components/window/DialogBase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "shared/SharedState.h"

DialogBase::DialogBase(QWidget* parent) : QDialog(parent) {}

void DialogBase::OKBtn_Click()
{
    accept();
}

void DialogBase::CancelBtn_Click()
{
    reject();
}

void DialogBase::HelpBtn_Click()
{
    if (help_)
        help_();
}

void DialogBase::SetHelp(std::function<void()> help)
{
    help_ = std::move(help);
}

QFrame* DialogBase::MakePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    return panel;
}

QPushButton* DialogBase::MakeButton(QWidget* parent, const QString& name, const QString& text,
                                    const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

void DialogBase::MakeStandardButtons(QWidget* parent, const ButtonTips& tips, HelpButton help)
{
    OKBtn = MakeButton(parent, QStringLiteral("OKBtn"), QStringLiteral("OK"), tips.OK);
    CancelBtn =
        MakeButton(parent, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), tips.Cancel);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
    if (help == HelpButton::Shown) {
        HelpBtn = MakeButton(parent, QStringLiteral("HelpBtn"), QStringLiteral("Help"), tips.Help);
        connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    }
}

QHBoxLayout* DialogBase::ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        if (button)
            row->addWidget(button);
    }
    return row;
}

QHBoxLayout* DialogBase::StandardButtonRow() const
{
    return ButtonRow({OKBtn, CancelBtn, HelpBtn});
}

void DialogBase::ApplyColorRule(const DialogColorTargets& targets)
{
    const SharedState& state = State();
    ApplyDialogColorScheme(targets, state.Colors, state.Options);
}

void DialogBase::EnterPressed()
{
    OKBtn_Click();
}

void DialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void DialogBase::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (activation_ == Activation::OnEveryActivation && event->type() == QEvent::ActivationChange &&
        isActiveWindow())
        Form_Activate();
}

void DialogBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EnterPressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
