/*
 * Limits what a local document's page can load. The interceptor checks the profile's requests, the
 * page checks navigations, and both record refusals in the interceptor's one count and list.
 * SetDocument has to run before the load it is meant for, because main-frame navigations are
 * compared with the path it stored.
 */
#include "components/webengine/DocumentProfile.h"

#include <QDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "components/web/DocumentRequestRules.h"

// A request that passes is left untouched and goes on as the engine would have it.
void DocumentRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (Allows(info.requestUrl()))
        return;
    info.block(true);
    CountRefused(info.requestUrl());
}

// DocumentPage asks this for frames too, so frames and pictures follow one rule.
bool DocumentRequestInterceptor::Allows(const QUrl& address) const
{
    return DocumentRequestAllowed(address);
}

void DocumentRequestInterceptor::CountRefused(const QUrl& address)
{
    ++blocked_;
    recent_.append(address);
    // blocked_ goes on counting while the list is trimmed: after 51 refusals the count is 51 and
    // the list holds the 2nd to the 51st.
    constexpr int kKeep = 50;
    if (recent_.size() > kKeep)
        recent_.removeFirst();
}

DocumentProfile::DocumentProfile(QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(this)), // no name: off the record
      interceptor_(new DocumentRequestInterceptor(this))
{
    // The profile does not take ownership of the interceptor, which is a child of this object
    // instead.
    profile_->setUrlRequestInterceptor(interceptor_);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setSpellCheckEnabled(false);

    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    // A page's own pictures and style sheets are file addresses too; the
    // interceptor keeps them to readable regular files.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);

    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
}

DocumentProfile::~DocumentProfile()
{
    // Both objects are children and are deleted after this body, so the profile lets go of the
    // interceptor first and is never left pointing at a deleted one.
    profile_->setUrlRequestInterceptor(nullptr);
}

// The page keeps a reference to profile, which must outlive it. Until SetDocument is called there
// is no document path, and IsTheDocument matches nothing.
DocumentPage::DocumentPage(DocumentProfile& profile, QObject* parent)
    : QWebEnginePage(profile.Profile(), parent), profile_(profile)
{}

void DocumentPage::SetDocument(const QUrl& address)
{
    // Cleaned here and again when compared, so /docs/./a.html and /docs/img/../a.html both match
    // /docs/a.html.
    documentPath_ = QDir::cleanPath(LocalPathOf(address));
}

bool DocumentPage::IsTheDocument(const QUrl& url) const
{
    // An address without a local path must not match, even while no document is set and both paths
    // are empty.
    const QString path = LocalPathOf(url);
    return !path.isEmpty() && !documentPath_.isEmpty() && QDir::cleanPath(path) == documentPath_;
}

// With /docs/a.html as the document, a clicked link to /docs/b.html is refused here and passed on
// by signal, while the same address reached without a click is refused and counted.
bool DocumentPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A frame the interceptor refuses falls through to the count at the end.
    if (!isMainFrame) {
        if (profile_.Interceptor().Allows(url))
            return true;
    } else if (IsTheDocument(url) ||
               (IsEngineInternalAddress(url) && type != NavigationTypeLinkClicked)) {
        return true; // the load asked for, a reload, or an anchor in the page
    } else if (type == NavigationTypeLinkClicked && !LocalPathOf(url).isEmpty()) {
        // Whoever shows the linked file may load it into this very page,
        // which must not happen inside this navigation.
        QMetaObject::invokeMethod(
            this, [this, url] { emit LocalLinkFollowed(url); }, Qt::QueuedConnection);
        // Not counted as refused, since the link is handed on.
        return false;
    }
    profile_.Interceptor().CountRefused(url);
    return false;
}

QWebEnginePage* DocumentPage::createWindow(WebWindowType)
{
    return nullptr;
}
