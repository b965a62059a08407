/*
 * Runs a web page inside a tab by linking a toolbar's address box, a BrowserController that is
 * handed its actions as hooks, and a WebBrowserView made on first use. Toolbar signals go to the
 * controller, whose hooks call back into the toolbar and the view, and the view's signals return
 * to the controller. Outside commands arrive through closures put into DocumentServices. Code that
 * needs the view asks WebBrowser2() for it, so whichever request comes first creates it. Printing
 * and saving finish in callbacks and report their outcome by signal.
 */
#include "web/InternetPart.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

#include "components/dialogs/FileDialogs.h"
#include "components/web/WebBrowserView.h"
#include "components/window/Toolbar.h"
#include "shared/Messages.h"
#include "shared/TextFiles.h"
#include "web/ViewMargins.h"

namespace {

// The id of the address box on the toolbar; the combo hooks given to the controller all work on
// this one tool.
const QString kAddressTool = QStringLiteral("ID_IntURLEnter");

// A name for the saved page from its address: the last part of its path,
// or the host for a site's front page.
QString SuggestedPageName(const QUrl& address)
{
    // A path ending in /docs/list.php gives "list.php" here and "list.php.html" in the end;
    // about:blank has the path "blank" and gives "blank.html".
    QString name = address.fileName();
    if (name.isEmpty())
        name = address.host();
    if (name.isEmpty())
        name = QStringLiteral("page");
    // The result is offered as a single file name, so no slash may be left to read as a folder
    // separator.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (!name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive) &&
        !name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive))
        name += QStringLiteral(".html");
    return name;
}

} // namespace

QString BrowserHomePage()
{
    // The check only decides whether the setting is usable; what is returned is the setting's own
    // text, trimmed, not the parsed address.
    const QString home =
        QSettings()
            .value(QStringLiteral("Internet/HomePage"), QStringLiteral("about:blank"))
            .toString();
    return BrowserAddressFromText(home) ? home.trimmed() : QStringLiteral("about:blank");
}

// Members are initialised in the order the class declares them, so hooks_ is already filled when
// the lambda that builds the controller's hooks reads it. Keep hooks_ declared before controller_.
InternetPart::InternetPart(InternetHooks hooks, const QString& storageName, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), page_(new QWidget()), storageName_(storageName),
      controller_([this] {
          BrowserControllerHooks rules;
          // Going through WebBrowser2() means the first navigation also creates the view.
          rules.Navigate = [this](const QUrl& address) { WebBrowser2()->Navigate(address); };
          ToolBarComponent* toolbar = hooks_.Toolbar;
          // Without a toolbar these hooks stay empty. With one, they hold its bare pointer, so the
          // toolbar must live as long as the controller may call them.
          if (toolbar) {
              rules.ComboText = [toolbar] { return toolbar->ComboText(kAddressTool); };
              rules.SetComboText = [toolbar](const QString& text) {
                  toolbar->SetComboText(kAddressTool, text);
              };
              rules.ComboItems = [toolbar] { return toolbar->ComboItems(kAddressTool); };
              rules.AddComboItem = [toolbar](const QString& item) {
                  toolbar->AddComboItem(kAddressTool, item);
              };
              rules.ToolState = [toolbar](const QString& id) { return toolbar->State(id); };
              rules.SetAddressBandVisible = [this, toolbar](bool visible) {
                  toolbar->SetBandVisible(hooks_.AddressBand, visible);
              };
          }
          rules.SetBusyPointer = [this](bool busy) { SetBusyPointer(busy); };
          rules.ShowBrowser = [this] { WebBrowser2()->show(); };
          return rules;
      }())
{
    page_->setObjectName(QStringLiteral("InternetPage"));
    // The browser and its engine start when the page first shows or a page
    // is first asked for, not with the program.
    page_->installEventFilter(this);
    if (ToolBarComponent* toolbar = hooks_.Toolbar) {
        // With this as the context object, Qt drops the connection when the part is destroyed, so
        // the lambda never runs on a dead controller.
        connect(toolbar, &ToolBarComponent::toolComboSelect, this,
                [this](const QString& id) { controller_.NavigateFromURLCombo(id); });
        connect(toolbar, &ToolBarComponent::toolKeyDown, this,
                [this](const QString& id, int key, Qt::KeyboardModifiers) {
                    // The main Return key and the keypad's Enter have different Qt codes; both are
                    // passed on as 13, while other keys keep their Qt code.
                    controller_.NavigateOnURLEnterKey(
                        id, key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key);
                });
    }
}

// An override cursor belongs to the whole application, so a wait cursor still set here would
// outlast the part. The page is held by a QPointer: if its owner has already deleted it, data() is
// null and the delete does nothing. Members are destroyed after this body, so controller_ still
// exists while the page goes.
InternetPart::~InternetPart()
{
    SetBusyPointer(false);
    delete page_.data();
}

WebBrowserView* InternetPart::WebBrowser2()
{
    // Creation and wiring happen once; later calls return the same view, so the signals are not
    // connected twice.
    if (!webBrowser2_) {
        webBrowser2_ = new WebBrowserView(page_, storageName_);
        webBrowser2_->setObjectName(QStringLiteral("WebBrowser2"));
        // The page may already have its final size with no further Resize event to come, so the
        // view is placed at once.
        PlaceInPage(webBrowser2_, page_, kBrowserViewMargins);
        connect(webBrowser2_, &WebBrowserView::BeforeNavigate2, this,
                [this](const QUrl& address) { controller_.BeforeNavigate2(address); });
        connect(webBrowser2_, &WebBrowserView::NavigateComplete2, this,
                [this](const QUrl& address) { controller_.NavigateComplete2(address); });
        connect(webBrowser2_, &WebBrowserView::TitleChange, this,
                [this](const QString& title) { controller_.TitleChange(title); });
        connect(webBrowser2_, &WebBrowserView::LoadEnded, this,
                [this] { controller_.LoadEnded(); });
        connect(webBrowser2_, &WebBrowserView::DownloadRefused, this, [](const QString& name) {
            ShowMessage(QStringLiteral("This program does not download files: ") + name);
        });
    }
    return webBrowser2_;
}

bool InternetPart::eventFilter(QObject* watched, QEvent* event)
{
    // The first Show creates the view; on later ones the call finds it made and changes nothing.
    if (watched == page_ && event->type() == QEvent::Show)
        WebBrowser2();
    // The browser keeps the margins the Documents tab's has.
    if (watched == page_ && event->type() == QEvent::Resize && webBrowser2_)
        PlaceInPage(webBrowser2_, page_, kBrowserViewMargins);
    // The base class returns false, so the page still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void InternetPart::ProvideServices(DocumentServices& services)
{
    // Each closure captures this, so the services must not be called once the part is gone. Those
    // that need the view create it on demand, even for Stop or Back.
    services.NavigateTo = [this](const QString& address) { controller_.NavigateTo(address); };
    services.AddVisitedUrl = [this](const QString& address) { controller_.AddVisitedUrl(address); };
    services.ShowVisitedPagesBand = [this] { controller_.ShowVisitedPagesBand(); };
    services.BrowserBack = [this] { WebBrowser2()->Back(); };
    services.BrowserForward = [this] { WebBrowser2()->Forward(); };
    services.BrowserHome = [this] { BrowserHome(); };
    services.BrowserStop = [this] { WebBrowser2()->Stop(); };
    services.BrowserRefresh = [this] { WebBrowser2()->Refresh(); };
    services.BrowserPrint = [this] { BrowserPrint(); };
    services.BrowserSaveAs = [this] { BrowserSaveAs(); };
    services.BrowserProperties = [this] { BrowserProperties(); };
}

void InternetPart::BrowserHome()
{
    // The setting is read at each call, so a changed home page takes effect the next time.
    controller_.NavigateTo(BrowserHomePage());
}

void InternetPart::BrowserPrint()
{
    // Stays false when the dialog was cancelled or no hook is set; those cases end without a
    // message, but PrintEnded(false) is still emitted so that a waiting listener is released.
    bool printerMissing = false;
    QPrinter* printer = hooks_.ChoosePrinter ? hooks_.ChoosePrinter(printerMissing) : nullptr;
    if (!printer) {
        if (printerMissing)
            ShowMessage(QStringLiteral("There is no printer to print the page on."));
        emit PrintEnded(false);
        return;
    }
    // Print reports through the callback, so PrintEnded for a started print is emitted there and
    // not when this method returns.
    WebBrowser2()->Print(*printer, [this](bool ok) {
        if (!ok)
            ShowMessage(QStringLiteral("The page could not be printed."));
        emit PrintEnded(ok);
    });
}

void InternetPart::BrowserSaveAs()
{
    // The address is read before the dialog opens and serves only for the suggested name; the HTML
    // is asked for after a file has been chosen.
    const QUrl address = WebBrowser2()->Address();
    SaveFileRequest request;
    request.Title = QStringLiteral("Save Web Page");
    request.FileName = SuggestedPageName(address);
    request.DefaultSuffix = QStringLiteral("html");
    request.Patterns = {QStringLiteral("*.html"), QStringLiteral("*.htm")};
    const std::optional<QString> chosen = FileDialogs().GetSaveFileName(request);
    if (!chosen || chosen->isEmpty()) {
        emit SaveEnded(false);
        return;
    }
    // The callback may run after this method has returned, so it captures its own copy of the
    // path.
    const QString path = *chosen;
    WebBrowser2()->PageHtml([this, path](const QString& html) {
        // WriteFileAtomically returns an error or nothing, so a value here means failure. Each way
        // out of a save emits SaveEnded once.
        if (const std::optional<AppError> error = WriteFileAtomically(path, html.toUtf8())) {
            ShowMessage(QStringLiteral("The page could not be saved: ") + error->Description);
            emit SaveEnded(false);
            return;
        }
        emit SaveEnded(true);
    });
}

void InternetPart::BrowserProperties()
{
    WebBrowserView* browser = WebBrowser2();
    // toDisplayString leaves out a password contained in the address, which keeps it off the
    // screen.
    const QString address = browser->Address().toDisplayString();
    const QString text =
        QStringLiteral("Title: ") + browser->Title() + QStringLiteral("\nAddress: ") + address +
        QStringLiteral("\nConnection: ") +
        (browser->Secure() ? QStringLiteral("secure (https)") : QStringLiteral("not secure"));
    ShowMessage(text, QStringLiteral("Properties"));
}

void InternetPart::SetBusyPointer(bool busy)
{
    // Qt stacks override cursors, and each one set needs one restore. Skipping repeats keeps the
    // pairs equal: busy, busy, idle sets one cursor and removes one.
    if (busy == overrideCursor_)
        return;
    overrideCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
