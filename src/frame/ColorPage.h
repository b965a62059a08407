#pragma once

#include <QFrame>
#include <array>

#include "shared/ColorScheme.h"

class QLabel;

// Gives widget the colours it was designed with as its own, so that colours
// set on the window around it do not reach it: the Tools tab's frames keep
// their look whatever the scheme paints around them.
void KeepDesignedColors(QWidget* widget);

// One swatch of the colour page: a small box that shows a stored colour.
// It keeps the stored value itself, so a system colour stays a system colour
// until the user picks another.
class ColorSwatch : public QFrame
{
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ColorValue color_ = 0;
};

// The colour page of the Tools tab (frame SSFrame1 index 0): one row per
// colour pair the user edits, each with a background and a text swatch.
// The swatches are independent of the scheme between ShowColorsOnPage and
// ReadColorsFromPage; picking a colour changes only its swatch.
class ColorPage : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RowCount = 14;
    static constexpr int SwatchCount = 2 * RowCount;

    explicit ColorPage(QWidget* parent = nullptr);

    // The shared scheme into the swatches, row by row.
    void ShowColorsOnPage();
    // The swatches into the shared scheme; the tips and read-only pairs
    // are not on the page and keep their values.
    void ReadColorsFromPage();

    // Opens the colour dialog on swatch index; Cancel leaves it as it was.
    void Text3_DblClick(int index);

    // Swatch index r is the background of row r, r + 14 its text.
    ColorSwatch* Text3(int index) const { return swatches_.at(static_cast<size_t>(index)); }
    // Row labels 0 to 13, column headings 14 and 15.
    QLabel* Label4(int index) const { return labels_.at(static_cast<size_t>(index)); }

private:
    std::array<ColorSwatch*, SwatchCount> swatches_{};
    std::array<QLabel*, RowCount + 2> labels_{};
};
