#include "components/web/WebBrowserView.h"

#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>

#include "components/web/BrowserProfile.h"

WebBrowserView::WebBrowserView(QWidget* parent, const QString& storageName)
    : QWebEngineView(parent), profile_(new BrowserProfile(storageName, this)),
      page_(new BrowserPage(*profile_))
{
    setPage(page_);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page_, &BrowserPage::MainFrameNavigating, this, &WebBrowserView::BeforeNavigate2);
    connect(page_, &QWebEnginePage::titleChanged, this, &WebBrowserView::TitleChange);
    connect(profile_, &BrowserProfile::DownloadRefused, this, &WebBrowserView::DownloadRefused);
    connect(page_, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError&) { certificateFault_ = true; });
    // The page's address changes when the main frame commits to a new
    // document (or moves inside one); Navigate loads without setting it
    // first, so this is the page reached.
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (!address.isEmpty())
            emit NavigateComplete2(address);
    });
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    loading_ = true;
                    certificateFault_ = false;
                    return;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    loading_ = false;
                    emit LoadEnded(true);
                    return;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    loading_ = false;
                    emit LoadEnded(false);
                    return;
                }
            });
}

WebBrowserView::~WebBrowserView()
{
    // A page must go before its profile.
    setPage(nullptr);
    delete page_;
}

void WebBrowserView::Navigate(const QUrl& address)
{
    page_->load(address);
}

void WebBrowserView::Back()
{
    page_->triggerAction(QWebEnginePage::Back);
}

void WebBrowserView::Forward()
{
    page_->triggerAction(QWebEnginePage::Forward);
}

void WebBrowserView::Stop()
{
    page_->triggerAction(QWebEnginePage::Stop);
}

void WebBrowserView::Refresh()
{
    page_->triggerAction(QWebEnginePage::Reload);
}

QString WebBrowserView::Title() const
{
    return page_->title();
}

QUrl WebBrowserView::Address() const
{
    return page_->url();
}

bool WebBrowserView::Secure() const
{
    return page_->url().scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
           !certificateFault_;
}

void WebBrowserView::PageHtml(std::function<void(const QString&)> done)
{
    page_->toHtml([done = std::move(done)](const QString& html) { done(html); });
}

void WebBrowserView::Print(QPrinter& printer, std::function<void(bool)> done)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QWebEngineView::printFinished, this,
                          [connection, done = std::move(done)](bool ok) {
                              disconnect(*connection);
                              done(ok);
                          });
    setFocus();
    print(&printer);
}
