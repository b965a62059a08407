#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "shared/Services.h"
#include "web/BrowserController.h"

class QPrinter;
class QWidget;
class ToolBarComponent;
class WebBrowserView;

// What the Internet tab needs of the main window. An empty hook is skipped.
struct InternetHooks
{
    ToolBarComponent* Toolbar = nullptr; // the address box, the Visited tool
    int AddressBand = 0;                 // band 7's index on that toolbar
    // The printer the page goes to after the print dialog; nullptr when the
    // dialog was cancelled or no printer can print (printerMissing set).
    std::function<QPrinter*(bool& printerMissing)> ChoosePrinter;
};

// The browser's home page: the setting Internet/HomePage, about:blank when
// it is not set or not a web page or file.
QString BrowserHomePage();

// The Internet tab: the browser view WebBrowser2 in a profile of its own,
// its rules (BrowserController) and the browser's tools.
class InternetPart : public QObject
{
    Q_OBJECT

public:
    // storageName: the folder of the browser profile's files.
    explicit InternetPart(InternetHooks hooks,
                          const QString& storageName = QStringLiteral("Browser"),
                          QObject* parent = nullptr);
    ~InternetPart() override;

    QWidget* Page() const { return page_; }
    // The browser view, made when the page first shows or a page is first
    // asked for; this makes it when it is not yet.
    WebBrowserView* WebBrowser2();
    bool BrowserMade() const { return webBrowser2_ != nullptr; }
    BrowserController& Controller() { return controller_; }

    void ProvideServices(DocumentServices& services);

    void BrowserHome();
    void BrowserPrint();
    void BrowserSaveAs();
    void BrowserProperties();

signals:
    // The pages of a print went out (ok) or failed.
    void PrintEnded(bool ok);
    // The page's HTML was written (ok) or not.
    void SaveEnded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetBusyPointer(bool busy);

    InternetHooks hooks_;
    QPointer<QWidget> page_;
    QString storageName_;
    WebBrowserView* webBrowser2_ = nullptr;
    BrowserController controller_;
    bool overrideCursor_ = false;
};
