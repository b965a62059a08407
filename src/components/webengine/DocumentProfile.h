#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Blocks every request of a local document that DocumentRequestAllowed
// refuses, and counts what it and the page refused. (The engine's own
// rule stops a local page's remote loads before they get here; the
// interceptor keeps the files a page reads to readable regular ones.)
class DocumentRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    bool Allows(const QUrl& address) const;
    int BlockedCount() const { return blocked_; }
    // The last addresses refused, oldest first.
    const QList<QUrl>& RecentlyBlocked() const { return recent_; }
    void CountRefused(const QUrl& address);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    int blocked_ = 0;
    QList<QUrl> recent_;
};

// The browser profile for documents from disk: off the record, no
// scripts, no access from local pages to the network, no downloads, no new
// windows; a page reads the local files the interceptor passes. The
// Internet browser gets a profile of its own, so nothing here widens what
// a document may do.
class DocumentProfile : public QObject
{
    Q_OBJECT

public:
    explicit DocumentProfile(QObject* parent = nullptr);
    ~DocumentProfile() override;

    QWebEngineProfile* Profile() const { return profile_; }
    DocumentRequestInterceptor& Interceptor() { return *interceptor_; }

private:
    QWebEngineProfile* profile_;
    DocumentRequestInterceptor* interceptor_;
};

// A page of the document profile. Its main frame shows the one document
// it was given (anchors inside it move within it); a link the user
// follows to another file on this machine is handed on by
// LocalLinkFollowed for the program to show, and every other main-frame
// navigation is refused. Frames inside the page read files as its
// pictures do. The page opens no windows.
class DocumentPage : public QWebEnginePage
{
    Q_OBJECT

public:
    DocumentPage(DocumentProfile& profile, QObject* parent = nullptr);

    // The document the main frame is to show next.
    void SetDocument(const QUrl& address);

signals:
    // Raised after the navigation was refused, never inside it.
    void LocalLinkFollowed(const QUrl& address);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {}

private:
    bool IsTheDocument(const QUrl& url) const;

    DocumentProfile& profile_;
    QString documentPath_;
};
