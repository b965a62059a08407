/*
 * Decides which typed or passed addresses reach the browser, and carries the browser's events back
 * into the program's state. Box text and LoadInternetPage both end in NavigateTo, which hands on
 * only what BrowserAddressFromText accepts. The browser then reports through BeforeNavigate2,
 * TitleChange, NavigateComplete2 and LoadEnded; the first two act only while the Internet tab is
 * in front.
 */
#include "web/BrowserController.h"

#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/Services.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

const QString kAddressTool = QStringLiteral("ID_IntURLEnter");
constexpr int kEnterKey = 13;

} // namespace

std::optional<QUrl> BrowserAddressFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The blank page is written without "//", which would read as a host.
    if (trimmed.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0)
        return QUrl(QStringLiteral("about:blank"));
    // No working folder is passed, so a relative name is not looked up on disk: "example.com"
    // becomes an http address, an absolute path a file address.
    const QUrl address = QUrl::fromUserInput(trimmed, QString(), QUrl::AssumeLocalFile);
    if (!address.isValid())
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    if (scheme == QStringLiteral("file"))
        return address;
    // A web address without a host falls through to the refusal, as does a scheme such as ftp.
    if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
        !address.host().isEmpty())
        return address;
    return std::nullopt;
}

void BrowserController::NavigateFromURLCombo(const QString& toolId)
{
    if (toolId == kAddressTool)
        OpenComboText();
}

void BrowserController::NavigateOnURLEnterKey(const QString& toolId, int key)
{
    if (toolId == kAddressTool && key == kEnterKey)
        OpenComboText();
}

void BrowserController::OpenComboText()
{
    if (!hooks_.ComboText)
        return;
    const QString typed = hooks_.ComboText().trimmed();
    if (typed.isEmpty())
        return;
    // Stored before the check, so a refused text stays in CurrentURL too.
    State().CurrentURL = typed;
    NavigateTo(typed);
}

bool BrowserController::NavigateTo(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    const std::optional<QUrl> address = BrowserAddressFromText(text);
    if (!address) {
        ShowMessage(QStringLiteral("Only Web pages (http and https) and files on this computer "
                                   "can be opened here: ") +
                    text.trimmed());
        return false;
    }
    CallIfProvided(hooks_.Navigate, *address);
    return true;
}

void BrowserController::LoadInternetPage(const QString& WrkTextPath)
{
    NavigateTo(QStringLiteral("http://") + WrkTextPath.trimmed());
    // The result of NavigateTo is not used: the tab comes forward after a refusal as well.
    if (State().AutoShowViewerTab)
        MainWindow().SelectTab(InternetTab);
}

bool BrowserController::OnInternetTab() const
{
    return !State().FirstActivationPending && MainWindow().SelectedTab() == InternetTab;
}

void BrowserController::BeforeNavigate2(const QUrl& address)
{
    if (!OnInternetTab())
        return;
    SetBusy(true);
    const QString text = address.toString();
    State().CurrentURL = text;
    CallIfProvided(hooks_.SetComboText, text);
}

void BrowserController::NavigateComplete2(const QUrl& address)
{
    // Unlike BeforeNavigate2 this does not ask for the tab: a load begun there may finish after
    // the user has left it, and the busy pointer must still go.
    AddVisitedUrl(address.toString());
    SetBusy(false);
}

void BrowserController::LoadEnded()
{
    // Ends the busy state without listing a visited page; right after NavigateComplete2 it changes
    // nothing.
    SetBusy(false);
}

void BrowserController::TitleChange(const QString& title)
{
    if (!OnInternetTab())
        return;
    MainWindow().SetCaption(title);
    CallIfProvided(hooks_.ShowBrowser);
}

void BrowserController::AddVisitedUrl(const QString& address)
{
    if (address.isEmpty() || !hooks_.ComboItems)
        return;
    const QStringList items = hooks_.ComboItems();
    for (const QString& item : items) {
        if (item.trimmed() == address)
            return;
    }
    CallIfProvided(hooks_.AddComboItem, address);
}

void BrowserController::ShowVisitedPagesBand()
{
    ToolStateGuard guard;
    // A missing hook, or a state other than 1, hides the band.
    const bool shown = hooks_.ToolState && hooks_.ToolState(QStringLiteral("ID_IntVisited")) == 1;
    CallIfProvided(hooks_.SetAddressBandVisible, shown);
}

void BrowserController::SetBusy(bool busy)
{
    // Calls do not nest: two starts and one end reach the hook as one true and one false.
    if (busy == busy_)
        return;
    busy_ = busy;
    CallIfProvided(hooks_.SetBusyPointer, busy);
}
