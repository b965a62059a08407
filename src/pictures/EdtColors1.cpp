#include "pictures/EdtColors1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "pictures/ColorResolutionDialog.h"
#include "pictures/ImagingErrorTexts.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"

namespace {

constexpr int kHelpContext = HelpColorEditor;
constexpr int kNeutral = 0;
constexpr int kNeutralGamma = 100;

QPushButton* ToolButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

QString GammaLabelText(int value)
{
    const int whole = value / 100;
    const int hundredths = value % 100;
    QString text = QStringLiteral(" ");
    if (whole != 0 || hundredths == 0)
        text += QString::number(whole);
    if (hundredths != 0) {
        QString fraction = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
        if (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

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
    SCContrast = AddSlider(sliders, 0, QStringLiteral("Contrast:"), -1000, 1000, 10, 100, 0, 0,
                           [this] { SCContrast_Change(); });
    SCBrightness = AddSlider(sliders, 1, QStringLiteral("Brightness:"), -1000, 1000, 10, 100, 0, 1,
                             [this] { SCBrightness_Change(); });
    SCHalfTone = AddSlider(sliders, 2, QStringLiteral("Half Tone:"), -360, 360, 2, 45, 0, 2,
                           [this] { SCHalfTone_Change(); });
    SCHistContrast = AddSlider(sliders, 3, QStringLiteral("Histogram Contrast:"), -1000, 1000, 10,
                               100, 0, 3, [this] { SCHistContrast_Change(); });
    SCHue = AddSlider(sliders, 4, QStringLiteral("Hue:"), -360, 360, 4, 45, 0, 4,
                      [this] { SCHue_Change(); });
    SCSaturation = AddSlider(sliders, 5, QStringLiteral("Saturation:"), -1000, 1000, 10, 100, 0, 5,
                             [this] { SCSaturation_Change(); });
    SCGamma = AddSlider(sliders, 6, QStringLiteral("Gamma:"), 1, 499, 1, 10, kNeutralGamma, 6,
                        [this] { SCGamma_Change(); });
    Label3[6]->setText(QStringLiteral("1.00"));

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
    EdgeFilterCode = 25;
    ContrastPending = BrightnessPending = HistContrastPending = false;
    HuePending = SaturationPending = GammaPending = false;
    LoadWindow();
}

// --- Pending adjustments ------------------------------------------------------

void EdtColors1::PendingChange(bool& pending, int labelIndex, QScrollBar* slider)
{
    pending = true;
    PreviewColorAdjustments();
    Label3[labelIndex]->setText(slider == SCGamma ? GammaLabelText(slider->value())
                                                  : QString::number(slider->value()));
    Session().SetImageModified(true);
}

void EdtColors1::SCContrast_Change()
{
    PendingChange(ContrastPending, 0, SCContrast);
}

void EdtColors1::SCBrightness_Change()
{
    PendingChange(BrightnessPending, 1, SCBrightness);
}

void EdtColors1::SCHistContrast_Change()
{
    PendingChange(HistContrastPending, 3, SCHistContrast);
}

void EdtColors1::SCHue_Change()
{
    PendingChange(HuePending, 4, SCHue);
}

void EdtColors1::SCSaturation_Change()
{
    PendingChange(SaturationPending, 5, SCSaturation);
}

void EdtColors1::SCGamma_Change()
{
    PendingChange(GammaPending, 6, SCGamma);
}

void EdtColors1::PreviewColorAdjustments()
{
    if (!Session().HasPicture())
        return;
    EditOperations& ops = Operations();
    const int error = Session().Rebuild([&](PictureValue& p) {
        struct Step
        {
            bool Pending;
            std::function<int()> Run;
        };
        const Step steps[] = {
            {ContrastPending, [&] { return ops.ChangeContrast(p, SCContrast->value()); }},
            {BrightnessPending, [&] { return ops.ChangeIntensity(p, SCBrightness->value()); }},
            {HistContrastPending,
             [&] { return ops.HistogramContrast(p, SCHistContrast->value()); }},
            {HuePending, [&] { return ops.ChangeHue(p, SCHue->value()); }},
            {SaturationPending, [&] { return ops.ChangeSaturation(p, SCSaturation->value()); }},
            {GammaPending, [&] { return ops.ApplyGamma(p, SCGamma->value()); }},
        };
        for (const Step& step : steps) {
            if (!step.Pending)
                continue;
            if (const int failed = step.Run(); failed != 0)
                return failed;
        }
        return 0;
    });
    ShowPanes();
    if (error != 0)
        return;
    // A slider back at its neutral value leaves the later rebuilds.
    if (SCContrast->value() == kNeutral)
        ContrastPending = false;
    if (SCBrightness->value() == kNeutral)
        BrightnessPending = false;
    if (SCHistContrast->value() == kNeutral)
        HistContrastPending = false;
    if (SCHue->value() == kNeutral)
        HuePending = false;
    if (SCSaturation->value() == kNeutral)
        SaturationPending = false;
    if (SCGamma->value() == kNeutralGamma)
        GammaPending = false;
}

void EdtColors1::ResetColorSliders()
{
    if (LoadingForm)
        return;
    SetSliderValue(SCContrast, 0);
    SetSliderValue(SCBrightness, 0);
    SetSliderValue(SCGamma, kNeutralGamma);
    SetSliderValue(SCHalfTone, 0);
    SetSliderValue(SCHistContrast, 0);
    SetSliderValue(SCHue, 0);
    SetSliderValue(SCSaturation, 0);
    // Every slider is neutral now, whatever a failed rebuild left.
    ContrastPending = BrightnessPending = HistContrastPending = false;
    HuePending = SaturationPending = GammaPending = false;
}

// --- Direct changes -------------------------------------------------------------

void EdtColors1::DirectChange(const std::function<int(PictureValue&)>& op)
{
    Session().EditDirect(op);
    ShowPanes();
}

void EdtColors1::SCHalfTone_Change()
{
    const int angle = SCHalfTone->value();
    DirectChange([&](PictureValue& p) { return Operations().HalftonePicture(p, 0, angle, 0); });
    Label3[2]->setText(QString::number(angle));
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
    ShowPanes();
    if (error != 0)
        ShowMessage(QStringLiteral("ReduceColorResolution %1\n").arg(error) +
                    GetLeadErrorText(error));
}

void EdtColors1::EdgeFilter(int verticalCode, int horizontalCode)
{
    if (RDOPTION[0]->isChecked())
        EdgeFilterCode = verticalCode;
    else if (RDOPTION[1]->isChecked())
        EdgeFilterCode = horizontalCode;
    const int code = EdgeFilterCode;
    DirectChange([&](PictureValue& p) { return Operations().ApplyEdgeFilter(p, code); });
}

void EdtColors1::PrewittBtn_Click()
{
    EdgeFilter(25, 24);
}

void EdtColors1::SorbelBtn_Click()
{
    EdgeFilter(23, 22);
}

void EdtColors1::ShiftBtn_Click()
{
    EdgeFilter(28, 27);
}

// --- Accept and activation --------------------------------------------------------

void EdtColors1::AcceptAction(int)
{
    Session().TakeSnapshot();
    ShowPanes();
}

void EdtColors1::FirstActivation()
{
    LoadingForm = false;
}

void EdtColors1::ApplyOwnColors()
{
    const SharedState& state = State();
    for (QRadioButton* option : RDOPTION) {
        SetWidgetColors(option, ColorRoleKind::Surface, state.Colors.SelectionBackColor,
                        state.Colors.SelectionTextColor);
        SetWidgetBold(option, state.Options.BoldWindowFonts);
    }
}
