/*
 * Builds the find dialog from the option table and turns the user's pick into the search settings
 * in the shared state. The constructor lays out the controls and then runs Form_Load, which
 * disarms the search and restores the remembered option; OKBtn_Click stores the choice and arms it
 * again. Unloading happens in the destructor, so a dialog on the stack frees the Find tool when
 * its scope ends.
 */
#include "finding/FindFle1.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "shared/HelpPage.h"
#include "shared/SharedState.h"

namespace {
constexpr int kOptionRows = 17; // two columns of options
} // namespace

FindFle1::FindFle1(std::function<void()> releaseFindTool, QWidget* parent)
    : DialogBase(parent), releaseFindTool_(std::move(releaseFindTool))
{
    setObjectName(QStringLiteral("FindFle1"));
    setWindowTitle(QStringLiteral("Enter File to Locate"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Enter Name of File to Locate"), this);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame1);
    const auto& options = FindOptions();
    for (int i = 0; i < kFindOptionCount; ++i) {
        const FindOption& option = options[static_cast<std::size_t>(i)];
        auto* button = new QRadioButton(option.Caption, Frame1);
        button->setObjectName(QStringLiteral("RDSELECT_%1").arg(i));
        button->setToolTip(option.ToolTip);
        RDSELECT[static_cast<std::size_t>(i)] = button;
        // Options fill column 0 downwards, then column 1: option 20 lands in row 3, column 1, and
        // the typed option 33 in row 16, column 1, just above Text1 in row 17.
        grid->addWidget(button, i % kOptionRows, i / kOptionRows);
        connect(button, &QRadioButton::clicked, this, [this, i] { RDSELECT_Click(i); });
    }
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Enter File or Global Variable to Locate"));
    grid->addWidget(Text1, kOptionRows, 1);

    // Enter is handled once, by the dialog itself.
    MakeStandardButtons(this,
                        {QStringLiteral("Click OK to Start File Search"),
                         QStringLiteral("Click Cancel to Close File Search Window"), QString()});
    SetHelp([] { ShowContextHelp(HelpMainWindow); });
    SetHelpContext(this, HelpMainWindow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Frame1);
    layout->addLayout(StandardButtonRow());

    // Last, because it checks one of the radio buttons made above.
    Form_Load();
}

FindFle1::~FindFle1()
{
    Form_Unload();
}

void FindFle1::Form_Load()
{
    SharedState& state = State();
    state.USEFIND_FLG = false;
    if (state.FindOptionIndex < 0 || state.FindOptionIndex >= kFindOptionCount)
        state.FindOptionIndex = 0;
    // setChecked does not emit clicked, so RDSELECT_Click is not run and SelectedOption has to be
    // set by hand.
    RDSELECT[static_cast<std::size_t>(state.FindOptionIndex)]->setChecked(true);
    SelectedOption = state.FindOptionIndex;
    state.FindDialogOpen = true;
}

void FindFle1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame1};
    targets.SelectionControls = {Label1};
    for (QRadioButton* button : RDSELECT)
        targets.SelectionControls.append(button);
    targets.Entries = {Text1};
    targets.Buttons = {OKBtn, CancelBtn, HelpBtn};
    ApplyColorRule(targets);
}

void FindFle1::RDSELECT_Click(int index)
{
    SelectedOption = index;
    if (isVisible() && index == kTypedPatternOption)
        Text1->setFocus();
}

void FindFle1::OKBtn_Click()
{
    if (!OKBtn->isEnabled())
        return; // already on its way out
    const FindChoice choice = ChooseFindPatterns(SelectedOption, Text1->text());
    // Typed text can override the button, so the option stored is the one the rules settled on; it
    // is also the one checked at the next opening.
    SelectedOption = choice.Option;
    SharedState& state = State();
    state.FILE_TYPE = choice.FileType;
    state.USEFIND_FLG = true;
    state.FindFileType = choice.Filter;
    state.FindOptionIndex = choice.Option;
    OKBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    accept();
}

void FindFle1::CancelBtn_Click()
{
    // FILE_TYPE and the remembered option keep their earlier values.
    State().USEFIND_FLG = false;
    reject();
}

void FindFle1::Form_Unload()
{
    // The tool is put up once, however often this is called.
    if (unloaded_)
        return;
    unloaded_ = true;
    {
        ToolStateGuard guard; // putting the tool up runs no command
        if (releaseFindTool_)
            releaseFindTool_();
    }
    State().FindDialogOpen = false;
}
