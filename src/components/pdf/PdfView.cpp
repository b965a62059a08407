/*
 * Shows PDF documents in a Qt widget behind the PdfEngine interface and prints them page by page
 * as images. The factory makes the views; each view owns the document it shows and replaces it
 * only once another has loaded. A view prints through PrintPdfDocument, which needs just a
 * document and a printer.
 */
#include "components/pdf/PdfView.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <memory>
#include <utility>

namespace {

class PdfEngineView : public QPdfView, public PdfEngine
{
public:
    explicit PdfEngineView(QWidget* parent)
        : QPdfView(parent), document_(std::make_unique<QPdfDocument>())
    {
        setDocument(document_.get());
        setPageMode(QPdfView::PageMode::MultiPage);
        setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }

    QWidget* Widget() override { return this; }

    PdfLoadResult Load(const QString& path) override
    {
        // A document of its own, so a file that fails leaves the one shown.
        auto candidate = std::make_unique<QPdfDocument>();
        switch (candidate->load(path)) {
        case QPdfDocument::Error::None:
            break;
        case QPdfDocument::Error::FileNotFound:
            return PdfLoadResult::FileNotFound;
        case QPdfDocument::Error::IncorrectPassword:
            return PdfLoadResult::PasswordProtected;
        default:
            return PdfLoadResult::Unreadable;
        }
        // The view changes over first, because the move below destroys the old document while the
        // view would still be using it.
        setDocument(candidate.get());
        document_ = std::move(candidate);
        return PdfLoadResult::Loaded;
    }

    QString Title() const override
    {
        return document_->metaData(QPdfDocument::MetaDataField::Title).toString();
    }

    int PageCount() const override { return document_->pageCount(); }

    bool Print(QPrinter& printer) override { return PrintPdfDocument(*document_, printer); }

private:
    // Not a child: it goes while the view that listens to it still stands.
    std::unique_ptr<QPdfDocument> document_;
};

class QtPdfViews : public PdfViewFactory
{
public:
    std::unique_ptr<PdfEngine> MakePdfView(QWidget* parent) override
    {
        return std::make_unique<PdfEngineView>(parent);
    }
};

} // namespace

PdfViewFactory& LinkedPdfViews()
{
    static QtPdfViews factory;
    return factory;
}

// False can also come after some pages were drawn, when the printer fails to start a new one.
bool PrintPdfDocument(QPdfDocument& document, QPrinter& printer)
{
    const int pages = document.pageCount();
    if (pages <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < pages; ++i) {
        // begin() already opened the first page, so three pages need two calls.
        if (i > 0 && !printer.newPage())
            return false;
        const QRect target = painter.viewport();
        const QSizeF pageSize = document.pagePointSize(i);
        // A page of 600 x 800 points on a 4800 x 6000 target becomes 4500 x 6000, placed at the
        // top left.
        QSize size = pageSize.scaled(target.size(), Qt::KeepAspectRatio).toSize();
        // A page without a usable size fills the whole target.
        if (size.isEmpty())
            size = target.size();
        // A high-resolution printer would ask for a picture of hundreds of
        // megabytes; about 200 dots per inch is plenty for a page.
        constexpr int kMaxSide = 2400;
        // Only the rendering shrinks: 4500 x 6000 is rendered as 1800 x 2400 and stretched back to
        // the full size when drawn.
        const QSize rendered = size.width() > kMaxSide || size.height() > kMaxSide
                                   ? size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio)
                                   : size;
        const QImage image = document.render(i, rendered);
        painter.drawImage(QRect(target.topLeft(), size), image);
    }
    return painter.end();
}
