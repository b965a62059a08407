#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// The address the browser opens for text typed in the address box: blanks
// trimmed, "http://" added where no scheme is given. Web pages, local files
// and the blank page only; nothing for any other scheme or for a blank.
std::optional<QUrl> BrowserAddressFromText(const QString& text);

// What the Internet tab's rules drive: the browser, the address box and its
// list, the tools and bands. The tabs and the caption go through MainWindow().
// An empty hook is skipped.
struct BrowserControllerHooks
{
    std::function<void(const QUrl& address)> Navigate;
    std::function<QString()> ComboText;
    std::function<void(const QString& text)> SetComboText;
    std::function<QStringList()> ComboItems;
    std::function<void(const QString& item)> AddComboItem;
    std::function<int(const QString& toolId)> ToolState;
    std::function<void(bool visible)> SetAddressBandVisible;
    // The busy pointer on (true) or back to the default (false).
    std::function<void(bool busy)> SetBusyPointer;
    // Shows the browser view when it is hidden.
    std::function<void()> ShowBrowser;
};

// The rules of the Internet tab, without widgets: how the address box's
// text is opened, how the browser's events keep CurrentURL, the box, the
// caption and the pointer in step, the visited pages of this run, and band 7
// by the Visited tool.
class BrowserController
{
public:
    explicit BrowserController(BrowserControllerHooks hooks) : hooks_(std::move(hooks)) {}

    // A choice in the address box's list opens it at once.
    void NavigateFromURLCombo(const QString& toolId);
    // Typed text opens on Enter.
    void NavigateOnURLEnterKey(const QString& toolId, int key);
    // Sends the browser to text as an address; refused with a message when
    // it is not a web page or a local file. False when nothing was opened.
    bool NavigateTo(const QString& text);
    // Opens "http://" and the given address (the browser stays online),
    // then brings the Internet tab to the front while AutoShowViewerTab is
    // set.
    void LoadInternetPage(const QString& WrkTextPath);

    // The browser's events.
    void BeforeNavigate2(const QUrl& address);
    void NavigateComplete2(const QUrl& address);
    void TitleChange(const QString& title);
    void LoadEnded();

    void AddVisitedUrl(const QString& address);
    void ShowVisitedPagesBand();

    bool Busy() const { return busy_; }

private:
    void OpenComboText();
    void SetBusy(bool busy);
    bool OnInternetTab() const;

    BrowserControllerHooks hooks_;
    bool busy_ = false;
};
