#pragma once

#include <QDialog>
#include <optional>

#include "components/pictures/PictureEffects.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

// What the colour-resolution dialog returns.
struct ColorResolutionChoice
{
    int ResolutionBits = 8;
    ColorPalette ResolutionPalette = ColorPalette::Optimized;
    ColorDither ResolutionDither = ColorDither::Diffusion;
};

// The colour-resolution dialog: bits per pixel, a fixed or optimised
// palette, dithering. Run through the modal-dialog service.
class ColorResolutionDialog final : public QDialog
{
    Q_OBJECT

public:
    // bitsNow: the picture's present depth; 256 colours are offered first,
    // or the first depth below it when it has no more.
    explicit ColorResolutionDialog(int bitsNow, QWidget* parent = nullptr);

    ColorResolutionChoice Choice() const;

    QComboBox* BitsBox;
    QRadioButton* OptimizedOption;
    QRadioButton* FixedOption;
    QCheckBox* DitherBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// Shows the dialog; nothing when it was cancelled.
std::optional<ColorResolutionChoice> ShowColorResolutionDialog(int bitsNow, QWidget* parent);
