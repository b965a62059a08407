/*
 * Implements the browser and document views as web engine widgets and passes the engine's signals
 * to the caller's callbacks. The single factory picks the software renderer before it builds a
 * view. Each view makes its own profile, then a page on it, and on destruction removes the page
 * first. Both views print through PrintView, which either saves the engine's PDF or runs a print
 * job. The functions at the end lead from a plain widget back to the engine's types.
 */
#include "components/webengine/EngineViews.h"

#include <QPrinter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <memory>
#include <utility>

#include "components/webengine/BrowserProfile.h"
#include "components/webengine/DocumentProfile.h"
#include "shared/TextFiles.h"

namespace {

// Once, before the first view: the views draw in software (see the
// header). Asked again after Qt Quick has started, Qt warns and ignores it.
void DrawInSoftware()
{
    // A function-local static is initialised once, on the first call, so the calls made for later
    // views do nothing. The value itself is not used.
    [[maybe_unused]] static const bool chosen = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
}

// Hands done the result of the view's next print job.
void PrintView(QWebEngineView& view, QPrinter& printer, std::function<void(bool)> done)
{
    // PDF output without a file name has no path to write to, so it takes the print job below.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a PDF file takes the engine's own PDF of the page:
        // print() would draw every page as a picture at the printer's
        // resolution (1200 dpi: half a gigabyte and a minute a page).
        const QString path = printer.outputFileName();
        // The PDF arrives later, after this function has returned, so the path is captured by
        // value and the page layout is read from the printer now.
        view.printToPdf(
            [path, done = std::move(done)](const QByteArray& pdf) {
                // Empty data means the engine made no PDF; nothing is written then, and a file
                // already at path stays as it was. A result from WriteFileAtomically that tests
                // true is reported as failure.
                done(!pdf.isEmpty() && !WriteFileAtomically(path, pdf));
            },
            printer.pageLayout());
        return;
    }
    // The handler must know its own connection to end it, but the connection exists only once
    // connect() returns. The shared pointer is captured first and filled in afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&view, &QWebEngineView::printFinished, &view,
                                   [connection, done = std::move(done)](bool ok) {
                                       // One job, one answer: left connected, this handler would
                                       // also report the view's next job to the old done.
                                       QObject::disconnect(*connection);
                                       done(ok);
                                   });
    view.setFocus();
    // The job goes on after this returns, so the caller must keep printer alive until done is
    // called.
    view.print(&printer);
}

// Callers may leave callbacks unset; calling an empty std::function would throw.
void Call(const std::function<void()>& handler)
{
    if (handler)
        handler();
}

// Reference callbacks need Value spelled out, as in Call<const QUrl&>: the handler would deduce
// const QUrl& and the plain argument QUrl, which do not agree. For bool both agree, so it can be
// left out.
template <typename Value> void Call(const std::function<void(Value)>& handler, Value value)
{
    if (handler)
        handler(value);
}

// The widget and the engine object are one, so destroying the BrowserEngine deletes the widget and
// takes it off its parent. The owner must do so before the parent deletes its children, or the
// view would be deleted twice.
class BrowserEngineView : public QWebEngineView, public BrowserEngine
{
public:
    BrowserEngineView(QWidget* parent, const QString& storageName, BrowserEvents events)
        : QWebEngineView(parent), events_(std::move(events)),
          profile_(new BrowserProfile(storageName, this)), page_(new BrowserPage(*profile_))
    {
        setPage(page_);
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(page_, &BrowserPage::MainFrameNavigating, this,
                [this](const QUrl& address) { Call<const QUrl&>(events_.Navigating, address); });
        connect(page_, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
            Call<const QString&>(events_.TitleChanged, title);
        });
        connect(profile_, &BrowserProfile::DownloadRefused, this, [this](const QString& name) {
            Call<const QString&>(events_.DownloadRefused, name);
        });
        // BrowserPage rejects the certificate in its own handler; this one only remembers the
        // fault for Secure().
        connect(page_, &QWebEnginePage::certificateError, this,
                [this](const QWebEngineCertificateError&) { certificateFault_ = true; });
        // The page's address changes when the main frame commits to a new
        // document (or moves inside one); Navigate loads without setting it
        // first, so this is the page reached.
        connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
            // An empty address is no page reached and is not reported.
            if (!address.isEmpty())
                Call<const QUrl&>(events_.Reached, address);
        });
        connect(page_, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& info) {
                    switch (info.status()) {
                    case QWebEngineLoadingInfo::LoadStartedStatus:
                        // Cleared at each start, so that a fault of an earlier load does not count
                        // against this one.
                        certificateFault_ = false;
                        Call(events_.LoadStarted);
                        return;
                    case QWebEngineLoadingInfo::LoadSucceededStatus:
                        Call(events_.LoadEnded, true);
                        return;
                    // A load that was stopped is reported like one that failed, so each of the
                    // three endings calls LoadEnded.
                    case QWebEngineLoadingInfo::LoadStoppedStatus:
                    case QWebEngineLoadingInfo::LoadFailedStatus:
                        Call(events_.LoadEnded, false);
                        return;
                    }
                });
    }

    ~BrowserEngineView() override
    {
        // A page must go before its profile.
        setPage(nullptr);
        // The page was made without a parent, so nothing else deletes it. The profile is a child
        // of the view and goes later, in the base class's destructor.
        delete page_;
    }

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& address) override { page_->load(address); }
    void Back() override { page_->triggerAction(QWebEnginePage::Back); }
    void Forward() override { page_->triggerAction(QWebEnginePage::Forward); }
    void Stop() override { page_->triggerAction(QWebEnginePage::Stop); }
    void Refresh() override { page_->triggerAction(QWebEnginePage::Reload); }
    QString Title() const override { return page_->title(); }
    QUrl Address() const override { return page_->url(); }

    // After a bad certificate at an https address this stays false until the next load starts.
    bool Secure() const override
    {
        return page_->url().scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
               !certificateFault_;
    }

    void PageHtml(std::function<void(const QString&)> done) override
    {
        // The HTML comes later, by callback. Unlike the event callbacks, done is called without a
        // check and must be set.
        page_->toHtml([done = std::move(done)](const QString& html) { done(html); });
    }

    void Print(QPrinter& printer, std::function<void(bool)> done) override
    {
        PrintView(*this, printer, std::move(done));
    }

    BrowserPage* Page() const { return page_; }

private:
    BrowserEvents events_;
    // Declared before page_, because members are initialised in this order and the page is built
    // on the profile.
    BrowserProfile* profile_;
    BrowserPage* page_;
    bool certificateFault_ = false;
};

// Built and owned like BrowserEngineView: one object is both widget and engine, and it must be
// destroyed before its parent deletes its children.
class DocumentEngineView : public QWebEngineView, public DocumentEngine
{
public:
    DocumentEngineView(QWidget* parent, DocumentEvents events)
        : QWebEngineView(parent), events_(std::move(events)), profile_(new DocumentProfile(this)),
          page_(new DocumentPage(*profile_))
    {
        setPage(page_);
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(page_, &QWebEnginePage::titleChanged, this, [this] { Call(events_.TitleChanged); });
        connect(page_, &QWebEnginePage::loadFinished, this,
                [this](bool ok) { Call(events_.LoadFinished, ok); });
        connect(page_, &DocumentPage::LocalLinkFollowed, this, [this](const QUrl& address) {
            Call<const QUrl&>(events_.LocalLinkFollowed, address);
        });
    }

    ~DocumentEngineView() override
    {
        // A page must go before its profile.
        setPage(nullptr);
        delete page_;
    }

    QWidget* Widget() override { return this; }

    void Show(const QUrl& document, const QUrl& address) override
    {
        // Set before the load, because the page accepts only the stored document in its main
        // frame; the other way round, a new document would be checked against the old path. The
        // address may differ from document by an anchor, as in a.html and a.html#part.
        page_->SetDocument(document);
        setUrl(address);
    }

    QString Title() const override { return page_->title(); }
    QUrl Address() const override { return page_->url(); }

    void PageHtml(std::function<void(const QString&)> done) override
    {
        page_->toHtml([done = std::move(done)](const QString& html) { done(html); });
    }

    void Print(QPrinter& printer, std::function<void(bool)> done) override
    {
        PrintView(*this, printer, std::move(done));
    }

    DocumentProfile* Profile() const { return profile_; }

private:
    DocumentEvents events_;
    DocumentProfile* profile_;
    DocumentPage* page_;
};

class EngineFactory : public WebViewFactory
{
public:
    std::unique_ptr<BrowserEngine> MakeBrowser(QWidget* parent, const QString& storageName,
                                               BrowserEvents events) override
    {
        DrawInSoftware();
        return std::make_unique<BrowserEngineView>(parent, storageName, std::move(events));
    }

    std::unique_ptr<DocumentEngine> MakeDocumentView(QWidget* parent,
                                                     DocumentEvents events) override
    {
        DrawInSoftware();
        return std::make_unique<DocumentEngineView>(parent, std::move(events));
    }
};

} // namespace

// Made on the first call and kept until the program ends. Callers do not own it, and the
// interface's protected destructor stops them deleting it.
WebViewFactory& LinkedWebViews()
{
    static EngineFactory factory;
    return factory;
}

QWebEngineView* EngineViewOf(QWidget* widget)
{
    // QWebEngineView has its own meta-object, so qobject_cast can tell it from other widgets.
    return qobject_cast<QWebEngineView*>(widget);
}

DocumentProfile* DocumentProfileOf(QWidget* widget)
{
    // The view classes have no Q_OBJECT, so qobject_cast could not tell the document view from the
    // browser view; dynamic_cast can. A null widget gives null.
    auto* view = dynamic_cast<DocumentEngineView*>(widget);
    return view ? view->Profile() : nullptr;
}

BrowserPage* BrowserPageOf(QWidget* widget)
{
    auto* view = dynamic_cast<BrowserEngineView*>(widget);
    return view ? view->Page() : nullptr;
}
