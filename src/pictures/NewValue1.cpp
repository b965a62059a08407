/*
 * Shows a dialog that asks for one whole number within limits, through a scroll bar and a text box
 * that follow each other. InitTheForm sets texts, limits and starting value, and must come before
 * each run. The two change handlers copy the value across, with syncing_ keeping one from
 * answering the other. OK takes the number from the box and not from the bar, and stores it only
 * if ShownValue accepts it.
 */
#include "pictures/NewValue1.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "components/window/DialogColors.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

NewValue1::NewValue1(QWidget* parent) : DialogBase(parent)
{
    setObjectName(QStringLiteral("NewValue1"));
    setWindowTitle(QStringLiteral("New Value"));
    setModal(true);

    Frame1 = MakePanel();
    NewValueTitle = new QLabel(Frame1);
    NewValueTitle->setObjectName(QStringLiteral("NewValueTitle"));
    NewValueBar = new QScrollBar(Qt::Horizontal, Frame1);
    NewValueBar->setObjectName(QStringLiteral("NewValueBar"));
    NewValueBox = new QLineEdit(Frame1);
    NewValueBox->setObjectName(QStringLiteral("NewValueBox"));
    NewValueBox->setToolTip(QStringLiteral("New Value Number"));
    CHKRESIZE = new QCheckBox(QStringLiteral("Resize"), Frame1);
    CHKRESIZE->setObjectName(QStringLiteral("CHKRESIZE"));
    CHKRESIZE->setToolTip(QStringLiteral("Resize Image"));
    MakeStandardButtons(Frame1,
                        {QStringLiteral("Set New Value"),
                         QStringLiteral("Close New Value Selection Window"), QString()},
                        HelpButton::None);

    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(NewValueBar, 3);
    valueRow->addWidget(NewValueBox, 1);
    QHBoxLayout* buttonRow = StandardButtonRow();
    buttonRow->insertWidget(0, CHKRESIZE);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(NewValueTitle);
    frameLayout->addLayout(valueRow);
    frameLayout->addLayout(buttonRow);
    resize(320, 120);

    // The user's own changes; code that changes a control calls the
    // handler itself.
    connect(NewValueBar, &QScrollBar::valueChanged, this, [this] { NewValueBar_Change(); });
    connect(NewValueBox, &QLineEdit::textEdited, this, [this] { NewValueBox_Change(); });
}

void NewValue1::InitTheForm(const QString& Title, const QString& UnitType, int UnitMax, int UnitMin,
                            int UnitInit, int LargeStep, int SmallStep, bool ResizeHorz)
{
    setWindowTitle(Title);
    NewValueTitle->setText(QStringLiteral("Select ") + UnitType);
    {
        // Setting the range or value can raise valueChanged; the flag makes the handler ignore it
        // until the box is filled in below.
        const QScopedValueRollback guard(syncing_, true);
        NewValueBar->setRange(UnitMin, UnitMax);
        // std::clamp needs a lower bound that does not exceed the upper one, hence the inner max.
        // With limits -100 to 100, a start of 250 becomes 100; with minimum 10 and maximum 5, the
        // result is 10.
        NewValueBar->setValue(std::clamp(UnitInit, UnitMin, std::max(UnitMin, UnitMax)));
        NewValueBox->setText(QString::number(NewValueBar->value()));
    }
    NewValueBar->setPageStep(LargeStep);
    NewValueBar->setSingleStep(SmallStep);
    ResultConfirmed = false;
    // The box is checked even when it is hidden, so GetResizeHorz gives true for a dialog that
    // does not offer the choice.
    CHKRESIZE->setChecked(true);
    CHKRESIZE->setVisible(ResizeHorz);
    syncing_ = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
}

bool NewValue1::GetResizeHorz() const
{
    return CHKRESIZE->isChecked();
}

// The limits are inclusive, and value is left untouched on failure. With a range of 1 to 50, " 12
// " gives 12, while "51" and an empty box give false.
bool NewValue1::ShownValue(int& value) const
{
    const std::optional<int32_t> number =
        ParseWholeNumber(QStringView(NewValueBox->text()).trimmed());
    if (!number || *number < NewValueBar->minimum() || *number > NewValueBar->maximum())
        return false;
    value = *number;
    return true;
}

void NewValue1::NewValueBar_Change()
{
    if (syncing_)
        return;
    const QScopedValueRollback guard(syncing_, true);
    NewValueBox->setText(QString::number(NewValueBar->value()));
}

void NewValue1::NewValueBox_Change()
{
    if (syncing_)
        return;
    int value = 0;
    if (!ShownValue(value))
        return; // empty, not a number or out of range: the bar stays
    // setValue raises valueChanged at once. Without the flag, the bar's handler would rewrite the
    // box during typing, turning " 7" into "7" and moving the cursor.
    const QScopedValueRollback guard(syncing_, true);
    NewValueBar->setValue(value);
}

void NewValue1::OKBtn_Click()
{
    int value = 0;
    // An unusable entry leaves the dialog open and the result fields unchanged.
    if (!ShownValue(value))
        return;
    // The number shown is the answer, whatever the bar did meanwhile.
    ResultConfirmed = true;
    ResultAmount = value;
    accept();
}

void NewValue1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame1};
    targets.SelectionControls = {NewValueTitle, CHKRESIZE};
    targets.Buttons = {OKBtn, CancelBtn};
    ApplyColorRule(targets);
    NewValueBox->setFocus();
}
