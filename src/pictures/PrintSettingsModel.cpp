/*
 * Turns the print window's control values into the position and size of a preview picture, all in
 * twips. Load sets the starting state: it records the unfitted size as the base for the bars,
 * shrinks the picture to the bitmap's proportions and fills the boxes. While WindowLoading is set,
 * bar values and the top text are stored without changing the picture. After FirstActivation the
 * same handlers change the geometry too.
 */
#include "pictures/PrintSettingsModel.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

// Collects accepted characters and converts them at the end, so "- 1 2.5 cm" gives -12.5 and
// "1.2.3" stops at the second point with 1.2. Without a digit, as in "-.", the result is 0.
double LeadingNumber(const QString& text)
{
    QString number;
    bool digits = false;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            continue; // blanks are skipped anywhere in the number
        }
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && number.isEmpty()) {
            number.append(c);
        } else if (c.isDigit()) {
            number.append(c);
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number.append(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    return number.toDouble();
}

void PrintSettingsModel::Load(const QString& file, int bitmapWidth, int bitmapHeight)
{
    // The base sizes must be taken before FitToBitmap changes the picture, since the bars scale
    // from them: with the design height of 2400, a bar at 50 gives 1200.
    PreviewBaseHeight = PictureHeight;
    PreviewBaseWidth = PictureWidth;
    WindowLoading = true;
    FitToBitmap(bitmapWidth, bitmapHeight);
    TxtTitle = file;
    // The label names the file; a name without a folder keeps the caption.
    if (file.contains(QLatin1Char('/')))
        LabelCaption = QFileInfo(file).fileName();
    RDTITLEPOS_Click(0);
    TxtTop = QString::number(PictureTop);
    TxtLeft = QString::number(PictureLeft);
}

void PrintSettingsModel::FitToBitmap(int bitmapWidth, int bitmapHeight)
{
    PictureVisible = false;
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return;
    const double w = PictureWidth;
    const double h = PictureHeight;
    // The tighter side keeps its size. A 4000 x 3000 bitmap in 2040 x 2400 keeps the width and
    // gets a height of 1530; its bars then start at 100 (105.4 capped) and 63 (48 + 15.3,
    // rounded).
    if (double(bitmapWidth) / w >= double(bitmapHeight) / h)
        PictureHeight = w * bitmapHeight / bitmapWidth;
    else
        PictureWidth = h * bitmapWidth / bitmapHeight + 50;
    // The bars start near the percentage of the base size they stand for.
    auto bar = [](double size, double page) {
        const double sum = std::floor(100.0 * size / page) + size / 100.0;
        return static_cast<int>(std::nearbyint(std::min(sum, 100.0)));
    };
    HScrollValue = bar(PictureWidth, PageWidth);
    VScrollValue = bar(PictureHeight, PageHeight);
    PictureVisible = true;
}

void PrintSettingsModel::PlaceTitleLabel()
{
    if (TitlePosition == QLatin1StringView("B"))
        LabelTop = PictureTop + PictureHeight + 100;
    else
        LabelTop = PictureTop - 380;
}

void PrintSettingsModel::TxtLeft_Change(const QString& text)
{
    TxtLeft = text;
    PictureLeft = LeadingNumber(text);
}

void PrintSettingsModel::TxtTop_Change(const QString& text)
{
    TxtTop = text;
    if (WindowLoading)
        return;
    PictureTop = LeadingNumber(text);
    PlaceTitleLabel();
}

void PrintSettingsModel::HScroll1_Change(int value)
{
    HScrollValue = value;
    if (!WindowLoading)
        PictureWidth = value / 100.0 * PreviewBaseWidth;
}

void PrintSettingsModel::VScroll1_Change(int value)
{
    VScrollValue = value;
    if (!WindowLoading)
        PictureHeight = value / 100.0 * PreviewBaseHeight;
}

void PrintSettingsModel::RDTITLEPOS_Click(int index)
{
    TitlePosition = index == 1 ? QStringLiteral("B") : QStringLiteral("T");
    PlaceTitleLabel();
}
