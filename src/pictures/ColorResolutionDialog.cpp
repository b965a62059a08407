/*
 * Builds the dialog that asks for a colour depth, a palette kind and dithering, and turns the
 * controls' state into a ColorResolutionChoice. ShowColorResolutionDialog keeps the dialog on its
 * own stack, runs it through the modal-dialog service and reads the controls only after an
 * accepted result. The depth travels as the combo box's item data, so a caption can be reworded
 * without changing what Choice returns.
 */
#include "pictures/ColorResolutionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "components/dialogs/ModalDialogs.h"
#include "components/window/DialogColors.h"
#include "shared/SharedState.h"

namespace {

struct Depth
{
    int Bits;
    const char* Name;
};
// Kept in ascending order of Bits: the constructor looks for its starting depth by walking down
// the indexes, and it relies on index 3 being the 8-bit entry.
constexpr Depth kDepths[] = {
    {1, "1 Bit - 2 Colors"},    {2, "2 Bits - 4 Colors"},       {4, "4 Bits - 16 Colors"},
    {8, "8 Bits - 256 Colors"}, {16, "16 Bits - 65536 Colors"}, {24, "24 Bits - 16 Million Colors"},
};

} // namespace

ColorResolutionDialog::ColorResolutionDialog(int bitsNow, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Color Resolution"));
    BitsBox = new QComboBox(this);
    for (const Depth& depth : kDepths)
        BitsBox->addItem(QString::fromLatin1(depth.Name), depth.Bits);
    // A reduction is what is asked for: 256 colours, or the first depth
    // below the picture's own when it has no more.
    int start = 3; // 8 bits
    // For a 24-bit picture 8 >= 24 fails at once and 8 bits stays selected. For an 8-bit one the
    // walk stops at 4 bits. For a 1-bit one it ends at index 0, so the 1-bit entry is offered
    // although it is not below the picture's own depth.
    while (start > 0 && kDepths[start].Bits >= bitsNow)
        --start;
    BitsBox->setCurrentIndex(start);

    auto* palette = new QGroupBox(QStringLiteral("Palette"), this);
    OptimizedOption = new QRadioButton(QStringLiteral("Optimized"), palette);
    FixedOption = new QRadioButton(QStringLiteral("Fixed"), palette);
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // Choice needs to look at FixedOption alone.
    OptimizedOption->setChecked(true);
    auto* paletteLayout = new QVBoxLayout(palette);
    paletteLayout->addWidget(OptimizedOption);
    paletteLayout->addWidget(FixedOption);
    DitherBox = new QCheckBox(QStringLiteral("Dithering"), this);
    DitherBox->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Colors:"), BitsBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(palette);
    layout->addWidget(DitherBox);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after all the controls are created, because the scheme is given their pointers.
    ApplyDialogColorScheme({this,
                            {palette},
                            {OptimizedOption, FixedOption, DitherBox},
                            {},
                            {BitsBox},
                            {OKBtn, CancelBtn}},
                           State().Colors, State().Options);
}

ColorResolutionChoice ColorResolutionDialog::Choice() const
{
    ColorResolutionChoice choice;
    choice.ResolutionBits = BitsBox->currentData().toInt();
    choice.ResolutionPalette =
        FixedOption->isChecked() ? ColorPalette::Fixed : ColorPalette::Optimized;
    choice.ResolutionDither = DitherBox->isChecked() ? ColorDither::Diffusion : ColorDither::None;
    return choice;
}

std::optional<ColorResolutionChoice> ShowColorResolutionDialog(int bitsNow, QWidget* parent)
{
    ColorResolutionDialog dialog(bitsNow, parent);
    ModalDialogs().Run(dialog);
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}
