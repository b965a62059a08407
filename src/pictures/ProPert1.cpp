/*
 * Builds the image properties window and fills it once from the shared state. The constructor lays
 * out a path line and a grid of caption and value labels, then runs Form_Load, which reads the
 * properties of the current file and page and picks one of three displays. Nothing is read again
 * later, so the window keeps showing the file it was opened for even if the current file changes.
 * OK and Cancel both just close it.
 */
#include "pictures/ProPert1.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

ProPert1::ProPert1(QWidget* parent) : DialogBase(parent)
{
    setObjectName(QStringLiteral("ProPert1"));
    setWindowTitle(QStringLiteral("Image Properties"));
    // Closing the window also destroys it, so a pointer to it must not be used after OK, Cancel or
    // the title bar has closed it.
    setAttribute(Qt::WA_DeleteOnClose);

    Frame1 = MakePanel();
    Label1_0 = new QLabel(Frame1);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label1_0->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The path and the file's own values are shown as they are.
    Label1_0->setTextFormat(Qt::PlainText);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1_0, 0, 0, 1, 2);
    for (int row = 0; row < kPropertyRows; ++row) {
        Captions[row] = new QLabel(PropertyCaptions()[row], Frame1);
        Label2[row] = new QLabel(Frame1);
        Label2[row]->setObjectName(QStringLiteral("Label2_%1").arg(row));
        Label2[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Label2[row]->setTextFormat(Qt::PlainText);
        // The path takes grid row 0 across both columns, so property row 0 sits in grid row 1, row
        // 5 in grid row 6.
        grid->addWidget(Captions[row], row + 1, 0);
        grid->addWidget(Label2[row], row + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    MakeStandardButtons(Frame1, {QStringLiteral("Display of Image Properties Accepted"),
                                 QStringLiteral("Close the Image Property Display Window"),
                                 QStringLiteral("Help with Image Property Display Window")});
    SetHelp([] { ShowContextHelp(HelpProperties); });
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(grid);
    frameLayout->addLayout(StandardButtonRow());
    resize(440, 320);

    // Must come last: it writes into the labels made above. A message for an unsupported type
    // therefore appears before the caller can show the window.
    Form_Load();
}

void ProPert1::Form_Load()
{
    const SharedState& state = State();
    path_ = state.CurrentFile;
    Label1_0->setText(path_);
    const PictureProperties properties = ReadPictureProperties(path_, state.CurrentPageNumber);
    switch (properties.Kind) {
    case PropertiesKind::NotSupported:
        ShowMessage(QStringLiteral("Cannot determine File Properties for this type of File"));
        break;
    case PropertiesKind::Picture:
        for (int row = 0; row < kPropertyRows; ++row)
            Label2[row]->setText(properties.Values[row]);
        break;
    case PropertiesKind::DiskSizeOnly:
        // Only the value in row 5 applies here. The other value labels are hidden, while their
        // captions stay.
        for (int row = 0; row < kPropertyRows; ++row)
            Label2[row]->setVisible(row == 5);
        Label2[5]->setText(properties.Values[5]);
        break;
    }
}

void ProPert1::OKBtn_Click()
{
    close();
}

void ProPert1::CancelBtn_Click()
{
    close();
}

void ProPert1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame1};
    targets.SelectionControls = {Label1_0};
    for (int row = 0; row < kPropertyRows; ++row)
        targets.SelectionControls << Captions[row] << Label2[row];
    targets.Buttons = {OKBtn, CancelBtn, HelpBtn};
    ApplyColorRule(targets);
}
