/*
 * Builds the Tools page and moves settings between its two sub-pages, the shared state and the two
 * settings files. Apply reads the pages into the state and saves from there, while Cancel fills
 * the pages from the state again. The layout has two arrangements, and the page watches its
 * parent's size and its own layout requests to switch between them. Hooks replace the default file
 * paths and supply the repaint, and they may be left empty.
 */
#include "frame/ToolsTabPage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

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

    // Indexes this page does not make stay null in Label2, which AddColorTargets relies on when it
    // skips them. An index above 7 would throw from at().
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
        // Scaled from the current font, so a 10 point font gives a 13 point heading.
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
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(12, 12, 12, 24);
    grid_->setHorizontalSpacing(24);
    auto* clock = new QHBoxLayout;
    clock->addStretch(1);
    clock->addWidget(Label2[6]);
    clock->addSpacing(40);
    clock->addWidget(Label2[7]);
    grid_->addLayout(clock, 0, 0, 1, 3);
    grid_->setRowStretch(1, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(OptApplyBtn);
    buttons_->addWidget(OptCancelBtn);
    buttons_->addWidget(OptHelpBtn);
    buttons_->addStretch(1);
    // The empty third column takes the spare width, which keeps both groups at the left.
    grid_->setColumnStretch(2, 1);
    PlaceGroups(true);
}

// Takes the movable groups out of the grid and puts them back in the wanted arrangement. The
// widgets and the button row are kept, not made again, so what the user entered survives the
// switch.
void ToolsTabPage::PlaceGroups(bool sideBySide)
{
    QLabel* colorsHeading = Label2[5];
    QLabel* optionsHeading = Label2[4];
    for (QWidget* widget :
         {static_cast<QWidget*>(colorsHeading), static_cast<QWidget*>(optionsHeading),
          static_cast<QWidget*>(Colors), static_cast<QWidget*>(Options)})
        grid_->removeWidget(widget);
    // Removing the row also releases it from the grid; a layout that still has a parent cannot be
    // added again.
    grid_->removeItem(buttons_);
    if (sideBySide) {
        grid_->addWidget(colorsHeading, 2, 0);
        grid_->addWidget(optionsHeading, 2, 1);
        // The colours span rows 3 and 4, so the buttons in row 4 stand right under the options
        // even when the colours are taller.
        grid_->addWidget(Colors, 3, 0, 2, 1, Qt::AlignTop);
        grid_->addWidget(Options, 3, 1, Qt::AlignTop);
        grid_->addLayout(buttons_, 4, 1);
    } else {
        grid_->addWidget(colorsHeading, 2, 0);
        grid_->addWidget(Colors, 3, 0, Qt::AlignTop);
        grid_->addWidget(optionsHeading, 4, 0);
        grid_->addWidget(Options, 5, 0, Qt::AlignTop);
        grid_->addLayout(buttons_, 6, 0);
    }
    sideBySide_ = sideBySide;
}

// Adds up size hints, not present widths, so the answer is the same in either arrangement and the
// page does not flip back and forth. With colours 300 wide and options 400 wide it is 12 + 300 +
// 24 + 400 + 12 = 748.
int ToolsTabPage::SideBySideWidth() const
{
    const QMargins margins = grid_->contentsMargins();
    const int colors = std::max(Label2[5]->sizeHint().width(), Colors->sizeHint().width());
    const int options = std::max(
        {Label2[4]->sizeHint().width(), Options->sizeHint().width(), buttons_->sizeHint().width()});
    return margins.left() + colors + grid_->horizontalSpacing() + options + margins.right();
}

void ToolsTabPage::ArrangeGroups()
{
    // The room is what the scroll area shows, not the page's own width,
    // which grows to whatever its groups ask for.
    const QWidget* view = parentWidget();
    const int room = view ? view->width() : width();
    const bool sideBySide = SideBySideWidth() <= room;
    // Placing the groups causes another layout request, which calls this method again; the
    // comparison ends that circle.
    if (sideBySide != sideBySide_)
        PlaceGroups(sideBySide);
}

// The filter has to follow the page to a new parent. ParentAboutToChange still sees the old
// parent, where the filter is taken off, and ParentChange sees the new one.
bool ToolsTabPage::event(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    // Bold type or another font changes what the groups ask for.
    if (event->type() == QEvent::LayoutRequest)
        ArrangeGroups();
    return handled;
}

bool ToolsTabPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        ArrangeGroups();
    return QWidget::eventFilter(watched, event);
}

void ToolsTabPage::SetHooks(Hooks hooks)
{
    hooks_ = std::move(hooks);
    // Read from hooks_, since the argument has just been moved from.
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

// Each page is read into the state before its file is written, because the writers take the state.
// Refused options leave the method before ReadOptionsFromPage, so the file and the repaint are
// skipped too.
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
