#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

class BrowserPage;
class BrowserProfile;
class QPrinter;

// The Internet browser view: a web view with a page of the browser profile.
// Its events come from the main frame only, so frames and advertisements
// inside a page never change the address.
class WebBrowserView : public QWebEngineView
{
    Q_OBJECT

public:
    // storageName: the folder of the profile's files (tests use their own).
    explicit WebBrowserView(QWidget* parent = nullptr,
                            const QString& storageName = QStringLiteral("Browser"));
    ~WebBrowserView() override;

    void Navigate(const QUrl& address);
    void Back();
    void Forward();
    void Stop();
    void Refresh();

    QString Title() const;
    QUrl Address() const;
    // The page came over https and the engine found no fault with it.
    bool Secure() const;
    bool Loading() const { return loading_; }

    // The page's HTML as the engine holds it, handed to done.
    void PageHtml(std::function<void(const QString&)> done);
    // Prints the page; done(true) once the pages went out.
    void Print(QPrinter& printer, std::function<void(bool)> done);

    BrowserPage* Page() const { return page_; }
    BrowserProfile* Profile() const { return profile_; }

signals:
    // The main frame is going to address.
    void BeforeNavigate2(const QUrl& address);
    // The main frame reached address (the page is there).
    void NavigateComplete2(const QUrl& address);
    void TitleChange(const QString& title);
    // A load of the main frame ended, reached or not.
    void LoadEnded(bool ok);
    void DownloadRefused(const QString& name);

private:
    BrowserProfile* profile_;
    BrowserPage* page_;
    bool loading_ = false;
    bool certificateFault_ = false;
};
