#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Blocks every request of a local document that DocumentRequestAllowed
// refuses, and counts what it and the page refused. (The engine's own
// rule stops a local page's remote loads before they get here; files are
// the interceptor's to keep inside the folder.)
class DocumentRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The folders the shown document may read from.
    void SetDocumentFolders(const QStringList& folders) { folders_ = folders; }
    bool Allows(const QUrl& address) const;
    int BlockedCount() const { return blocked_; }
    // The last addresses refused, oldest first.
    const QList<QUrl>& RecentlyBlocked() const { return recent_; }
    void CountRefused(const QUrl& address);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QStringList folders_;
    int blocked_ = 0;
    QList<QUrl> recent_;
};

// The browser profile for documents from disk: off the record, no
// scripts, no access from local pages to other files or the network, no
// downloads, no new windows; the interceptor passes only the document's
// own folder. The Internet browser gets a profile of its own, so nothing
// here widens what a document may do.
class DocumentProfile : public QObject
{
    Q_OBJECT

public:
    explicit DocumentProfile(QObject* parent = nullptr);
    ~DocumentProfile() override;

    QWebEngineProfile* Profile() const { return profile_; }
    DocumentRequestInterceptor& Interceptor() { return *interceptor_; }
    // The folder the next document may read from.
    void SetDocumentFolders(const QStringList& folders)
    {
        interceptor_->SetDocumentFolders(folders);
    }

private:
    QWebEngineProfile* profile_;
    DocumentRequestInterceptor* interceptor_;
};

// A page of the document profile: navigation stays inside the document's
// folder, and the page opens no windows.
class DocumentPage : public QWebEnginePage
{
    Q_OBJECT

public:
    DocumentPage(DocumentProfile& profile, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {}

private:
    DocumentProfile& profile_;
};
