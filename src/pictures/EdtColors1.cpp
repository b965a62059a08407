/*
 * Builds the colour editing window from a table of sliders and runs the picture operations behind
 * them. A slider change goes one of two ways: an adjustment is marked pending and the Current
 * picture is rebuilt from its base, while a direct change goes through the session's EditDirect,
 * as the buttons and edge filters do. The row index links the table, sliders_, pending_, Label3
 * and the Accept buttons, so they must keep the same order. The constructor ends by loading the
 * window, and slider resets are ignored until the first activation.
 */
#include "pictures/EdtColors1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <iterator>

#include "components/window/DialogColors.h"
#include "pictures/ColorResolutionDialog.h"
#include "pictures/ImagingErrorTexts.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"

namespace {

constexpr int kHelpContext = HelpColorEditor;

enum class SliderKind {
    // A pending adjustment: each change rebuilds the Current picture from
    // its base with every adjustment that stands off its start (neutral)
    // value, in the table's order.
    Adjustment,
    // Changes the Current picture directly; kept in the base.
    Direct,
};

// One colour slider. The sliders show in the table's order; a row's index
// is that of its value label and Accept button. Restore sets them back to
// their start in ResetOrder. Run applies the operation with the slider's
// value. LabelText writes the value label (nullptr: the number); StartLabel
// is the label's text before the first change (nullptr: the start value).
struct ColorSlider
{
    const char* Caption;
    SliderScale Scale;
    int ResetOrder;
    SliderKind Kind;
    // A plain function pointer keeps the table constexpr, so the lambdas below capture nothing. A
    // result other than 0 is an error code and stops a rebuild.
    int (*Run)(EditOperations& ops, PictureValue& picture, int value);
    QString (*LabelText)(int value) = nullptr;
    const char* StartLabel = nullptr;
};

// A rebuild applies the adjustments in row order, so moving a row can change the resulting
// picture. ResetOrder is separate: Gamma is the last row but has place 2, so ResetSequence gives
// the rows 0, 1, 6, 2, 3, 4, 5.
constexpr ColorSlider kSliders[] = {
    {.Caption = "Contrast:",
     .Scale =
         {.Minimum = -1000, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 0},
     .ResetOrder = 0,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.ChangeContrast(p, value); }},
    {.Caption = "Brightness:",
     .Scale =
         {.Minimum = -1000, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 0},
     .ResetOrder = 1,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.ChangeIntensity(p, value); }},
    {.Caption = "Half Tone:",
     .Scale = {.Minimum = -360, .Maximum = 360, .SmallChange = 2, .LargeChange = 45, .Start = 0},
     .ResetOrder = 3,
     .Kind = SliderKind::Direct,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.HalftonePicture(p, HalftoneKind::Print, value, 0); }},
    {.Caption = "Histogram Contrast:",
     .Scale =
         {.Minimum = -1000, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 0},
     .ResetOrder = 4,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.HistogramContrast(p, value); }},
    {.Caption = "Hue:",
     .Scale = {.Minimum = -360, .Maximum = 360, .SmallChange = 4, .LargeChange = 45, .Start = 0},
     .ResetOrder = 5,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.ChangeHue(p, value); }},
    {.Caption = "Saturation:",
     .Scale =
         {.Minimum = -1000, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 0},
     .ResetOrder = 6,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.ChangeSaturation(p, value); }},
    {.Caption = "Gamma:",
     .Scale = {.Minimum = 1, .Maximum = 499, .SmallChange = 1, .LargeChange = 10, .Start = 100},
     .ResetOrder = 2,
     .Kind = SliderKind::Adjustment,
     .Run = [](EditOperations& ops, PictureValue& p,
               int value) { return ops.ApplyGamma(p, value); },
     .LabelText = GammaLabelText,
     .StartLabel = "1.00"},
};

constexpr int kSliderCount = static_cast<int>(std::size(kSliders));

// A missing or doubled place would leave -1 in ResetSequence, which ResetColorSliders would then
// use as an index.
static_assert(ResetOrderIsComplete(kSliders), "each slider has its own ResetOrder, 0 to count - 1");

QPushButton* ToolButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

// Splits the value with whole-number arithmetic, so no rounding enters the text: 205 gives 2 and 5
// and becomes " 2.05". The whole part is dropped only when hundredths follow a 0, so 0 itself
// still gives " 0".
QString GammaLabelText(int value)
{
    const int whole = value / 100;
    const int hundredths = value % 100;
    QString text = QStringLiteral(" ");
    if (whole != 0 || hundredths == 0)
        text += QString::number(whole);
    if (hundredths != 0) {
        // Padding to two digits keeps 5 hundredths as "05"; without it 105 would read as 1.5. One
        // chop is enough, since "00" cannot occur here.
        QString fraction = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
        if (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

// Creates the tools, lays them out and connects them before calling LoadWindow. Loading belongs
// here and not in the base constructor, where this class's controls and overrides are not yet
// available.
EdtColors1::EdtColors1(EditWindowHooks hooks, EditOperations& operations, QWidget* parent)
    : EditWindowFrame({QStringLiteral("Picture Image Color Editor"),
                       QStringLiteral("ID_EditColors"), kHelpContext,
                       &SharedState::ColorEditorOpen},
                      std::move(hooks), operations, parent)
{
    setObjectName(QStringLiteral("EdtColors1"));
    IntensityBtn = ToolButton(QStringLiteral("Intensity"),
                              QStringLiteral("Stretch Intensity of the Current Image"), ToolArea);
    InvertBtn = ToolButton(QStringLiteral("Invert"),
                           QStringLiteral("Invert Colors of the Current Image"), ToolArea);
    GrayBtn = ToolButton(QStringLiteral("Gray Scale"),
                         QStringLiteral("Gray Scale the Current Image"), ToolArea);
    ResolutionBtn =
        ToolButton(QStringLiteral("Resolution"),
                   QStringLiteral("Set Color Resolution of the Current Image"), ToolArea);
    PrewittBtn = ToolButton(QStringLiteral("Prewitt"),
                            QStringLiteral("Add Prewitt Filter to the Image Edited"), ToolArea);
    SorbelBtn = ToolButton(QStringLiteral("Sorbel"),
                           QStringLiteral("Add Sorbel Filter to the Image Edited"), ToolArea);
    ShiftBtn = ToolButton(QStringLiteral("Shift"),
                          QStringLiteral("Add Shift Filter to the Image Edited"), ToolArea);
    RDOPTION[0] = new QRadioButton(QStringLiteral("Vertical"), ToolArea);
    RDOPTION[1] = new QRadioButton(QStringLiteral("Horizontal"), ToolArea);
    RDOPTION[0]->setChecked(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {IntensityBtn, InvertBtn, GrayBtn, ResolutionBtn})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* sliders = new QGridLayout;
    for (int i = 0; i < kSliderCount; ++i) {
        // AddSlider appends one value label per call, so adding the rows in table order makes
        // Label3[i], sliders_[i] and Accept index i belong together. The handler captures i by
        // value because it outlives the loop.
        sliders_ << AddSlider(sliders, i, QString::fromLatin1(kSliders[i].Caption),
                              kSliders[i].Scale, i, [this, i] { ColorSlider_Change(i); });
        // Gamma opens as "1.00"; once it has been changed, GammaLabelText writes the label and 100
        // shows as " 1".
        if (kSliders[i].StartLabel)
            Label3[i]->setText(QString::fromLatin1(kSliders[i].StartLabel));
    }
    pending_.fill(false, kSliderCount);

    auto* filters = new QGridLayout;
    auto* heading = new QLabel(QStringLiteral("Filters"), ToolArea);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    filters->addWidget(heading, 0, 0, 1, 3);
    filters->addWidget(PrewittBtn, 1, 0, 2, 1);
    filters->addWidget(SorbelBtn, 1, 1, 2, 1);
    filters->addWidget(ShiftBtn, 1, 2, 2, 1);
    filters->addWidget(RDOPTION[0], 1, 3);
    filters->addWidget(RDOPTION[1], 2, 3);
    filters->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(ToolArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addLayout(sliders);
    layout->addLayout(filters);
    layout->addStretch();

    connect(IntensityBtn, &QPushButton::clicked, this, [this] { IntensityBtn_Click(); });
    connect(InvertBtn, &QPushButton::clicked, this, [this] { InvertBtn_Click(); });
    connect(GrayBtn, &QPushButton::clicked, this, [this] { GrayBtn_Click(); });
    connect(ResolutionBtn, &QPushButton::clicked, this, [this] { ResolutionBtn_Click(); });
    connect(PrewittBtn, &QPushButton::clicked, this, [this] { PrewittBtn_Click(); });
    connect(SorbelBtn, &QPushButton::clicked, this, [this] { SorbelBtn_Click(); });
    connect(ShiftBtn, &QPushButton::clicked, this, [this] { ShiftBtn_Click(); });

    // Form_Load.
    LoadingForm = true;
    EdgeFilterCode = ::EdgeFilter::PrewittVertical;
    pending_.fill(false);
    // LoadingForm stays true through this call and until FirstActivation, so a slider reset in
    // that time does nothing.
    LoadWindow();
}

// --- Pending adjustments ------------------------------------------------------

void EdtColors1::ColorSlider_Change(int slider)
{
    // A direct slider never becomes pending: its result is kept in the base, so later rebuilds do
    // not run it again.
    if (kSliders[slider].Kind == SliderKind::Direct) {
        const int value = sliders_[slider]->value();
        DirectChange([&](PictureValue& p) { return kSliders[slider].Run(Operations(), p, value); });
        ShowSliderValue(slider);
        return;
    }
    // Marked before the rebuild so that the new value takes part in it, even a return to neutral:
    // contrast moved from 50 to 0 is applied once as 0, and then PreviewColorAdjustments clears
    // the flag.
    pending_[slider] = true;
    PreviewColorAdjustments();
    ShowSliderValue(slider);
    Session().SetImageModified(true);
}

void EdtColors1::ShowSliderValue(int slider)
{
    const int value = sliders_[slider]->value();
    const auto text = kSliders[slider].LabelText;
    Label3[slider]->setText(text ? text(value) : QString::number(value));
}

// Compares the whole caption, colon included, so "Hue:" is found and "Hue" is not. An unknown
// caption gives false, and so does "Half Tone:", whose flag is never set.
bool EdtColors1::AdjustmentPending(QStringView caption) const
{
    for (int i = 0; i < kSliderCount; ++i)
        if (caption == QLatin1StringView(kSliders[i].Caption))
            return pending_[i];
    return false;
}

// Each call starts from the base, not from the last preview, so moving a slider back and forth
// does not pile up its effect. With Contrast at 50, Brightness at 200 and Gamma at 120, it runs
// contrast, then brightness, then gamma, whichever of them was moved.
void EdtColors1::PreviewColorAdjustments()
{
    if (!Session().HasPicture())
        return;
    EditOperations& ops = Operations();
    const int error = Session().Rebuild([&](PictureValue& p) {
        for (int i = 0; i < kSliderCount; ++i) {
            if (kSliders[i].Kind != SliderKind::Adjustment || !pending_[i])
                continue;
            // The first failure ends the chain, and the adjustments after it are not tried.
            if (const int failed = kSliders[i].Run(ops, p, sliders_[i]->value()); failed != 0)
                return failed;
        }
        return 0;
    });
    ShowPanes();
    // After a failure the flags stay as they are, so the next rebuild tries the same adjustments
    // again.
    if (error != 0)
        return;
    // A slider back at its neutral value leaves the later rebuilds.
    for (int i = 0; i < kSliderCount; ++i)
        if (kSliders[i].Kind == SliderKind::Adjustment &&
            sliders_[i]->value() == kSliders[i].Scale.Start)
            pending_[i] = false;
}

// SetSliderValue runs the change handler of a slider that was moved, so three moved adjustments
// cause three rebuilds, while a slider already at its start causes none.
void EdtColors1::ResetColorSliders()
{
    if (LoadingForm)
        return;
    for (const int slider : ResetSequence(kSliders))
        SetSliderValue(sliders_[slider], kSliders[slider].Scale.Start);
    // Every slider is neutral now, whatever a failed rebuild left.
    pending_.fill(false);
}

// --- Direct changes -------------------------------------------------------------

void EdtColors1::DirectChange(const std::function<int(PictureValue&)>& op)
{
    // The panes are shown again whatever the operation returned. ResolutionBtn_Click calls
    // EditDirect itself because it needs the error code.
    Session().EditDirect(op);
    ShowPanes();
}

void EdtColors1::IntensityBtn_Click()
{
    DirectChange([&](PictureValue& p) { return Operations().StretchPictureIntensity(p); });
}

void EdtColors1::InvertBtn_Click()
{
    DirectChange([&](PictureValue& p) { return Operations().InvertPictureColors(p); });
}

void EdtColors1::GrayBtn_Click()
{
    DirectChange([&](PictureValue& p) { return Operations().GrayscalePicture(p, 8); });
}

void EdtColors1::ResolutionBtn_Click()
{
    // Checked before the dialog, because the bit depth passed to it is read from the Current
    // picture.
    if (!Session().HasPicture())
        return;
    const std::optional<ColorResolutionChoice> choice =
        ShowColorResolutionDialog(Session().Current().BitmapBits(), this);
    if (!choice)
        return;
    const int error = Session().EditDirect([&](PictureValue& p) {
        return Operations().ReduceColorResolution(
            p, choice->ResolutionBits, choice->ResolutionPalette, choice->ResolutionDither, 0);
    });
    // The panes come before the message, so the window already shows the session's pictures when
    // an error is reported.
    ShowPanes();
    if (error != 0)
        ShowMessage(QStringLiteral("ReduceColorResolution %1\n").arg(error) +
                    GetLeadErrorText(error));
}

// The direction is read when a filter button is clicked, so switching between Vertical and
// Horizontal alone changes no picture. With Horizontal checked, the Sorbel button stores
// SobelHorizontal in EdgeFilterCode and applies it.
void EdtColors1::RunEdgeFilter(::EdgeFilter vertical, ::EdgeFilter horizontal)
{
    if (RDOPTION[0]->isChecked())
        EdgeFilterCode = vertical;
    else if (RDOPTION[1]->isChecked())
        EdgeFilterCode = horizontal;
    const ::EdgeFilter code = EdgeFilterCode;
    DirectChange([&](PictureValue& p) { return Operations().ApplyEdgeFilter(p, code); });
}

void EdtColors1::PrewittBtn_Click()
{
    RunEdgeFilter(::EdgeFilter::PrewittVertical, ::EdgeFilter::PrewittHorizontal);
}

void EdtColors1::SorbelBtn_Click()
{
    RunEdgeFilter(::EdgeFilter::SobelVertical, ::EdgeFilter::SobelHorizontal);
}

void EdtColors1::ShiftBtn_Click()
{
    RunEdgeFilter(::EdgeFilter::ShiftVertical, ::EdgeFilter::ShiftHorizontal);
}

// --- Accept and activation --------------------------------------------------------

void EdtColors1::AcceptAction(int)
{
    // The index is not needed: the Current picture already holds the previews, and the snapshot
    // covers the whole picture, not one slider's part. Pending flags are left as they are.
    Session().TakeSnapshot();
    ShowPanes();
}

void EdtColors1::FirstActivation()
{
    LoadingForm = false;
}

// Runs after the frame's common colouring, so the direction buttons end up in the selection
// colours whatever that rule gave them.
void EdtColors1::ApplyOwnColors()
{
    const SharedState& state = State();
    for (QRadioButton* option : RDOPTION) {
        SetWidgetColors(option, ColorRoleKind::Surface, state.Colors.SelectionBackColor,
                        state.Colors.SelectionTextColor);
        SetWidgetBold(option, state.Options.BoldWindowFonts);
    }
}
