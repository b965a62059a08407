/*
 * Lets the user try a brightness or contrast value on a small copy of a picture. The slider, the
 * number box and the caller's starting value all go through ValueChanged, which limits the value,
 * keeps both controls in step and has UpdatePreview redraw. DialogOptions, ChangeValue and the
 * picture are set before ShowChangeDialog, which runs the dialog and turns accepted_ into its
 * result.
 */
#include "pictures/ChangeDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "components/dialogs/ModalDialogs.h"
#include "components/pictures/PictureAdjustments.h"
#include "components/window/DialogColors.h"
#include "shared/SharedState.h"

ChangeDialog::ChangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChangeDialog"));
    setModal(true);
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFixedSize(PreviewSize);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::Box);
    ValueSlider = new QSlider(Qt::Horizontal, this);
    ValueSlider->setObjectName(QStringLiteral("ValueSlider"));
    ValueSlider->setRange(AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    ValueSlider->setPageStep(100);
    ValueSlider->setSingleStep(10);
    ValueBox = new QSpinBox(this);
    ValueBox->setObjectName(QStringLiteral("ValueBox"));
    ValueBox->setRange(AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    ValueBox->setMinimumWidth(ValueBox->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) +
                              40);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(ValueSlider, 3);
    valueRow->addWidget(ValueBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Preview, 0, Qt::AlignHCenter);
    layout->addLayout(valueRow);
    layout->addLayout(buttons);

    connect(ValueSlider, &QSlider::valueChanged, this, [this](int value) { ValueChanged(value); });
    connect(ValueBox, &QSpinBox::valueChanged, this, [this](int value) { ValueChanged(value); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // Set before accept(), because ShowChangeDialog reads it once the dialog has ended.
        accepted_ = true;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void ChangeDialog::SetBoldFont(bool bold)
{
    QFont font = this->font();
    font.setBold(bold);
    setFont(font);
}

void ChangeDialog::SetDialogBitmap(const QImage& picture)
{
    // Keeps the proportions, so 1200 x 600 becomes 240 x 120; a picture smaller than the preview
    // is enlarged.
    reduced_ = picture.isNull()
                   ? QImage()
                   : picture.scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    UpdatePreview();
}

int ChangeDialog::ShowChangeDialog()
{
    // Any option other than AskContrast counts as brightness, matching the choice in
    // UpdatePreview.
    const bool brightness = DialogOptions != AskContrast;
    setWindowTitle(brightness ? QStringLiteral("Brightness") : QStringLiteral("Contrast"));
    ValueSlider->setToolTip(brightness ? QStringLiteral("Brightness") : QStringLiteral("Contrast"));
    // Called directly because a control that already holds the value emits no signal, and the
    // preview would still show the previous option's effect.
    ValueChanged(ChangeValue);
    accepted_ = false;
    ModalDialogs().Run(*this);
    // After Cancelled, ChangeValue still holds the last value tried, so it counts only when the
    // result is 0.
    return accepted_ ? 0 : Cancelled;
}

void ChangeDialog::ValueChanged(int value)
{
    ChangeValue = std::clamp(value, AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    {
        // Without the blockers, moving the slider to 300 would make the box signal 300 too,
        // entering this method again and drawing the preview twice.
        const QSignalBlocker slider(ValueSlider);
        const QSignalBlocker box(ValueBox);
        ValueSlider->setValue(ChangeValue);
        ValueBox->setValue(ChangeValue);
    }
    UpdatePreview();
}

void ChangeDialog::UpdatePreview()
{
    // Starts from the unadjusted copy each time, so going from 100 to 200 shows the effect of 200,
    // not of both added up.
    preview_ = reduced_;
    if (!preview_.isNull()) {
        if (DialogOptions == AskContrast)
            ChangeContrast(preview_, ChangeValue);
        else
            ChangeIntensity(preview_, ChangeValue);
    }
    Preview->setPixmap(preview_.isNull() ? QPixmap() : QPixmap::fromImage(preview_));
}

void ChangeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The scheme's colours only: the bold switch is the caller's.
    const ColorScheme& colors = State().Colors;
    // Colours are read at each showing, so a scheme changed in between takes effect.
    SetWidgetColors(this, ColorRoleKind::Surface, colors.SelectionBackColor,
                    colors.SelectionTextColor);
    SetWidgetColors(ValueBox, ColorRoleKind::Entry, colors.EntryBackColor, colors.EntryTextColor);
    for (QWidget* button : {static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(CancelBtn)})
        SetWidgetColors(button, ColorRoleKind::Button, colors.ButtonBackColor,
                        colors.ButtonTextColor);
    ValueBox->setFocus();
}
