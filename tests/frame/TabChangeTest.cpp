/*
 * Selects tabs in the running main window and checks what each change does to the toolbar bands,
 * the window caption, the page layout and the services it calls. The fixture puts recorders into
 * three service slots, so tests can read from one list which calls a change made and in what
 * order. Caption tests run in both states: with files shown in the parts, and with nothing shown,
 * where a leftover from the tab before would be visible. The documents test also covers titles
 * that arrive only after the tab has changed.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/files/ShellFileList.h"
#include "components/web/DocumentBrowserView.h"
#include "components/web/DocumentTextView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandTable.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "slideshow/SlideShowPart.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"
#include "web/DocumentsPart.h"

// The tab steps as the main window runs them, on the real toolbar.
class TabChangeTest : public MainWindowTest
{
protected:
    // The recorders go in after the base SetUp has made the window, so calls made during its start
    // are not in the list. They take the place of whatever the slots held, so a first Internet
    // visit in these tests records its call and loads no home page.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        bar = window->ToolBarComp1;
        tabs = window->TabStrip1;
        window->Services.Documents.BrowserHome = [this] { calls << "BrowserHome"; };
        window->Services.Documents.ShowVisitedPagesBand = [this] { calls << "VisitedBand"; };
        window->Services.Media.SaveModifiedPlayLists = [this] { calls << "SavePlayLists"; };
    }

    // Walks the bands by number from FindBand to AddressBand, so the result is in ascending order
    // and expected lists must be too.
    QList<int> VisibleBands() const
    {
        QList<int> visible;
        for (int band = FindBand; band <= AddressBand; ++band) {
            if (bar->BandVisible(band))
                visible << band;
        }
        return visible;
    }

    // Shortcuts to the window's own widgets, set in SetUp; the window owns them.
    ToolBarComponent* bar = nullptr;
    TabStrip* tabs = nullptr;
    QStringList calls;
};

TEST_F(TabChangeTest, EachTabShowsItsBandAndCaption)
{
    // The area is expected to show just when a band does: the Slide Show and Tools tabs have no
    // band and no area.
    const struct
    {
        int tab;
        QList<int> bands;
        bool area;
    } cases[] = {
        {PicturesTab, {PicturesBand}, true},   {VideosTab, {PlayerBand}, true},
        {MusicTab, {PlayerBand}, true},        {SlideTab, {}, false},
        {DocumentsTab, {DocumentsBand}, true}, {ToolsTab, {}, false},
        {FindTab, {FindBand}, true},
    };
    for (const auto& c : cases) {
        tabs->Select(c.tab);
        EXPECT_EQ(VisibleBands(), c.bands) << c.tab;
        EXPECT_EQ(bar->AreaVisible(), c.area) << c.tab;
        // A tab change must leave this back at 0, or the toolbar state would still count as being
        // updated.
        EXPECT_EQ(State().ToolStateUpdating, 0);
    }
    // Both player tabs share one band, so the captions of its tools and the active player have to
    // change with the tab.
    tabs->Select(MusicTab);
    EXPECT_EQ(bar->Caption("ID_PlayBtn"), "Play Music");
    EXPECT_EQ(State().ActivePlayerIndex, "1");
    tabs->Select(VideosTab);
    EXPECT_EQ(bar->Caption("ID_StopVideo"), "Stop Video");
    EXPECT_EQ(State().ActivePlayerIndex, "0");
    tabs->Select(ToolsTab);
    EXPECT_EQ(window->windowTitle(), "Lumivex 2.0 - Set Window and Program Colors and Options");
    // Every change saves changed play lists, whichever tabs.
    EXPECT_EQ(calls.count("SavePlayLists"), 10);
}

TEST_F(TabChangeTest, EachTabsCaptionNamesWhatItShows)
{
    // Holds just the three files made here, which is what the wait for the list counts on.
    QTemporaryDir folder;
    const QString picture =
        SavePlainPicture(folder.path(), QStringLiteral("harbour.png"), QSize(30, 20), Qt::blue);
    const QString sound = QDir(folder.path()).filePath(QStringLiteral("bell.wav"));
    const QString video = QDir(folder.path()).filePath(QStringLiteral("clip.avi"));
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(WriteBytes(sound, ToneWav(200)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi"), video));
    // Each file is shown through the same service, which hands it to the part for its kind; the
    // tabs must later name the file their own part holds.
    for (const QString& file : {picture, sound, video})
        window->Services.Frame.DisplayFile(file);
    window->SlideShow().CURSLIDESHOW_FILE = QStringLiteral("/shows/summer.sls");
    window->Finding().PTxShList1->SetCurrentFolder(folder.path());
    ShellFileList* list = window->Finding().PTxShList1;
    // The list fills in after the folder is set, so its three entries are waited for before one is
    // picked.
    ASSERT_TRUE(WaitFor([list] { return list->ItemCount() == 3; }));
    // The item is found by its path, so the test does not depend on how the list is sorted.
    for (int item = 0; item < list->ItemCount(); ++item)
        if (list->ItemPath(item) == sound)
            list->SetCurrentItem(item);

    const QString title = QStringLiteral("Lumivex 2.0 - ");
    // The Music tab names the file in its player and the Find tab the selected item. Both are the
    // sound file here, so those two captions are the same.
    const struct
    {
        int tab;
        QString caption;
    } cases[] = {
        {PicturesTab, title + picture},
        {VideosTab, title + video},
        {MusicTab, title + sound},
        {SlideTab, title + QStringLiteral("Set Picture Slide Show with Music - /shows/summer.sls")},
        {ToolsTab, title + QStringLiteral("Set Window and Program Colors and Options")},
        {FindTab, title + sound},
    };
    for (const auto& c : cases) {
        tabs->Select(c.tab);
        EXPECT_EQ(window->windowTitle().toStdString(), c.caption.toStdString()) << c.tab;
    }
}

// The pages that follow the window's size are laid out once their tab
// shows; the Slide Show and Tools pages lay out themselves.
TEST_F(TabChangeTest, TheLayoutRunsOnceTheNewPageShows)
{
    QList<int> laidOutOn;
    // Notes which tab was selected at the moment of the call. A layout run before the change would
    // note the tab being left and fail the comparison with c.Tab.
    window->Services.Media.ResizePlayerPages = [&] { laidOutOn << tabs->SelectedIndex(); };
    const struct
    {
        int Tab;
        bool LaidOut;
    } cases[] = {
        {VideosTab, true},   {SlideTab, false}, {MusicTab, true},     {ToolsTab, false},
        {PicturesTab, true}, {FindTab, true},   {DocumentsTab, true}, {InternetTab, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        // Each case counts only its own change, so a second layout run in one change fails as
        // well.
        laidOutOn.clear();
        tabs->Select(c.Tab);
        // Spelled out: Qt's comparison of two empty lists passes a null
        // pointer to memcmp, which the checked build stops on.
        EXPECT_EQ(laidOutOn.size(), c.LaidOut ? 1 : 0);
        // The size check above does not stop the test when it fails, and front() must not be
        // called on an empty list.
        if (c.LaidOut && !laidOutOn.isEmpty()) {
            EXPECT_EQ(laidOutOn.front(), c.Tab);
        }
    }
}

TEST_F(TabChangeTest, GoingBackAlternatesBetweenTwoTabs)
{
    // Going back is itself a tab change, so the tab just left becomes the previous one. From Music
    // it goes to Pictures, and from there to Music again, not further back to the tab before
    // Pictures.
    tabs->Select(PicturesTab);
    tabs->Select(MusicTab);
    window->Services.Frame.GoBackToPreviousTab();
    EXPECT_EQ(tabs->SelectedIndex(), PicturesTab);
    window->Services.Frame.GoBackToPreviousTab();
    EXPECT_EQ(tabs->SelectedIndex(), MusicTab);
}

TEST_F(TabChangeTest, TheFirstInternetVisitGoesHomeUnlessAPageWasAskedFor)
{
    tabs->Select(InternetTab);
    // The filters match parts of the names, so this counts home and visited-band calls together:
    // exactly one of the two may happen on a first visit. The next line says which.
    EXPECT_EQ(calls.filter("Browser").size() + calls.filter("Visited").size(), 1);
    EXPECT_TRUE(calls.contains("BrowserHome"));
    EXPECT_FALSE(bar->BandVisible(AddressBand));
    EXPECT_TRUE(State().InternetTabOpened);
    tabs->Select(FindTab);
    // Drops the calls of the first visit and of the change to Find, so that the list below holds
    // the second visit alone.
    calls.clear();
    tabs->Select(InternetTab);
    // Compared as a whole, so the order counts too: the band is shown before the play lists are
    // saved, and there is no second trip home.
    EXPECT_EQ(calls, (QStringList{"VisitedBand", "SavePlayLists"}));
}

TEST_F(TabChangeTest, ARequestedPageIsNotReplacedByTheHomePage)
{
    // Set before the first visit, which is the one that would otherwise go home.
    State().CurrentURL = "https://example.org/about";
    tabs->Select(InternetTab);
    EXPECT_FALSE(calls.contains("BrowserHome"));
}

TEST_F(TabChangeTest, AnEmptyTabsCaptionReplacesTheCaptionOfTheTabLeft)
{
    // Ends after the dash because no slide show file is set.
    const QString slideCaption = "Lumivex 2.0 - Set Picture Slide Show with Music - ";
    const QString toolsCaption = "Lumivex 2.0 - Set Window and Program Colors and Options";
    // Nothing shown anywhere: no picture, no file in either player, no
    // document, no page.
    const struct
    {
        // The tabs left are the two whose captions hold fixed text even with nothing loaded, so a
        // caption that was not replaced is easy to tell from the bare program name.
        int from;
        QString fromCaption;
        int to;
    } cases[] = {
        {SlideTab, slideCaption, DocumentsTab}, {ToolsTab, toolsCaption, PicturesTab},
        {SlideTab, slideCaption, VideosTab},    {ToolsTab, toolsCaption, MusicTab},
        {SlideTab, slideCaption, InternetTab},  {ToolsTab, toolsCaption, DocumentsTab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.from).arg(c.to).toStdString());
        tabs->Select(c.from);
        EXPECT_EQ(window->windowTitle().toStdString(), c.fromCaption.toStdString());
        tabs->Select(c.to);
        // The program name and dash stay, with nothing after them.
        EXPECT_EQ(window->windowTitle().toStdString(), "Lumivex 2.0 - ");
    }
}

TEST_F(TabChangeTest, FindWithNothingSelectedKeepsTheCaption)
{
    // The test means something only with no selection, so this is checked first.
    ASSERT_TRUE(window->Finding().SelectedItemPath().isEmpty());
    tabs->Select(ToolsTab);
    // Unlike the empty tabs in the test above, Find leaves the caption of the tab before it in
    // place.
    tabs->Select(FindTab);
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Lumivex 2.0 - Set Window and Program Colors and Options");
}

namespace {

// Gives back the path, or an empty string if the file cannot be opened or not all bytes are taken;
// callers check for the empty string. The file closes on return, so it is complete before it is
// shown.
QString WriteDocument(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

} // namespace

TEST_F(TabChangeTest, TheDocumentsCaptionNamesThePageTitleOrTheTextFile)
{
    QTemporaryDir folder;
    const QString harbour =
        WriteDocument(folder.path(), "harbour.html",
                      "<html><head><title>Harbour at dusk</title></head><body>boats</body></html>");
    const QString quay =
        WriteDocument(folder.path(), "quay.html",
                      "<html><head><title>The quay</title></head><body>stones</body></html>");
    const QString notes = WriteDocument(folder.path(), "notes.txt", "plain notes");
    const QString log = WriteDocument(folder.path(), "events.log", "log lines");
    ASSERT_FALSE(harbour.isEmpty() || quay.isEmpty() || notes.isEmpty() || log.isEmpty());
    // Turned off ahead of Form_Activate, so the setting already holds when the activation runs.
    State().Options.ShowTipsAtStartup = false;
    window->Form_Activate();
    DocumentsPart& documents = window->Documents();
    DocumentBrowserView& browser = *documents.WebBrowser1();
    const auto caption = [this] { return window->windowTitle(); };

    // The title comes in after the tab has changed; the caption takes it.
    window->Services.Frame.DisplayFile(harbour);
    // Checked with no wait: showing the file changes the tab at once, while the title may take
    // longer.
    ASSERT_EQ(tabs->SelectedIndex(), DocumentsTab);
    ASSERT_TRUE(WaitFor([&] { return caption() == "Lumivex 2.0 - Harbour at dusk"; }, 20000))
        << caption().toStdString();
    tabs->Select(FindTab);
    tabs->Select(DocumentsTab);
    // No wait this time, since the page is loaded and its title known when the tab comes back.
    EXPECT_EQ(caption().toStdString(), "Lumivex 2.0 - Harbour at dusk");

    // The next page's tab change does not give the page before's title, and
    // a title that comes in while another tab shows leaves that tab's
    // caption.
    tabs->Select(FindTab);
    window->Services.Frame.DisplayFile(quay);
    ASSERT_EQ(tabs->SelectedIndex(), DocumentsTab);
    // Only the old title is ruled out. What the caption says until the new title arrives is left
    // open.
    EXPECT_NE(caption().toStdString(), "Lumivex 2.0 - Harbour at dusk");
    // Leaves the tab without waiting for the title, so that it can come in while Tools shows.
    tabs->Select(ToolsTab);
    // Waits on the browser's own title, because the window caption is expected not to change and
    // so cannot signal the arrival.
    ASSERT_TRUE(WaitFor([&] { return browser.Title() == "The quay"; }, 20000));
    EXPECT_EQ(caption().toStdString(), "Lumivex 2.0 - Set Window and Program Colors and Options");
    tabs->Select(DocumentsTab);
    EXPECT_EQ(caption().toStdString(), "Lumivex 2.0 - The quay");

    // A text file is named by its path, once the text view shows it: also
    // when the tab changed while the view still showed the file before.
    window->Services.Frame.DisplayFile(notes);
    // The caption is read only once the view holds the new text, as it names the file the view
    // shows.
    ASSERT_TRUE(WaitFor([&] { return documents.Text1()->toPlainText() == "plain notes"; }, 20000));
    EXPECT_EQ(caption().toStdString(), ("Lumivex 2.0 - " + notes).toStdString());
    tabs->Select(PicturesTab);
    tabs->Select(DocumentsTab);
    EXPECT_EQ(caption().toStdString(), ("Lumivex 2.0 - " + notes).toStdString());
    tabs->Select(FindTab);
    // The view still holds notes.txt when this changes the tab, so the caption must move on to
    // events.log when the new text arrives.
    window->Services.Frame.DisplayFile(log);
    ASSERT_TRUE(WaitFor([&] { return documents.Text1()->toPlainText() == "log lines"; }, 20000));
    EXPECT_EQ(caption().toStdString(), ("Lumivex 2.0 - " + log).toStdString());

    // A PDF file's title is there as soon as it shows.
    const QString tides = QDir(folder.path()).filePath("tides.pdf");
    {
        // The inner block ends the painter first and then the writer, in reverse order of
        // declaration, which finishes the file before it is opened below.
        QPdfWriter writer(tides);
        writer.setTitle("Tide tables");
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), "high water");
    }
    window->Services.Frame.DisplayFile(tides);
    // Read straight after DisplayFile with no wait, unlike the web pages above.
    EXPECT_EQ(caption().toStdString(), "Lumivex 2.0 - Tide tables");
}
