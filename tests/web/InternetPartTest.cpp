// The Internet tab with the real browser engine, against pages served on
// 127.0.0.1.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "components/web/WebBrowserView.h"
#include "components/webengine/BrowserProfile.h"
#include "components/webengine/EngineViews.h"
#include "components/window/Toolbar.h"
#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "web/InternetPart.h"

namespace {

// Drives the Internet tab from outside, through toolbar text, controller calls and the
// DocumentServices functions, while a real engine view loads pages from a local server. A
// navigation ends in the address box and its list, the window caption, the shared State and the
// override cursor, and the tests read those. Loading is asynchronous, so a step waits for a title,
// a signal or a server request count before its results are checked. The fixture gives each test a
// fresh server, toolbar and part; the start test at the end builds its own parts to watch when the
// engine view comes into being.
const QString kBox = QStringLiteral("ID_IntURLEnter");

LocalHttpServer::Response Html(const QByteArray& body)
{
    return LocalHttpServer::Answer(200, "text/html; charset=utf-8", body);
}

// The part holds a raw pointer to the toolbar, so the toolbar has to outlive it. Declaring part
// last and resetting it in TearDown both keep that order.
class InternetPartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolbar.AddBand(QStringLiteral("MenuBar1"));
        band = toolbar.AddBand(QStringLiteral("ToolBarURLEnter"));
        toolbar.AddTool(kBox, ToolKind::Combo);
        toolbar.AddTool(QStringLiteral("ID_IntVisited"), ToolKind::StateButton);
        toolbar.AppendToBand(band, kBox);

        // Page A has a link that a script can click by its id, and a frame that changes its own
        // location after 10 ms. The frame therefore navigates twice inside one page, which gives
        // the first test something the box and caption must ignore.
        server.Serve(QStringLiteral("/a.html"),
                     Html("<html><head><title>Page A</title></head><body>"
                          "<a id=link href='/b.html'>to B</a>"
                          "<iframe src='/frame.html'></iframe></body></html>"));
        server.Serve(QStringLiteral("/b.html"), Html("<title>Page B</title>B"));
        server.Serve(QStringLiteral("/c.html"), Html("<title>Page C</title>C"));
        // A frame that goes on to another page of its own.
        server.Serve(QStringLiteral("/frame.html"),
                     Html("<title>Frame</title><script>"
                          "setTimeout(function(){location.href='/frame2.html'},10)</script>"));
        server.Serve(QStringLiteral("/frame2.html"), Html("<title>Frame two</title>"));

        InternetHooks hooks;
        hooks.Toolbar = &toolbar;
        hooks.AddressBand = band;
        // The Internet tab is selected before the part is built, so a test starts on the tab
        // unless it changes Selected itself.
        window.Selected = InternetTab;
        part = std::make_unique<InternetPart>(std::move(hooks), QStringLiteral("TestBrowser"));
        // The page gets a real size and is shown, because the mouse test later computes a click
        // position from the engine widget's width and height.
        part->Page()->resize(640, 480);
        part->Page()->show();
    }
    void TearDown() override { part.reset(); }

    WebBrowserView& View() { return *part->WebBrowser2(); }
    // Title and loading state are tested together, since a title can arrive while the page is
    // still loading. If the page already on view has the wanted title, the wait can end at once,
    // so a reload needs another sign, such as the server's request count.
    bool WaitForTitle(const QString& title)
    {
        return WaitFor([&] { return View().Title() == title && !View().Loading(); }, 30000);
    }
    // Stands in for typing and pressing Enter: it fills the box and then hands key code 13, the
    // carriage return, straight to the controller. No real key event is sent.
    void Type(const QString& text)
    {
        toolbar.SetComboText(kBox, text);
        part->Controller().NavigateOnURLEnterKey(kBox, 13);
    }

    ScriptedMessages messages;
    LocalHttpServer server;
    ToolBarComponent toolbar;
    int band = 0;
    FakeMainWindow window;
    // A reference into the fake window, so window must be declared before it.
    QStringList& captions = window.Captions;
    std::unique_ptr<InternetPart> part;
};

} // namespace

TEST_F(InternetPartTest, ATypedAddressAndALinkMoveBoxCaptionAndListButAFrameDoesNot)
{
    const QString a = server.Url(QStringLiteral("/a.html"));
    // Typed without its scheme.
    Type(a.mid(QStringLiteral("http://").size()));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page A")));
    // The request only proves that the second frame page was asked for, not that it has loaded, so
    // the document inside the frame is queried next.
    ASSERT_TRUE(WaitFor([&] { return server.RequestsFor(QStringLiteral("/frame2.html")) > 0; }));
    // The frame's own page has loaded in it.
    const auto frameTitle = std::make_shared<QString>(); // for answers after the test
    // runJavaScript answers later through its callback, so a poll asks again and then looks at
    // whatever an earlier answer has stored. The callback holds the string by shared pointer, so
    // an answer that comes after the test has ended still writes to live memory.
    ASSERT_TRUE(WaitFor([&] {
        EngineViewOf(View().EngineWidget())
            ->page()
            ->runJavaScript(
                QStringLiteral("frames[0].document.readyState == 'complete' ? "
                               "frames[0].document.title : ''"),
                [frameTitle](const QVariant& title) { *frameTitle = title.toString(); });
        return *frameTitle == QStringLiteral("Frame two");
    }));
    // Three documents have loaded by now, the page and two in its frame, yet the box, State and
    // caption must name only the page, and the list must hold one entry.
    EXPECT_EQ(toolbar.ComboText(kBox), a);
    EXPECT_EQ(State().CurrentURL, a);
    EXPECT_EQ(captions.last(), QStringLiteral("Page A"));
    EXPECT_EQ(toolbar.ComboItems(kBox), QStringList{a});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The click starts a navigation from inside the page, so the controller hears of it only from
    // the view. The same places must follow as for a typed address.
    EngineViewOf(View().EngineWidget())
        ->page()
        ->runJavaScript(QStringLiteral("document.getElementById('link').click()"));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page B")));
    const QString b = server.Url(QStringLiteral("/b.html"));
    EXPECT_EQ(toolbar.ComboText(kBox), b);
    EXPECT_EQ(State().CurrentURL, b);
    EXPECT_EQ(captions.last(), QStringLiteral("Page B"));
    EXPECT_EQ(toolbar.ComboItems(kBox), (QStringList{a, b}));
    // Looks through all the captions recorded, because a frame title that was set briefly and then
    // replaced would escape a check of the last one.
    EXPECT_FALSE(captions.contains(QStringLiteral("Frame two")));
    EXPECT_FALSE(part->Controller().Busy());

    // A choice in the list opens it at once.
    toolbar.ComboBox(kBox)->setCurrentIndex(0);
    // The index is set from code, so the test makes the call that opens the chosen entry itself.
    // Entry 0 is page A, which is already listed, so the list must stay {a, b} and not become {a,
    // b, a}.
    part->Controller().NavigateFromURLCombo(kBox);
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page A")));
    EXPECT_EQ(toolbar.ComboItems(kBox), (QStringList{a, b}));
}

TEST_F(InternetPartTest, OffTheTabThePageLoadsAndOnlyTheListGrows)
{
    // The tab changes after the part was built, so the outcome has to depend on the tab selected
    // when the navigation runs, not on the one at construction.
    window.Selected = FindTab;
    const QString c = server.Url(QStringLiteral("/c.html"));
    part->Controller().NavigateTo(c);
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page C")));
    // The list may grow a little after the title arrives, so the entry is waited for. The three
    // checks for emptiness come after it, when the page's effects have had time to show.
    ASSERT_TRUE(WaitFor([&] { return !toolbar.ComboItems(kBox).isEmpty(); }));
    EXPECT_EQ(toolbar.ComboItems(kBox), QStringList{c});
    EXPECT_TRUE(State().CurrentURL.isEmpty());
    EXPECT_TRUE(toolbar.ComboText(kBox).isEmpty());
    EXPECT_TRUE(captions.isEmpty());
}

TEST_F(InternetPartTest, AnUnreachablePageEndsWithThePointerBack)
{
    bool busyWhileLoading = false;
    // The cursor is sampled during BeforeNavigate2, since it is back to normal once the load has
    // ended. This handler is connected after the part's own setup, so the busy cursor must already
    // be on when it runs.
    QObject::connect(&View(), &WebBrowserView::BeforeNavigate2, &View(),
                     [&] { busyWhileLoading = QApplication::overrideCursor() != nullptr; });
    bool ended = false;
    QObject::connect(&View(), &WebBrowserView::LoadEnded, &View(), [&] { ended = true; });
    // Nothing listens on port 1.
    Type(QStringLiteral("http://127.0.0.1:1/nothing.html"));
    // A failed load brings no title to wait for, so the test waits for LoadEnded, which must come
    // for failures too. No message may be shown.
    ASSERT_TRUE(WaitFor([&] { return ended; }));
    EXPECT_TRUE(busyWhileLoading);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(part->Controller().Busy());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(InternetPartTest, BackForwardRefreshStopAndHome)
{
    DocumentServices services;
    // Fills in the functions that other parts of the program call, so that the commands below take
    // the same way as they do from outside the tab.
    part->ProvideServices(services);
    services.NavigateTo(server.Url(QStringLiteral("/b.html")));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page B")));
    services.NavigateTo(server.Url(QStringLiteral("/c.html")));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page C")));

    services.BrowserBack();
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page B")));
    EXPECT_EQ(toolbar.ComboText(kBox), server.Url(QStringLiteral("/b.html")));
    services.BrowserForward();
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page C")));

    // A reload shows the same title, so waiting for "Page C" alone would pass before anything
    // happened. The request count has to rise first, and then the title wait covers the end of the
    // load.
    const int before = server.RequestsFor(QStringLiteral("/c.html"));
    services.BrowserRefresh();
    ASSERT_TRUE(WaitFor([&] { return server.RequestsFor(QStringLiteral("/c.html")) > before; }));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page C")));

    // A server that never answers: Stop ends the load and the pointer.
    LocalHttpServer::Response stall;
    stall.Stall = true;
    server.Serve(QStringLiteral("/slow.html"), stall);
    services.NavigateTo(server.Url(QStringLiteral("/slow.html")));
    // Stop is only worth testing on a load under way. The request reaching the server shows that
    // it is, and Busy is checked before the stop.
    ASSERT_TRUE(WaitFor([&] { return server.RequestsFor(QStringLiteral("/slow.html")) > 0; }));
    EXPECT_TRUE(part->Controller().Busy());
    services.BrowserStop();
    ASSERT_TRUE(WaitFor([&] { return !View().Loading(); }));
    EXPECT_FALSE(part->Controller().Busy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A page never reached is not a visited page.
    EXPECT_FALSE(toolbar.ComboItems(kBox).contains(server.Url(QStringLiteral("/slow.html"))));

    QSettings().setValue(QStringLiteral("Internet/HomePage"),
                         server.Url(QStringLiteral("/b.html")));
    services.BrowserHome();
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page B")));
    // QSettings is a store that lasts beyond the test, so the key is removed again. Without it the
    // home page is about:blank, and an address with the ftp scheme gives the same result.
    QSettings().remove(QStringLiteral("Internet/HomePage"));
    EXPECT_EQ(BrowserHomePage(), QStringLiteral("about:blank"));
    QSettings().setValue(QStringLiteral("Internet/HomePage"), QStringLiteral("ftp://example.org/"));
    EXPECT_EQ(BrowserHomePage(), QStringLiteral("about:blank"));
    QSettings().remove(QStringLiteral("Internet/HomePage"));
}

TEST_F(InternetPartTest, ScriptDialogsWindowsAndDownloadsStaySilentInThisView)
{
    // An alert does not block; a confirm answers no, a prompt cancels.
    server.Serve(QStringLiteral("/dialogs.html"),
                 Html("<script>alert('hi');"
                      "document.title = (confirm('sure?') ? 'yes' : 'no') + "
                      "(prompt('name?', 'x') === null ? '-cancelled' : '-answered');</script>"));
    part->Controller().NavigateTo(server.Url(QStringLiteral("/dialogs.html")));
    // The title reports all three dialogs: it is set only if alert returns, confirm gives "no",
    // and a null from prompt adds "-cancelled".
    ASSERT_TRUE(WaitForTitle(QStringLiteral("no-cancelled")));

    // A link asking for a new window, clicked by the user, opens here.
    server.Serve(QStringLiteral("/window.html"),
                 Html("<title>Window link</title><body style='margin:0'>"
                      "<a href='/b.html' target='_blank' style='display:block;"
                      "width:100vw;height:100vh'>new window</a>"
                      "<script>window.open('/c.html')</script></body>"));
    part->Controller().NavigateTo(server.Url(QStringLiteral("/window.html")));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Window link")));
    QWidget* view = View().EngineWidget();
    // The engine view passes input to an inner widget, which it names as its focus proxy, so the
    // mouse events go there. The link fills the whole viewport, so the centre is sure to hit it.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPointF centre(target->width() / 2.0, target->height() / 2.0);
    // A page can have its title before it takes input, so the click is repeated until page B
    // appears, with a shorter wait after each try. The release carries NoButton because that
    // argument is the button state after the event.
    ASSERT_TRUE(WaitFor([&] {
        QMouseEvent press(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
        return WaitFor([&] { return View().Title() == QStringLiteral("Page B"); }, 1000);
    }));
    // The script's window.open opened nothing.
    EXPECT_EQ(server.RequestsFor(QStringLiteral("/c.html")), 0);

    // A download is refused and named.
    server.Serve(QStringLiteral("/file.bin"),
                 LocalHttpServer::Answer(200, "application/octet-stream", "bytes"));
    part->Controller().NavigateTo(server.Url(QStringLiteral("/file.bin")));
    ASSERT_TRUE(WaitFor([&] { return !messages.Texts().isEmpty(); }));
    EXPECT_TRUE(messages.Texts().last().contains(QStringLiteral("file.bin")));
    // The download must leave the page on view as it was.
    EXPECT_EQ(View().Title(), QStringLiteral("Page B"));
}

TEST_F(InternetPartTest, SaveWritesThePageAndPropertiesNameIt)
{
    QTemporaryDir dir;
    part->Controller().NavigateTo(server.Url(QStringLiteral("/b.html")));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Page B")));

    ScriptedFileDialogs dialogs;
    // The answer is set up before the save command, which asks for a file name while it runs. The
    // name offered is b.html, from the address and not from the title "Page B".
    dialogs.Choose(dir.filePath(QStringLiteral("saved.html")));
    bool saved = false;
    QObject::connect(part.get(), &InternetPart::SaveEnded, part.get(),
                     [&](bool ok) { saved = ok; });
    part->BrowserSaveAs();
    // The page is written asynchronously, so the file is read only after SaveEnded has reported
    // success.
    ASSERT_TRUE(WaitFor([&] { return saved; }));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].FileName, QStringLiteral("b.html"));
    QFile file(dir.filePath(QStringLiteral("saved.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<title>Page B</title>"));

    part->BrowserProperties();
    // Exactly one message in the whole test, so the save before it showed none.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("Page B")));
    EXPECT_TRUE(messages.Texts()[0].contains(server.Url(QStringLiteral("/b.html"))));
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("not secure")));
}

// The browser and its engine start when the page first shows or a page is
// first asked for.
TEST(InternetPartStartTest, TheBrowserIsMadeWhenThePageShowsOrAPageIsAskedFor)
{
    // Each case is one way to wake the browser. Going back counts too, although there is no page
    // to go back to.
    const struct
    {
        const char* Use;
        std::function<void(InternetPart&, DocumentServices&)> Run;
    } cases[] = {
        {"page shown", [](InternetPart& part, DocumentServices&) { part.Page()->show(); }},
        {"address",
         [](InternetPart&, DocumentServices& services) {
             services.NavigateTo(QStringLiteral("about:blank"));
         }},
        {"back", [](InternetPart&, DocumentServices& services) { services.BrowserBack(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Use);
        // These parts live outside the fixture, so the shared state is reset for each case, and
        // the empty hooks show that no toolbar is needed.
        ResetSharedState();
        ScriptedMessages messages;
        InternetPart part(InternetHooks{}, QStringLiteral("TestBrowser"));
        DocumentServices services;
        part.ProvideServices(services);
        part.Page()->resize(320, 240);
        EXPECT_FALSE(part.BrowserMade());
        // Building the part, handing out its services and sizing its page must not create an
        // engine view.
        EXPECT_TRUE(part.Page()->findChildren<QWebEngineView*>().isEmpty());
        c.Run(part, services);
        // Checked without waiting, so the browser has to be made inside the call itself. There
        // must then be exactly one engine view in the page, the one WebBrowser2 leads to.
        ASSERT_TRUE(part.BrowserMade());
        EXPECT_EQ(part.Page()->findChildren<QWebEngineView*>(),
                  QList<QWebEngineView*>{EngineViewOf(part.WebBrowser2()->EngineWidget())});
    }
}
