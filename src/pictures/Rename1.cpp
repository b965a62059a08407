/*
 * Runs the rename window for the file that is current when the window is made. The constructor
 * copies that path into oldPath_ and shows it in full and as a bare name; the user types the new
 * name in Text1_1. OK hands both to RenameFileInPlace, and the status that comes back decides the
 * message, which hooks run and whether the window closes. The checks on the name are made in that
 * call, not here, so a new kind of refusal needs its own case in OKBtn_Click.
 */
#include "pictures/Rename1.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "pictures/FileRenaming.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

Rename1::Rename1(Hooks hooks, QWidget* parent)
    : DialogBase(parent), hooks_(std::move(hooks)), oldPath_(State().CurrentFile)
{
    setObjectName(QStringLiteral("Rename1"));
    setWindowTitle(QStringLiteral("Rename Image File"));
    setModal(true);

    Frame1 = MakePanel();
    Label1_0 = new QLabel(QStringLiteral("File Selected to Rename:"), Frame1);
    Label1_1 = new QLabel(QStringLiteral("Name of New File:"), Frame1);
    Label1_2 = new QLabel(oldPath_, Frame1);
    Label1_2->setObjectName(QStringLiteral("Label1_2"));
    Label1_2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1_2->setTextFormat(Qt::PlainText); // a path, whatever it holds
    // Takes what follows the last slash: in "/pics/a.png" the slash is at 5, so the name starts at
    // 6 and is "a.png". Without a slash lastIndexOf gives -1 and the whole text is used.
    Text1_0 = new QLineEdit(oldPath_.mid(oldPath_.lastIndexOf(QLatin1Char('/')) + 1), Frame1);
    Text1_0->setObjectName(QStringLiteral("Text1_0"));
    Text1_0->setReadOnly(true);
    Text1_0->setToolTip(QStringLiteral("Name of the File that will be Renamed"));
    Text1_1 = new QLineEdit(Frame1);
    Text1_1->setObjectName(QStringLiteral("Text1_1"));
    Text1_1->setToolTip(
        QStringLiteral("New Name of the File - No need to enter the File Extension"));
    MakeStandardButtons(Frame1, {QString(), QStringLiteral("Close the Rename File Window"),
                                 QStringLiteral("Help with Rename File Window")});
    SetHelp([] { ShowContextHelp(HelpRename); });

    auto* grid = new QGridLayout;
    grid->addWidget(Label1_0, 0, 0);
    grid->addWidget(Label1_2, 0, 1);
    grid->addWidget(Text1_0, 1, 1);
    grid->addWidget(Label1_1, 2, 0);
    grid->addWidget(Text1_1, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(StandardButtonRow());
    resize(480, 150);
}

void Rename1::OKBtn_Click()
{
    const RenameOutcome outcome = RenameFileInPlace(oldPath_, Text1_1->text());
    // Either hook may be left empty. Calling an empty std::function throws, hence the test here
    // and the one for Renamed.
    const auto refresh = [this] {
        if (hooks_.RefreshFileList)
            hooks_.RefreshFileList();
    };
    switch (outcome.Status) {
    case RenameStatus::Renamed:
        // The new path is announced before the file list is refreshed, so whatever follows the
        // file has moved on by the time the list is rebuilt.
        if (hooks_.Renamed)
            hooks_.Renamed(oldPath_, outcome.NewPath);
        refresh();
        ShowMessage(QStringLiteral("File Rename Successful"));
        accept();
        return;
    case RenameStatus::Exists:
        ShowMessage(QStringLiteral("File already exists - Cannot use this new File Name"));
        refresh();
        accept();
        return;
    // For a name that cannot be used, the window stays open with the typed text intact and the
    // cursor back in the box, ready for another try.
    case RenameStatus::EmptyName:
        ShowMessage(QStringLiteral("You must Enter a New Name for the File"));
        Text1_1->setFocus();
        return;
    case RenameStatus::NotOneName:
        ShowMessage(QStringLiteral("The New Name must be a File Name alone - without a Folder, "
                                   "\"/\", \".\" or \"..\""));
        Text1_1->setFocus();
        return;
    case RenameStatus::Missing:
        ShowMessage(QStringLiteral("File: ") + oldPath_ +
                    QStringLiteral(" not Found - Use Save as to Recreate File"));
        return;
    case RenameStatus::Failed:
        ShowMessage(outcome.Error.Message().trimmed());
        return;
    }
}

void Rename1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame1};
    targets.SelectionControls = {Label1_0, Label1_1, Label1_2};
    targets.Entries = {Text1_1};
    targets.Buttons = {OKBtn, CancelBtn, HelpBtn};
    ApplyColorRule(targets);
    const SharedState& state = State();
    // Text1_0 is left out of targets.Entries and coloured here with the read-only pair, so it
    // looks different from the box that can be edited.
    SetWidgetColors(Text1_0, ColorRoleKind::Entry, state.Colors.ReadOnlyBackColor,
                    state.Colors.ReadOnlyTextColor);
    // Focus is set on the first activation only; later ones, such as coming back from a message,
    // leave it where the user had it.
    if (firstActivation_) {
        firstActivation_ = false;
        Text1_1->setFocus();
    }
}
