/*
 * Builds a small help folder on disk and checks the window that reads it: the order of its
 * contents list, word search, moving between pages and the message for a missing page. Each
 * fixture test makes its own HelpWindow from the folder path and the name of the contents page.
 * The last test needs no folder; it checks how a help context is looked up through a control's
 * parents and handed to a handler.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "components/window/HelpWindow.h"

namespace {

// The folder is filled anew for each test, and the tests create the window themselves after SetUp
// has written the pages.
class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The links name zebra before Apple, against the alphabet, so a list sorted by title or
        // file name can't pass for one that follows the links. The #top part must not keep
        // Apple.html from being recognised.
        Write("index.html", "<html><head><title>Contents</title></head><body>"
                            "<a href=\"zebra.html\">Z</a> <a href=\"Apple.html#top\">A</a>"
                            "</body></html>");
        Write("Apple.html", "<html><head><title>Apples and Pears</title></head><body>"
                            "<p>Red fruit grows on trees.</p><a href=\"zebra.html\">z</a>"
                            "<a href=\"https://example.org/\">out</a></body></html>");
        Write("zebra.html", "<html><head><title>Zebras</title></head><body>"
                            "<p>Striped horses; no fruit here.</p></body></html>");
        // No page links here and it has no title, so it must come after the linked pages and be
        // listed under its file name without the ending.
        Write("notitle.html", "<html><body><p>Plain page.</p></body></html>");
        Write("notes.txt", "not a page");
    }

    // The ASSERT inside ends just this function, so after a failed open the test is marked failed
    // but the caller goes on.
    void Write(const char* name, const char* html)
    {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }

    // Deletes the folder and its pages when the fixture is destroyed.
    QTemporaryDir dir_;
};

} // namespace

TEST_F(HelpWindowTest, ContentsFollowTheContentsPageThenTheRestByTitle)
{
    HelpWindow window(dir_.path(), "index.html");
    QStringList titles;
    for (int row = 0; row < window.ContentsList->count(); ++row)
        titles.append(window.ContentsList->item(row)->text());
    // index.html comes first, then zebra and Apple in link order, then the unlinked notitle. The
    // text file gives no row.
    EXPECT_EQ(titles, (QStringList{"Contents", "Zebras", "Apples and Pears", "notitle"}));
}

TEST_F(HelpWindowTest, SearchNeedsEveryWordInAnyCase)
{
    HelpWindow window(dir_.path(), "index.html");
    // Results come in contents order, so zebra.html stands before Apple.html.
    EXPECT_EQ(window.Search("FRUIT"), (QStringList{"zebra.html", "Apple.html"}));
    // The double space must not yield an empty word, and the words may stand in another order than
    // on the page.
    EXPECT_EQ(window.Search("fruit  red"), QStringList{"Apple.html"});
    EXPECT_EQ(window.Search("pears"), QStringList{"Apple.html"}); // in the title
    EXPECT_TRUE(window.Search("fruit kiwi").isEmpty());
    EXPECT_TRUE(window.Search("   ").isEmpty());

    window.ShowSearch();
    // setText doesn't emit textEdited, which Qt keeps for the user's own edits, so the signal is
    // emitted by hand.
    window.SearchText->setText("striped");
    emit window.SearchText->textEdited("striped"); // as typing does
    ASSERT_EQ(window.SearchResults->count(), 1);
    EXPECT_EQ(window.SearchResults->item(0)->text(), "Zebras");
}

TEST_F(HelpWindowTest, OpensAPageByNameAndFollowsOnlyLinksToItsPages)
{
    HelpWindow window(dir_.path(), "index.html");
    EXPECT_TRUE(window.ShowPage("APPLE.HTML"));
    // The page is reported under its file's own spelling, not the one asked for.
    EXPECT_EQ(window.CurrentPage(), "Apple.html");
    EXPECT_TRUE(window.PageView->toPlainText().contains("Red fruit"));

    emit window.PageView->anchorClicked(QUrl("https://example.org/"));
    EXPECT_EQ(window.CurrentPage(), "Apple.html");
    emit window.PageView->anchorClicked(QUrl("zebra.html"));
    EXPECT_EQ(window.CurrentPage(), "zebra.html");
    // A path leading out of the folder is refused just as the web address is, and the page stays.
    emit window.PageView->anchorClicked(QUrl("../outside.html"));
    EXPECT_EQ(window.CurrentPage(), "zebra.html");

    window.ShowContents();
    EXPECT_EQ(window.CurrentPage(), "index.html");
}

TEST_F(HelpWindowTest, AMissingPageSaysSoInThePageView)
{
    HelpWindow window(dir_.path(), "index.html");
    EXPECT_FALSE(window.ShowPage("gone.html"));
    // A failed ShowPage doesn't keep the former page as current; the view names the file asked for
    // instead.
    EXPECT_TRUE(window.CurrentPage().isEmpty());
    EXPECT_TRUE(window.PageView->toPlainText().contains("gone.html"));

    // A folder that doesn't exist still gives a usable window with an empty list.
    HelpWindow empty(dir_.filePath("missing-folder"), "index.html");
    EXPECT_EQ(empty.ContentsList->count(), 0);
    empty.ShowContents();
    EXPECT_TRUE(empty.PageView->toPlainText().contains("was not found"));
}

TEST(ContextHelp, TheNearestContextAroundTheControlCounts)
{
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* field = new QWidget(panel);
    // Zero means that neither the control nor anything around it has a context.
    EXPECT_EQ(HelpContextOf(field), 0);
    SetHelpContext(&window, 22);
    EXPECT_EQ(HelpContextOf(field), 22);
    SetHelpContext(panel, 23);
    // The panel's 23 now hides the window's 22, as the search goes outwards from the field and
    // stops at the first context set.
    EXPECT_EQ(HelpContextOf(field), 23);
    EXPECT_EQ(HelpContextOf(nullptr), 0);

    QList<int> shown;
    SetContextHelpHandler([&](int context) { shown.append(context); });
    ShowContextHelp(8);
    // The handler refers to a local list, so it is taken away before the test ends. The 9 that
    // follows must then go nowhere.
    SetContextHelpHandler({});
    ShowContextHelp(9);
    EXPECT_EQ(shown, QList<int>{8});
}
