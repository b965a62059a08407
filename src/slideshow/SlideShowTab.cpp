/*
 * Builds the page on which a slide show is put together and ties its widgets to a
 * SlideShowBuilder, which holds the lists and settings. A click handler typically changes the
 * builder and then calls Refresh, which copies the builder's state back into the widgets, so the
 * widgets are a view and not the store. The builder's SlideListIndex, set by the last file
 * selection or list click, decides whether the arrow buttons work on pictures or music. Work
 * outside the page, such as running the show or displaying a file, goes through optional hooks.
 * The preview is told to stop before its picture or effect is changed.
 */
#include "slideshow/SlideShowTab.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/dialogs/ColorDialogs.h"
#include "components/dialogs/ImagingDialogs.h"
#include "components/files/ShellFileList.h"
#include "components/pictures/PictureDecoder.h"
#include "components/window/HelpWindow.h"
#include "components/window/WaitCursor.h"
#include "shared/ColorValues.h"
#include "shared/DragTypes.h"
#include "shared/FileFilters.h"
#include "shared/FileTypes.h"
#include "shared/HelpPage.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/PlainToolTips.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "slideshow/EffectPreview.h"

namespace {

// Sizes are in twips, 1440 to the inch, so 4100 twips come to about 273 pixels at 96 dpi.
constexpr int kColumnTwips = 4100;
constexpr int kLeftPartTwips = 3500; // the file list and its buttons
// Width the "1. New or Open" label needs to the right of the left part before it is shown.
constexpr int kNewOrOpenTwips = 1600;
// The demo picture is decoded no larger than this.
const QSize kDemoPictureSize(1024, 768);

// Captions and pattern lists alternate, separated by "|", and the patterns within one list are
// separated by ";". A new entry must add both halves, or every later caption pairs with the wrong
// patterns.
const char* const kDemoFilter =
    "JPeg and Lead Compressed|*.JPG;*.JPE;*.JPEG;*.CMP|TIFF Formats|*.TIFF;*.TIF;*.MPT|"
    "Bitmap Files|*.BMP|Icons and Cursor FIles|*.ICO;*.CUR|PCX Formats|*.PCX;*.DCX|"
    "Kodak Formats|*.PCD;*.FPX|Microsoft Fax |*.AWD|Meta Files|*.WMF;*.EMF|"
    "Raw Fax Format|*.FAX|XPicMap|*.XPM|Interchange File Format|*.IFF|"
    "Portable Bitmap Utilities|*.PBM|Dr. Halo|*.CUT|Photoshop 3.0 Format|*.PSD|"
    "Portable Network Graphics Format|*.PNG|TrueVision TARGA Format|*.TGA|"
    "Encapsulated PostScript|*.EPS|JBIG Format|*.JBG|Sun Raster Format|*.RAS|"
    "WordPerfect Format|*.WPG|Macintosh Pict Format|*.PCT|"
    "Microsoft Windows ClipBoard|*.CLP|X Window Dump|*.XWD|Flic Animation|*.FLC|"
    "Windows Animated Cursor|*.ANI|Silicon Graphics Image|*.SGI|"
    "Miscellaneous 1-Bit Formats|*.MAC;*.IMG;*.MSP;*.ICA;*.CAL";

// Gives the logical dots per inch that the twip conversions here are based on, with 96 as the
// fallback for a widget that has no screen.
qreal Dpi(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// Makes a button owned by its parent, so Qt deletes it with the column or area it stands in. An
// empty tip leaves the button without a tool tip.
QPushButton* Button(const QString& caption, const QString& tip, const QString& name,
                    QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

// Replaces all rows of a list box. Clearing also drops the current row, so the caller passes the
// row to select again; a number outside the new rows, such as -1, leaves nothing selected.
void ShowRows(QListWidget* box, const QStringList& rows, int selected)
{
    box->clear();
    box->addItems(rows);
    if (selected >= 0 && selected < rows.size())
        box->setCurrentRow(selected);
}

} // namespace

// Works out the page's parts from its width alone, without touching a widget. A page of 10000
// twips puts the column at 5900 and gives the lists 2400; the label needs 3500 + 1600 = 5100, so
// it is shown. At 9000 twips the column starts at 4900 and the label is hidden. The change comes
// at 9200.
SlideTabGeometry SlideTabLayoutFor(int pageWidthTwips)
{
    SlideTabGeometry g;
    g.ColumnLeft = static_cast<int16_t>(pageWidthTwips - kColumnTwips);
    g.ListWidth = g.ColumnLeft - kLeftPartTwips;
    // The label stands above the lists at their left edge.
    g.NewOrOpenShown = kLeftPartTwips + kNewOrOpenTwips <= g.ColumnLeft;
    return g;
}

// The callback runs before the data is looked at, so a drag of any kind that enters the box
// triggers it. Acceptance depends on the data alone: it must read as a favorites drop.
void SlideListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (onDragOver)
        onDragOver();
    if (ReadFavoriteDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Repeats the test of dragEnterEvent, because Qt asks again as the drag moves and the base class
// would otherwise decide by its own rules. The callback is left out here, so it runs once per
// entry and not with each movement.
void SlideListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (ReadFavoriteDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Replaces the list widget's own drop handling, so Qt inserts no rows itself. The new rows appear
// when the callback has changed the builder's lists and the tab is refreshed.
void SlideListBox::dropEvent(QDropEvent* event)
{
    if (onDrop)
        onDrop(event->mimeData());
    event->acceptProposedAction();
}

// Changes one role in a copy of the current palette, which keeps the other colors. Without the
// automatic background fill, the window color would not be painted for this child widget.
void FrameSwatch::SetColor(const QColor& color)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}

void FrameSwatch::mouseDoubleClickEvent(QMouseEvent*)
{
    if (onDoubleClick)
        onDoubleClick();
}

// Both halves must be built before the filter box is filled and Refresh runs, since those steps
// use the widgets the two build methods create.
SlideShowTab::SlideShowTab(SlideShowBuilder& builder, SlideShowTabHooks hooks, QWidget* parent)
    : QWidget(parent), builder_(builder), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("SlideShowTab"));
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(BuildLeftArea(), 1);
    RightColumn = BuildRightColumn();
    // The column's width in twips, unless its captions need more in this font.
    RightColumn->setFixedWidth(
        std::max(TwipsToPixels(kColumnTwips, Dpi(this)), RightColumn->minimumSizeHint().width()));
    page->addWidget(RightColumn);

    // The filter box lists the 36 filters and starts on "All MultiMedia
    // Files", which lists the slide-show patterns.
    const FileFilterTable& filters = FileFilters();
    // The rows are added in table order, so a row's number is also the filter's index, which
    // CMBFILTER_Click relies on.
    for (int i = 0; i < kFilterCount; ++i)
        CMBFILTER->addItem(filters.FilterNames[static_cast<size_t>(i)].trimmed());
    // Setting the index from code does not emit activated, the signal the box is connected to, so
    // the handler is called by hand on the next line to give the file list its first mask.
    CMBFILTER->setCurrentIndex(kAllMultiMediaFilter);
    CMBFILTER_Click(kAllMultiMediaFilter);
    Refresh();
}

// Lays out three grid columns: the file browser, the arrow buttons and the two show lists. The
// widgets get parents inside the returned area, so they live as long as it does.
QWidget* SlideShowTab::BuildLeftArea()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);

    Label2[0] = new QLabel(QStringLiteral("2. Select Files for Slide Show"), area);
    grid->addWidget(Label2[0], 0, 0, 1, 2);
    Label2[1] = new QLabel(QStringLiteral("1. New or Open"), area);
    // The ignored width keeps this caption from forcing the lists' column wider; LayoutSlideTab
    // hides it when the page gets too narrow.
    Label2[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label2[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(Label2[1], 0, 2);

    auto* files = new QWidget(area);
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    GoUpBtn = new QToolButton(files);
    GoUpBtn->setObjectName(QStringLiteral("GoUpBtn"));
    GoUpBtn->setText(QStringLiteral("Up"));
    GoUpBtn->setToolTip(QStringLiteral("Move up one Folder Level"));
    filesLayout->addWidget(GoUpBtn, 0, Qt::AlignLeft);
    PTxShList2 = new ShellFileList(files);
    PTxShList2->setObjectName(QStringLiteral("PTxShList2"));
    PTxShList2->setToolTip(QStringLiteral("Select Files for Slide Show File"));
    PTxShList2->SetViewStyle(ShellFileList::IconList);
    // Answers yes to every request the file list passes to this handler.
    PTxShList2->SetRequestHandler([](bool& answer) { answer = true; });
    filesLayout->addWidget(PTxShList2, 1);
    CMBFILTER = new QComboBox(files);
    CMBFILTER->setObjectName(QStringLiteral("CMBFILTER"));
    CMBFILTER->setToolTip(QStringLiteral("Filter Files on Folder/File List"));
    filesLayout->addWidget(CMBFILTER);
    // The file list gives way first when the window is narrow.
    files->setMinimumWidth(100);
    // 3500 - 700 = 2800 twips, about 187 pixels at 96 dpi. With the minimum above, the browser can
    // shrink to 100 pixels but does not grow past this limit.
    files->setMaximumWidth(TwipsToPixels(kLeftPartTwips - 700, Dpi(this)));
    grid->addWidget(files, 1, 0);

    auto* buttons = new QVBoxLayout;
    RightBtn = Button(QStringLiteral(">"), {}, QStringLiteral("RightBtn"), area);
    LefttBtn = Button(QStringLiteral("<"), {}, QStringLiteral("LefttBtn"), area);
    UpBtn = Button(QStringLiteral("Up"), {}, QStringLiteral("UpBtn"), area);
    DownBtn = Button(QStringLiteral("Down"), {}, QStringLiteral("DownBtn"), area);
    AllBtn = Button(QStringLiteral(">>"), {}, QStringLiteral("AllBtn"), area);
    ClearBtn = Button(QStringLiteral("Clear"), {}, QStringLiteral("ClearBtn"), area);
    // The stretch here and the one after the loop share the spare height, which keeps the buttons
    // centered beside the lists.
    buttons->addStretch();
    for (QPushButton* button : {RightBtn, LefttBtn, UpBtn, DownBtn, AllBtn, ClearBtn}) {
        button->setFixedWidth(TwipsToPixels(600, Dpi(this)));
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);

    Frame6 = new QFrame(area);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setMinimumWidth(60);
    auto* lists = new QVBoxLayout(Frame6);
    lists->setContentsMargins(0, 0, 0, 0);
    const char* captions[] = {"Slide Show Pictures", "Slide Show Music"};
    // Index 0 is the pictures box and 1 the music box. The same numbers are used for
    // SlideListIndex and in Refresh, so the order must not change.
    for (int i = 0; i < 2; ++i) {
        lists->addWidget(new QLabel(QString::fromLatin1(captions[i]), Frame6));
        List7[i] = new SlideListBox(Frame6);
        List7[i]->setObjectName(QStringLiteral("List7_%1").arg(i));
        List7[i]->setAcceptDrops(true);
        List7[i]->setDragDropMode(QAbstractItemView::DropOnly);
        // Both boxes use the same drop handler and the box number is not passed on, so it makes no
        // difference which of the two the entries are dropped on.
        List7[i]->onDrop = [this](const QMimeData* dropped) { List7_DragDrop(dropped); };
        List7[i]->onDragOver = [] { MainWindow().BringToFront(); };
        // Spare height is shared two to one in favor of the pictures.
        lists->addWidget(List7[i], i == 0 ? 2 : 1);
        connect(List7[i], &QListWidget::itemClicked, this, [this, i] { List7_Click(i); });
        connect(List7[i], &QListWidget::itemDoubleClicked, this, [this, i] { List7_DblClick(i); });
    }
    grid->addWidget(Frame6, 1, 2);
    // Only the lists' column stretches, so extra width goes there once the browser has reached its
    // maximum.
    grid->setColumnStretch(2, 1);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // filling or presetting the box does not run the handler.
    connect(CMBFILTER, &QComboBox::activated, this, [this](int entry) { CMBFILTER_Click(entry); });
    connect(GoUpBtn, &QToolButton::clicked, this, [this] { GoUpBtn_Click(); });
    connect(PTxShList2, &ShellFileList::itemSelected, this, [this] { RouteSelectedSlideFile(); });
    connect(PTxShList2, &ShellFileList::clicked, this, [] { MainWindow().BringToFront(); });
    connect(RightBtn, &QPushButton::clicked, this, [this] { RightBtn_Click(); });
    connect(LefttBtn, &QPushButton::clicked, this, [this] { LefttBtn_Click(); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { UpBtn_Click(); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtn_Click(); });
    connect(AllBtn, &QPushButton::clicked, this, [this] { AllBtn_Click(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtn_Click(); });
    return area;
}

// Builds the settings column from top to bottom in the order of the numbered captions, then
// connects it. It creates the widgets that Refresh writes to, so Refresh must not run before this
// has returned.
QWidget* SlideShowTab::BuildRightColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("SlideSettingsColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    NewShowBtn = Button(QStringLiteral("New"), QStringLiteral("Create New Slide Show File"),
                        QStringLiteral("NewShowBtn"), column);
    SSOpenBtn = Button(QStringLiteral("Open"), QStringLiteral("Open Slide Show File"),
                       QStringLiteral("SSOpenBtn"), column);
    SSFavoritesBtn =
        Button(QStringLiteral("Favorites"), QStringLiteral("Select Files from Favorites Lists"),
               QStringLiteral("SSFavoritesBtn"), column);
    for (QPushButton* button : {NewShowBtn, SSOpenBtn, SSFavoritesBtn})
        top->addWidget(button);
    layout->addLayout(top);

    Label2[2] = new QLabel(QStringLiteral("3. Settings and Effects"), column);
    layout->addWidget(Label2[2]);
    auto* options = new QHBoxLayout;
    // The two radio buttons share one parent, which makes Qt treat them as exclusive: checking one
    // unchecks the other.
    RDEFFECT[0] = new QRadioButton(QStringLiteral("Single Effect"), column);
    RDEFFECT[0]->setToolTip(QStringLiteral("Only one Transitional Effect Pass"));
    RDEFFECT[1] = new QRadioButton(QStringLiteral("Multiple Effects"), column);
    RDEFFECT[1]->setToolTip(QStringLiteral("Multiple Transitional Effect Pass"));
    RDEFFECT[0]->setObjectName(QStringLiteral("RDEFFECT_0"));
    RDEFFECT[1]->setObjectName(QStringLiteral("RDEFFECT_1"));
    options->addWidget(RDEFFECT[0]);
    options->addWidget(RDEFFECT[1]);
    layout->addLayout(options);

    auto* boxes = new QHBoxLayout;
    CMBSSPASS = new QComboBox(column);
    CMBSSPASS->setObjectName(QStringLiteral("CMBSSPASS"));
    CMBSSPASS->setToolTip(QStringLiteral("Number of time Transitional Effect Used"));
    // Rows follow the builder's entry numbers, so an index can pass between box and builder
    // unchanged in both directions.
    for (int entry = 0; entry < SlideBoxes::PassEntries; ++entry)
        CMBSSPASS->addItem(SlideBoxes::PassText(entry));
    CMBSSTIME = new QComboBox(column);
    CMBSSTIME->setObjectName(QStringLiteral("CMBSSTIME"));
    CMBSSTIME->setToolTip(QStringLiteral("Seconds to Display Picture"));
    // Each row also carries its entry number plus one as item data, so entry 0 holds 1.
    for (int entry = 0; entry < SlideBoxes::SecondsEntries; ++entry)
        CMBSSTIME->addItem(SlideBoxes::SecondsText(entry), entry + 1);
    boxes->addWidget(CMBSSPASS);
    boxes->addWidget(CMBSSTIME);
    layout->addLayout(boxes);

    auto* effects = new QHBoxLayout;
    SSPaintBtn = Button(QStringLiteral("Paint Effect"), QStringLiteral("Select Paint Effect"),
                        QStringLiteral("SSPaintBtn"), column);
    SSTransitionEffectBtn =
        Button(QStringLiteral("Transition Effect"), QStringLiteral("Select Transitional Effect"),
               QStringLiteral("SSTransitionEffectBtn"), column);
    effects->addWidget(SSPaintBtn);
    effects->addWidget(SSTransitionEffectBtn);
    layout->addLayout(effects);

    auto* frame = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("Frame:"), column);
    frame->addWidget(Label3);
    const char* tips[] = {"Frame Color", "Frame Inner Color", "Frame Outer Color"};
    // Swatch 0 is the frame color, 1 the inner and 2 the outer color. Refresh fills them in this
    // order, and the number is handed to ChooseFrameColor on a double click.
    for (int i = 0; i < 3; ++i) {
        Text2[i] = new FrameSwatch(column);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->setToolTip(QString::fromLatin1(tips[i]));
        Text2[i]->setFrameShape(QFrame::Box);
        Text2[i]->setFixedSize(28, 20);
        Text2[i]->onDoubleClick = [this, i] { Text2_DblClick(i); };
        frame->addWidget(Text2[i]);
    }
    CHKFRAME = new QCheckBox(QStringLiteral("Omit Frame"), column);
    CHKFRAME->setObjectName(QStringLiteral("CHKFRAME"));
    CHKFRAME->setToolTip(QStringLiteral("Use or Omit Frame on Slide Show"));
    frame->addWidget(CHKFRAME);
    frame->addStretch();
    layout->addLayout(frame);

    auto* preview = new QHBoxLayout;
    auto* previewButtons = new QVBoxLayout;
    SSViewBtn = Button(QStringLiteral("View"),
                       QStringLiteral("Quick View of Slide Show Transitional Effects"),
                       QStringLiteral("SSViewBtn"), column);
    SSOpenPictBtn =
        Button(QStringLiteral("Picture"), QStringLiteral("Open a New Picture for Viewing Effects"),
               QStringLiteral("SSOpenPictBtn"), column);
    previewButtons->addWidget(SSViewBtn);
    previewButtons->addWidget(SSOpenPictBtn);
    previewButtons->addStretch();
    preview->addLayout(previewButtons);
    Image4 = new EffectPreview(column);
    Image4->setObjectName(QStringLiteral("Image4"));
    // 2700 twips are 180 pixels at 96 dpi. The height is fixed, while the width takes what the two
    // buttons leave.
    Image4->setFixedHeight(TwipsToPixels(2700, Dpi(this)));
    preview->addWidget(Image4, 1);
    layout->addLayout(preview);
    layout->addStretch(1);

    Label2[3] = new QLabel(QStringLiteral("4. Save and Run"), column);
    layout->addWidget(Label2[3]);
    auto* run = new QHBoxLayout;
    SSSaveBtn = Button(QStringLiteral("Save"), QStringLiteral("Save Slide Show File"),
                       QStringLiteral("SSSaveBtn"), column);
    SSRunBtn = Button(QStringLiteral("Run"), QStringLiteral("Run Slide Show"),
                      QStringLiteral("SSRunBtn"), column);
    SSHelpBtn = Button(QStringLiteral("Help"),
                       QStringLiteral("Display Help for Slide Show Creation Tab Frame"),
                       QStringLiteral("SSHelpBtn"), column);
    for (QPushButton* button : {SSSaveBtn, SSRunBtn, SSHelpBtn})
        run->addWidget(button);
    layout->addLayout(run);
    // The date and time stand under the Save button, never on it, and keep
    // to the page's foot as the window grows.
    auto* clock = new QHBoxLayout;
    // The two labels keep the numbers 8 and 9 in Label2 and in their object names, apart from the
    // captions 0 to 3.
    for (int index : {8, 9}) {
        Label2[index] =
            new QLabel(index == 8 ? QStringLiteral("Date") : QStringLiteral("Time"), column);
        Label2[index]->setObjectName(QStringLiteral("Label2_%1").arg(index));
    }
    clock->addWidget(Label2[8]);
    clock->addSpacing(TwipsToPixels(450, Dpi(this)));
    clock->addWidget(Label2[9]);
    clock->addStretch(1);
    layout->addLayout(clock);

    connect(NewShowBtn, &QPushButton::clicked, this, [this] { NewShowBtn_Click(); });
    connect(SSOpenBtn, &QPushButton::clicked, this, [this] { SSOpenBtn_Click(); });
    connect(SSFavoritesBtn, &QPushButton::clicked, this, [this] { SSFavoritesBtn_Click(); });
    connect(SSSaveBtn, &QPushButton::clicked, this, [this] { SSSaveBtn_Click(); });
    connect(SSRunBtn, &QPushButton::clicked, this, [this] { SSRunBtn_Click(); });
    connect(SSHelpBtn, &QPushButton::clicked, this, [this] { SSHelpBtn_Click(); });
    connect(SSPaintBtn, &QPushButton::clicked, this, [this] { SSPaintBtn_Click(); });
    connect(SSTransitionEffectBtn, &QPushButton::clicked, this,
            [this] { SSTransitionEffectBtn_Click(); });
    connect(SSViewBtn, &QPushButton::clicked, this, [this] { SSViewBtn_Click(); });
    connect(SSOpenPictBtn, &QPushButton::clicked, this, [this] { SSOpenPictBtn_Click(); });
    // The clicked signal is not sent by setChecked, so Refresh can set these buttons without
    // calling the builder again. The captured number is turned into the choice: button 1 means
    // multiple effects.
    for (int i = 0; i < 2; ++i)
        connect(RDEFFECT[i], &QRadioButton::clicked, this, [this, i] {
            builder_.EffectOptionChanged(i == 1);
            Refresh();
        });
    // The builder takes the choice first and Refresh then reads the entry back, so the box ends on
    // the value the builder holds even if that differs from the row picked.
    connect(CMBSSPASS, &QComboBox::activated, this, [this](int entry) {
        builder_.PassBoxChanged(entry);
        Refresh();
    });
    connect(CMBSSTIME, &QComboBox::activated, this, [this](int entry) {
        builder_.SecondsBoxChanged(entry);
        Refresh();
    });
    connect(CHKFRAME, &QCheckBox::clicked, this, [this](bool on) {
        builder_.OmitFrameChanged(on);
        Refresh();
    });
    return column;
}

// Copies the builder's state into the widgets and can be called at any time after construction. It
// does not write to the builder, and the signals connected here do not fire from its setters, so
// it cannot start a loop.
void SlideShowTab::Refresh()
{
    const SlideLists& lists = builder_.Lists();
    const QStringList* rows[] = {&lists.Pictures, &lists.Music};
    for (int i = 0; i < 2; ++i) {
        const int selected = List7[i]->currentRow();
        // A box is refilled only when its rows differ from the builder's, which leaves the
        // selection and scroll position alone otherwise. The count is compared first, so the loop
        // never asks for a row the box lacks.
        if (List7[i]->count() != rows[i]->size() || [&] {
                for (int r = 0; r < rows[i]->size(); ++r)
                    if (List7[i]->item(r)->text() != rows[i]->at(r))
                        return true;
                return false;
            }())
            ShowRows(List7[i], *rows[i], std::min<int>(selected, rows[i]->size() - 1));
    }
    const SlideShowSettings& s = builder_.Settings;
    RDEFFECT[0]->setChecked(!s.MultipleEffects);
    RDEFFECT[1]->setChecked(s.MultipleEffects);
    CMBSSPASS->setCurrentIndex(builder_.PassBoxEntry);
    CMBSSTIME->setCurrentIndex(builder_.SecondsBoxEntry);
    // The order must match the swatch numbers given in BuildRightColumn.
    const ColorValue frame[] = {s.FrameColor, s.FrameInnerColor, s.FrameOuterColor};
    for (int i = 0; i < 3; ++i)
        Text2[i]->SetColor(ToQColor(frame[i]));
    CHKFRAME->setChecked(s.OmitFrame);
    SSRunBtn->setEnabled(builder_.RunEnabled);
}

// Converts the page's pixel width to twips for the calculation and applies the label's visibility;
// the Qt layouts place everything else.
void SlideShowTab::LayoutSlideTab()
{
    const SlideTabGeometry g = SlideTabLayoutFor(PixelsToTwips(width(), Dpi(this)));
    Label2[1]->setVisible(g.NewOrOpenShown);
}

void SlideShowTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutSlideTab();
}

// Gives the box that belongs to the builder's current list. Any index other than 1 means pictures,
// the same rule the button handlers use to pick their string list, so box and list stay paired.
QListWidget* SlideShowTab::TargetList() const
{
    return List7[builder_.Lists().SlideListIndex == 1 ? 1 : 0];
}

// Gives the file list the mask of the chosen filter. The multimedia entry takes the slide-show
// patterns instead of its own row in the table. An entry outside the table, such as -1 for no
// choice, leaves the mask as it is.
void SlideShowTab::CMBFILTER_Click(int entry)
{
    if (entry < 0 || entry >= kFilterCount)
        return;
    const FileFilterTable& filters = FileFilters();
    PTxShList2->SetFilterMask(entry == kAllMultiMediaFilter
                                  ? filters.SlideFilterSpec
                                  : filters.FilterSpecs[static_cast<size_t>(entry)].trimmed());
}

void SlideShowTab::GoUpBtn_Click()
{
    PTxShList2->GoUp(1);
}

// Runs when an item is selected in the file list and sets the list that the arrow buttons will
// work on.
void SlideShowTab::RouteSelectedSlideFile()
{
    const int item = PTxShList2->CurrentItemIndex();
    if (item < 0)
        return;
    const QString ext = GetFileExt(PTxShList2->ItemPath(item)).trimmed();
    DownBtn->setEnabled(false);
    // Pictures are the default, so a selection after a music file does not keep the music list as
    // target. Only a path that passes the music test switches to list 1 and enables the Down
    // button.
    builder_.Lists().SlideListIndex = 0;
    if (IsRunnerMusicLine(PTxShList2->ItemPath(item))) {
        DownBtn->setEnabled(true);
        builder_.Lists().SlideListIndex = 1;
    }
}

// Appends the current file to the target list; with no current item, or on a folder, nothing
// happens. The path is added without a check for duplicates, so a file can appear in a show more
// than once.
void SlideShowTab::RightBtn_Click()
{
    const int item = PTxShList2->CurrentItemIndex();
    if (item < 0 || PTxShList2->ItemIsFolder(item))
        return;
    SlideLists& lists = builder_.Lists();
    QStringList& target = lists.SlideListIndex == 1 ? lists.Music : lists.Pictures;
    target.append(PTxShList2->ItemPath(item));
    // The box must be refilled before the new row is selected, because the row does not exist in
    // it until then.
    Refresh();
    TargetList()->setCurrentRow(target.size() - 1);
    // Moves on to the next item, so repeated presses add neighboring files one by one. On the last
    // item the selection stays put.
    if (item + 1 < PTxShList2->ItemCount())
        PTxShList2->SetCurrentItem(item + 1);
    builder_.RunEnabled = true;
    Refresh();
}

// Removes the current row of the target list and selects the one above it. Removing row 3 selects
// row 2; removing row 0 selects the new row 0, if one is left.
void SlideShowTab::LefttBtn_Click()
{
    SlideLists& lists = builder_.Lists();
    QStringList& target = lists.SlideListIndex == 1 ? lists.Music : lists.Pictures;
    QListWidget* box = TargetList();
    const int i = box->currentRow();
    if (i >= 0 && i < target.size()) {
        target.removeAt(i);
        Refresh();
        if (!target.isEmpty())
            box->setCurrentRow(i > 0 ? i - 1 : 0);
    }
    builder_.RunEnabled = true;
    Refresh();
}

// Swaps the current entry with the one above. The first row and the -1 of an empty selection both
// end here without a change.
void SlideShowTab::UpBtn_Click()
{
    SlideLists& lists = builder_.Lists();
    QStringList& target = lists.SlideListIndex == 1 ? lists.Music : lists.Pictures;
    QListWidget* box = TargetList();
    const int i = box->currentRow();
    if (i <= 0 || i >= target.size())
        return;
    target.swapItemsAt(i, i - 1);
    // Refresh restores the old row number, which now holds the other entry, so the selection is
    // moved afterwards to follow the entry. Pressing again then carries the same entry further up.
    Refresh();
    box->setCurrentRow(i - 1);
}

// Mirrors UpBtn_Click. In a list of four, rows 0 to 2 can move down, while row 3 fails the test
// because 3 + 1 reaches the size.
void SlideShowTab::DownBtn_Click()
{
    SlideLists& lists = builder_.Lists();
    QStringList& target = lists.SlideListIndex == 1 ? lists.Music : lists.Pictures;
    QListWidget* box = TargetList();
    const int i = box->currentRow();
    if (i < 0 || i + 1 >= target.size())
        return;
    target.swapItemsAt(i, i + 1);
    Refresh();
    box->setCurrentRow(i + 1);
}

// Adds the files of the browser's folder that match its present filter, leaving out folders. It
// reads the folder anew instead of going through the items on display.
void SlideShowTab::AllBtn_Click()
{
    const QString folder = PTxShList2->CurrentFolder();
    if (folder.isEmpty())
        return;
    const QList<ShellFileItem> items =
        ListFolder(folder, FilterMask(PTxShList2->FilterMaskText().trimmed()), false);
    QStringList files;
    for (const ShellFileItem& item : items) {
        if (!item.IsFolder)
            files << QDir(folder).filePath(item.Name);
    }
    // With nothing to add, the Run button's state is left as it was.
    if (files.isEmpty())
        return;
    {
        // The inner braces end the wait cursor's lifetime before the lists are refreshed.
        WaitCursor wait;
        for (const QString& path : files) {
            // Set again for every file, so each AddFile call starts from the pictures list
            // whatever the call before it left there.
            builder_.Lists().SlideListIndex = 0;
            builder_.Lists().AddFile(path);
        }
    }
    builder_.RunEnabled = true;
    Refresh();
}

// Empties the pictures alone; the music list keeps its entries, even when it is the current
// target.
void SlideShowTab::ClearBtn_Click()
{
    builder_.Lists().Pictures.clear();
    Refresh();
}

// Makes the clicked list the target of the arrow buttons, until another file selection or list
// click changes it. The tool tip repeats the current entry, which helps when the box is too narrow
// to show it whole.
void SlideShowTab::List7_Click(int index)
{
    builder_.Lists().SlideListIndex = index;
    if (const QListWidgetItem* item = List7[index]->currentItem())
        List7[index]->setToolTip(PlainToolTip(item->text()));
}

// Shows a picture entry in the effect preview, or hands a music entry to the DisplayFile hook.
// Without that hook, a double click on music does nothing.
void SlideShowTab::List7_DblClick(int index)
{
    const QListWidgetItem* item = List7[index]->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    if (index == 0) {
        Image4->RequestStop();
        // Stored before decoding, so this path stays the demo picture's path even when loading it
        // ends in an error message.
        builder_.DemoPicturePath = entry;
        LoadDemoPicture(entry);
    } else if (hooks_.DisplayFile) {
        hooks_.DisplayFile(entry);
    }
}

// Reads the data again, as a drop carries nothing over from the drag checks, and lets the builder
// place the entries. Data that is not a favorites drop changes nothing.
void SlideShowTab::List7_DragDrop(const QMimeData* dropped)
{
    const std::optional<FavoriteDrop> drop = ReadFavoriteDrop(dropped);
    if (!drop)
        return;
    builder_.DropFavorites(drop->Entries);
    Refresh();
}

void SlideShowTab::SSFavoritesBtn_Click()
{
    // Set before the hook runs, so the chooser already finds the flag when it opens.
    State().FavoritesForSlideShow = true;
    if (hooks_.ShowFavoriteChooser)
        hooks_.ShowFavoriteChooser();
}

// Brings the page in line after the builder has taken on a whole new set of settings, for both New
// and Open. The running preview is stopped before its picture is replaced. An empty demo path
// makes LoadDemoPicture return at once, which leaves the picture that was there.
void SlideShowTab::ShowSettingsApplied()
{
    Image4->RequestStop();
    Image4->SetStretched(true);
    LoadDemoPicture(builder_.DemoPicturePath);
    Refresh();
}

void SlideShowTab::NewShowBtn_Click()
{
    builder_.NewShow();
    ShowSettingsApplied();
}

void SlideShowTab::SSOpenBtn_Click()
{
    // When OpenShow returns false, the page and its preview are left untouched.
    if (builder_.OpenShow())
        ShowSettingsApplied();
}

void SlideShowTab::SSSaveBtn_Click()
{
    builder_.SaveShow();
    Refresh();
}

void SlideShowTab::SSRunBtn_Click()
{
    // Ends the preview before the hook starts the show.
    Image4->RequestStop();
    if (hooks_.RunBuiltShow)
        hooks_.RunBuiltShow();
}

void SlideShowTab::SSHelpBtn_Click()
{
    ShowContextHelp(HelpSlideShow);
}

// The dialog is given the preview's own picture, so the effect is chosen against what the page
// shows. SSTransitionEffectBtn_Click works in the same way.
void SlideShowTab::SSPaintBtn_Click()
{
    Image4->RequestStop();
    builder_.ChoosePaintEffect(EffectDialogs(), Image4->Picture());
    Refresh();
}

void SlideShowTab::SSTransitionEffectBtn_Click()
{
    Image4->RequestStop();
    builder_.ChooseTransition(EffectDialogs(), Image4->Picture());
    Refresh();
}

void SlideShowTab::Text2_DblClick(int index)
{
    builder_.ChooseFrameColor(index, ColorDialogs());
    Refresh();
}

void SlideShowTab::SSViewBtn_Click()
{
    // The button does nothing while the program's first activation is still pending.
    if (State().FirstActivationPending)
        return;
    // The plan is asked for at each press, so the preview uses the settings as they are now.
    Image4->Play(builder_.PreviewPlan());
}

void SlideShowTab::SSOpenPictBtn_Click()
{
    Image4->RequestStop();
    ImagingOpenRequest request;
    request.Title = QStringLiteral("Open Image or Picture File for Effect Demo");
    request.Filter = QString::fromLatin1(kDemoFilter);
    // The dialog starts from the last demo picture's path, or from the program folder when there
    // is none yet.
    request.InitialFolder =
        builder_.DemoPicturePath.isEmpty() ? State().ProgramFolder : builder_.DemoPicturePath;
    const std::optional<ImagingOpenResult> chosen = ImagingDialogs().ShowImagingOpenDialog(request);
    // A cancelled dialog keeps the demo picture.
    if (!chosen)
        return;
    builder_.DemoPicturePath = chosen->FileName;
    LoadDemoPicture(builder_.DemoPicturePath);
}

// Decodes a picture for the effect preview, scaled to the demo size, and waits for the result on
// the calling thread. A blank path is ignored without a message. On failure the preview keeps its
// earlier picture, because SetPicture is reached only after a good decode.
void SlideShowTab::LoadDemoPicture(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    DecodeRequest request;
    request.Path = path;
    request.ScaledTo = kDemoPictureSize;
    const DecodedPicture picture = DecodePicture(request);
    if (!picture.Ok()) {
        // The hook's wording is used when a hook is set, otherwise a general sentence.
        const QString text = hooks_.ImagingErrorText ? hooks_.ImagingErrorText(picture.Error)
                                                     : QStringLiteral("Cannot load the picture");
        // The text is joined on after the number is filled in, so a percent sign in it is not
        // taken for a placeholder. Error 5 without a hook reads "Error - 5 - Cannot load the
        // picture".
        ShowMessage(QStringLiteral("Error - %1 - ").arg(picture.Error) + text);
        return;
    }
    Image4->SetPicture(picture.Image);
}
