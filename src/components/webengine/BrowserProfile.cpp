/*
 * Builds a web engine profile that keeps its files on disk under a given name, and a page on it
 * that answers the engine's requests itself instead of asking the user. The profile cancels
 * downloads and reports their names by signal. Main-frame navigations pass a scheme check that
 * either counts a refusal or announces the address before the load goes ahead. The page is built
 * on the profile, so the profile must exist first and outlive the page.
 */
#include "components/webengine/BrowserProfile.h"

#include <QAuthenticator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

BrowserProfile::BrowserProfile(const QString& storageName, QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(storageName, this))
{
    // With storageName "Browser" the files go to a Browser folder under each of the two locations,
    // so profiles of different names keep their cookies and cache apart.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    profile_->setPersistentStoragePath(data + QStringLiteral("/") + storageName);
    profile_->setCachePath(cache + QStringLiteral("/") + storageName);
    profile_->setSpellCheckEnabled(false);

    QWebEngineSettings* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);

    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                download->cancel();
                QString name = download->downloadFileName();
                // The name falls back in steps, so that the signal has something to show: the
                // engine's suggested name, the last part of the address's path, then the whole
                // address. An address ending in "/" has no last part and is shown whole.
                if (name.isEmpty())
                    name = download->url().fileName();
                if (name.isEmpty())
                    name = download->url().toDisplayString();
                emit DownloadRefused(name);
            });
}

// A list of what may pass, so an unknown scheme or an empty address is refused.
bool BrowserSchemeAllowed(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
        scheme == QStringLiteral("file"))
        return true;
    // about:blank parses as scheme "about" with path "blank". Other about: pages fail on the path.
    return scheme == QStringLiteral("about") && address.path() == QStringLiteral("blank");
}

BrowserPage::BrowserPage(BrowserProfile& profile, QObject* parent)
    : QWebEnginePage(profile.Profile(), parent)
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    // Assigning a null QAuthenticator is how the engine is told to cancel a sign-in, here and for
    // the proxy below.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl&, QAuthenticator* authenticator, const QString&) {
                *authenticator = QAuthenticator();
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError& error) {
                // The error arrives const and rejectCertificate() is not a const method, so a copy
                // is rejected; copies share the one pending decision.
                auto rejected = error;
                rejected.rejectCertificate();
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // A link asking for a window of its own opens in this page; the request
    // itself stays unanswered, so no window is made.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                // A window the page asks for without a user's action is dropped, and this page
                // stays where it is.
                if (!request.isUserInitiated())
                    return;
                // The address is copied because request is only good during this signal. The load
                // waits for the next turn of the event loop, outside the engine's handling of the
                // request, and having the page as context drops it if the page is deleted first.
                const QUrl address = request.requestedUrl();
                QTimer::singleShot(0, this, [this, address] { setUrl(address); });
            });
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    // Frames inside the page load without the scheme check and without a signal.
    if (!isMainFrame)
        return true;
    if (!BrowserSchemeAllowed(url)) {
        ++refused_;
        return false;
    }
    // Emitted before returning, so listeners know the address before the engine starts to load it.
    emit MainFrameNavigating(url);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    return nullptr;
}
