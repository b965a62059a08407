/*
 * Builds the program options page and moves option values between its controls and the shared
 * options record. The constructor makes the controls, and ShowOptionsOnPage fills them from
 * State().Options. Edits then live in the controls alone until ReadOptionsFromPage copies them
 * back; it checks nothing, so ValidateOptions has to pass first. Thumbnail sizes are stored in
 * pixels but shown in centimetres, and the shown text is kept with its pixel size so that an
 * untouched box gives back the exact value. The page itself does not write the options file.
 */
#include "frame/OptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/ColorPage.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

// The factors on a screen of 9600 x 7200 twips, until the main window
// gives the real ones.
constexpr double kDefaultCmFactorX = 1.4 * 544.26;
// A size in twips, at 15 twips to the pixel, divided by a factor gives centimetres; width uses X
// and height uses Y.
constexpr double kDefaultCmFactorY = 1.4 * 507.41;

// Only where the slider stands at first; it is not taken as the JPEG quality.
constexpr int kJpegSliderStart = 10;

// Cuts toward zero, so 99.93 gives 99, and holds the result within 32 bits, because casting a
// double that int cannot hold is undefined behaviour. NaN has to be caught first, as neither limit
// comparison would stop it.
int WholePart(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (whole <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int>(whole);
}

void SelectEntry(QComboBox* box, int index)
{
    // An index the list does not hold leaves the list as it was.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

// The box belongs to parent, which deletes it. Texts are taken as Latin-1, so a caption with
// characters outside that set needs another conversion.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption, const char* toolTip)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(toolTip));
    return box;
}

QComboBox* MakeComboBox(QWidget* parent, const char* name, const QStringList& entries,
                        const char* toolTip)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(entries);
    box->setToolTip(QString::fromLatin1(toolTip));
    return box;
}

// index is also the frame's slot in SSFrame1, by which ShowSubPage finds it.
QFrame* MakeFrame(QWidget* parent, int index)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("SSFrame1_%1").arg(index));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    KeepDesignedColors(frame);
    return frame;
}

} // namespace

// Reads a number from the start of text and ignores what follows: with "." as the decimal point,
// "-3.5 cm" gives -3.5 and "12abc" gives 12. Spaces may lead, but not stand between sign and
// digits. Exponents and group separators are not understood; the scan stops at them.
double LeadingNumber(const QString& text, const QString& decimalPoint)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    QString whole;
    // isDigit also accepts digits of other scripts, which the C-locale conversion below does not
    // take; the limit of 128 leaves only 0 to 9.
    while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128)
        whole.append(text.at(at++));
    QString fraction;
    // The decimal point is a string that may be longer than one character, hence the step by its
    // size.
    if (!decimalPoint.isEmpty() && QStringView(text).mid(at).startsWith(decimalPoint)) {
        at += decimalPoint.size();
        while (at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128)
            fraction.append(text.at(at++));
    }
    // Text without a digit, such as "abc" or "-", counts as 0, which lies below each range in
    // ValidateOptions.
    if (whole.isEmpty() && fraction.isEmpty())
        return 0;
    // Rebuilt with "." for the C locale, whatever mark the text had: ",5" with a comma as decimal
    // point becomes "0.5".
    const QString digits = (whole.isEmpty() ? QStringLiteral("0") : whole) +
                           (fraction.isEmpty() ? QString() : u'.' + fraction);
    const double value = QLocale::c().toDouble(digits);
    return negative ? -value : value;
}

OptionsPage::OptionsPage(QWidget* parent)
    : QWidget(parent), thumbCmFactorX_(kDefaultCmFactorX), thumbCmFactorY_(kDefaultCmFactorY)
{
    setObjectName(QStringLiteral("OptionsPage"));
    // Makes a caption and files it in Label4 under index. The number must be unique: a second use
    // would replace the pointer, and Labels would miss the first label.
    const auto label = [this](QWidget* owner, int index, const char* caption) {
        auto* made = new QLabel(QString::fromLatin1(caption), owner);
        made->setObjectName(QStringLiteral("Label4_%1").arg(index));
        Label4.at(static_cast<size_t>(index)) = made;
        return made;
    };

    // Window options, always shown.
    QFrame* window = SSFrame1[1] = MakeFrame(this, 1);
    // The position of an entry is the stored value, here MenuStyle 0 to 2. Reordering the entries
    // changes what saved files mean, and adding one needs a wider range in ReadLineOne, which
    // would otherwise reset the new value to its default.
    CMBMENU = MakeComboBox(window, "CMBMENU",
                           {QStringLiteral("Windows 95/98"), QStringLiteral("Windows 2000"),
                            QStringLiteral("Windows XP")},
                           "Set Menu and Toolbar Style");
    // Goes to MenuFontType, 0 to 4, not to MenuStyle.
    CMBMENUTYPE = MakeComboBox(window, "CMBMENUTYPE",
                               {QStringLiteral("None"), QStringLiteral("Light Raised"),
                                QStringLiteral("Heavy Raised"), QStringLiteral("Light Inset"),
                                QStringLiteral("Heavy Inset")},
                               "Set Menu and Toolbar Font Types");
    // Goes to LabelTextStyle, 0 to 4.
    CMBFONTTYPE = MakeComboBox(window, "CMBFONTTYPE",
                               {QStringLiteral("None"), QStringLiteral("Raised Light"),
                                QStringLiteral("Raised Heavy"), QStringLiteral("Lowered Light"),
                                QStringLiteral("Lowered Heavy")},
                               "Set Label Text Type or Style");
    CHKBOLD = MakeCheckBox(window, "CHKBOLD", "Use Bold Type On Window Fonts", "");
    auto* windowGrid = new QGridLayout(window);
    windowGrid->addWidget(label(window, 16, "Menu Style:"), 0, 0);
    windowGrid->addWidget(CMBMENU, 0, 1);
    windowGrid->addWidget(label(window, 17, "Menu Font:"), 1, 0);
    windowGrid->addWidget(CMBMENUTYPE, 1, 1);
    windowGrid->addWidget(label(window, 18, "Text Style"), 2, 0);
    windowGrid->addWidget(CMBFONTTYPE, 2, 1);
    windowGrid->addWidget(CHKBOLD, 3, 0, 1, 2);
    windowGrid->setColumnStretch(1, 1);

    // General.
    QFrame* general = SSFrame1[2] = MakeFrame(this, 2);
    CHKAUTOPICT =
        MakeCheckBox(general, "CHKAUTOPICT", "Auto Display Pictures and Text on Double Click",
                     "Automatically Display Pictures when clicking on Picture File");
    CHKAUTOVIDEO = MakeCheckBox(
        general, "CHKAUTOVIDEO", "Automatically Start Playing Videos on Double Click",
        "Automatically Start Playing Videos when Selecting from File Explorer on Main Window");
    CHKAUTOMUSIC = MakeCheckBox(
        general, "CHKAUTOMUSIC", "Automatically Start Playing Music on Double Click",
        "Automatically Start Playing Music when Selecting from File Explorer on Main Window");
    CHKVIDEOLIST =
        MakeCheckBox(general, "CHKVIDEOLIST", "Display Play List on Video Frame at Startup",
                     "Display Video Play List when first entering Video Frame");
    CHKOPTMUSICLOOP =
        MakeCheckBox(general, "CHKOPTMUSICLOOP", "Preset Music Continuous Loop",
                     "Check Music Continuous Loop Check Box when first entering Music Frame");
    CHKOPTVIDEOLOOP =
        MakeCheckBox(general, "CHKOPTVIDEOLOOP", "Preset Video Continuous Loop",
                     "Check Video Continuous Loop Check Box when first entering Video Frame");
    CHKSAVEFOLDER =
        MakeCheckBox(general, "CHKSAVEFOLDER", "Save Last Folder for next Program Startup",
                     "Save the Last Folder Used to Start next time using the Program");
    CHKDOCUMENTTEXT =
        MakeCheckBox(general, "CHKDOCUMENTTEXT", "Display Word Documents and HTML as Source Text",
                     "Display Word Documents and HTML as Source Text");
    SCOPTJPEGQ = new QScrollBar(Qt::Horizontal, general);
    SCOPTJPEGQ->setObjectName(QStringLiteral("SCOPTJPEGQ"));
    // The same 1 to 99 that ReadLineOne accepts for JpegQuality.
    SCOPTJPEGQ->setRange(1, 99);
    SCOPTJPEGQ->setSingleStep(1);
    SCOPTJPEGQ->setPageStep(5);
    // Set before the signal is connected: SCOPTJPEGQ_Change writes to Label4[20], which is made
    // only further down.
    SCOPTJPEGQ->setValue(kJpegSliderStart);
    SCOPTJPEGQ->setMinimumWidth(120);
    // The slider is never moved by code after this point, so its change
    // signal only carries the user's moves.
    connect(SCOPTJPEGQ, &QScrollBar::valueChanged, this, [this] { SCOPTJPEGQ_Change(); });
    auto* generalBox = new QVBoxLayout(general);
    for (QCheckBox* box : {CHKAUTOPICT, CHKAUTOVIDEO, CHKAUTOMUSIC, CHKVIDEOLIST, CHKOPTMUSICLOOP,
                           CHKOPTVIDEOLOOP, CHKSAVEFOLDER, CHKDOCUMENTTEXT})
        generalBox->addWidget(box);
    auto* quality = new QHBoxLayout;
    quality->addWidget(label(general, 19, "JPEG Quality:"));
    quality->addWidget(SCOPTJPEGQ, 1);
    // This label holds the page's JPEG quality and does not just display it: ReadOptionsFromPage
    // parses its text.
    QLabel* qualityValue = label(general, 20, "");
    // Room for three digits from the start, so the slider keeps its width when the number grows
    // from 9 to 10.
    qualityValue->setMinimumWidth(
        qualityValue->fontMetrics().horizontalAdvance(QStringLiteral("999")));
    quality->addWidget(qualityValue);
    generalBox->addLayout(quality);

    // Slots in Text4: 0 thumbnail height, 1 thumbnail width, 2 first search count, 3 next search
    // count. The other methods address the boxes by these numbers.
    const auto numberBox = [this](QWidget* owner, int index, const char* toolTip) {
        auto* box = new QLineEdit(owner);
        box->setObjectName(QStringLiteral("Text4_%1").arg(index));
        box->setToolTip(QString::fromLatin1(toolTip));
        box->setMaximumWidth(90);
        Text4.at(static_cast<size_t>(index)) = box;
        return box;
    };

    // Search.
    QFrame* search = SSFrame1[3] = MakeFrame(this, 3);
    auto* searchGrid = new QGridLayout(search);
    searchGrid->addWidget(label(search, 26, "Initial Number of Folders and Files to Search"), 0, 0,
                          1, 3);
    searchGrid->addWidget(numberBox(search, 2,
                                    "Enter the Number of Files and Folders to Search before "
                                    "Stopping and Prompting to Continue"),
                          1, 0);
    searchGrid->addWidget(label(search, 28, "(2,500 - 10,000)"), 1, 1);
    searchGrid->addWidget(
        label(search, 27, "Number of Folders and Files to Search on Next Searches"), 2, 0, 1, 3);
    searchGrid->addWidget(numberBox(search, 3,
                                    "Enter the Number of Files and Folders to Search before "
                                    "Stopping and Prompting to Continue when Searching Accross "
                                    "the Local Network"),
                          3, 0);
    searchGrid->addWidget(label(search, 29, "(500 - 2,500)"), 3, 1);
    searchGrid->setColumnStretch(2, 1);

    // ThumbNails.
    QFrame* thumbs = SSFrame1[4] = MakeFrame(this, 4);
    CMBTHUMBRESL = MakeComboBox(thumbs, "CMBTHUMBRESL", {},
                                "ThumbNail Resolution - Bits per Bitmap on ThumbNail");
    // Eleven entries for ThumbResolutionIndex 0 to 10. The index is stored, not the bit count: 8
    // bits is stored as 3.
    for (const int bits : {32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1})
        CMBTHUMBRESL->addItem(QStringLiteral("%1 Bits/Bitmap").arg(bits));
    auto* thumbGrid = new QGridLayout(thumbs);
    thumbGrid->addWidget(label(thumbs, 21, "ThumbNail Height (cm):"), 0, 0);
    thumbGrid->addWidget(numberBox(thumbs, 0, ""), 0, 1);
    thumbGrid->addWidget(label(thumbs, 24, "0.5 to 5.5 cm Range"), 0, 2);
    thumbGrid->addWidget(label(thumbs, 22, "ThumbNail Width (cm):"), 1, 0);
    thumbGrid->addWidget(numberBox(thumbs, 1, ""), 1, 1);
    thumbGrid->addWidget(label(thumbs, 25, "1 cm = about  [___]"), 1, 2);
    thumbGrid->addWidget(label(thumbs, 23, "ThumbNail Resolution:"), 2, 0);
    thumbGrid->addWidget(CMBTHUMBRESL, 2, 1, 1, 2);
    thumbGrid->setColumnStretch(3, 1);

    // The buttons that choose the sub-page.
    const auto subPageButton = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    OptGeneralsBtn = subPageButton("OptGeneralsBtn", "General");
    OptThumbsBtn = subPageButton("OptThumbsBtn", "ThumbNails");
    OptSearchBtn = subPageButton("OptSearchBtn", "Search");
    connect(OptGeneralsBtn, &QPushButton::clicked, this, [this] { OptGeneralsBtn_Click(); });
    connect(OptThumbsBtn, &QPushButton::clicked, this, [this] { OptThumbsBtn_Click(); });
    connect(OptSearchBtn, &QPushButton::clicked, this, [this] { OptSearchBtn_Click(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(window);
    column->addSpacing(10);
    // The sub-pages share one place, as tall as the tallest, so the page
    // keeps its height whichever one shows.
    auto* subPages = new QWidget(this);
    auto* stack = new QVBoxLayout(subPages);
    stack->setContentsMargins(0, 0, 0, 0);
    int tallest = 0;
    // Layouts give hidden widgets no room, so the height is measured over all three frames and set
    // as a minimum. Without it the space the page asks for would change with the sub-page.
    for (QFrame* frame : {general, search, thumbs}) {
        frame->setParent(subPages);
        stack->addWidget(frame);
        tallest = std::max(tallest, frame->sizeHint().height());
    }
    stack->addStretch(1);
    subPages->setMinimumHeight(tallest);
    column->addWidget(subPages);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OptGeneralsBtn);
    buttons->addWidget(OptThumbsBtn);
    buttons->addWidget(OptSearchBtn);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The General sub-page shows first.
    search->setVisible(false);
    thumbs->setVisible(false);
}

// Boxes already filled are not rewritten, so set the factors before ShowOptionsOnPage. Both stay
// above zero, which CentimetreText relies on when it divides; NaN fails the test too and gives the
// default.
void OptionsPage::SetThumbCmFactors(double factorX, double factorY)
{
    // A screen that reported no size keeps the 640 x 480 factors.
    thumbCmFactorX_ = factorX > 0 ? factorX : kDefaultCmFactorX;
    thumbCmFactorY_ = factorY > 0 ? factorY : kDefaultCmFactorY;
}

// With the default height factor of 710.374, 100 pixels are 1500 / 710.374 = 2.1116, shown as
// "2.11". The decimal mark follows the default locale, which Centimetres uses to read the text
// back.
QString OptionsPage::CentimetreText(int pixels, double factor) const
{
    return QLocale().toString(pixels * 15.0 / factor, 'f', 2);
}

double OptionsPage::Centimetres(const QString& text) const
{
    // The whole text in the regional notation (whatever digits it uses),
    // else the number it starts with.
    bool ok = false;
    // In a locale with a decimal comma "2,5" converts whole; "2,5 cm" does not and falls through
    // to LeadingNumber, which also gives 2.5.
    const double whole = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && !std::isfinite(whole))
        return 0; // "nan" and "inf" are no sizes
    return ok ? whole : LeadingNumber(text, QLocale().decimalPoint());
}

// The reverse of CentimetreText, cut to whole pixels: 2.11 at factor 710.374 is 99.93 and gives
// 99, not the 100 it came from. The 0.5 to 5.5 cm that ValidateOptions allows come to 23 to 260
// pixels at that factor.
int OptionsPage::PixelsFromCentimetres(const QString& text, double factor) const
{
    return WholePart(Centimetres(text) * factor / 15.0);
}

// Overwrites edits that ReadOptionsFromPage has not yet taken over. Has to run before the first
// ReadOptionsFromPage, which would otherwise read the still empty quality label as 0.
void OptionsPage::ShowOptionsOnPage()
{
    const OptionsRecord& options = State().Options;
    SelectEntry(CMBMENU, options.MenuStyle);
    SelectEntry(CMBMENUTYPE, options.MenuFontType);
    SelectEntry(CMBFONTTYPE, options.LabelTextStyle);

    CHKBOLD->setChecked(options.BoldWindowFonts);
    CHKAUTOPICT->setChecked(options.AutoShowPictures);
    CHKAUTOVIDEO->setChecked(options.AutoPlayVideo);
    CHKAUTOMUSIC->setChecked(options.AutoPlayMusic);
    CHKVIDEOLIST->setChecked(options.ShowVideoListAtStartup);
    CHKOPTMUSICLOOP->setChecked(options.MusicLoopOption);
    // The hooks are optional; when set, the loop choice is passed on here and again in
    // ReadOptionsFromPage.
    if (hooks_.SetMusicLoopBox)
        hooks_.SetMusicLoopBox(options.MusicLoopOption);
    CHKOPTVIDEOLOOP->setChecked(options.VideoLoopOption);
    if (hooks_.SetVideoLoopBox)
        hooks_.SetVideoLoopBox(options.VideoLoopOption);
    CHKDOCUMENTTEXT->setChecked(options.DocumentsAsText);
    CHKSAVEFOLDER->setChecked(options.SaveLastFolder);

    // The slider stays where it is; the stored quality is shown and kept
    // until the user moves it.
    Label4[20]->setText(QString::number(options.JpegQuality));

    // Text and pixel size are kept as a pair for ReadOptionsFromPage to compare with. Height goes
    // with the Y factor, width with X.
    shownHeight_ = {CentimetreText(options.ThumbHeightPixels, thumbCmFactorY_),
                    options.ThumbHeightPixels};
    shownWidth_ = {CentimetreText(options.ThumbWidthPixels, thumbCmFactorX_),
                   options.ThumbWidthPixels};
    Text4[0]->setText(shownHeight_.Text);
    Text4[1]->setText(shownWidth_.Text);
    SelectEntry(CMBTHUMBRESL, options.ThumbResolutionIndex);

    // Plain digits without group separators, because LeadingNumber stops at a separator when the
    // text is read back.
    Text4[2]->setText(QString::number(options.InitialSearchCount));
    Text4[3]->setText(QString::number(options.NextSearchCount));
}

// Writes straight into the shared record and has no way to refuse, so out-of-range text would be
// stored as it parses. Call it only after ValidateOptions has returned true.
void OptionsPage::ReadOptionsFromPage()
{
    OptionsRecord& options = State().Options;
    // A filled combo box starts at entry 0 and SelectEntry ignores bad indexes, so the index is
    // not -1 here.
    options.MenuStyle = CMBMENU->currentIndex();
    options.MenuFontType = CMBMENUTYPE->currentIndex();
    // The field is 16 bits wide; the index is at most 4, so the cast loses nothing.
    options.LabelTextStyle = static_cast<int16_t>(CMBFONTTYPE->currentIndex());

    options.BoldWindowFonts = CHKBOLD->isChecked();
    options.AutoShowPictures = CHKAUTOPICT->isChecked();
    options.AutoPlayVideo = CHKAUTOVIDEO->isChecked();
    options.AutoPlayMusic = CHKAUTOMUSIC->isChecked();
    options.ShowVideoListAtStartup = CHKVIDEOLIST->isChecked();
    options.MusicLoopOption = CHKOPTMUSICLOOP->isChecked();
    if (hooks_.SetMusicLoopBox)
        hooks_.SetMusicLoopBox(options.MusicLoopOption);
    options.VideoLoopOption = CHKOPTVIDEOLOOP->isChecked();
    if (hooks_.SetVideoLoopBox)
        hooks_.SetVideoLoopBox(options.VideoLoopOption);
    options.DocumentsAsText = CHKDOCUMENTTEXT->isChecked();
    options.SaveLastFolder = CHKSAVEFOLDER->isChecked();

    // Taken from the label, not the slider, whose position need not match the stored quality. With
    // a stored 75 and an untouched slider at 10, the label still says 75.
    options.JpegQuality = WholePart(LeadingNumber(Label4[20]->text()));

    // Two decimals of centimetres are coarser than a pixel: converting an
    // unchanged box back would shrink the stored size on every Apply.
    const QString height = Text4[0]->text();
    // At the default factor a stored 100 shown as "2.11" stays 100 while the text is unchanged.
    // Converted back it would be 99, shown as "2.09", and the next Apply would make it 98.
    options.ThumbHeightPixels = height == shownHeight_.Text
                                    ? shownHeight_.Pixels
                                    : PixelsFromCentimetres(height, thumbCmFactorY_);
    const QString width = Text4[1]->text();
    options.ThumbWidthPixels = width == shownWidth_.Text
                                   ? shownWidth_.Pixels
                                   : PixelsFromCentimetres(width, thumbCmFactorX_);
    // Pairs the text now in the boxes with the new sizes, so a second Apply without a reload also
    // finds them unchanged.
    shownHeight_ = {height, options.ThumbHeightPixels};
    shownWidth_ = {width, options.ThumbWidthPixels};

    options.ThumbResolutionIndex = CMBTHUMBRESL->currentIndex();
    options.InitialSearchCount = WholePart(LeadingNumber(Text4[2]->text()));
    options.NextSearchCount = WholePart(LeadingNumber(Text4[3]->text()));
}

// Without a hook the page's own visibility decides.
bool OptionsPage::ToolsTabSelected() const
{
    return hooks_.ToolsTabSelected ? hooks_.ToolsTabSelected() : isVisible();
}

// Checks the texts in the boxes, not the record, and changes no option. It stops at the first
// failure, so the user gets one message at a time. The search limits equal those in ReadLineOne,
// so an accepted count survives saving and reading.
bool OptionsPage::ValidateOptions()
{
    // Both ends are allowed: 0.5 and 5.5 pass. NaN would pass too, as it is neither below nor
    // above anything, which is why Centimetres turns it into 0.
    const auto outside = [](double value, double low, double high) {
        return value < low || value > high;
    };
    const double height = Centimetres(Text4[0]->text());
    const double width = Centimetres(Text4[1]->text());
    if (outside(height, 0.5, 5.5) || outside(width, 0.5, 5.5)) {
        ShowMessage(QStringLiteral("Invalid Sizes for ThumbNail Images"));
        // The focus moves only when the box is on screen: the Tools tab must be selected and the
        // right sub-page showing. The same holds for the search boxes below.
        if (ToolsTabSelected() && ThumbsPageShown)
            Text4[0]->setFocus();
        return false;
    }
    if (outside(LeadingNumber(Text4[2]->text()), 2500, 10000)) {
        ShowMessage(QStringLiteral("Enter a Number between 2,500 and 10,000 of Files to "
                                   "Initially Search"));
        if (ToolsTabSelected() && SearchPageShown)
            Text4[2]->setFocus();
        return false;
    }
    if (outside(LeadingNumber(Text4[3]->text()), 500, 2500)) {
        ShowMessage(QStringLiteral("Enter a Number between 500 and 2500 of Files to Search Next"));
        if (ToolsTabSelected() && SearchPageShown)
            Text4[3]->setFocus();
        return false;
    }
    return true;
}

// index is a slot in SSFrame1: 2 General, 3 Search, 4 ThumbNails. Frame 1, the window options, is
// outside the loop and stays as it is.
void OptionsPage::ShowSubPage(int index)
{
    for (int frame = 2; frame <= 4; ++frame)
        SSFrame1.at(static_cast<size_t>(frame))->setVisible(frame == index);
    // ValidateOptions reads these flags to decide whether it can put the focus in a box.
    SearchPageShown = index == 3;
    ThumbsPageShown = index == 4;
}

void OptionsPage::OptGeneralsBtn_Click()
{
    ShowSubPage(2);
}

void OptionsPage::OptSearchBtn_Click()
{
    ShowSubPage(3);
}

void OptionsPage::OptThumbsBtn_Click()
{
    ShowSubPage(4);
}

// Replaces the shown quality only; the record changes when ReadOptionsFromPage runs.
void OptionsPage::SCOPTJPEGQ_Change()
{
    Label4[20]->setText(QString::number(SCOPTJPEGQ->value()));
}

// The page keeps ownership of the widgets. A new check box belongs here as well as in
// ShowOptionsOnPage and ReadOptionsFromPage, or callers that go through this list pass it by.
QList<QWidget*> OptionsPage::CheckBoxes() const
{
    return {CHKBOLD,         CHKAUTOPICT,  CHKAUTOVIDEO,  CHKAUTOMUSIC,   CHKOPTMUSICLOOP,
            CHKOPTVIDEOLOOP, CHKVIDEOLIST, CHKSAVEFOLDER, CHKDOCUMENTTEXT};
}

// Includes the resolution list of the ThumbNails sub-page, even while that sub-page is hidden.
QList<QWidget*> OptionsPage::ComboBoxes() const
{
    return {CMBMENU, CMBMENUTYPE, CMBTHUMBRESL, CMBFONTTYPE};
}

QList<QWidget*> OptionsPage::Labels() const
{
    QList<QWidget*> labels;
    // The constructor fills slots 16 to 29 only, so the empty ones are left out.
    for (QLabel* label : Label4)
        if (label)
            labels.append(label);
    return labels;
}
