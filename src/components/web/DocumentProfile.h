#pragma once

#include <QObject>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebEngineProfile;

// Blocks every request of a local document that DocumentRequestAllowed
// refuses, and counts what it and the page refused. (The engine's own
// rules stop a local page's remote and cross-folder loads before they get
// here; this is the second lock.)
class DocumentRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void SetDocumentFolder(const QString& folder) { folder_ = folder; }
    const QString& DocumentFolder() const { return folder_; }
    int BlockedCount() const { return blocked_; }
    void CountRefused() { ++blocked_; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QString folder_;
    int blocked_ = 0;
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
    void SetDocumentFolder(const QString& folder) { interceptor_->SetDocumentFolder(folder); }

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
