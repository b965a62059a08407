// The main window's start-up as the user meets it: the window shown at its
// stored size, the folder tree at its stored share, the busy pointer until
// the first activation, and a file named on the command line.

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "MainWindowStart.h"
#include "components/files/ShellFileList.h"
#include "components/media/MediaPlayer.h"
#include "components/web/DocumentBrowserView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandTable.h"
#include "frame/MainTabs.h"
#include "frame/OptionsFile.h"
#include "frame/Skarnel1.h"
#include "frame/StatusClock.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "support/EventLoopHelpers.h"
#include "web/DocumentsPart.h"
#include "web/InternetPart.h"

namespace {

// Records every box and runs a step while the first one is open, as a
// modal box lets the timers and the window's activation run.
class ReenteringMessages final : public MessageService
{
public:
    ReenteringMessages() : installation_(this) {}

    MessageAnswer Ask(const MessageRequest& request) override
    {
        Texts << request.Text;
        if (Texts.size() == 1 && WhileOpen)
            WhileOpen();
        return request.Buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

    QStringList Texts;
    std::function<void()> WhileOpen;

private:
    ScopedMessageService installation_;
};

class Skarnel1StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(dataDir.isValid());
        ASSERT_TRUE(files.isValid());
        SetDefaultOptions(stored, programDir.path());
        stored.ShowTipsAtStartup = false;
    }

    ProgramPlaces Places() const { return {programDir.path(), dataDir.path()}; }
    void SaveStoredOptions()
    {
        ASSERT_TRUE(SaveOptions(stored, QDir(programDir.path()).filePath("Options.INI")));
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // Shows the window as the program does and waits for its first
    // activation.
    static bool ShowAndWaitForStart(Skarnel1& window)
    {
        window.show();
        return WaitFor([] { return !State().FirstActivationPending; }, 15000);
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    QTemporaryDir files;
    OptionsRecord stored;
};

} // namespace

// While the message about a command-line file is open, the start-up is
// entered again; the file is still shown once, in its own folder.
TEST_F(Skarnel1StartUpTest, ACommandLineFileThatCannotBeShownGivesOneMessage)
{
    QTemporaryDir lastFolder;
    stored.LastFolder = lastFolder.path();
    stored.SaveLastFolder = true;
    const QString broken = WriteFile("broken.jpg", "not a picture at all");
    const QString unknown = WriteFile("notes.qqz", "text");
    ASSERT_FALSE(broken.isEmpty());
    ASSERT_FALSE(unknown.isEmpty());

    const struct
    {
        QString File;
        QString Message;
    } cases[] = {
        {broken, "Cannot Display this File - " + broken},
        {unknown, "File Type is not Supported by this Software. Do you want to Open the File "
                  "with another Program?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        ResetSharedState();
        // The last folder is elsewhere (closing stores the file's).
        SaveStoredOptions();
        ReenteringMessages messages;
        Skarnel1 window({c.File}, Places());
        window.Form_Load();
        messages.Texts.clear();
        messages.WhileOpen = [&window] {
            window.Form_Activate();
            QCoreApplication::processEvents();
        };
        ASSERT_TRUE(ShowAndWaitForStart(window));
        EXPECT_EQ(messages.Texts, QStringList{c.Message});
        EXPECT_EQ(window.windowTitle(), "Lumivex 2.0 - " + c.File);
        EXPECT_EQ(window.Finding().PTxShList1->CurrentFolder(), files.path());
        window.close();
    }
}

// Routing passes over a file of no or an unknown extension; the start-up
// still names it in the caption.
TEST_F(Skarnel1StartUpTest, TheCaptionNamesTheCommandLineFileWhateverItsType)
{
    const QString picture = SavePlainPicture(files.path(), "beach.png", {20, 10}, Qt::blue);
    const QString bare = WriteFile("README", "text");
    const QString unknown = WriteFile("notes.qqz", "text");
    for (const QString& file : {picture, bare, unknown}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        ResetSharedState();
        ScriptedMessages messages;
        Skarnel1 window({file}, Places());
        StartMainWindow(window);
        EXPECT_EQ(window.windowTitle(), "Lumivex 2.0 - " + file);
        EXPECT_TRUE(window.Args.Arg1.isEmpty());
    }
}

TEST_F(Skarnel1StartUpTest, ThePointerIsBusyFromTheLoadToTheFirstActivation)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const auto pointer = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
    };
    ScriptedMessages messages;
    {
        Skarnel1 window({}, Places());
        std::optional<Qt::CursorShape> duringLoad;
        window.Services.Media.LoadVideoPlayListNames = [&] { duringLoad = pointer(); };
        window.Form_Load();
        EXPECT_EQ(duringLoad, Qt::WaitCursor);
        EXPECT_EQ(pointer(), Qt::WaitCursor);
        State().Options.ShowTipsAtStartup = false;
        window.Form_Activate();
        EXPECT_EQ(pointer(), std::nullopt);
        // Later activations leave the pointer alone.
        window.Form_Activate();
        EXPECT_EQ(pointer(), std::nullopt);
    }
    ResetSharedState();
    {
        // A window that goes before it was ever activated takes its busy
        // pointer with it.
        Skarnel1 window({}, Places());
        window.Form_Load();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Skarnel1StartUpTest, TheFolderTreeStartsAtItsStoredShareOfTheSplitter)
{
    for (int percent : {25, 60}) {
        SCOPED_TRACE(percent);
        ResetSharedState();
        stored.SplitterPercent = static_cast<int16_t>(percent);
        SaveStoredOptions();
        ScriptedMessages messages;
        Skarnel1 window({}, Places());
        window.Form_Load();
        ASSERT_TRUE(ShowAndWaitForStart(window));
        const QList<int> sizes = window.Finding().Splitter1->sizes();
        ASSERT_EQ(sizes.size(), 2);
        const int total = sizes[0] + sizes[1];
        // The splitter spans nearly the whole window, not a default width.
        EXPECT_GT(total, window.width() * 9 / 10);
        EXPECT_NEAR(sizes[0], total * percent / 100.0, 1.0);
        // Read back as the splitter's moves are, it is the stored share.
        EXPECT_EQ(SplitterPercentFor(sizes[0], total, -1), percent);
        window.close();
    }
}

// The window opens at the stored size, and no page or band holds it
// larger: a small window reaches the sizes at which the player pages hide
// their check boxes.
TEST_F(Skarnel1StartUpTest, TheWindowOpensAtItsStoredSizeAndNoPageHoldsItLarger)
{
    const struct
    {
        std::optional<QSize> Stored; // width, height in twips; none: no file
        QSize Expected;
    } cases[] = {
        {std::nullopt, {10500, 8000}},
        {QSize(6000, 4500), {6000, 4500}},
        {QSize(2400, 450), {10500, 7000}}, // both too small: the defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected.width());
        ResetSharedState();
        QFile::remove(QDir(programDir.path()).filePath("Options.INI"));
        if (c.Stored) {
            stored.MainWindowWidth = c.Stored->width();
            stored.MainWindowHeight = c.Stored->height();
            SaveStoredOptions();
        }
        ScriptedMessages messages;
        Skarnel1 window({}, Places());
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        ASSERT_TRUE(ShowAndWaitForStart(window));
        const qreal dpi = window.screen()->logicalDotsPerInchX();
        const QSize expected(TwipsToPixels(c.Expected.width(), dpi),
                             TwipsToPixels(c.Expected.height(), dpi));
        EXPECT_EQ(window.size(), expected);

        // Every page, and the address band, fit the window as it is.
        window.ToolBarComp1->SetBandVisible(AddressBand, true);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), expected);
        window.ToolBarComp1->SetBandVisible(AddressBand, false);
        for (int tab : {PicturesTab, VideosTab, MusicTab, SlideTab, DocumentsTab, ToolsTab}) {
            SCOPED_TRACE(tab);
            window.TabStrip1->Select(tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(window.size(), expected);
        }
        if (c.Expected.height() < 5320) {
            window.TabStrip1->Select(MusicTab);
            QCoreApplication::processEvents();
            EXPECT_LT(PixelsToTwips(window.TabPanels[MusicTab - 1]->height(), dpi), 5320);
        }
        window.close();
    }
}

// The players, the CD player and the browsers start when first needed, not
// with the window: a tab that shows makes its own and nothing else, and the
// players' presets of the load step reach them when they are made.
TEST_F(Skarnel1StartUpTest, PlayersAndBrowsersAreMadeWhenTheirTabFirstShows)
{
    SaveStoredOptions();
    const auto made = [](Skarnel1& window) {
        return QList<bool>{window.Media().VideoPlayerMade(), window.Media().MusicPlayerMade(),
                           window.Internet().BrowserMade(), window.Media().CdPlayerMade()};
    };
    const struct
    {
        int Tab;
        QList<bool> Made; // video, music, browser, CD
    } cases[] = {
        {VideosTab, {true, false, false, false}},
        {MusicTab, {false, true, false, false}},
        {InternetTab, {false, false, true, false}},
        {DocumentsTab, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tab);
        ResetSharedState();
        ScriptedMessages messages;
        Skarnel1 window({}, Places());
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        ASSERT_TRUE(ShowAndWaitForStart(window));
        EXPECT_TRUE(window.findChildren<MediaPlayer*>().isEmpty());
        EXPECT_TRUE(window.findChildren<QWebEngineView*>().isEmpty());
        EXPECT_EQ(made(window), QList<bool>({false, false, false, false}));

        window.TabStrip1->Select(c.Tab);
        EXPECT_EQ(made(window), c.Made);
        // The document view's engine waits for a document.
        EXPECT_FALSE(window.Documents().WebBrowser1()->HasWebView());
        window.close();
    }

    // Only the video player is preset by the load step's defaults.
    ResetSharedState();
    ScriptedMessages messages;
    Skarnel1 window({}, Places());
    StartMainWindow(window);
    ASSERT_FALSE(window.Media().VideoPlayerMade());
    EXPECT_TRUE(window.Media().MediaPlayer1()->AutoStart());
    EXPECT_FALSE(window.Media().MediaPlayer2()->AutoStart());
}
