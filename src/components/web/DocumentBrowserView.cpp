/*
 * Stacks a web view and a PDF view in one widget, making each when first needed. ShowFile goes
 * through WebView(), which sets engine_ and webView_ together or, without a web engine, puts a
 * notice in webView_. ShowPdf brings its widget forward only after a good load. The widget in
 * front then decides whether title, address and printing come from the PDF or the web engine.
 */
#include "components/web/DocumentBrowserView.h"

#include <QFileInfo>
#include <QPointer>
#include <utility>

#include "components/web/PdfViews.h"
#include "components/web/WebViews.h"

DocumentBrowserView::DocumentBrowserView(QWidget* parent) : QStackedWidget(parent) {}

// The engines (and their widgets, children of this) go before the children do.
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
                    // Cleared before the signal, so a slot that calls Title() at once gets the
                    // engine's text, not the empty one.
                    self->titlePending_ = false;
                    emit self->TitleChanged();
                }
            };
            // A page whose title equals the one before's changes no title.
            events.LoadFinished = [self](bool ok) {
                if (!self)
                    return;
                // Still true when no title came in during the load: Title() now goes from empty to
                // the engine's text, so listeners must hear of it.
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
            // Kept like a real view, so the engine is not asked for again; engine_ stays null,
            // which the other methods test.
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
    // Set before Show, so a report made during that call clears it and is not overwritten
    // afterwards.
    titlePending_ = true;
    // The path becomes an address whole: "#", "?" and "%" stay part of the name.
    const QUrl document = QUrl::fromLocalFile(path);
    // A file a#1.html with the fragment top gives a document ending in a%231.html and an address
    // ending in a%231.html#top.
    QUrl address = document;
    if (!fragment.isEmpty())
        address.setFragment(fragment);
    engine_->Show(document, address);
}

std::optional<AppError> DocumentBrowserView::ShowPdf(const QString& path)
{
    if (!pdf_) {
        QString missing;
        PdfViewFactory* views = PdfViews(&missing);
        // Refused like an unreadable file: the view keeps what it shows.
        if (!views)
            return AppError{ErrorNumber::BadFileNameOrNumber, missing};
        pdf_ = views->MakePdfView(this);
        addWidget(pdf_->Widget());
    }
    switch (pdf_->Load(path)) {
    case PdfLoadResult::Loaded:
        break;
    case PdfLoadResult::FileNotFound:
        return AppError{53, QStringLiteral("File not found")};
    case PdfLoadResult::PasswordProtected:
        return AppError{70, QStringLiteral("The document is protected by a password")};
    case PdfLoadResult::Unreadable:
        return AppError{52, QStringLiteral("The document is not a readable PDF file")};
    }
    pdfPath_ = path;
    setCurrentWidget(pdf_->Widget());
    emit TitleChanged();
    return std::nullopt;
}

bool DocumentBrowserView::ShowsPdf() const
{
    // pdf_ outlives a switch back to the web view, so its being set does not mean the PDF is in
    // front.
    return pdf_ && currentWidget() == pdf_->Widget();
}

int DocumentBrowserView::PdfPageCount() const
{
    return pdf_ ? pdf_->PageCount() : 0;
}

QString DocumentBrowserView::Title() const
{
    if (ShowsPdf()) {
        const QString title = pdf_->Title();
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
    // Here done runs before PageHtml returns, with an empty text.
    if (!engine_ || ShowsPdf()) {
        done(QString());
        return;
    }
    engine_->PageHtml(std::move(done));
}

void DocumentBrowserView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    if (ShowsPdf()) {
        done(pdf_->Print(printer));
        return;
    }
    if (!engine_) {
        done(false);
        return;
    }
    engine_->Print(printer, std::move(done));
}
