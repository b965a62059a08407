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

#include "components/dialogs/ColorDialogs.h"
#include "components/window/DialogColors.h"
#include "shared/HelpPage.h"

namespace {

constexpr int kHelpContext = HelpImageEditor;

QPushButton* ToolButton(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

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
    scale->addWidget(new QLabel(QStringLiteral("-180"), ToolArea));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("0"), ToolArea));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("180"), ToolArea));
    rotation->addLayout(scale, 0, 2);
    auto* rotateRow = new QGridLayout;
    SCRotateFree = AddSlider(
        rotateRow, 0, {}, -180, 180, 1, 10, 0, 6, [this] { SCRotateFree_Change(); }, false);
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
    SCPosterize = AddSlider(effects, 1, QStringLiteral("Posterize:"), 2, 64, 1, 4, 2, 0,
                            [this] { SCPosterize_Change(); });
    SCMosiac = AddSlider(effects, 2, QStringLiteral("Mosiac:"), 2, 64, 1, 2, 2, 1,
                         [this] { SCMosiac_Change(); });
    SCMedian = AddSlider(effects, 3, QStringLiteral("Median:"), 3, 11, 1, 1, 3, 2,
                         [this] { SCMedian_Change(); });
    SCSharpen = AddSlider(effects, 4, QStringLiteral("Sharpen:"), -1000, 1000, 10, 100, 0, 3,
                          [this] { SCSharpen_Change(); });
    SCNoise = AddSlider(effects, 5, QStringLiteral("Noise:"), 0, 1000, 10, 100, 500, 4,
                        [this] { SCNoise_Change(); });
    SCEmboss = AddSlider(effects, 6, QStringLiteral("Emboss:"), 0, 1000, 10, 100, 500, 5,
                         [this] { SCEmboss_Change(); });
    List1 = new QListWidget(ToolArea);
    List1->addItems({QStringLiteral("North"), QStringLiteral("NorthEast"), QStringLiteral("East"),
                     QStringLiteral("SouthEast"), QStringLiteral("South"),
                     QStringLiteral("SouthWest"), QStringLiteral("West"),
                     QStringLiteral("NorthWest")});
    List1->setToolTip(QStringLiteral("Select Direction of Emboss"));
    List1->setMaximumHeight(90);
    List1->setCurrentRow(-1);
    effects->addWidget(List1, 7, 1);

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
        NoiseChannel = 0;
        EmbossDirection = 0;
        EditorFirstActivation = true;
    });
}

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

void EdtImage1::EffectChange(int labelIndex, QScrollBar* slider,
                             const std::function<int(PictureValue&)>& op, bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    EditCurrent(op);
    if (busy)
        unsetCursor();
    Label3[labelIndex]->setText(QString::number(slider->value()));
}

void EdtImage1::SCPosterize_Change()
{
    const int value = SCPosterize->value();
    EffectChange(0, SCPosterize,
                 [&](PictureValue& p) { return Operations().PosterizePicture(p, value); });
}

void EdtImage1::SCMosiac_Change()
{
    const int value = SCMosiac->value();
    EffectChange(1, SCMosiac,
                 [&](PictureValue& p) { return Operations().MosaicPicture(p, value); });
}

void EdtImage1::SCMedian_Change()
{
    const int value = SCMedian->value();
    EffectChange(
        2, SCMedian, [&](PictureValue& p) { return Operations().MedianFilter(p, value); }, true);
}

void EdtImage1::SCSharpen_Change()
{
    const int value = SCSharpen->value();
    EffectChange(3, SCSharpen,
                 [&](PictureValue& p) { return Operations().SharpenPicture(p, value); });
}

void EdtImage1::SCNoise_Change()
{
    const int value = SCNoise->value();
    EffectChange(4, SCNoise, [&](PictureValue& p) {
        return Operations().AddPictureNoise(p, value, NoiseChannel);
    });
}

void EdtImage1::SCEmboss_Change()
{
    const int value = SCEmboss->value();
    EffectChange(5, SCEmboss, [&](PictureValue& p) {
        return Operations().EmbossPicture(p, EmbossDirection, value);
    });
}

void EdtImage1::SCRotateFree_Change()
{
    const int value = SCRotateFree->value();
    // The preview turns the undo point by the whole angle, as Accept will:
    // turning the preview again by each step would resample it every time
    // and grow its canvas until a photo no longer fits in memory.
    if (value != LastRotateValue) {
        EditSession& session = Session();
        const bool modified = session.ImageModified();
        session.Undo();
        session.SetImageModified(modified);
        if (value != 0) {
            EditCurrent([&](PictureValue& p) {
                return Operations().RotatePicture(p, value * 100, 0, RotateBackColor);
            });
        } else {
            ShowPanes();
        }
    }
    Text1->setText(QString::number(value));
    LastRotateValue = value;
    RotateAngleTotal = value;
}

void EdtImage1::ResetFreeRotate()
{
    LastRotateValue = 0;
    RotateAngleTotal = 0;
    SetSliderValue(SCRotateFree, 0);
}

void EdtImage1::ResetEffectSliders()
{
    SetSliderValue(SCEmboss, 500);
    SetSliderValue(SCMedian, 3);
    SetSliderValue(SCMosiac, 2);
    SetSliderValue(SCNoise, 500);
    SetSliderValue(SCPosterize, 2);
    SetSliderValue(SCSharpen, 0);
    SetSliderValue(SCRotateFree, 0);
}

// --- Accept -------------------------------------------------------------------

void EdtImage1::AcceptAction(int index)
{
    EditSession& session = Session();
    const auto again = [&](const std::function<int(PictureValue&)>& op) {
        session.Edit(op);
        session.TakeSnapshot();
        ShowPanes();
    };
    switch (index) {
    case 0:
        again([&](PictureValue& p) {
            return Operations().PosterizePicture(p, SCPosterize->value());
        });
        break;
    case 1:
        again([&](PictureValue& p) { return Operations().MosaicPicture(p, SCMosiac->value()); });
        break;
    case 2:
        setCursor(Qt::WaitCursor);
        again([&](PictureValue& p) { return Operations().MedianFilter(p, SCMedian->value()); });
        unsetCursor();
        break;
    case 3:
        again([&](PictureValue& p) { return Operations().SharpenPicture(p, SCSharpen->value()); });
        break;
    case 4:
        again([&](PictureValue& p) {
            return Operations().AddPictureNoise(p, SCNoise->value(), NoiseChannel);
        });
        break;
    case 5:
        again([&](PictureValue& p) {
            return Operations().EmbossPicture(p, EmbossDirection, SCEmboss->value());
        });
        break;
    case 6: {
        // The previews are dropped: the undo point turns once by the
        // whole angle.
        const bool modified = session.ImageModified();
        session.Undo();
        session.SetImageModified(modified);
        const int angle = RotateAngleTotal;
        if (angle != 0) {
            session.Edit([&](PictureValue& p) {
                return Operations().RotatePicture(p, angle * 100, 0, RotateBackColor);
            });
        }
        ResetFreeRotate();
        BeginEdit();
        EndEdit();
        session.TakeSnapshot();
        ShowPanes();
        break;
    }
    default:
        break;
    }
}

// --- Emboss direction, fixed rotations, flip and reverse ----------------------

void EdtImage1::List1_Click()
{
    if (EditorFirstActivation)
        return;
    const int row = List1->currentRow();
    if (row >= 0 && row <= 7)
        EmbossDirection = row;
    const int depth = SCEmboss->value();
    EditCurrent(
        [&](PictureValue& p) { return Operations().EmbossPicture(p, EmbossDirection, depth); });
}

void EdtImage1::RotateAngle_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    const int angle = (Index + 1) * 9000;
    BeginEdit();
    Session().Edit(
        [&](PictureValue& p) { return Operations().RotatePicture(p, angle, 0, RotateBackColor); });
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
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(0);
    }
    List1_Click();
    EditorFirstActivation = false;
}

void EdtImage1::ApplyOwnColors()
{
    SetWidgetBold(Text1, State().Options.BoldWindowFonts);
    ShowRotateBackColor();
}

QList<QWidget*> EdtImage1::ColorLists() const
{
    return {List1};
}
