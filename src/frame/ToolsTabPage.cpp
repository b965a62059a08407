#include "frame/ToolsTabPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/window/HelpWindow.h"
#include "frame/ColorPage.h"
#include "frame/ColorsFile.h"
#include "frame/MainWindowColors.h"
#include "frame/OptionsFile.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

ToolsTabPage::ToolsTabPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame1_6"));

    const auto label = [this](int index, const char* caption) {
        auto* made = new QLabel(QString::fromLatin1(caption), this);
        made->setObjectName(QStringLiteral("Label2_%1").arg(index));
        Label2.at(static_cast<size_t>(index)) = made;
        return made;
    };
    QLabel* optionsHeading = label(4, "Window and Program Options");
    QLabel* colorsHeading = label(5, "Window Color Settings");
    for (QLabel* heading : {optionsHeading, colorsHeading}) {
        QFont font = heading->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        heading->setFont(font);
    }
    // The clock sets these two.
    label(6, "Date");
    label(7, "Time");

    Colors = new ColorPage(this);
    Options = new OptionsPage(this);

    const auto button = [this](const char* name, const char* caption, const char* toolTip) {
        auto* made = new QPushButton(QString::fromLatin1(caption), this);
        made->setObjectName(QString::fromLatin1(name));
        made->setToolTip(QString::fromLatin1(toolTip));
        return made;
    };
    OptApplyBtn = button("OptApplyBtn", "Apply", "Apply all Settings to the Program");
    OptCancelBtn = button("OptCancelBtn", "Cancel", "Cancel Selections");
    OptHelpBtn = button("OptHelpBtn", "Help", "Help with Setting Program Colors and Options");
    connect(OptApplyBtn, &QPushButton::clicked, this, [this] { OptApplyBtn_Click(); });
    connect(OptCancelBtn, &QPushButton::clicked, this, [this] { OptCancelBtn_Click(); });
    connect(OptHelpBtn, &QPushButton::clicked, this, [this] { OptHelpBtn_Click(); });
    // F1 anywhere on the page opens its help, as the Help button does.
    SetHelpContext(this, HelpContext);

    // The date and time keep to the top right; everything else keeps to
    // the bottom left and moves down as the page grows.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 24);
    grid->setHorizontalSpacing(24);
    auto* clock = new QHBoxLayout;
    clock->addStretch(1);
    clock->addWidget(Label2[6]);
    clock->addSpacing(40);
    clock->addWidget(Label2[7]);
    grid->addLayout(clock, 0, 0, 1, 3);
    grid->setRowStretch(1, 1);
    grid->addWidget(colorsHeading, 2, 0);
    grid->addWidget(optionsHeading, 2, 1);
    grid->addWidget(Colors, 3, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(Options, 3, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OptApplyBtn);
    buttons->addWidget(OptCancelBtn);
    buttons->addWidget(OptHelpBtn);
    buttons->addStretch(1);
    grid->addLayout(buttons, 4, 1);
    grid->setColumnStretch(2, 1);
}

void ToolsTabPage::SetHooks(Hooks hooks)
{
    hooks_ = std::move(hooks);
    Options->SetHooks(hooks_.Page);
}

QString ToolsTabPage::OptionsFilePath() const
{
    return hooks_.OptionsFilePath
               ? hooks_.OptionsFilePath()
               : ProgramFile(State().ProgramFolder, QStringLiteral("\\Options.INI"));
}

QString ToolsTabPage::ColorsFilePath() const
{
    return hooks_.ColorsFilePath
               ? hooks_.ColorsFilePath()
               : ProgramFile(State().ProgramFolder, QStringLiteral("\\Colors.INI"));
}

void ToolsTabPage::ShowSettingsOnPages()
{
    Colors->ShowColorsOnPage();
    Options->ShowOptionsOnPage();
}

void ToolsTabPage::OptApplyBtn_Click()
{
    // The colours are taken even when an option is refused, so the next
    // dialog opened already shows them.
    Colors->ReadColorsFromPage();
    SaveColors(State().Colors, ColorsFilePath());
    if (!Options->ValidateOptions())
        return;
    Options->ReadOptionsFromPage();
    SaveOptions(State().Options, OptionsFilePath());
    if (hooks_.ApplyWindowColors)
        hooks_.ApplyWindowColors();
}

void ToolsTabPage::OptCancelBtn_Click()
{
    ShowSettingsOnPages();
}

void ToolsTabPage::OptHelpBtn_Click()
{
    ShowContextHelp(HelpContext);
}

void ToolsTabPage::AddColorTargets(MainWindowColorTargets& targets)
{
    targets.Frame1[6] = this;
    for (QLabel* label : Label2)
        if (label)
            targets.Label2.append(label);
    for (int index = 0; index < ColorPage::RowCount + 2; ++index)
        targets.Label4.append(Colors->Label4(index));
    targets.Label4.append(Options->Labels());
    for (QWidget* box : Options->Text4)
        targets.Text4.append(box);
    targets.ToolsCheckBoxes.append(Options->CheckBoxes());
    targets.ToolsComboBoxes.append(Options->ComboBoxes());
    targets.ToolsButtons.append({Options->OptGeneralsBtn, Options->OptThumbsBtn,
                                 Options->OptSearchBtn, OptApplyBtn, OptCancelBtn, OptHelpBtn});
}
