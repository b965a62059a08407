/*
 * Wraps a browser engine in a widget: commands and questions go down to the engine, and its
 * reports come back as Qt signals. The constructor fills a set of callbacks, hands them to the
 * engine it makes and puts the engine's widget in the layout. Without an engine a notice takes
 * that place and engine_ stays null, which the methods below test before they forward a call.
 */
#include "components/web/WebBrowserView.h"

#include <QPointer>
#include <QVBoxLayout>

#include "components/web/WebViews.h"

WebBrowserView::WebBrowserView(QWidget* parent, const QString& storageName) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    if (WebViewFactory* views = WebViews(&error)) {
        // The engine reports from its own objects; a report after this
        // view is gone goes nowhere.
        QPointer<WebBrowserView> self(this);
        BrowserEvents events;
        events.Navigating = [self](const QUrl& address) {
            if (self)
                emit self->BeforeNavigate2(address);
        };
        // Start of a load sends no signal; it only changes what Loading() answers.
        events.LoadStarted = [self] {
            if (self)
                self->loading_ = true;
        };
        events.Reached = [self](const QUrl& address) {
            if (self)
                emit self->NavigateComplete2(address);
        };
        events.TitleChanged = [self](const QString& title) {
            if (self)
                emit self->TitleChange(title);
        };
        events.LoadEnded = [self](bool ok) {
            if (self) {
                // Cleared before the signal, so a directly connected slot that asks Loading()
                // already gets false.
                self->loading_ = false;
                emit self->LoadEnded(ok);
            }
        };
        events.DownloadRefused = [self](const QString& name) {
            if (self)
                emit self->DownloadRefused(name);
        };
        // The callbacks must all be set by now, as events is moved from here.
        engine_ = views->MakeBrowser(this, storageName, std::move(events));
        engineWidget_ = engine_->Widget();
    } else {
        engineWidget_ = MissingEngineNotice(error, this);
    }
    // Focus given to this view passes to the engine's widget, or to the notice.
    setFocusProxy(engineWidget_);
    layout->addWidget(engineWidget_);
}

// The engine (and its widget, a child of this) goes before the children do.
WebBrowserView::~WebBrowserView() = default;

void WebBrowserView::Navigate(const QUrl& address)
{
    if (engine_)
        engine_->Navigate(address);
}

void WebBrowserView::Back()
{
    if (engine_)
        engine_->Back();
}

void WebBrowserView::Forward()
{
    if (engine_)
        engine_->Forward();
}

void WebBrowserView::Stop()
{
    if (engine_)
        engine_->Stop();
}

void WebBrowserView::Refresh()
{
    if (engine_)
        engine_->Refresh();
}

QString WebBrowserView::Title() const
{
    return engine_ ? engine_->Title() : QString();
}

QUrl WebBrowserView::Address() const
{
    return engine_ ? engine_->Address() : QUrl();
}

bool WebBrowserView::Secure() const
{
    return engine_ && engine_->Secure();
}

// Without an engine done runs before this returns, with an empty string, so it must be callable.
void WebBrowserView::PageHtml(std::function<void(const QString&)> done)
{
    if (engine_)
        engine_->PageHtml(std::move(done));
    else
        done(QString());
}

// Without an engine the printer is untouched and done(false) runs at once, so a waiting caller
// still gets its answer.
void WebBrowserView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    if (engine_)
        engine_->Print(printer, std::move(done));
    else
        done(false);
}
