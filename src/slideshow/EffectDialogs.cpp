/*
 * Lets the user pick a paint effect or a transition in a modal dialog whose sample replays after
 * each change of effect, parameter, flag, colour or style. A request fills the widgets, and the
 * widgets then hold the state: Answer() reads them both for the caller and for the sample, which
 * goes through SampleSettings() and BuildEffectPlan(). A shared base class handles effects,
 * parameters and flag; the derived dialogs add colours, passes and styles. Callers reach the
 * dialogs through EffectDialogs(), which a scoped object can point at another service for a while.
 * Free functions copy values between these dialogs' structures and SlideShowSettings.
 */
#include "slideshow/EffectDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "components/dialogs/ColorDialogs.h"
#include "shared/ColorValues.h"
#include "slideshow/EffectPlan.h"
#include "slideshow/EffectPreview.h"
#include "slideshow/SlideShowBuilder.h"

namespace {

// The service set by the innermost live ScopedEffectDialogService; null stands for the built-in Qt
// dialogs. It is not owned here.
EffectDialogService* g_installed = nullptr;

// The label of a colour button: what the effect uses the colour for.
QString ColorMeaningText(const QString& meaning, int number)
{
    // The number appears only when the effect has no use for the colour: an empty meaning with
    // number 2 gives "Colour 2 (not used):", while a meaning of "Edge" gives "Edge:".
    return meaning.isEmpty() ? QStringLiteral("Colour %1 (not used):").arg(number)
                             : meaning + QLatin1Char(':');
}

// A button showing a colour; a click opens the colour dialog on it.
class ColorButton : public QPushButton
{
public:
    ColorButton(const QString& title, ColorValue value, QWidget* parent)
        : QPushButton(parent), title_(title), value_(value)
    {
        setFixedSize(44, 22);
        setToolTip(title);
        Show();
        connect(this, &QPushButton::clicked, this, [this] {
            // A cancelled colour dialog returns nothing, so the old colour stays and no replay is
            // started.
            if (const std::optional<QColor> chosen =
                    ColorDialogs().ChooseColor(ToQColor(value_), title_, window())) {
                // Stored before changed runs, because that callback replays the sample and reads
                // the new colour back through Value().
                value_ = FromQColor(*chosen);
                Show();
                if (changed)
                    changed();
            }
        });
    }
    ColorValue Value() const { return value_; }
    // Called after the user has chosen a colour, not when the button is built; it may be left
    // empty. The dialogs set it to replay their sample.
    std::function<void()> changed;

private:
    void Show()
    {
        setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                          .arg(ToQColor(value_).name()));
    }
    QString title_;
    ColorValue value_;
};

// The parts both dialogs share: the effect list, its three parameters
// with their meanings and ranges, the two colours, the flag and the sample.
class EffectDialogBase : public QDialog
{
public:
    // Builds the common widgets but selects no effect and loads no parameters. The derived
    // constructor adds its own rows and then calls SetParams, Finish and SelectCode, in that
    // order.
    EffectDialogBase(const QString& title, int code, const QImage& sample, QWidget* parent)
        : QDialog(parent)
    {
        setWindowTitle(title);
        setModal(true);
        auto* columns = new QHBoxLayout(this);
        auto* left = new QVBoxLayout;
        columns->addLayout(left, 1);
        Effects = new QListWidget(this);
        Effects->setObjectName(QStringLiteral("EffectList"));
        Effects->setMinimumWidth(220);
        AddEffect(QStringLiteral("(No Effect)"), EffectCode::None);
        for (const EffectDescription& effect : EffectCatalogue())
            AddEffect(effect.Name, effect.Code);
        left->addWidget(new QLabel(QStringLiteral("Effect:"), this));
        left->addWidget(Effects, 1);

        auto* right = new QVBoxLayout;
        columns->addLayout(right);
        Sample = new EffectPreview(this);
        Sample->setObjectName(QStringLiteral("EffectSample"));
        Sample->setFixedSize(240, 180);
        Sample->SetLooping(true);
        Sample->SetPicture(sample);
        right->addWidget(Sample, 0, Qt::AlignHCenter);
        Form = new QFormLayout;
        right->addLayout(Form);
        for (int i = 0; i < 3; ++i) {
            Params[i] = new QSpinBox(this);
            Params[i]->setObjectName(QStringLiteral("Param%1").arg(i + 1));
            ParamLabels[i] = new QLabel(this);
            Form->addRow(ParamLabels[i], Params[i]);
            // Fires on edits by the user; SetParams and EffectChanged block it, so that loading
            // values or changing ranges does not start a replay for each box.
            connect(Params[i], &QSpinBox::valueChanged, this, [this] { Replay(); });
        }
        Flag = new QCheckBox(this);
        Flag->setObjectName(QStringLiteral("EffectFlag"));
        Form->addRow(QString(), Flag);
        connect(Flag, &QCheckBox::toggled, this, [this] { Replay(); });

        Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        Right = right;
        storedCode_ = code;
        // Nothing may select a row before this constructor ends: EffectChanged leads through
        // Replay to SampleSettings, which is pure virtual here and can be called only once the
        // derived constructor's body is running.
        connect(Effects, &QListWidget::currentRowChanged, this, [this] { EffectChanged(); });
    }

    // Called once by each derived constructor. The stretch takes up the spare height, so the
    // buttons sit at the bottom of the right column.
    void Finish()
    {
        Right->addStretch();
        Right->addWidget(Buttons);
    }

    // Selects code; a code not in the catalogue gets an entry of its own,
    // so that it is kept unless the user picks another.
    void SelectCode(int code)
    {
        for (int row = 0; row < Effects->count(); ++row) {
            // With zeroIsNone_ set, a stored 0 also matches the "(No Effect)" row, whose data is
            // EffectCode::None. That row is the first, so 0 ends there instead of getting an
            // "(Effect 0)" entry.
            if (Effects->item(row)->data(Qt::UserRole).toInt() == code ||
                (code == 0 && Effects->item(row)->data(Qt::UserRole).toInt() == EffectCode::None &&
                 zeroIsNone_)) {
                Effects->setCurrentRow(row);
                // Called directly as well, since currentRowChanged stays silent when the row is
                // already the current one; the labels and ranges are then set in either case.
                EffectChanged();
                return;
            }
        }
        auto* item = new QListWidgetItem(QStringLiteral("(Effect %1)").arg(code));
        item->setData(Qt::UserRole, code);
        // The list takes ownership of the item. Inserting it at the top moves "(No Effect)" and
        // the catalogue down by one, which is harmless because codes are read from the item data
        // and not from row numbers.
        Effects->insertItem(0, item);
        Effects->setCurrentRow(0);
        EffectChanged();
    }

    int Code() const
    {
        const QListWidgetItem* item = Effects->currentItem();
        // Before SelectCode has run no row is current, yet a replay may already ask for the code
        // while the derived constructor loads its widgets; the requested code answers it.
        if (!item)
            return storedCode_;
        const int code = item->data(Qt::UserRole).toInt();
        // "No effect" keeps the stored form of no effect (0 or 1000).
        if (code == EffectCode::None && zeroIsNone_ && storedCode_ == 0)
            return 0;
        return code;
    }

    void SetParams(int p1, int p2, int p3)
    {
        const int values[] = {p1, p2, p3};
        for (int i = 0; i < 3; ++i) {
            QSignalBlocker block(Params[i]);
            // The range is widened to take in the value, as setValue would otherwise clamp it: 150
            // gives 0 to 150, -5 gives -5 to 100. EffectChanged later narrows the range to the
            // effect's own, so SetParams has to come before SelectCode.
            Params[i]->setRange(std::min(values[i], 0), std::max(values[i], 100));
            Params[i]->setValue(values[i]);
        }
        storedParams_ = {p1, p2, p3};
    }

    // Shows the meanings and ranges of the chosen effect.
    void EffectChanged()
    {
        // Null for a code without a description, such as an "(Effect n)" entry; the parameters,
        // the flag and the colours are then all labelled as not used.
        const EffectDescription* effect = FindEffect(Code());
        const EffectParameter none{QStringLiteral("Not used"), 0, 0};
        const EffectParameter params[] = {effect ? effect->Param1 : none,
                                          effect ? effect->Param2 : none,
                                          effect ? effect->Param3 : none};
        for (int i = 0; i < 3; ++i) {
            QSignalBlocker block(Params[i]);
            // The value carries over from the effect selected before, and the range set below
            // always includes it, so changing effects never alters a parameter. With 150 in the
            // box and a range of 0 to 100, the box accepts 0 to 150 while the label still says 0
            // to 100.
            const int value = Params[i]->value();
            ParamLabels[i]->setText(QStringLiteral("%1 (%2 to %3):")
                                        .arg(params[i].Meaning)
                                        .arg(params[i].Minimum)
                                        .arg(params[i].Maximum));
            // A stored value outside the range is kept until it is edited.
            Params[i]->setRange(std::min(value, params[i].Minimum),
                                std::max(value, params[i].Maximum));
            // An unused parameter has the range 0 to 0 and is greyed out, but its box keeps its
            // value and Answer() still returns it.
            Params[i]->setEnabled(params[i].Maximum > params[i].Minimum);
        }
        Flag->setText(effect && !effect->FlagMeaning.isEmpty() ? effect->FlagMeaning
                                                               : QStringLiteral("(Not used)"));
        Flag->setEnabled(effect && !effect->FlagMeaning.isEmpty());
        ShowColorMeanings(effect);
        Replay();
    }

    // Hook for the colour labels, which the base class does not have; EffectChanged calls it on
    // every change of effect.
    virtual void ShowColorMeanings(const EffectDescription*) {}
    virtual SlideShowSettings SampleSettings() const = 0;
    // Whether the sample draws the transition's moving edge.
    virtual bool SampleTransitionEdge() const { return false; }

    // Rebuilds the whole plan from the current widgets and restarts the sample. Every widget that
    // Answer() reads without a null check must exist before the first call.
    void Replay()
    {
        if (!Sample)
            return;
        Sample->Play(BuildEffectPlan(SampleSettings(), true, SampleTransitionEdge()));
    }

    QListWidget* Effects = nullptr;
    EffectPreview* Sample = nullptr;
    QFormLayout* Form = nullptr;
    QVBoxLayout* Right = nullptr;
    std::array<QSpinBox*, 3> Params{};
    std::array<QLabel*, 3> ParamLabels{};
    QCheckBox* Flag = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void AddEffect(const QString& name, int code)
    {
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(name, Effects);
        item->setData(Qt::UserRole, code);
    }
    // The code the dialog was opened with; it does not follow the selection.
    int storedCode_ = 0;
    // True where a stored 0 means no effect. It must be set before the first call of Code() or
    // SelectCode(), which both depend on it.
    bool zeroIsNone_ = false;
    std::array<int, 3> storedParams_{};
};

// Adds two colours and, for a multi-pass request, the number of passes the answer is to cover.
class PaintEffectDialog final : public EffectDialogBase
{
public:
    PaintEffectDialog(const PaintEffectRequest& request, QWidget* parent)
        : EffectDialogBase(request.Multiple
                               ? QStringLiteral("Paint Effect - Pass %1").arg(request.Pass)
                               : QStringLiteral("Paint Effect"),
                           request.Values.Effect, request.Sample, parent)
    {
        setObjectName(QStringLiteral("PaintEffectDialog"));
        zeroIsNone_ = true;
        const PaintEffectValues& v = request.Values;
        color1_ = new ColorButton(QStringLiteral("Effect Color"), v.Color1, this);
        color2_ = new ColorButton(QStringLiteral("Background Color"), v.Color2, this);
        color1_->changed = [this] { Replay(); };
        color2_->changed = [this] { Replay(); };
        color1Label_ = new QLabel(this);
        color2Label_ = new QLabel(this);
        Form->addRow(color1Label_, color1_);
        Form->addRow(color2Label_, color2_);
        // Without Multiple the box is not created, passes_ stays null and Answer() reports one
        // pass. The box does not affect the sample, so it is not connected to Replay.
        if (request.Multiple) {
            passes_ = new QSpinBox(this);
            passes_->setObjectName(QStringLiteral("PassesCovered"));
            passes_->setRange(1, SlideBoxes::MaxPasses);
            passes_->setValue(request.PassesCovered);
            Form->addRow(QStringLiteral("Passes from pass %1:").arg(request.Pass), passes_);
        }
        // Checking the box fires toggled and so replays at once through Answer(); the colour
        // buttons therefore have to be created above this line.
        Flag->setChecked(v.Flag);
        SetParams(v.Param1, v.Param2, v.Param3);
        Finish();
        SelectCode(v.Effect);
    }

    PaintEffectAnswer Answer() const
    {
        PaintEffectAnswer answer;
        // Filled by position, so the order here must match the members of PaintEffectValues, as in
        // PaintValuesOf.
        answer.Values = {Code(),
                         Params[0]->value(),
                         Params[1]->value(),
                         Params[2]->value(),
                         Flag->isChecked(),
                         color1_->Value(),
                         color2_->Value()};
        answer.PassesCovered = passes_ ? passes_->value() : 1;
        return answer;
    }

    void ShowColorMeanings(const EffectDescription* effect) override
    {
        if (!color1Label_)
            return;
        color1Label_->setText(ColorMeaningText(effect ? effect->Color1Meaning : QString(), 1));
        color2Label_->setText(ColorMeaningText(effect ? effect->Color2Meaning : QString(), 2));
    }

    SlideShowSettings SampleSettings() const override
    {
        // Starts from default settings and sets only the paint values, so the sample does not
        // depend on the rest of the slide's settings.
        SlideShowSettings s;
        SetPaintValues(s, Answer().Values);
        s.OmitFrame = true;
        return s;
    }

private:
    ColorButton* color1_ = nullptr;
    ColorButton* color2_ = nullptr;
    QLabel* color1Label_ = nullptr;
    QLabel* color2Label_ = nullptr;
    QSpinBox* passes_ = nullptr;
};

// Style codes the transition dialog offers: patterns 0 to 6, gradients
// 1000 to 5000.
constexpr int kPatternCodes = 7;
// Multiplied by 1000 in FillStyles to give the codes.
constexpr int kGradientCodes = 5;

// Adds one effect colour, a pattern or gradient style and the four colours A to D. The style list
// holds one kind at a time and is refilled when the user clicks a radio button.
class TransitionDialog final : public EffectDialogBase
{
public:
    TransitionDialog(const TransitionRequest& request, QWidget* parent)
        : EffectDialogBase(QStringLiteral("Transition Effect"), request.Values.Effect,
                           request.Sample, parent)
    {
        setObjectName(QStringLiteral("TransitionDialog"));
        const TransitionValues& v = request.Values;
        color1_ = new ColorButton(QStringLiteral("Effect Color"), v.Color1, this);
        color1_->changed = [this] { Replay(); };
        color1Label_ = new QLabel(this);
        Form->addRow(color1Label_, color1_);

        pattern_ = new QRadioButton(QStringLiteral("Pattern"), this);
        gradient_ = new QRadioButton(QStringLiteral("Gradient"), this);
        pattern_->setObjectName(QStringLiteral("PatternStyle"));
        gradient_->setObjectName(QStringLiteral("GradientStyle"));
        styles_ = new QComboBox(this);
        styles_->setObjectName(QStringLiteral("StyleBox"));
        auto* styleRow = new QHBoxLayout;
        styleRow->addWidget(pattern_);
        styleRow->addWidget(gradient_);
        styleRow->addWidget(styles_, 1);
        Form->addRow(QStringLiteral("Style:"), styleRow);
        auto* colorRow = new QHBoxLayout;
        const char* names[] = {"Gradient Color A", "Gradient Color B", "Pattern Color C",
                               "Pattern Color D"};
        const ColorValue values[] = {v.ColorA, v.ColorB, v.ColorC, v.ColorD};
        for (int i = 0; i < 4; ++i) {
            colors_[i] = new ColorButton(QString::fromLatin1(names[i]), values[i], this);
            colors_[i]->changed = [this] { Replay(); };
            colorRow->addWidget(colors_[i]);
        }
        Form->addRow(QStringLiteral("Colours A B C D:"), colorRow);

        storedStyle_ = v.StyleCode;
        // The same limit of 1000 separates the two kinds in FillStyles: 3 opens the pattern list,
        // 3000 the gradient list.
        const bool gradient = v.StyleCode >= 1000;
        (gradient ? gradient_ : pattern_)->setChecked(true);
        // Replays the sample, so the style box and all five colour buttons must exist by now.
        FillStyles(gradient);
        // clicked comes only from the user, so the setChecked call above does not fill the list a
        // second time.
        connect(pattern_, &QRadioButton::clicked, this, [this] { FillStyles(false); });
        connect(gradient_, &QRadioButton::clicked, this, [this] { FillStyles(true); });
        connect(styles_, &QComboBox::activated, this, [this] { Replay(); });
        Flag->setChecked(v.Flag);
        SetParams(v.Param1, v.Param2, v.Param3);
        Finish();
        SelectCode(v.Effect);
    }

    void FillStyles(bool gradient)
    {
        // Clearing and refilling would otherwise send index changes for half-built lists; the
        // single Replay at the end covers the whole refill.
        QSignalBlocker block(styles_);
        styles_->clear();
        if (gradient) {
            for (int i = 1; i <= kGradientCodes; ++i)
                styles_->addItem(GradientShapeName(GradientShapeOf(i * 1000)), i * 1000);
        } else {
            // Pattern code n is named by FillPatternOf(n + 1): code 0 asks for 1 and code 6 for 7.
            // The item data keeps the code itself, which is what Answer() returns.
            for (int code = 0; code < kPatternCodes; ++code)
                styles_->addItem(FillPatternName(FillPatternOf(code == 0 ? 1 : code + 1)), code);
        }
        int row = styles_->findData(storedStyle_);
        // Only the list of the stored style's own kind gets the extra entry. A stored 2500 appears
        // as "(Style 2500)" among the gradients; in the pattern list it is not found, row stays -1
        // and the first pattern is selected.
        if (row < 0 && (storedStyle_ >= 1000) == gradient) {
            // A stored style the list does not name is kept as it is.
            styles_->insertItem(0, QStringLiteral("(Style %1)").arg(storedStyle_), storedStyle_);
            row = 0;
        }
        styles_->setCurrentIndex(std::max(row, 0));
        Replay();
    }

    TransitionValues Answer() const
    {
        TransitionValues v;
        v.Effect = Code();
        v.Param1 = Params[0]->value();
        v.Param2 = Params[1]->value();
        v.Param3 = Params[2]->value();
        v.Flag = Flag->isChecked();
        v.Color1 = color1_->Value();
        v.StyleCode = styles_->currentData().toInt();
        v.ColorA = colors_[0]->Value();
        v.ColorB = colors_[1]->Value();
        v.ColorC = colors_[2]->Value();
        v.ColorD = colors_[3]->Value();
        return v;
    }

    void ShowColorMeanings(const EffectDescription* effect) override
    {
        if (!color1Label_)
            return;
        color1Label_->setText(ColorMeaningText(effect ? effect->Color1Meaning : QString(), 1));
    }

    SlideShowSettings SampleSettings() const override
    {
        SlideShowSettings s;
        if (!styles_)
            return s;
        SetTransitionValues(s, Answer());
        // Has to follow SetTransitionValues, as it works on the style values just copied into s.
        DeriveTransitionStyles(s);
        s.OmitFrame = true;
        return s;
    }

    // SetTransitionValues does not copy the flag into the settings, so the sample gets it by this
    // separate route.
    bool SampleTransitionEdge() const override { return Flag->isChecked(); }

private:
    ColorButton* color1_ = nullptr;
    QLabel* color1Label_ = nullptr;
    QRadioButton* pattern_ = nullptr;
    QRadioButton* gradient_ = nullptr;
    QComboBox* styles_ = nullptr;
    std::array<ColorButton*, 4> colors_{};
    // The style the dialog was opened with. It does not follow later picks, so each refill of the
    // list goes back to it where it belongs to that kind.
    int storedStyle_ = 0;
};

} // namespace

PaintEffectValues PaintValuesOf(const SlideShowSettings& s)
{
    return {s.PaintEffect, s.PaintParam1, s.PaintParam2,   s.PaintParam3,
            s.PaintFlag,   s.PaintColor,  s.PaintBackColor};
}

void SetPaintValues(SlideShowSettings& s, const PaintEffectValues& v)
{
    s.PaintEffect = v.Effect;
    s.PaintParam1 = v.Param1;
    s.PaintParam2 = v.Param2;
    s.PaintParam3 = v.Param3;
    s.PaintFlag = v.Flag;
    s.PaintColor = v.Color1;
    s.PaintBackColor = v.Color2;
}

// The flag comes from the caller because it is not among the fields read from s. The list is
// positional and must keep the member order of TransitionValues.
TransitionValues TransitionValuesOf(const SlideShowSettings& s, bool flag)
{
    return {s.TransitionEffect,
            s.TransitionParam1,
            s.TransitionParam2,
            s.TransitionParam3,
            flag,
            s.TransitionEffectColor,
            s.TransitionStyleCode,
            s.TransitionColor1,
            s.TransitionColor2,
            s.TransitionColor3,
            s.TransitionColor4};
}

// Leaves v.Flag out, so a caller that wants to keep the flag has to store it itself.
void SetTransitionValues(SlideShowSettings& s, const TransitionValues& v)
{
    s.TransitionEffect = v.Effect;
    s.TransitionParam1 = v.Param1;
    s.TransitionParam2 = v.Param2;
    s.TransitionParam3 = v.Param3;
    s.TransitionEffectColor = v.Color1;
    s.TransitionStyleCode = v.StyleCode;
    s.TransitionColor1 = v.ColorA;
    s.TransitionColor2 = v.ColorB;
    s.TransitionColor3 = v.ColorC;
    s.TransitionColor4 = v.ColorD;
}

std::optional<PaintEffectAnswer>
QtEffectDialogs::ChoosePaintEffect(const PaintEffectRequest& request, QWidget* parent)
{
    // The dialog lives on the stack, so the answer is read from its widgets before it is
    // destroyed. Cancelling returns nothing, which callers can tell from an unchanged answer.
    PaintEffectDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

std::optional<TransitionValues> QtEffectDialogs::ChooseTransition(const TransitionRequest& request,
                                                                  QWidget* parent)
{
    TransitionDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

EffectDialogService& EffectDialogs()
{
    // Created on the first call and kept until the program ends.
    static QtEffectDialogs program;
    return g_installed ? *g_installed : program;
}

// Remembers the service in force and replaces it; null brings back the built-in dialogs for the
// scope. The service is not owned and must outlive this object, and nested objects must end in
// reverse order for the right one to be restored.
ScopedEffectDialogService::ScopedEffectDialogService(EffectDialogService* service)
    : previous_(g_installed)
{
    g_installed = service;
}

ScopedEffectDialogService::~ScopedEffectDialogService()
{
    g_installed = previous_;
}

// For the smoke tests and the screenshots: the dialogs without exec().
QDialog* MakePaintEffectDialog(const PaintEffectRequest& request, QWidget* parent)
{
    // The dialog is neither shown nor run. A parent deletes it along with itself; without one, the
    // caller has to.
    return new PaintEffectDialog(request, parent);
}

QDialog* MakeTransitionDialog(const TransitionRequest& request, QWidget* parent)
{
    return new TransitionDialog(request, parent);
}
