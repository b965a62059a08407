#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QPushButton;
struct DialogColorTargets;

// The skeleton the program's OK/Cancel/Help windows share: buttons that
// never take Enter as the default button, Enter anywhere in the window
// running OK, the colour rule run when the window shows (or at every
// activation), and help through one hook. A window makes its buttons where
// its tab order wants them, lists its colour targets in Form_Activate and
// overrides what it does differently.
//
// Window is QDialog for a true dialog (Esc cancels, it centres over its
// parent), or QWidget for a window flagged Qt::Dialog that keeps to a plain
// window's keys and placement. Use the names DialogBase and
// DialogWindowBase below.
template <class Window> class DialogFrame : public Window
{
public:
    explicit DialogFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Accepts a dialog, closes a window.
    virtual void OKBtn_Click();
    // Rejects a dialog, closes a window.
    virtual void CancelBtn_Click();
    // Runs the help hook, when the window has one.
    void HelpBtn_Click();

    // The standard buttons; a window without Help leaves HelpBtn empty.
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    // The tooltips of the standard buttons; an empty one sets none.
    struct ButtonTips
    {
        QString OK;
        QString Cancel;
        QString Help;
    };
    enum class HelpButton { None, Shown };
    // The panel Frame1 the window's controls stand on: it fills its own
    // background and the window, within a small margin.
    QFrame* MakePanel();
    // Makes OKBtn, CancelBtn and (with HelpButton::Shown) HelpBtn on
    // parent, in that tab order, and connects them to their handlers.
    void MakeStandardButtons(QWidget* parent, const ButtonTips& tips,
                             HelpButton help = HelpButton::Shown);
    // A push button that leaves Enter to the window.
    static QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text,
                                   const QString& tip);
    // A row of buttons kept to the right; null entries are passed over.
    static QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
    // The standard buttons as such a row.
    QHBoxLayout* StandardButtonRow() const;

    void SetHelp(std::function<void()> help);

    // When Form_Activate runs: once the window shows, or also every time it
    // becomes the active window (the scheme may have changed meanwhile).
    enum class Activation { OnShow, OnEveryActivation };
    void SetActivation(Activation activation) { activation_ = activation; }
    // Paints the window with the colour scheme and sets its focus.
    virtual void Form_Activate() = 0;
    // Runs Form_Activate as the window shows; a window that must let the
    // show finish first runs it later.
    virtual void ActivateOnShow();
    // The colour rule over targets, with the current scheme and options.
    static void ApplyColorRule(const DialogColorTargets& targets);

    // Enter anywhere in the window: runs OK unless the window says
    // otherwise. False leaves the key to the window's own class.
    virtual bool EnterPressed();

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> help_;
    Activation activation_ = Activation::OnShow;
};

using DialogBase = DialogFrame<QDialog>;
using DialogWindowBase = DialogFrame<QWidget>;
extern template class DialogFrame<QDialog>;
extern template class DialogFrame<QWidget>;
