#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The program's printer: one for the whole program, at first the system's
// default printer; "Set Up Printer" changes it.
QPrinter& ProgramPrinter();
// Whether the program's printer can print at all (a printer is installed,
// or it writes a file).
bool ProgramPrinterAvailable();
// The printer set-up dialog over parent; false when cancelled.
bool ShowPrinterSetupDialog(QWidget* parent);

// Printing one document on a paged device (a printer or a PDF writer) the
// way a page is written line by line: a current font and colour, a current
// position in device pixels from the corner of the drawing area (the top of
// the next text, not its baseline), texts printed with or without a line
// end, and pictures drawn into rectangles.
class PrintSurface
{
public:
    explicit PrintSurface(QPagedPaintDevice& device);
    ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    // Starts the document (and its first page); false when the device
    // cannot start.
    bool Begin();
    bool Active() const { return painter_.isActive(); }

    // The whole sheet in device pixels, and the device's resolution.
    QSizeF PageSize() const;
    double DotsPerInchX() const;
    double DotsPerInchY() const;

    // The current font; an empty name or a size of 0 is refused and leaves
    // the font as it was (false).
    bool SetFontName(const QString& name);
    bool SetFontSize(double points);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetForeColor(const QColor& color);
    QFont Font() const { return font_; }

    double CurrentX = 0;
    double CurrentY = 0;

    // Width and line height of a text in the current font, device pixels.
    double TextWidth(const QString& text) const;
    double LineHeight() const;

    // Prints text at the current position; with a line end the position
    // moves to the start of the next line, else to the end of the text.
    void Print(const QString& text, bool lineEnd = true);

    // Draws picture stretched into rect, first reduced smoothly to the
    // pixels rect holds when the picture has more.
    void DrawPicture(const QImage& picture, const QRectF& rect);

    // A new sheet. Before anything was printed the first sheet is still
    // empty, so nothing happens.
    bool NewPage();
    // Ends the document; false when the device reported a failure.
    bool EndDoc();

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    QFont font_;
    QColor color_ = Qt::black;
    bool printedOnPage_ = false;
};
