#include "components/web/DocumentBrowserView.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrinter>
#include <utility>

#include "components/web/WebViews.h"

DocumentBrowserView::DocumentBrowserView(QWidget* parent) : QStackedWidget(parent)
{
    pdfDocument_ = new QPdfDocument(this);
    pdfView_ = new QPdfView(this);
    pdfView_->setDocument(pdfDocument_);
    pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    addWidget(pdfView_);
}

// The engine (and its widget, a child of this) goes before the children do.
DocumentBrowserView::~DocumentBrowserView() = default;

QWidget* DocumentBrowserView::WebView()
{
    if (!webView_) {
        QString error;
        if (WebViewFactory* views = WebViews(&error)) {
            // The engine reports from its own objects; a report after this
            // view is gone goes nowhere.
            QPointer<DocumentBrowserView> self(this);
            DocumentEvents events;
            events.TitleChanged = [self] {
                if (self) {
                    self->titlePending_ = false;
                    emit self->TitleChanged();
                }
            };
            // A page whose title equals the one before's changes no title.
            events.LoadFinished = [self](bool ok) {
                if (!self)
                    return;
                if (std::exchange(self->titlePending_, false))
                    emit self->TitleChanged();
                emit self->LoadFinished(ok);
            };
            events.LocalLinkFollowed = [self](const QUrl& address) {
                if (self)
                    emit self->LocalLinkFollowed(address);
            };
            engine_ = views->MakeDocumentView(this, std::move(events));
            webView_ = engine_->Widget();
        } else {
            webView_ = MissingEngineNotice(error, this);
        }
        addWidget(webView_);
    }
    return webView_;
}

void DocumentBrowserView::ShowFile(const QString& path, const QString& fragment)
{
    QWidget* view = WebView();
    setCurrentWidget(view);
    if (!engine_)
        return;
    titlePending_ = true;
    // The path becomes an address whole: "#", "?" and "%" stay part of the name.
    const QUrl document = QUrl::fromLocalFile(path);
    QUrl address = document;
    if (!fragment.isEmpty())
        address.setFragment(fragment);
    engine_->Show(document, address);
}

std::optional<AppError> DocumentBrowserView::ShowPdf(const QString& path)
{
    // A document of its own, so a file that fails leaves the one shown.
    auto candidate = std::make_unique<QPdfDocument>(this);
    const QPdfDocument::Error error = candidate->load(path);
    if (error != QPdfDocument::Error::None) {
        switch (error) {
        case QPdfDocument::Error::FileNotFound:
            return AppError{53, QStringLiteral("File not found")};
        case QPdfDocument::Error::IncorrectPassword:
            return AppError{70, QStringLiteral("The document is protected by a password")};
        default:
            return AppError{52, QStringLiteral("The document is not a readable PDF file")};
        }
    }
    pdfView_->setDocument(candidate.get());
    delete pdfDocument_;
    pdfDocument_ = candidate.release();
    pdfPath_ = path;
    setCurrentWidget(pdfView_);
    emit TitleChanged();
    return std::nullopt;
}

bool DocumentBrowserView::ShowsPdf() const
{
    return currentWidget() == pdfView_;
}

QString DocumentBrowserView::Title() const
{
    if (ShowsPdf()) {
        const QString title = pdfDocument_->metaData(QPdfDocument::MetaDataField::Title).toString();
        return title.isEmpty() ? QFileInfo(pdfPath_).fileName() : title;
    }
    return engine_ && !titlePending_ ? engine_->Title() : QString();
}

QUrl DocumentBrowserView::Address() const
{
    if (ShowsPdf())
        return QUrl::fromLocalFile(pdfPath_);
    return engine_ ? engine_->Address() : QUrl();
}

void DocumentBrowserView::PageHtml(std::function<void(const QString&)> done)
{
    if (!engine_ || ShowsPdf()) {
        done(QString());
        return;
    }
    engine_->PageHtml(std::move(done));
}

void DocumentBrowserView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    if (ShowsPdf()) {
        done(PrintPdfDocument(*pdfDocument_, printer));
        return;
    }
    if (!engine_) {
        done(false);
        return;
    }
    engine_->Print(printer, std::move(done));
}

bool PrintPdfDocument(QPdfDocument& document, QPrinter& printer)
{
    const int pages = document.pageCount();
    if (pages <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        const QRect target = painter.viewport();
        const QSizeF pageSize = document.pagePointSize(i);
        QSize size = pageSize.scaled(target.size(), Qt::KeepAspectRatio).toSize();
        if (size.isEmpty())
            size = target.size();
        // A high-resolution printer would ask for a picture of hundreds of
        // megabytes; about 200 dots per inch is plenty for a page.
        constexpr int kMaxSide = 2400;
        const QSize rendered = size.width() > kMaxSide || size.height() > kMaxSide
                                   ? size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio)
                                   : size;
        const QImage image = document.render(i, rendered);
        painter.drawImage(QRect(target.topLeft(), size), image);
    }
    return painter.end();
}
