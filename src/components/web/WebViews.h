#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// The browser engine's views, behind plain interfaces. The engine is a
// module of its own (tolvanex-web.so beside the program), loaded when the
// first document or web page is shown: the program starts without the
// engine's libraries and without an OpenGL context. Nothing here moves
// QObject types across the module's edge; the views report through the
// callbacks they are given, which the front views (DocumentBrowserView,
// WebBrowserView) turn into signals.

// What the Internet browser's page reports, of its main frame only.
struct BrowserEvents
{
    std::function<void(const QUrl&)> Navigating; // the main frame is going to address
    std::function<void(const QUrl&)> Reached;    // the main frame reached address
    std::function<void(const QString&)> TitleChanged;
    std::function<void()> LoadStarted;
    std::function<void(bool ok)> LoadEnded;              // a main-frame load ended, reached or not
    std::function<void(const QString&)> DownloadRefused; // the file's name
};

// A web view in the Internet browser's profile.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& address) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    virtual QString Title() const = 0;
    virtual QUrl Address() const = 0;
    // The page came over https and the engine found no fault with it.
    virtual bool Secure() const = 0;
    virtual void PageHtml(std::function<void(const QString&)> done) = 0;
    virtual void Print(QPrinter& printer, std::function<void(bool)> done) = 0;
};

struct DocumentEvents
{
    std::function<void()> TitleChanged;
    std::function<void(bool ok)> LoadFinished;
    // The user followed a link to a file on this machine.
    std::function<void(const QUrl&)> LocalLinkFollowed;
};

// A web view in the documents profile (no scripts, no network).
class DocumentEngine
{
public:
    virtual ~DocumentEngine() = default;
    virtual QWidget* Widget() = 0;
    // Shows document (a local file's address) at address, which may add an
    // anchor to it.
    virtual void Show(const QUrl& document, const QUrl& address) = 0;
    virtual QString Title() const = 0;
    virtual QUrl Address() const = 0;
    virtual void PageHtml(std::function<void(const QString&)> done) = 0;
    virtual void Print(QPrinter& printer, std::function<void(bool)> done) = 0;
};

class WebViewFactory
{
public:
    // The view's widget is a child of parent; the engine object owns it.
    virtual std::unique_ptr<BrowserEngine> MakeBrowser(QWidget* parent, const QString& storageName,
                                                       BrowserEvents events) = 0;
    virtual std::unique_ptr<DocumentEngine> MakeDocumentView(QWidget* parent,
                                                             DocumentEvents events) = 0;

protected:
    virtual ~WebViewFactory() = default;
};

// The engine's views: the module loaded on the first call (from the
// program's folder unless UseWebViewsModule named another file), or the
// factory given to UseWebViews. Null when the module cannot be loaded;
// error then says why.
WebViewFactory* WebViews(QString* error = nullptr);

// What a view shows in the engine's place when the module cannot be
// loaded: error, as plain text, centred and wrapped.
QWidget* MissingEngineNotice(const QString& error, QWidget* parent);

// An engine linked into this program instead of the module (tests that
// look inside the views).
void UseWebViews(WebViewFactory* factory);
// Loads the module from path (tests run outside the program's folder).
void UseWebViewsModule(const QString& path);

// The module's file name and the function it exports.
inline constexpr char kWebViewsModule[] = "tolvanex-web.so";
inline constexpr char kWebViewsEntry[] = "LumivexWebViews";
