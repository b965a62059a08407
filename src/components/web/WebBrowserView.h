#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class BrowserEngine;
class QPrinter;

// The Internet browser view: a web view with a page of the browser profile
// (its engine loads with the first of these). Its events come from the
// main frame only, so frames and advertisements inside a page never change
// the address. When the engine cannot be loaded the view shows why, and
// its commands do nothing.
class WebBrowserView : public QWidget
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

    // The engine's web view; the text saying why there is none otherwise.
    QWidget* EngineWidget() const { return engineWidget_; }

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
    std::unique_ptr<BrowserEngine> engine_;
    QWidget* engineWidget_ = nullptr;
    bool loading_ = false;
};
