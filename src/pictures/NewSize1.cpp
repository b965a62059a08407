/*
 * Shows the size dialog and keeps its bars, boxes and check marks in step with a SizeDialogModel.
 * A user's change runs a handler that passes the one changed value to the model, and ShowModel
 * then writes the model's state back to all the controls. InitTheForm has to succeed before the
 * dialog is run, since it fills the model and clears the accepted flag. OKBtn_Click sets that
 * flag, and GetResults reports it along with the values.
 */
#include "pictures/NewSize1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "shared/HelpPage.h"
#include "shared/SharedState.h"

namespace {

constexpr int kNewSizeHelpContext = HelpNewSize;

// The range is left at Qt's default here; ShowModel sets it, because the limits depend on the
// model.
QScrollBar* SizeBar(const QString& name, QWidget* parent)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setPageStep(100);
    bar->setSingleStep(10);
    bar->setMinimumWidth(180);
    return bar;
}

QLineEdit* SizeBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(80);
    return box;
}

void SetTextIfChanged(QLineEdit* box, const QString& text)
{
    // Rewriting an equal text would move the cursor of the box being typed.
    if (box->text() != text)
        box->setText(text);
}

} // namespace

NewSize1::NewSize1(QWidget* parent) : DialogBase(parent)
{
    setObjectName(QStringLiteral("NewSize1"));
    setWindowTitle(QStringLiteral("New Size"));
    setModal(true);

    HeightFrame = new QGroupBox(QStringLiteral(" Height "), this);
    HeightFrame->setObjectName(QStringLiteral("Frame2_0"));
    SCHeight1 = SizeBar(QStringLiteral("SCHeight1"), HeightFrame);
    TxtHeight1 = SizeBox(QStringLiteral("TxtHeight1"), HeightFrame);
    WidthFrame = new QGroupBox(QStringLiteral(" Width "), this);
    WidthFrame->setObjectName(QStringLiteral("Frame2_1"));
    SCWeight1 = SizeBar(QStringLiteral("SCWeight1"), WidthFrame);
    TxtWidth1 = SizeBox(QStringLiteral("TxtWidth1"), WidthFrame);

    CHKASPECT = new QCheckBox(QStringLiteral("Maintain Aspect Ratio"), this);
    CHKASPECT->setObjectName(QStringLiteral("CHKASPECT"));
    CHKASPECT->setToolTip(QStringLiteral("Maintain Ratio of Height to Width for any Size"));
    CHKRESAMPLE = new QCheckBox(QStringLiteral("Resample"), this);
    CHKRESAMPLE->setObjectName(QStringLiteral("CHKRESAMPLE"));
    CHKRESAMPLE->setToolTip(QStringLiteral("Redraw smoothing color differences"));
    MakeStandardButtons(
        this, {QStringLiteral("Select the New Size Height and Width"),
               QStringLiteral("Close the New Size Height and Width Selection Window"),
               QStringLiteral("Help with the New Size Height and Width Selection Window")});
    SetHelp([] { ShowContextHelp(kNewSizeHelpContext); });
    SetActivation(Activation::OnEveryActivation);
    auto* heightRow = new QHBoxLayout(HeightFrame);
    heightRow->addWidget(SCHeight1, 3);
    heightRow->addWidget(TxtHeight1, 1);
    auto* widthRow = new QHBoxLayout(WidthFrame);
    widthRow->addWidget(SCWeight1, 3);
    widthRow->addWidget(TxtWidth1, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CHKASPECT);
    checks->addWidget(CHKRESAMPLE);
    checks->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeightFrame);
    layout->addWidget(WidthFrame);
    layout->addLayout(checks);
    layout->addLayout(StandardButtonRow());
    SetHelpContext(this, kNewSizeHelpContext);
    resize(360, 210);

    // The user's own changes; ShowModel writes the controls with their
    // signals blocked, so nothing comes back.
    connect(SCWeight1, &QScrollBar::valueChanged, this, [this] { SCWeight1_Change(); });
    connect(SCHeight1, &QScrollBar::valueChanged, this, [this] { SCHeight1_Change(); });
    // textEdited and clicked fire for the user's actions only, not for setText or setChecked. The
    // bars' valueChanged fires for both, which is why ShowModel has to block it.
    connect(TxtWidth1, &QLineEdit::textEdited, this, [this] { TxtWidth1_Change(); });
    connect(TxtHeight1, &QLineEdit::textEdited, this, [this] { TxtHeight1_Change(); });
    connect(CHKASPECT, &QCheckBox::clicked, this, [this] { CHKASPECT_Click(); });
    // Resampling changes no number shown, so the model is told and no refresh follows.
    connect(CHKRESAMPLE, &QCheckBox::clicked, this,
            [this] { model_.SetResample(CHKRESAMPLE->isChecked()); });
}

bool NewSize1::InitTheForm(int FormType, QSize bitmap, QSize region)
{
    // Cleared before anything can fail, so an earlier OK is not reported again when the dialog is
    // reused.
    SizeAccepted = false;
    SizeMode = FormType;
    setWindowTitle(QStringLiteral("Resize"));
    WidthFrame->setTitle(QStringLiteral(" Width "));
    HeightFrame->setTitle(QStringLiteral(" Height "));
    // On failure the controls keep what they showed before, and the caller gets false. In whole
    // picture mode the bitmap's own size is also the starting size.
    if (!model_.Init(bitmap, FormType == SelectedRegion ? region : bitmap))
        return false;
    ShowModel();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centers the window on the primary screen: at 360 by 210 on a 1920 by 1080 screen
        // starting at 0,0 it goes to 780,435.
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    return true;
}

// nValue1 is the width and nValue2 the height. They are filled in after a cancel too, so the
// caller must look at fOK before using them.
void NewSize1::GetResults(bool& fOK, int& nValue1, int& nValue2, bool& fResample) const
{
    fOK = SizeAccepted;
    nValue1 = SCWeight1->value();
    nValue2 = SCHeight1->value();
    fResample = CHKRESAMPLE->isChecked();
}

void NewSize1::ShowModel()
{
    // Without the blockers, setRange or setValue could raise valueChanged, and the handler would
    // feed a half-updated bar back into the model. They release the signals when the function
    // returns.
    const QSignalBlocker widthBar(SCWeight1);
    const QSignalBlocker heightBar(SCHeight1);
    const QSignalBlocker aspect(CHKASPECT);
    const QSignalBlocker resample(CHKRESAMPLE);
    // The ranges go first because a bar clamps its value to the range it has at that moment; a
    // value above the old maximum would be cut. The height limit is asked of the model on each
    // refresh.
    SCWeight1->setRange(1, SizeDialogModel::MaxWidth);
    SCHeight1->setRange(1, model_.HeightMaximum());
    SCWeight1->setValue(model_.Width());
    SCHeight1->setValue(model_.Height());
    SetTextIfChanged(TxtWidth1, model_.WidthText());
    SetTextIfChanged(TxtHeight1, model_.HeightText());
    CHKASPECT->setChecked(model_.KeepAspect());
    CHKRESAMPLE->setChecked(model_.Resample());
}

// This and the handlers below share one pattern: tell the model which control changed, then
// refresh everything, since the model couples width and height and the other pair may have to
// follow.
void NewSize1::SCWeight1_Change()
{
    model_.SetWidthBar(SCWeight1->value());
    ShowModel();
}

void NewSize1::TxtWidth1_Change()
{
    // The text goes to the model as typed, even when empty or unfinished; the model decides what
    // it means.
    model_.SetWidthText(TxtWidth1->text());
    ShowModel();
}

void NewSize1::SCHeight1_Change()
{
    model_.SetHeightBar(SCHeight1->value());
    ShowModel();
}

void NewSize1::TxtHeight1_Change()
{
    model_.SetHeightText(TxtHeight1->text());
    ShowModel();
}

void NewSize1::CHKASPECT_Click()
{
    model_.SetKeepAspect(CHKASPECT->isChecked());
    ShowModel();
}

void NewSize1::OKBtn_Click()
{
    // Invalid boxes keep the dialog open without a word.
    if (!model_.CanAccept())
        return;
    // Set before accept() so that the flag already holds when the modal run returns to the caller.
    SizeAccepted = true;
    accept();
}

void NewSize1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {HeightFrame, WidthFrame};
    targets.SelectionControls = {CHKASPECT, CHKRESAMPLE};
    targets.Entries = {TxtWidth1, TxtHeight1};
    targets.Buttons = {OKBtn, CancelBtn, HelpBtn};
    ApplyColorRule(targets);
    // Typing starts in the width box, and the focus returns there whenever this handler runs.
    TxtWidth1->setFocus();
}
