#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <functional>

// Where one printed page puts its stamp, title, picture and label, in
// printer pixels from the corner of the drawing area, without a printer:
// the engine draws what this gives.

// The title font as the print window keeps it; an empty name or a size of
// 0 leaves the printer's own.
struct PrintTitleFont
{
    QString Name;
    int Size = 0;
    bool Bold = false;
    bool Italic = false;
    QColor Color = Qt::black;
};

// A text to draw: its top-left corner (the top of the text, not its
// baseline), its font and colour.
struct PrintText
{
    double X = 0;
    double Y = 0;
    QString Text;
    QString FontName; // empty: the printer's current face
    double PointSize = 8;
    bool Bold = false;
    bool Italic = false;
    QColor Color = Qt::black;
};

// What the page is printed from.
struct PrintLayoutInput
{
    // The sheet in printer pixels and the printer's resolution.
    double PageWidth = 5100;
    double PageHeight = 6600;
    double DotsPerInchX = 600;
    double DotsPerInchY = 600;

    QString Title;
    PrintTitleFont TitleFont;
    QString Label;                  // the preview's file-name label
    bool LabelAbove = true;         // "Above Picture", else "Below Picture"
    QString MarginLeftText;         // the left box, twips on the preview page
    QString MarginTopText;          // the top box
    double PreviewPageWidth = 2400; // Frame2, twips
    double PreviewPageHeight = 3165;
    double PreviewWidth = 2040; // Image1, twips
    double PreviewHeight = 2400;

    bool HasFile = true; // the window was opened on a file
    int BitmapWidth = 0;
    int BitmapHeight = 0;
    int BitmapBits = 24;

    QDateTime Now; // for the stamp
};

// The measured width of a text in a font at a point size, in printer pixels.
using PrintTextWidth = std::function<double(const PrintText& text)>;

struct PrintPage
{
    PrintText Stamp;
    PrintText TitleLine;
    bool DrawsPicture = false;
    QRectF Picture;
    PrintText LabelLine;
    double FitWidth = 0;
    // Values of the page, for the record.
    double PrintUnitX = 0;
    int PrintUnitY = 0;
    double UsableWidth = 0;
    double UsableHeight = 0;
};

// Lays out one page. previousFitWidth is the fitted width the last print
// with a file left (the label of a print without one is placed by it).
PrintPage LayOutPrintPage(const PrintLayoutInput& input, const PrintTextWidth& textWidth,
                          double previousFitWidth = 0);

// "MM-dd-yyyy   HH:mm:ss".
QString PrintDateTimeText(const QDateTime& when);
