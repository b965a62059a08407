/*
 * Gives the OK/Cancel/Help windows their shared buttons, keys and activation, once for QDialog and
 * once for QWidget. Button clicks and the Enter key meet in the virtual click handlers, so an
 * override of OKBtn_Click serves both. Showing the window leads through showEvent and
 * ActivateOnShow to the window's own Form_Activate, which can pass its targets to ApplyColorRule.
 * MakeStandardButtons must run before StandardButtonRow, which takes the button pointers as they
 * stand.
 */
#include "components/window/DialogBase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <type_traits>

#include "components/window/DialogColors.h"
#include "shared/SharedState.h"

template <class Window>
DialogFrame<Window>::DialogFrame(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags)
{}

template <class Window> void DialogFrame<Window>::OKBtn_Click()
{
    // Decided at compile time, because accept() exists only in QDialog and the QWidget version
    // would not compile with it.
    if constexpr (std::is_base_of_v<QDialog, Window>)
        this->accept();
    else
        this->close();
}

template <class Window> void DialogFrame<Window>::CancelBtn_Click()
{
    if constexpr (std::is_base_of_v<QDialog, Window>)
        this->reject();
    else
        this->close();
}

template <class Window> void DialogFrame<Window>::HelpBtn_Click()
{
    if (help_)
        help_();
}

template <class Window> void DialogFrame<Window>::SetHelp(std::function<void()> help)
{
    help_ = std::move(help);
}

template <class Window> QFrame* DialogFrame<Window>::MakePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setAutoFillBackground(true);
    // Becomes the window's own layout, of which Qt allows one per widget, so a window calls this
    // once.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    return panel;
}

template <class Window>
QPushButton* DialogFrame<Window>::MakeButton(QWidget* parent, const QString& name,
                                             const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    // In a dialog an auto-default button would click itself on Enter while focused, and
    // keyPressEvent would not get the key.
    button->setAutoDefault(false);
    return button;
}

template <class Window>
void DialogFrame<Window>::MakeStandardButtons(QWidget* parent, const ButtonTips& tips,
                                              HelpButton help)
{
    OKBtn = MakeButton(parent, QStringLiteral("OKBtn"), QStringLiteral("OK"), tips.OK);
    CancelBtn =
        MakeButton(parent, QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), tips.Cancel);
    QObject::connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
    if (help == HelpButton::Shown) {
        HelpBtn = MakeButton(parent, QStringLiteral("HelpBtn"), QStringLiteral("Help"), tips.Help);
        QObject::connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    }
}

template <class Window>
QHBoxLayout* DialogFrame<Window>::ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    // Starts without a parent; the layout or widget the caller adds it to takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        if (button)
            row->addWidget(button);
    }
    return row;
}

template <class Window> QHBoxLayout* DialogFrame<Window>::StandardButtonRow() const
{
    return ButtonRow({OKBtn, CancelBtn, HelpBtn});
}

template <class Window> void DialogFrame<Window>::ApplyColorRule(const DialogColorTargets& targets)
{
    const SharedState& state = State();
    ApplyDialogColorScheme(targets, state.Colors, state.Options);
}

template <class Window> bool DialogFrame<Window>::EnterPressed()
{
    OKBtn_Click();
    return true;
}

template <class Window> void DialogFrame<Window>::ActivateOnShow()
{
    Form_Activate();
}

template <class Window> void DialogFrame<Window>::showEvent(QShowEvent* event)
{
    Window::showEvent(event);
    ActivateOnShow();
}

template <class Window> void DialogFrame<Window>::changeEvent(QEvent* event)
{
    Window::changeEvent(event);
    // ActivationChange comes when the window loses activation as well as when it gains it;
    // isActiveWindow lets only the gain through.
    if (activation_ == Activation::OnEveryActivation && event->type() == QEvent::ActivationChange &&
        this->isActiveWindow())
        Form_Activate();
}

template <class Window> void DialogFrame<Window>::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EnterPressed()) {
        event->accept();
        return;
    }
    // Esc in a dialog goes on to QDialog here, which rejects without passing through
    // CancelBtn_Click.
    Window::keyPressEvent(event);
}

// The member bodies live in this file, so another Window type needs its own instantiation here.
template class DialogFrame<QDialog>;
template class DialogFrame<QWidget>;
