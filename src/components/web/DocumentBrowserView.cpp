#include "components/web/DocumentBrowserView.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrinter>
#include <QWebEngineView>
#include <utility>

#include "components/web/DocumentProfile.h"

DocumentBrowserView::DocumentBrowserView(QWidget* parent) : QStackedWidget(parent)
{
    pdfDocument_ = new QPdfDocument(this);
    pdfView_ = new QPdfView(this);
    pdfView_->setDocument(pdfDocument_);
    pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    addWidget(pdfView_);
}

DocumentBrowserView::~DocumentBrowserView()
{
    // A page must go before its profile.
    if (webView_)
        webView_->setPage(nullptr);
    delete page_;
    page_ = nullptr;
}

QWebEngineView* DocumentBrowserView::WebView()
{
    if (!webView_) {
        profile_ = new DocumentProfile(this);
        webView_ = new QWebEngineView(this);
        page_ = new DocumentPage(*profile_);
        webView_->setPage(page_);
        webView_->setContextMenuPolicy(Qt::NoContextMenu);
        connect(page_, &QWebEnginePage::titleChanged, this, [this] {
            titlePending_ = false;
            emit TitleChanged();
        });
        // A page whose title equals the one before's changes no title.
        connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (std::exchange(titlePending_, false))
                emit TitleChanged();
            emit LoadFinished(ok);
        });
        connect(page_, &DocumentPage::LocalLinkFollowed, this,
                &DocumentBrowserView::LocalLinkFollowed);
        addWidget(webView_);
    }
    return webView_;
}

void DocumentBrowserView::ShowFile(const QString& path, const QString& fragment)
{
    QWebEngineView* view = WebView();
    setCurrentWidget(view);
    titlePending_ = true;
    // The path becomes an address whole: "#", "?" and "%" stay part of the name.
    QUrl address = QUrl::fromLocalFile(path);
    page_->SetDocument(address);
    if (!fragment.isEmpty())
        address.setFragment(fragment);
    view->setUrl(address);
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
    return page_ && !titlePending_ ? page_->title() : QString();
}

QUrl DocumentBrowserView::Address() const
{
    if (ShowsPdf())
        return QUrl::fromLocalFile(pdfPath_);
    return page_ ? page_->url() : QUrl();
}

void DocumentBrowserView::PageHtml(std::function<void(const QString&)> done)
{
    if (!page_ || ShowsPdf()) {
        done(QString());
        return;
    }
    page_->toHtml([done = std::move(done)](const QString& html) { done(html); });
}

void DocumentBrowserView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    if (ShowsPdf()) {
        done(PrintPdfDocument(*pdfDocument_, printer));
        return;
    }
    if (!webView_) {
        done(false);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(webView_, &QWebEngineView::printFinished, this,
                          [connection, done = std::move(done)](bool ok) {
                              disconnect(*connection);
                              done(ok);
                          });
    webView_->setFocus();
    webView_->print(&printer);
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
