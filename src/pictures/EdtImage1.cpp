/*
 * Builds the picture editing window: flips, fixed and free rotation, and a table of effect
 * sliders. Moving an effect slider runs its effect on the Current picture as a preview; its Accept
 * button runs the effect through the session and takes the undo snapshot. The free rotation works
 * differently: each preview starts again from the undo point, and LastRotateValue and
 * RotateAngleTotal hold the angle shown. Flips and fixed rotations are one-step edits between
 * BeginEdit and EndEdit. EditorFirstActivation keeps the emboss list from changing the picture
 * until the window has been activated once.
 */
#include "pictures/EdtImage1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>
#include <string_view>

#include "components/dialogs/ColorDialogs.h"
#include "components/window/DialogColors.h"
#include "shared/HelpPage.h"

namespace {

constexpr int kHelpContext = HelpImageEditor;

// One effect slider. The sliders show in the table's order under
// "Effects"; a row's index is that of its value label and Accept button.
// Restore sets them back to their start in ResetOrder. Busy puts up the
// hourglass while the effect runs. Run applies the effect with the
// slider's value, both for the preview and for Accept.
struct EffectSlider
{
    const char* Caption;
    SliderScale Scale;
    int ResetOrder;
    bool Busy;
    // Takes the window so that the noise channel and emboss direction are read when the effect
    // runs, while the lambdas capture nothing and the table stays constexpr.
    int (*Run)(const EdtImage1& window, EditOperations& ops, PictureValue& picture, int value);
};

// ResetSequence turns these places into the rows 5, 2, 1, 4, 0, 3, so the sliders are set back
// from Emboss first to Sharpen last. A start is not always the low end: Noise and Emboss start at
// 500, the middle of their range.
constexpr EffectSlider kEffects[] = {
    {.Caption = "Posterize:",
     .Scale = {.Minimum = 2, .Maximum = 64, .SmallChange = 1, .LargeChange = 4, .Start = 2},
     .ResetOrder = 4,
     .Busy = false,
     .Run = [](const EdtImage1&, EditOperations& ops, PictureValue& p,
               int value) { return ops.PosterizePicture(p, value); }},
    {.Caption = "Mosiac:",
     .Scale = {.Minimum = 2, .Maximum = 64, .SmallChange = 1, .LargeChange = 2, .Start = 2},
     .ResetOrder = 2,
     .Busy = false,
     .Run = [](const EdtImage1&, EditOperations& ops, PictureValue& p,
               int value) { return ops.MosaicPicture(p, value); }},
    {.Caption = "Median:",
     .Scale = {.Minimum = 3, .Maximum = 11, .SmallChange = 1, .LargeChange = 1, .Start = 3},
     .ResetOrder = 1,
     .Busy = true,
     .Run = [](const EdtImage1&, EditOperations& ops, PictureValue& p,
               int value) { return ops.MedianFilter(p, value); }},
    {.Caption = "Sharpen:",
     .Scale =
         {.Minimum = -1000, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 0},
     .ResetOrder = 5,
     .Busy = false,
     .Run = [](const EdtImage1&, EditOperations& ops, PictureValue& p,
               int value) { return ops.SharpenPicture(p, value); }},
    {.Caption = "Noise:",
     .Scale = {.Minimum = 0, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 500},
     .ResetOrder = 3,
     .Busy = false,
     .Run = [](const EdtImage1& window, EditOperations& ops, PictureValue& p,
               int value) { return ops.AddPictureNoise(p, value, window.NoiseChannel); }},
    {.Caption = "Emboss:",
     .Scale = {.Minimum = 0, .Maximum = 1000, .SmallChange = 10, .LargeChange = 100, .Start = 500},
     .ResetOrder = 0,
     .Busy = false,
     .Run = [](const EdtImage1& window, EditOperations& ops, PictureValue& p,
               int value) { return ops.EmbossPicture(p, window.EmbossDirection, value); }},
};

constexpr int kEffectCount = static_cast<int>(std::size(kEffects));

// The free rotation, in whole degrees; its Accept button follows the
// effects'.
constexpr SliderScale kRotateScale{
    .Minimum = -180, .Maximum = 180, .SmallChange = 1, .LargeChange = 10, .Start = 0};
// The effects use the Accept indexes 0 to 5, so this is 6; adding a row to the table moves it
// along.
constexpr int kRotateAccept = kEffectCount;

// Compares text, not pointers, and can run at compile time. A caption that is not in the table
// gives -1, so renaming "Emboss:" in one place only fails the assertion below.
constexpr int EffectIndex(std::string_view caption)
{
    for (int i = 0; i < kEffectCount; ++i)
        if (caption == kEffects[i].Caption)
            return i;
    return -1;
}

// The emboss direction list runs the emboss slider's effect.
constexpr int kEmboss = EffectIndex("Emboss:");
static_assert(kEmboss >= 0);

static_assert(ResetOrderIsComplete(kEffects), "each effect has its own ResetOrder, 0 to count - 1");

QPushButton* ToolButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The controls are made and connected before LoadWindow, whose callback uses Text1, RColorBtn and
// the rotation slider and so needs them to exist.
EdtImage1::EdtImage1(EditWindowHooks hooks, EditOperations& operations, QWidget* parent)
    : EditWindowFrame({QStringLiteral("Picture Image Editor"), QStringLiteral("ID_EditImage"),
                       kHelpContext, &SharedState::ImageEditorOpen},
                      std::move(hooks), operations, parent)
{
    setObjectName(QStringLiteral("EdtImage1"));
    FlipBtn =
        ToolButton(QStringLiteral("Flip"), QStringLiteral("Flip the Current Image"), ToolArea);
    ReverseBtn = ToolButton(QStringLiteral("Reverse"), QStringLiteral("Reverse the Current Image"),
                            ToolArea);
    Text1 = new QLineEdit(ToolArea);
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(60);
    Text1->setToolTip(QStringLiteral("Rotate Picture by this Angle"));
    RColorBtn = new QPushButton(ToolArea);
    RColorBtn->setToolTip(QStringLiteral("Set Rotate Background Color"));
    RColorBtn->setFixedWidth(28);
    const char* angles[] = {"90", "180", "270"};
    for (int i = 0; i < 3; ++i) {
        RotateAngle[i] = ToolButton(QString::fromLatin1(angles[i]),
                                    QStringLiteral("Rotate the Current Image by %1 Degrees")
                                        .arg(QString::fromLatin1(angles[i])),
                                    ToolArea);
        connect(RotateAngle[i], &QPushButton::clicked, this, [this, i] { RotateAngle_Click(i); });
    }

    // Flip and Reverse; the angle box and colour; the free rotation with
    // its scale and fixed rotations; then the effects.
    auto* rotation = new QGridLayout;
    auto* flips = new QVBoxLayout;
    flips->addWidget(FlipBtn);
    flips->addWidget(ReverseBtn);
    rotation->addLayout(flips, 0, 0, 3, 1);
    auto* angleBox = new QHBoxLayout;
    angleBox->addWidget(new QLabel(QStringLiteral("Rotate Image:"), ToolArea));
    angleBox->addWidget(Text1);
    angleBox->addWidget(RColorBtn);
    rotation->addLayout(angleBox, 1, 1);
    auto* scale = new QHBoxLayout;
    // These marks are fixed text and have to be kept in step with the ends and centre of
    // kRotateScale.
    scale->addWidget(new QLabel(QStringLiteral("-180"), ToolArea));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("0"), ToolArea));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("180"), ToolArea));
    rotation->addLayout(scale, 0, 2);
    auto* rotateRow = new QGridLayout;
    // The false keeps this slider out of Label3. It is added before the effects, so a label here
    // would take Label3[0] and shift the value label of every effect by one.
    SCRotateFree = AddSlider(
        rotateRow, 0, {}, kRotateScale, kRotateAccept, [this] { SCRotateFree_Change(); }, false);
    rotation->addLayout(rotateRow, 1, 2);
    auto* fixed = new QHBoxLayout;
    for (QPushButton* button : RotateAngle)
        fixed->addWidget(button);
    fixed->addStretch();
    rotation->addLayout(fixed, 2, 2);

    auto* effects = new QGridLayout;
    auto* heading = new QLabel(QStringLiteral("Effects"), ToolArea);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    effects->addWidget(heading, 0, 0, 1, 4);
    for (int i = 0; i < kEffectCount; ++i) {
        // The heading fills grid row 0, so effect i sits in row i + 1 and the direction list
        // follows in row 7.
        effectSliders_ << AddSlider(effects, i + 1, QString::fromLatin1(kEffects[i].Caption),
                                    kEffects[i].Scale, i, [this, i] { EffectSlider_Change(i); });
    }
    List1 = new QListWidget(ToolArea);
    List1->addItems({QStringLiteral("North"), QStringLiteral("NorthEast"), QStringLiteral("East"),
                     QStringLiteral("SouthEast"), QStringLiteral("South"),
                     QStringLiteral("SouthWest"), QStringLiteral("West"),
                     QStringLiteral("NorthWest")});
    List1->setToolTip(QStringLiteral("Select Direction of Emboss"));
    List1->setMaximumHeight(90);
    // No direction is selected until FirstActivation picks the first row. The signal is connected
    // further down, so this line does not reach List1_Click.
    List1->setCurrentRow(-1);
    effects->addWidget(List1, kEffectCount + 1, 1);

    auto* layout = new QVBoxLayout(ToolArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(rotation);
    layout->addLayout(effects);
    layout->addStretch();

    connect(FlipBtn, &QPushButton::clicked, this, [this] { FlipBtn_Click(); });
    connect(ReverseBtn, &QPushButton::clicked, this, [this] { ReverseBtn_Click(); });
    connect(RColorBtn, &QPushButton::clicked, this, [this] { RColorBtn_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });

    // Form_Load.
    LoadWindow([this] {
        RotateBackColor = Qt::white;
        ShowRotateBackColor();
        ResetFreeRotate();
        // The members NoiseChannel and EmbossDirection share the names of their types, so the
        // leading :: is needed to reach the enums.
        NoiseChannel = ::NoiseChannel::All;
        EmbossDirection = ::EmbossDirection::North;
        EditorFirstActivation = true;
    });
}

// Paints the angle box and the colour button in the rotation background. The text turns white on a
// lightness below 128: a white background has 255 and gets black text, a black one has 0 and gets
// white text.
void EdtImage1::ShowRotateBackColor()
{
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, RotateBackColor);
    palette.setColor(QPalette::Text, RotateBackColor.lightness() < 128 ? Qt::white : Qt::black);
    Text1->setPalette(palette);
    QPalette swatch = RColorBtn->palette();
    swatch.setColor(QPalette::Button, RotateBackColor);
    RColorBtn->setPalette(swatch);
}

// --- Sliders ------------------------------------------------------------------

void EdtImage1::EffectSlider_Change(int effect)
{
    const EffectSlider& row = kEffects[effect];
    const int value = effectSliders_[effect]->value();
    if (row.Busy)
        setCursor(Qt::WaitCursor);
    EditCurrent([&](PictureValue& p) { return row.Run(*this, Operations(), p, value); });
    if (row.Busy)
        unsetCursor();
    Label3[effect]->setText(QString::number(value));
}

void EdtImage1::SCRotateFree_Change()
{
    const int value = SCRotateFree->value();
    // The preview turns the undo point by the whole angle, as Accept will:
    // turning the preview again by each step would resample it every time
    // and grow its canvas until a photo no longer fits in memory.
    if (value != LastRotateValue) {
        // Going from 30 to 45, Undo first drops the 30 degree preview, then the undo point is
        // turned by 45 * 100 = 4500 hundredths of a degree, not by the 15 degrees in between.
        EditSession& session = Session();
        // Undo serves here just to drop a preview, so the modified flag is put back to what it was
        // before.
        const bool modified = session.ImageModified();
        session.Undo();
        session.SetImageModified(modified);
        if (value != 0) {
            EditCurrent([&](PictureValue& p) {
                return Operations().RotatePicture(p, value * 100, RotateFlags::None,
                                                  RotateBackColor);
            });
        } else {
            // At 0 there is nothing to turn and EditCurrent is not called, so the panes have to be
            // refreshed here.
            ShowPanes();
        }
    }
    Text1->setText(QString::number(value));
    LastRotateValue = value;
    RotateAngleTotal = value;
}

// The stored angles are cleared before the slider moves. SCRotateFree_Change then finds 0 equal to
// LastRotateValue and skips its Undo; in the other order that Undo would throw away the rotation
// AcceptFreeRotation has just made.
void EdtImage1::ResetFreeRotate()
{
    LastRotateValue = 0;
    RotateAngleTotal = 0;
    SetSliderValue(SCRotateFree, kRotateScale.Start);
}

void EdtImage1::ResetEffectSliders()
{
    for (const int effect : ResetSequence(kEffects))
        SetSliderValue(effectSliders_[effect], kEffects[effect].Scale.Start);
    // LastRotateValue is not cleared first here: with the slider at 45, the handler sees a new
    // value, goes back to the undo point and so drops the rotation preview.
    SetSliderValue(SCRotateFree, kRotateScale.Start);
}

// --- Accept -------------------------------------------------------------------

void EdtImage1::AcceptAction(int index)
{
    // The free rotation has no row in kEffects, so it must be handled before the range check
    // rejects its index.
    if (index == kRotateAccept) {
        AcceptFreeRotation();
        return;
    }
    if (index < 0 || index >= kEffectCount)
        return;
    const EffectSlider& row = kEffects[index];
    EditSession& session = Session();
    if (row.Busy)
        setCursor(Qt::WaitCursor);
    session.Edit([&](PictureValue& p) {
        return row.Run(*this, Operations(), p, effectSliders_[index]->value());
    });
    // Taken after the effect, so that Undo returns to the accepted picture and not to the one
    // before it.
    session.TakeSnapshot();
    ShowPanes();
    if (row.Busy)
        unsetCursor();
}

void EdtImage1::AcceptFreeRotation()
{
    // The previews are dropped: the undo point turns once by the whole
    // angle.
    EditSession& session = Session();
    const bool modified = session.ImageModified();
    session.Undo();
    session.SetImageModified(modified);
    const int angle = RotateAngleTotal;
    // An angle of 0 adds no edit. Otherwise 30 becomes 3000 and the picture is resampled once,
    // however many previews came before.
    if (angle != 0) {
        session.Edit([&](PictureValue& p) {
            return Operations().RotatePicture(p, angle * 100, RotateFlags::None, RotateBackColor);
        });
    }
    ResetFreeRotate();
    BeginEdit();
    EndEdit();
    // The turned picture becomes the undo point, from which the next free rotation is measured: a
    // later 10 turns this picture by 10 degrees.
    session.TakeSnapshot();
    ShowPanes();
}

// --- Emboss direction, fixed rotations, flip and reverse ----------------------

void EdtImage1::List1_Click()
{
    if (EditorFirstActivation)
        return;
    const int row = List1->currentRow();
    // The list holds the directions in their order, North first.
    if (row >= 0 && row <= static_cast<int>(::EmbossDirection::NorthWest))
        EmbossDirection = static_cast<::EmbossDirection>(row);
    // The direction has to be stored before this, because the emboss row reads it from the window.
    // Row 2 embosses with East at the slider's depth; with no row selected, -1, the direction
    // stored earlier is used again.
    const int depth = effectSliders_[kEmboss]->value();
    EditCurrent(
        [&](PictureValue& p) { return kEffects[kEmboss].Run(*this, Operations(), p, depth); });
}

// The angle follows from the button's position: 0 gives 9000, 1 gives 18000 and 2 gives 27000
// hundredths of a degree, matching the captions 90, 180 and 270. Another index does nothing.
void EdtImage1::RotateAngle_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    const int angle = (Index + 1) * 9000;
    BeginEdit();
    Session().Edit([&](PictureValue& p) {
        return Operations().RotatePicture(p, angle, RotateFlags::None, RotateBackColor);
    });
    EndEdit();
}

void EdtImage1::FlipBtn_Click()
{
    BeginEdit();
    Session().Edit([&](PictureValue& p) { return Operations().FlipPicture(p); });
    EndEdit();
}

void EdtImage1::ReverseBtn_Click()
{
    BeginEdit();
    Session().Edit([&](PictureValue& p) { return Operations().ReversePicture(p); });
    EndEdit();
}

// Changes the colour for later rotations without turning anything now. A rotation preview already
// on show keeps its old background until the slider moves or the rotation is accepted.
void EdtImage1::RColorBtn_Click()
{
    const std::optional<QColor> chosen = ColorDialogs().ChooseColor(
        RotateBackColor, QStringLiteral("Select Color for Rotate Image Background"), this);
    if (!chosen)
        return;
    RotateBackColor = *chosen;
    ShowRotateBackColor();
}

// --- Activation -----------------------------------------------------------------

void EdtImage1::FirstActivation()
{
    if (!EditorFirstActivation)
        return;
    {
        // Keeps currentRowChanged from calling List1_Click while the first row is selected; the
        // block ends with this scope, so later selections are reported.
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(0);
    }
    // EditorFirstActivation is still true, so this call returns at its first test and opening the
    // window does not emboss the picture. Clearing the flag afterwards lets later selections
    // through.
    List1_Click();
    EditorFirstActivation = false;
}

void EdtImage1::ApplyOwnColors()
{
    SetWidgetBold(Text1, State().Options.BoldWindowFonts);
    // Runs after the common colour rule, so the angle box and colour button show the rotation
    // background and not the scheme's colours.
    ShowRotateBackColor();
}

// Hands the direction list to the frame, which takes the window's lists for its colour scheme from
// here.
QList<QWidget*> EdtImage1::ColorLists() const
{
    return {List1};
}
