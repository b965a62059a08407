/*
 * Shows a preview of the printed page, lets the user adjust it, and prints it as one page.
 * Form_Load takes the current file, loads its picture and hands the bitmap's size to the model.
 * From then on a position, size or label change goes from the control to the model, and ShowModel
 * writes the result back to the controls. Title font and colour are kept in the window itself. OK
 * gathers these values in LayoutInput, has LayOutPrintPage place them for the chosen device, and
 * draws the result through a PrintSurface.
 */
#include "pictures/PrntPict1.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "components/devices/PrintSurface.h"
#include "components/dialogs/ColorDialogs.h"
#include "components/dialogs/FontDialogs.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "components/window/WaitCursor.h"
#include "pictures/ImagingErrorTexts.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"

namespace {

constexpr int kPrintHelpContext = HelpPrint;
constexpr int kPrinterError = 482; // the run-time's "Printer error"

// The preview picture: the bitmap stretched to the control's size.
class StretchedPicture : public QWidget
{
public:
    using QWidget::QWidget;
    void SetImage(const QImage& image)
    {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

// Adding 0.5 before the cast rounds a positive size to the nearest twip, so 1529.6 becomes 1530.
// The resolution is fixed at 96 per inch and does not follow the screen.
int Pixels(double twips)
{
    return TwipsToPixels(static_cast<int>(twips + 0.5), 96);
}

} // namespace

// Builds the controls first, then the layouts, then the connections, and loads last, because
// Form_Load ends in ShowModel, which writes to nearly all of these controls.
PrntPict1::PrntPict1(PrintWindowHooks hooks, QWidget* parent)
    : DialogWindowBase(parent, Qt::Window), hooks_(std::move(hooks))
{
    setWindowTitle(QStringLiteral("Print Picture"));
    // closeEvent schedules the deletion itself, so Qt's delete-on-close is left off.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Frame2 = new QFrame(this);
    Frame2->setFrameShape(QFrame::Box);
    Frame2->setAutoFillBackground(true);
    Frame2->setFixedSize(Pixels(PrintSettingsModel::PageWidth),
                         Pixels(PrintSettingsModel::PageHeight));
    Image1 = new StretchedPicture(Frame2);
    Label1 = new QLabel(QStringLiteral("Picture Label"), Frame2);
    Label1->setTextFormat(Qt::PlainText); // the picture's file name
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    // The range matches the model, which reads a bar's value as a percentage of the base width or
    // height.
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, 100);
        bar->setPageStep(5);
    }

    TxtTitle = new QLineEdit(this);
    TxtTitle->setToolTip(QStringLiteral("Enter or Change Picture Title"));
    TxtLeft = new QLineEdit(this);
    TxtLeft->setToolTip(QStringLiteral("Enter Number to Space Picture on Page from Left Margin"));
    TxtTop = new QLineEdit(this);
    TxtTop->setToolTip(QStringLiteral("Enter Number to Space Picture on Page from Top of Page"));
    RDTITLEPOS[0] = new QRadioButton(QStringLiteral("Above Picture"), this);
    RDTITLEPOS[0]->setToolTip(QStringLiteral("Print Picture Label Above Picture"));
    RDTITLEPOS[1] = new QRadioButton(QStringLiteral("Below Picture"), this);
    RDTITLEPOS[1]->setToolTip(QStringLiteral("Print Picture Label Below Picture"));
    FontBtn = new QPushButton(QStringLiteral("Font"), this);
    FontBtn->setToolTip(QStringLiteral("Select Font for Title"));
    FontClrBtn = new QPushButton(QStringLiteral("Color"), this);
    FontClrBtn->setToolTip(QStringLiteral("Select Color of Print for Title"));
    MakeStandardButtons(this, {QStringLiteral("Print Selected Picture"),
                               QStringLiteral("Close window without Printing Selected Picture"),
                               QStringLiteral("Help with Printing Selected Picture")});
    SetHelp([this] { ShowContextHelp(kPrintHelpContext); });
    // F1 anywhere in the window asks for the same page.
    SetHelpContext(this, kPrintHelpContext);
    Frame3 = new QFrame(this);
    auto* printed = new QLabel(QStringLiteral("Picture Printed"), Frame3);
    auto* printedLayout = new QHBoxLayout(Frame3);
    printedLayout->addWidget(printed);
    Frame3->hide();

    // The preview page with its bars on the left, the settings on the right.
    auto* preview = new QGridLayout;
    preview->addWidget(Frame2, 0, 0);
    preview->addWidget(VScroll1, 0, 1);
    preview->addWidget(HScroll1, 1, 0);
    auto* settings = new QVBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("Picture Title"), this));
    settings->addWidget(TxtTitle);
    settings->addWidget(RDTITLEPOS[0]);
    settings->addWidget(RDTITLEPOS[1]);
    auto* margins = new QGridLayout;
    margins->addWidget(new QLabel(QStringLiteral("Left"), this), 0, 0);
    margins->addWidget(TxtLeft, 0, 1);
    margins->addWidget(new QLabel(QStringLiteral("Top"), this), 1, 0);
    margins->addWidget(TxtTop, 1, 1);
    settings->addLayout(margins);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(FontClrBtn);
    settings->addLayout(fontRow);
    settings->addWidget(Frame3);
    settings->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    settings->addLayout(buttons);
    preview->setRowStretch(2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(preview);
    layout->addLayout(settings, 1);

    // The signals clicked and textEdited come from the user's actions, not from setChecked or
    // setText, so ShowModel can write these controls without starting their handlers.
    connect(RDTITLEPOS[0], &QRadioButton::clicked, this, [this] { RDTITLEPOS_Click(0); });
    connect(RDTITLEPOS[1], &QRadioButton::clicked, this, [this] { RDTITLEPOS_Click(1); });
    connect(TxtLeft, &QLineEdit::textEdited, this, [this] { TxtLeft_Change(); });
    connect(TxtTop, &QLineEdit::textEdited, this, [this] { TxtTop_Change(); });
    // actionTriggered is emitted before the bar's value is updated. Queuing the call lets the
    // handler run afterwards and read the new value; a direct call would read the old one.
    connect(HScroll1, &QScrollBar::actionTriggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { HScroll1_Change(); }, Qt::QueuedConnection);
    });
    connect(VScroll1, &QScrollBar::actionTriggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { VScroll1_Change(); }, Qt::QueuedConnection);
    });
    connect(FontBtn, &QPushButton::clicked, this, [this] { FontBtn_Click(); });
    connect(FontClrBtn, &QPushButton::clicked, this, [this] { FontClrBtn_Click(); });

    Form_Load();
}

PrntPict1::~PrntPict1()
{
    // Covers a window deleted without a close event, as the destructor of PrintCommands may do;
    // otherwise the shared flag would still say that a window is open.
    State().PrintWindowOpen = false;
}

void PrntPict1::Form_Load()
{
    move(Pixels(1000), Pixels(600));
    resize(Pixels(6210), Pixels(6330));
    // The name is copied once. Later changes of the current file affect neither the preview nor
    // the print of this window.
    file_ = State().CurrentFile;
    LoadPreviewPicture(file_);
    // The picture has to be loaded before this call, since its bitmap size decides the fit. With
    // no picture the model keeps its design size and hides the preview.
    model_.Load(file_, picture_.BitmapWidth(), picture_.BitmapHeight());
    if (!picture_.IsNull())
        model_.PictureVisible = loadError_ == 0;
    ShowModel();
    State().PrintWindowOpen = true;
}

// Leaves one of three states: a picture with error 0, no picture with an error code, or, for a
// blank name, no picture and no error. PrintPictureFile relies on the difference: the second state
// refuses to print, the third prints a page without a picture.
void PrntPict1::LoadPreviewPicture(const QString& file)
{
    picture_.Clear();
    loadError_ = 0;
    if (file.trimmed().isEmpty())
        return;
    // A picture shown under a name that is no file (an address, a scan) is
    // taken from the view; its name is never read as a file.
    if (hooks_.PictureShownAs) {
        // An engaged result settles the matter even when its picture is null, which counts as file
        // not found. Only an empty optional lets the name go on to be read as a file.
        if (std::optional<PictureValue> shown = hooks_.PictureShownAs(file)) {
            picture_ = *shown;
            if (picture_.IsNull())
                loadError_ = ImagingError::FileNotFound;
            return;
        }
    }
    if (!QFileInfo::exists(file)) {
        loadError_ = ImagingError::FileNotFound;
        return; // a missing file says nothing
    }
    int page = 0;
    const int error = LoadPictureFile(file, picture_, 0, page, 1, true);
    if (error != 0) {
        // Whatever a failed load left behind is dropped, because PrintPictureFile recognises a
        // failure by the null picture.
        picture_.Clear();
        loadError_ = error;
        if (error != ImagingError::FileNotFound)
            ShowMessage(QStringLiteral("Error - ") + QString::number(error) +
                        QStringLiteral(" - ") + GetLeadErrorText(error));
    }
}

// Copies the model into the controls. It runs after each change that goes through the model, so a
// new effect of a setting belongs in the model and appears here.
void PrntPict1::ShowModel()
{
    // The text and bar handlers return at once while this is set, so values written here cannot
    // come back as user changes.
    showing_ = true;
    Image1->setVisible(model_.PictureVisible);
    static_cast<StretchedPicture*>(Image1)->SetImage(picture_.Image());
    Image1->setGeometry(Pixels(model_.PictureLeft), Pixels(model_.PictureTop),
                        Pixels(model_.PictureWidth), Pixels(model_.PictureHeight));
    Label1->setText(model_.LabelCaption);
    Label1->adjustSize();
    Label1->move(Pixels(model_.PictureLeft), Pixels(model_.LabelTop));
    TxtTitle->setText(model_.TxtTitle);
    // The text is replaced only when it differs, because setText moves the cursor to the end,
    // which would disturb someone typing in the middle of the number.
    if (TxtLeft->text() != model_.TxtLeft)
        TxtLeft->setText(model_.TxtLeft);
    if (TxtTop->text() != model_.TxtTop)
        TxtTop->setText(model_.TxtTop);
    HScroll1->setValue(model_.HScrollValue);
    VScroll1->setValue(model_.VScrollValue);
    RDTITLEPOS[0]->setChecked(model_.TitlePosition != QLatin1StringView("B"));
    RDTITLEPOS[1]->setChecked(model_.TitlePosition == QLatin1StringView("B"));
    showing_ = false;
}

void PrntPict1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame3};
    for (QLabel* label : findChildren<QLabel*>()) {
        // Label1 lies on the preview paper and not on the window, so it is kept out of the
        // scheme's colours.
        if (label != Label1)
            targets.SelectionControls.append(label);
    }
    targets.SelectionControls.append(RDTITLEPOS[0]);
    targets.SelectionControls.append(RDTITLEPOS[1]);
    targets.Entries = {TxtTitle, TxtLeft, TxtTop};
    targets.Buttons = {OKBtn, CancelBtn, HelpBtn};
    // The scheme's colours go on first, so that the black-on-white of the preview paper is applied
    // over them and stays.
    ApplyColorRule(targets);
    // The preview stands for white paper printed in black, whatever the scheme.
    PaintAllRoles(Frame2, Qt::white, Qt::black);
    // The colours are applied at each activation, but focus and the end of loading belong to the
    // first one. Until FirstActivation runs, the bars and the top box cannot change the picture's
    // geometry.
    if (!activated_) {
        activated_ = true;
        TxtTitle->setFocus();
        model_.FirstActivation();
    }
}

void PrntPict1::RDTITLEPOS_Click(int index)
{
    model_.RDTITLEPOS_Click(index);
    ShowModel();
}

// Passes the raw text on; the model extracts the number, so a half-typed entry such as "-" simply
// counts as 0. The other handlers follow the same path from control to model to ShowModel.
void PrntPict1::TxtLeft_Change()
{
    if (showing_)
        return;
    model_.TxtLeft_Change(TxtLeft->text());
    ShowModel();
}

void PrntPict1::TxtTop_Change()
{
    if (showing_)
        return;
    model_.TxtTop_Change(TxtTop->text());
    ShowModel();
}

void PrntPict1::HScroll1_Change()
{
    if (showing_)
        return;
    model_.HScroll1_Change(HScroll1->value());
    ShowModel();
}

void PrntPict1::VScroll1_Change()
{
    if (showing_)
        return;
    model_.VScroll1_Change(VScroll1->value());
    ShowModel();
}

// Starts the dialog from the box's font overlaid with the earlier choice. The size is kept apart
// from the box, since it matters only in print, where a size that is not above 0 becomes 8 points.
void PrntPict1::FontBtn_Click()
{
    QFont preset = TxtTitle->font();
    if (!TitleFontName.isEmpty())
        preset.setFamily(TitleFontName);
    if (TitleFontSize > 0)
        preset.setPointSize(TitleFontSize);
    preset.setBold(TitleFontBold);
    preset.setItalic(TitleFontItalic);
    // Cancel keeps the font as it was.
    if (const std::optional<QFont> chosen = FontDialogs().ChooseFont(preset, this)) {
        TitleFontName = chosen->family();
        // The title size is stored as a whole number, so 10.5 points becomes 11.
        TitleFontSize = qRound(chosen->pointSizeF());
        TitleFontBold = chosen->bold();
        TitleFontItalic = chosen->italic();
    }
    // The box shows the face and style, not the size.
    QFont boxFont = TxtTitle->font();
    if (!TitleFontName.isEmpty())
        boxFont.setFamily(TitleFontName);
    boxFont.setBold(TitleFontBold);
    boxFont.setItalic(TitleFontItalic);
    TxtTitle->setFont(boxFont);
    TxtTitle->setFocus();
}

void PrntPict1::FontClrBtn_Click()
{
    if (const std::optional<QColor> chosen =
            ColorDialogs().ChooseColor(TitleColor, QStringLiteral("Select Color"), this))
        TitleColor = *chosen;
    QPalette palette = TxtTitle->palette();
    palette.setColor(QPalette::Text, TitleColor);
    TxtTitle->setPalette(palette);
    TxtTitle->setFocus();
}

// The result of the print is not needed here, because PrintPictureFile reports its own failures
// and shows the notice on success. Both buttons stay disabled until it returns.
void PrntPict1::OKBtn_Click()
{
    const WaitCursor busy;
    OKBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    // Hides the notice of an earlier print, so that it cannot be taken for the success of this one
    // if it fails.
    Frame3->hide();
    PrintPictureFile();
    OKBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}

// Deletion is deferred because the window is still handling its own event. The flag is cleared at
// once, so a print command arriving before the deletion makes a new window.
void PrntPict1::closeEvent(QCloseEvent* event)
{
    State().PrintWindowOpen = false;
    QWidget::closeEvent(event);
    deleteLater();
}

// Texts and the label position come from the controls, the picture's size from the model. Sheet
// size and resolution keep their defaults here, and PrintPictureFile replaces them with the
// device's. The preview page size also stays at its default, which must equal the model's
// PageWidth and PageHeight for the scaling to hold.
PrintLayoutInput PrntPict1::LayoutInput() const
{
    PrintLayoutInput in;
    in.Title = TxtTitle->text();
    in.TitleFont = {TitleFontName, TitleFontSize, TitleFontBold, TitleFontItalic, TitleColor};
    in.Label = Label1->text();
    in.LabelAbove = RDTITLEPOS[0]->isChecked();
    in.MarginLeftText = TxtLeft->text();
    in.MarginTopText = TxtTop->text();
    // The size counts as a share of the preview page: 2040 of 2400 twips is 85 percent, or 4335
    // pixels on a sheet 5100 wide.
    in.PreviewWidth = model_.PictureWidth;
    in.PreviewHeight = model_.PictureHeight;
    // The window's own file decides, not whatever became current since.
    in.HasFile = !file_.trimmed().isEmpty();
    in.BitmapWidth = picture_.BitmapWidth();
    in.BitmapHeight = picture_.BitmapHeight();
    in.BitmapBits = picture_.BitmapBits();
    in.Now = hooks_.Now ? hooks_.Now() : QDateTime::currentDateTime();
    return in;
}

// Works in a fixed order: check the picture, choose the device, begin, measure and lay out, draw,
// end. Each failure shows a message and returns false, and the notice in Frame3 appears only after
// EndDoc succeeds.
bool PrntPict1::PrintPictureFile()
{
    auto fail = [](int number, const QString& description) {
        ShowMessage(QString::number(number) + QStringLiteral(" - ") + description);
        return false;
    };
    // A named file whose picture could not be read prints nothing at all.
    if (!file_.trimmed().isEmpty() && picture_.IsNull()) {
        const int code = loadError_ != 0 ? loadError_ : int(ImagingError::FileNotFound);
        return fail(code, GetLeadErrorText(code));
    }
    // A device from the hook is used as it is; the check for an available printer applies only to
    // the program's own.
    QPagedPaintDevice* device = hooks_.PrintDevice ? hooks_.PrintDevice() : nullptr;
    if (!device) {
        if (!ProgramPrinterAvailable())
            return fail(kPrinterError, QStringLiteral("Printer error"));
        device = &ProgramPrinter();
    }

    PrintSurface surface(*device);
    if (!surface.Begin())
        return fail(kPrinterError, QStringLiteral("Printer error"));

    PrintLayoutInput in = LayoutInput();
    const QSizeF page = surface.PageSize();
    in.PageWidth = page.width();
    in.PageHeight = page.height();
    in.DotsPerInchX = surface.DotsPerInchX();
    in.DotsPerInchY = surface.DotsPerInchY();
    // A refused name or size leaves the printer's own, as the stamp relies on.
    auto useFont = [&surface](const PrintText& text) {
        surface.SetFontName(text.FontName);
        surface.SetBold(text.Bold);
        surface.SetItalic(text.Italic);
        surface.SetFontSize(text.PointSize);
    };
    // A width depends on the font in force, so the text's own font is set before each measurement.
    auto measure = [&](const PrintText& text) {
        useFont(text);
        return surface.TextWidth(text.Text);
    };
    // The fitted width is carried to the next print. In a window opened without a file it stays 0,
    // so the label fails the centring test and starts at the left edge.
    lastPage_ = LayOutPrintPage(in, measure, fitWidth_);
    fitWidth_ = lastPage_.FitWidth;

    // Sets the font again for each text, since measuring leaves the label's font on the surface
    // and the stamp, drawn first, needs its own.
    auto print = [&](const PrintText& text) {
        useFont(text);
        surface.SetForeColor(text.Color);
        surface.CurrentX = text.X;
        surface.CurrentY = text.Y;
        surface.Print(text.Text, true);
    };
    surface.NewPage();
    print(lastPage_.Stamp);
    print(lastPage_.TitleLine);
    if (lastPage_.DrawsPicture)
        surface.DrawPicture(picture_.Image(), lastPage_.Picture);
    print(lastPage_.LabelLine);
    if (!surface.EndDoc())
        return fail(kPrinterError, QStringLiteral("Printer error"));
    Frame3->show();
    return true;
}
