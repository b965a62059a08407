/*
 * Checks the help from both ends: the number and tab lookups must lead to pages that exist among
 * the shipped files, and a live ProgramHelp must open those pages in its window. The page tests
 * read the real files from the source tree, so an edited help text can fail them. The window tests
 * go through ProgramHelp's own methods, through the free ShowContextHelp, and through F1 sent to a
 * control. The last test compares the tool names in the texts with the captions BuildCommandTable
 * gives the toolbar.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "components/window/HelpWindow.h"
#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/HelpContexts.h"
#include "frame/MainTabs.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

namespace {

// The shipped pages, next to the sources.
QString ShippedHelpFolder()
{
    // The path starts from this source file, two folders up and into resources/Help, so the tests
    // need the source tree in place when they run.
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../../resources/Help"));
}

QString ReadPage(const QString& name)
{
    // A page that cannot be opened comes back as an empty string, not as a failure, so a test that
    // only looks for forbidden text has to check for empty text itself.
    QFile file(QDir(ShippedHelpFolder()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeText(file.readAll());
}

} // namespace

TEST(HelpContexts, EveryContextTheWindowsCarryHasItsOwnPage)
{
    // The help buttons, help tools and About box buttons, by number.
    const int used[] = {4, 8, 9, 14, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};
    QStringList pages;
    for (const int context : used) {
        SCOPED_TRACE(context);
        const QString page = HelpPageForContext(context);
        // The contents page is what an unknown number falls back to, so getting it here means the
        // number has no page of its own.
        EXPECT_NE(page, kHelpContentsPage);
        EXPECT_TRUE(QFile::exists(QDir(ShippedHelpFolder()).filePath(page))) << page.toStdString();
        EXPECT_FALSE(pages.contains(page)) << "two windows share " << page.toStdString();
        pages.append(page);
    }
    // Ties the list above to the topic table: with 17 numbers listed, an eighteenth topic fails
    // here until its number is added to the list.
    EXPECT_EQ(HelpTopics().size(), static_cast<qsizetype>(std::size(used)));
    // No context, or one nobody uses, opens the contents.
    EXPECT_EQ(HelpPageForContext(0), kHelpContentsPage);
    EXPECT_EQ(HelpPageForContext(25), kHelpContentsPage);
}

TEST(HelpContexts, EveryTabHasAnExistingPage)
{
    for (const MainTab& tab : MainTabs()) {
        const QString page = HelpPageForTab(tab.Index);
        EXPECT_NE(page, kHelpContentsPage) << tab.Key.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(ShippedHelpFolder()).filePath(page))) << page.toStdString();
    }
}

TEST(HelpContexts, ShippedPagesArePlainTitledAndLinkedTogether)
{
    const QStringList names =
        QDir(ShippedHelpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(names.contains(kHelpContentsPage));
    const QString contents = ReadPage(kHelpContentsPage);
    // Captures the whole href value and compares it with file names, so a link such as
    // find.html#top would fail: the captured text includes #top and no file has that name.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString html = ReadPage(name);
        EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))));
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        // The pages link only to each other.
        EXPECT_FALSE(html.contains(QStringLiteral("href=\"http"), Qt::CaseInsensitive));
        for (const QRegularExpressionMatch& match : link.globalMatch(html))
            EXPECT_TRUE(names.contains(match.captured(1))) << match.captured(1).toStdString();
        // The contents page need not link to itself, but a new page has to be linked from it or
        // this fails.
        if (name != kHelpContentsPage) {
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(name)));
        }
    }
}

class ProgramHelpTest : public ::testing::Test
{
protected:
    // ProgramHelp is given a function that returns the folder, not the folder itself. While this
    // object lives, the free ShowContextHelp opens its window, as the first test below relies on.
    ProgramHelp help_{[] { return ShippedHelpFolder(); }};
};

TEST_F(ProgramHelpTest, ContextHelpOpensThePageOfTheNumber)
{
    help_.ShowHelpContext(29);
    ASSERT_NE(help_.Window(), nullptr);
    EXPECT_TRUE(help_.Window()->isVisible());
    EXPECT_EQ(help_.Window()->CurrentPage(), "tools.html");
    EXPECT_TRUE(help_.Window()->PageView->toPlainText().contains("Window Color Settings"));

    // Any window reaches it through the context-help entry.
    ShowContextHelp(30);
    EXPECT_EQ(help_.Window()->CurrentPage(), "about.html");

    help_.ShowHelpForTab(InternetTab);
    EXPECT_EQ(help_.Window()->CurrentPage(), "internet.html");

    help_.ShowHelpContents();
    EXPECT_EQ(help_.Window()->CurrentPage(), kHelpContentsPage);
}

TEST_F(ProgramHelpTest, SearchOpensWithAnEmptyField)
{
    help_.ShowHelpContext(21);
    // Leaves a word in the field, so the empty text after ShowHelpSearch shows that the call
    // cleared it.
    help_.Window()->SearchText->setText("zoom");
    help_.ShowHelpSearch();
    EXPECT_TRUE(help_.Window()->SearchText->text().isEmpty());
    EXPECT_TRUE(help_.Window()->Search("zoom picture").contains("pictures.html"));
}

TEST_F(ProgramHelpTest, F1OpensTheHelpOfTheFocusedControl)
{
    QWidget window;
    // The window carries 17 and the first field has no number of its own, so F1 there must use the
    // number of the window around it and open properties.html. The second field carries 14, which
    // wins over the window's 17 and opens rename.html.
    SetHelpContext(&window, 17);
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    SetHelpContext(other, 14);
    window.show();
    field->setFocus();
    QApplication::setActiveWindow(&window);

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the help window can be checked on the next
    // line without running the event loop.
    QApplication::sendEvent(field, &f1);
    ASSERT_NE(help_.Window(), nullptr);
    EXPECT_EQ(help_.Window()->CurrentPage(), "properties.html");

    other->setFocus();
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(other, &again);
    EXPECT_EQ(help_.Window()->CurrentPage(), "rename.html");
}

TEST(ProgramHelp, ShutdownClosesTheHelpWindow)
{
    // A QPointer turns null when its object is deleted, so these checks ask that the window is
    // gone, not merely hidden.
    QPointer<HelpWindow> window;
    {
        ProgramHelp help([] { return ShippedHelpFolder(); });
        help.ShowHelpContents();
        window = help.Window();
        ASSERT_FALSE(window.isNull());
        help.CloseHelp();
        EXPECT_TRUE(window.isNull());
        // Help can be asked for again after CloseHelp. Nothing closes it this time, so the window
        // has to go when the ProgramHelp object leaves its scope.
        help.ShowHelpContext(9);
        window = help.Window();
    }
    EXPECT_TRUE(window.isNull());
    // Without the main window's help, context help does nothing.
    ShowContextHelp(9);
}

// The help and the tips name the tools as the toolbar and the menus show
// them, so a user finds what the text speaks of.
TEST(HelpContexts, HelpAndTipsNameTheToolsByTheirCaptions)
{
    ToolBarComponent toolbar;
    BuildCommandTable(toolbar);
    QSet<QString> captions = {QStringLiteral("Esc")}; // a key, not a tool
    // Captions lose their & marks and outer blanks before they are compared, so a caption "&Zoom "
    // would match a bold "Zoom" in a page.
    for (const QString& id : toolbar.ToolIds())
        captions.insert(toolbar.Caption(id).remove(QLatin1Char('&')).trimmed());

    const QRegularExpression bold(QStringLiteral("<b>([^<]+)</b>"));
    for (const char* page : {"find.html", "pictures.html"}) {
        const QString text = ReadPage(QString::fromLatin1(page));
        // An unreadable page has no bold words, and without this check the loop below would pass
        // on nothing.
        ASSERT_FALSE(text.isEmpty()) << page;
        for (const auto& match : bold.globalMatch(text))
            EXPECT_TRUE(captions.contains(match.captured(1)))
                << page << ": " << match.captured(1).toStdString();
    }
    // Normal keeps the zoom; it does not show the picture at its own size.
    EXPECT_FALSE(
        ReadPage(QStringLiteral("pictures.html")).contains(QStringLiteral("its own size")));

    QFile tips(QFileInfo(QStringLiteral(__FILE__))
                   .absoluteDir()
                   .filePath(QStringLiteral("../../resources/TIPHELP.TXT")));
    ASSERT_TRUE(tips.open(QIODevice::ReadOnly));
    const QString tipText = DecodeText(tips.readAll());
    EXPECT_TRUE(tipText.contains(QStringLiteral("Back and Forward")));
    EXPECT_FALSE(tipText.contains(QStringLiteral("Previous and Next")));
}
