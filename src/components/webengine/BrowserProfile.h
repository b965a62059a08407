#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;

// The Internet browser's profile: kept on disk under the per-user data
// folder (cookies, cache, history), apart from the documents profile.
// Pages may run their scripts but open no windows, reach no local file from
// a page, and download nothing: a download is refused and reported.
class BrowserProfile : public QObject
{
    Q_OBJECT

public:
    // storageName names the folder of the profile's files.
    explicit BrowserProfile(const QString& storageName = QStringLiteral("Browser"),
                            QObject* parent = nullptr);

    QWebEngineProfile* Profile() const { return profile_; }

signals:
    // A page started a download, which was cancelled; the file's name.
    void DownloadRefused(const QString& name);

private:
    QWebEngineProfile* profile_;
};

// The addresses the browser goes to: web pages, local files and the
// engine's blank page. Everything else (mail, other programs' schemes,
// script addresses) is refused.
bool BrowserSchemeAllowed(const QUrl& address);

// A page of the browser profile that never asks the user anything: script
// alerts go unseen (a confirm answers no, a prompt cancels), sign-in
// requests are cancelled, bad certificates rejected, permissions denied.
// A link that asks for a new window opens here instead; only the main
// frame's navigations are reported.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(BrowserProfile& profile, QObject* parent = nullptr);

    int RefusedCount() const { return refused_; }

signals:
    // The main frame is about to go to address (every navigation goes
    // ahead unless its scheme is refused).
    void MainFrameNavigating(const QUrl& address);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override
    {}

private:
    int refused_ = 0;
};
