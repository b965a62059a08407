/*
 * Checks the rules of the Internet tab without a browser. The controller under test works through
 * hooks that read and write the plain fields of a ScriptedBrowser; a test sets those fields, calls
 * the controller as the tools or the browser's events would, and reads what was recorded. The rest
 * of the outcome lies in State(), which the controller shares with the tests, and in the messages
 * collected by the fixture. Addresses are only recorded, so nothing is loaded.
 */
#include <gtest/gtest.h>

#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"
#include "web/BrowserController.h"

namespace {

// The browser, the address box, the tools and the main window as the rules
// see them, recording what was done to them.
struct ScriptedBrowser
{
    // Both read and written through the hooks: a test puts the typed text here and finds here what
    // the controller wrote.
    QString comboText;
    QStringList items;
    QList<QUrl> opened;
    QList<bool> busy;
    QList<bool> bandShown;
    // One entry for each change of the band, in step with bandShown: whether ToolStateUpdating was
    // set at that moment.
    QList<bool> guardHeld;
    int visitedState = 0;
    int browserShown = 0;
    FakeMainWindow window; // on the Internet tab

    ScriptedBrowser() { window.Selected = InternetTab; }

    // The hooks capture this, so the browser must outlive the controller built on them and must
    // not be moved.
    BrowserControllerHooks Hooks()
    {
        BrowserControllerHooks hooks;
        hooks.Navigate = [this](const QUrl& address) { opened.append(address); };
        hooks.ComboText = [this] { return comboText; };
        hooks.SetComboText = [this](const QString& text) { comboText = text; };
        hooks.ComboItems = [this] { return items; };
        hooks.AddComboItem = [this](const QString& item) { items.append(item); };
        hooks.ToolState = [this](const QString& id) {
            return id == QStringLiteral("ID_IntVisited") ? visitedState : 0;
        };
        hooks.SetAddressBandVisible = [this](bool visible) {
            bandShown.append(visible);
            // Noted during the call, because the guard is back at 0 by the time the controller
            // returns to the test.
            guardHeld.append(State().ToolStateUpdating != 0);
        };
        hooks.SetBusyPointer = [this](bool on) { busy.append(on); };
        hooks.ShowBrowser = [this] { ++browserShown; };
        return hooks;
    }
};

class BrowserControllerTest : public ::testing::Test
{
protected:
    ScriptedBrowser browser;
    // Built from browser, so it has to be declared after it; it is then destroyed first, while its
    // hooks still point to a living object.
    BrowserController controller{browser.Hooks()};
    ScriptedMessages messages;
};

const QString kBox = QStringLiteral("ID_IntURLEnter");

} // namespace

TEST(BrowserAddressFromText, CompletesWebAddressesAndRefusesOtherSchemes)
{
    struct Case
    {
        const char* typed;
        const char* expected; // "" for refused
    };
    const Case cases[] = {
        {" example.org ", "http://example.org"},
        {"example.org/a b?q=1", "http://example.org/a%20b?q=1"},
        {"https://example.org/x", "https://example.org/x"},
        {"HTTP://Example.org", "http://example.org"},
        {"127.0.0.1:8080/page", "http://127.0.0.1:8080/page"},
        {"/tmp/page.html", "file:///tmp/page.html"},
        {"about:blank", "about:blank"},
        {"   ", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/file", ""},
        {"mailto:someone@example.org", ""},
        {"data:text/html,<b>x</b>", ""},
        {"about:settings", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> address = BrowserAddressFromText(QString::fromUtf8(c.typed));
        // The text streamed after EXPECT_FALSE is evaluated only on failure, that is when address
        // holds a value, so the dereference never meets an empty optional. In the other branch a
        // refused address reads as an empty URL and fails the comparison.
        if (QByteArray(c.expected).isEmpty())
            EXPECT_FALSE(address) << c.typed << " -> " << address->toString().toStdString();
        else
            EXPECT_EQ(address.value_or(QUrl()).toString(QUrl::FullyEncoded),
                      QString::fromUtf8(c.expected))
                << c.typed;
    }
}

TEST_F(BrowserControllerTest, TheBoxOpensItsTrimmedTextOnEnterOrAChoice)
{
    // Blanks alone count as no address: nothing opens, CurrentURL stays as it was, and no message
    // appears, as the last line of the test confirms.
    browser.comboText = QStringLiteral("   ");
    controller.NavigateOnURLEnterKey(kBox, 13);
    controller.NavigateFromURLCombo(kBox);
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(State().CurrentURL.isEmpty());

    browser.comboText = QStringLiteral(" addr ");
    // Each of these three calls has one thing wrong, the key or the tool, while the text itself
    // would open.
    controller.NavigateOnURLEnterKey(kBox, 65);                       // a letter
    controller.NavigateOnURLEnterKey(QStringLiteral("ID_IntGo"), 13); // another tool
    controller.NavigateFromURLCombo(QStringLiteral("ID_Other"));
    EXPECT_TRUE(browser.opened.isEmpty());

    controller.NavigateOnURLEnterKey(kBox, 13);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("http://addr")));
    // The state keeps the trimmed text as typed, while the browser gets the completed address.
    EXPECT_EQ(State().CurrentURL, QStringLiteral("addr"));

    browser.comboText = QStringLiteral("https://chosen.example/");
    controller.NavigateFromURLCombo(kBox);
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[1], QUrl(QStringLiteral("https://chosen.example/")));
    // Opening adds nothing to the list: the browser's report of the page does.
    EXPECT_TRUE(browser.items.isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(BrowserControllerTest, AnAddressOfAnotherKindIsRefusedWithAMessage)
{
    browser.comboText = QStringLiteral("javascript:alert(1)");
    controller.NavigateOnURLEnterKey(kBox, 13);
    EXPECT_TRUE(browser.opened.isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("javascript:alert(1)")));
    // NavigateTo reports the refusal to its caller as well as showing the message, which makes two
    // in all.
    EXPECT_FALSE(controller.NavigateTo(QStringLiteral("ftp://example.org/")));
    EXPECT_EQ(messages.Texts().size(), 2);
}

TEST_F(BrowserControllerTest, EventsOnTheInternetTabKeepAddressBoxCaptionAndPointerInStep)
{
    const QUrl page(QStringLiteral("http://127.0.0.1/a.html"));
    controller.BeforeNavigate2(page);
    EXPECT_EQ(State().CurrentURL, page.toString());
    EXPECT_EQ(browser.comboText, page.toString());
    // Comparing the whole list also shows that the pointer was set just once.
    EXPECT_EQ(browser.busy, QList<bool>{true});
    EXPECT_TRUE(controller.Busy());

    controller.TitleChange(QStringLiteral("A page"));
    EXPECT_EQ(browser.window.Captions, QStringList{QStringLiteral("A page")});
    EXPECT_EQ(browser.browserShown, 1);

    // A second navigation before the first ends keeps one busy pointer.
    controller.BeforeNavigate2(QUrl(QStringLiteral("http://127.0.0.1/b.html")));
    controller.NavigateComplete2(QUrl(QStringLiteral("http://127.0.0.1/b.html")));
    EXPECT_EQ(browser.busy, (QList<bool>{true, false}));
    // Only the page that completed is listed; a.html was begun but never reported complete.
    EXPECT_EQ(browser.items, QStringList{QStringLiteral("http://127.0.0.1/b.html")});
    // A load that failed puts the pointer back too, once.
    controller.BeforeNavigate2(QUrl(QStringLiteral("http://127.0.0.1:1/")));
    controller.LoadEnded();
    controller.LoadEnded();
    // The third navigation adds one true and the first LoadEnded one false. The second LoadEnded
    // finds nothing under way and adds nothing.
    EXPECT_EQ(browser.busy, (QList<bool>{true, false, true, false}));
}

TEST_F(BrowserControllerTest, EventsBeforeTheFirstActivationOrOffTheTabOnlyGrowTheList)
{
    struct Case
    {
        bool firstActivationPending;
        bool internetTab;
    };
    // The pair left out, false and true, is the ordinary state in which events do act on the tab.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        // State() outlives a round, so it is reset before the round sets its own values. The
        // browser and controller are new each time too, and the fixture's pair stays unused.
        ResetSharedState();
        ScriptedBrowser quiet;
        quiet.window.Selected = c.internetTab ? InternetTab : FindTab;
        quiet.comboText = QStringLiteral("typed");
        BrowserController rules(quiet.Hooks());
        State().FirstActivationPending = c.firstActivationPending;
        // A marker, like the typed text above: had an event overwritten either, the comparison
        // below would show it.
        State().CurrentURL = QStringLiteral("before");

        const QUrl page(QStringLiteral("http://127.0.0.1/elsewhere.html"));
        rules.BeforeNavigate2(page);
        rules.TitleChange(QStringLiteral("Elsewhere"));
        rules.NavigateComplete2(page);
        EXPECT_EQ(State().CurrentURL, QStringLiteral("before"));
        EXPECT_EQ(quiet.comboText, QStringLiteral("typed"));
        EXPECT_TRUE(quiet.window.Captions.isEmpty());
        EXPECT_TRUE(quiet.busy.isEmpty());
        EXPECT_EQ(quiet.browserShown, 0);
        EXPECT_EQ(quiet.items, QStringList{page.toString()});
    }
}

TEST_F(BrowserControllerTest, TheVisitedListComparesTrimmedAndExact)
{
    // The blanks around the first entry are ignored when it is compared, yet it stays in the list
    // as it stands.
    browser.items = {QStringLiteral("  http://a.example/  "), QStringLiteral("http://b.example/")};
    controller.AddVisitedUrl(QStringLiteral("http://a.example/"));
    controller.AddVisitedUrl(QStringLiteral("http://b.example/"));
    EXPECT_EQ(browser.items.size(), 2);

    // Entries compare as text, not as web addresses: a capital in the host makes a new entry, and
    // so does a longer path. An empty address is not added, so two entries become four.
    controller.AddVisitedUrl(QStringLiteral("http://A.example/"));
    controller.AddVisitedUrl(QStringLiteral("http://b.example/x"));
    controller.AddVisitedUrl(QString());
    EXPECT_EQ(
        browser.items,
        (QStringList{QStringLiteral("  http://a.example/  "), QStringLiteral("http://b.example/"),
                     QStringLiteral("http://A.example/"), QStringLiteral("http://b.example/x")}));
}

TEST_F(BrowserControllerTest, TheVisitedToolShowsOrHidesBandSevenUnderTheGuard)
{
    // Starts from 0, so a guard seen in guardHeld can only have been set by the controller.
    State().ToolStateUpdating = 0;
    browser.visitedState = 1;
    controller.ShowVisitedPagesBand();
    browser.visitedState = 0;
    controller.ShowVisitedPagesBand();
    EXPECT_EQ(browser.bandShown, (QList<bool>{true, false}));
    EXPECT_EQ(browser.guardHeld, (QList<bool>{true, true}));
    // The guard is released after each change; left set, it would still mark tool changes as the
    // program's own.
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(BrowserControllerTest, LoadInternetPageOpensTheWebAddressAndTheTabWhileAsked)
{
    State().AutoShowViewerTab = true;
    controller.LoadInternetPage(QStringLiteral("example.org/page.html"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("http://example.org/page.html")));
    EXPECT_EQ(browser.window.SelectedTabs, QList<int>{InternetTab});

    State().AutoShowViewerTab = false;
    controller.LoadInternetPage(QStringLiteral("example.org/other.html"));
    EXPECT_EQ(browser.opened.size(), 2);
    // Still the one entry from the first call: without AutoShowViewerTab the page opens but the
    // tab is not selected again.
    EXPECT_EQ(browser.window.SelectedTabs, QList<int>{InternetTab});
}
