/*
 * Keeps the program's one printer and writes a document on a paged device through a QPainter.
 * Begin opens the painter and resets the position; Print and DrawPicture need it active, and
 * EndDoc or the destructor closes it. Text is measured and drawn with the font resolved for the
 * device, so positions, widths and line heights agree in device pixels. A flag for whether the
 * current page carries anything lets NewPage avoid blank sheets.
 */
#include "components/devices/PrintSurface.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

QPrinter& ProgramPrinter()
{
    // Made on the first call and kept until the program ends. QPrinter needs the application
    // object, so that call must come after it exists.
    static std::unique_ptr<QPrinter> printer = [] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            p->setPrinterName(info.printerName());
        return p;
    }();
    return *printer;
}

bool ProgramPrinterAvailable()
{
    QPrinter& printer = ProgramPrinter();
    // A PDF printer needs no installed printer, only a file to write to.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && !QPrinterInfo::availablePrinters().isEmpty();
}

bool ShowPrinterSetupDialog(QWidget* parent)
{
    QPrintDialog dialog(&ProgramPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Set Up Printer"));
    return dialog.exec() == QDialog::Accepted;
}

PrintSurface::PrintSurface(QPagedPaintDevice& device) : device_(device)
{
    font_.setPointSizeF(8);
}

PrintSurface::~PrintSurface()
{
    if (painter_.isActive())
        painter_.end();
}

bool PrintSurface::Begin()
{
    if (!painter_.begin(&device_))
        return false;
    // QPainter::begin resets the painter's state, so the hints are set after it, for each
    // document.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    CurrentX = 0;
    CurrentY = 0;
    printedOnPage_ = false;
    return true;
}

QSizeF PrintSurface::PageSize() const
{
    return device_.pageLayout().fullRectPixels(device_.logicalDpiX()).size();
}

double PrintSurface::DotsPerInchX() const
{
    return device_.logicalDpiX();
}

double PrintSurface::DotsPerInchY() const
{
    return device_.logicalDpiY();
}

bool PrintSurface::SetFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    font_.setFamily(name);
    return true;
}

bool PrintSurface::SetFontSize(double points)
{
    if (points <= 0)
        return false;
    font_.setPointSizeF(points);
    return true;
}

void PrintSurface::SetBold(bool bold)
{
    font_.setBold(bold);
}

void PrintSurface::SetItalic(bool italic)
{
    font_.setItalic(italic);
}

void PrintSurface::SetForeColor(const QColor& color)
{
    color_ = color;
}

double PrintSurface::TextWidth(const QString& text) const
{
    return QFontMetricsF(font_, &device_).horizontalAdvance(text);
}

double PrintSurface::LineHeight() const
{
    return QFontMetricsF(font_, &device_).lineSpacing();
}

void PrintSurface::Print(const QString& text, bool lineEnd)
{
    const QFontMetricsF metrics(font_, &device_);
    if (painter_.isActive() && !text.isEmpty()) {
        // Without the device the font would be sized for the screen and not fit the metrics above.
        painter_.setFont(QFont(font_, &device_));
        painter_.setPen(color_);
        // The position is the top of the text; QPainter draws at the baseline.
        painter_.drawText(QPointF(CurrentX, CurrentY + metrics.ascent()), text);
        printedOnPage_ = true;
    }
    // The position moves even when nothing was drawn, so an empty text with a line end gives a
    // blank line and leaves the page counted as blank.
    if (lineEnd) {
        CurrentX = 0;
        CurrentY += metrics.lineSpacing();
    } else {
        CurrentX += metrics.horizontalAdvance(text);
    }
}

void PrintSurface::DrawPicture(const QImage& picture, const QRectF& rect)
{
    if (!painter_.isActive() || picture.isNull() || rect.isEmpty())
        return;
    // A rect under half a pixel wide would round to 0, hence the minimum of 1. A 4000 x 100
    // picture for 1000 x 500 pixels is reduced to 1000 x 100; drawImage stretches the height.
    const QSize holds = rect.size().toSize().expandedTo(QSize(1, 1));
    if (picture.width() > holds.width() || picture.height() > holds.height()) {
        const QImage reduced = picture.scaled(holds.boundedTo(picture.size()),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter_.drawImage(rect, reduced);
    } else {
        painter_.drawImage(rect, picture);
    }
    printedOnPage_ = true;
}

bool PrintSurface::NewPage()
{
    if (!painter_.isActive())
        return false;
    CurrentX = 0;
    CurrentY = 0;
    // This holds for later pages too: two calls in a row start one sheet.
    if (!printedOnPage_)
        return true; // the page begun with the document is still blank
    printedOnPage_ = false;
    return device_.newPage();
}

bool PrintSurface::EndDoc()
{
    if (!painter_.isActive())
        return false;
    return painter_.end();
}
