// The composed main window on a real X display, where every window is a
// native one: every tab after every other tab, one file of each kind shown,
// each of the program's windows opened and closed. A crash or a sanitizer
// report ends the run, a hang is named by the watchdog, and every message
// box the program shows is an unexpected one.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "Watchdog.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/media/MediaPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/pictures/ImageLibrary.h"
#include "components/web/DocumentBrowserView.h"
#include "components/web/PdfViews.h"
#include "components/web/WebBrowserView.h"
#include "components/web/WebViews.h"
#include "components/window/TabStrip.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "support/LoggedWarnings.h"
#include "web/DocumentsPart.h"
#include "web/InternetPart.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kAnswerLimit{30}; // the checked build runs several times slower
#else
constexpr std::chrono::seconds kAnswerLimit{10};
#endif

// Closes every modal window as soon as it shows, as a user answering it
// with its close box would, and names the windows it closed.
class ModalCloser : public QObject
{
public:
    ModalCloser() { qApp->installEventFilter(this); }
    ~ModalCloser() override { qApp->removeEventFilter(this); }
    QStringList Closed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the process passes here, some to objects of
        // libraries built without the checks: look at shown ones only.
        if (event->type() != QEvent::Show)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->isWindow() && widget->windowModality() != Qt::NonModal) {
            Closed << QString::fromLatin1(widget->metaObject()->className());
            QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

QSet<QWidget*> ShownWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

// A TGA picture (no library but the image library reads it): width by
// height, 24 bits a pixel, rows from the top.
QByteArray TgaPicture(int width, int height)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2; // true colour, uncompressed
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int i = 0; i < width * height; ++i)
        bytes.append("\x40\x80\xC0", 3);
    return bytes;
}

// The libraries and files this process has mapped.
QByteArray MappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class ComposedWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid() && dataDir.isValid() && filesDir.isValid());
        ASSERT_TRUE(MakeProgramFolder(programDir.path()));
        files = WriteDisplayFiles(filesDir.path());
        ASSERT_FALSE(files.isEmpty());
        // The browser engine, the PDF view, the media back end and the image
        // library as the program loads them, from its folder.
        UseWebViewsModule(programDir.filePath(QString::fromLatin1(kWebViewsModule)));
        UsePdfViewsModule(programDir.filePath(QString::fromLatin1(kPdfViewsModule)));
        UsePlaybackModule(programDir.filePath(QString::fromLatin1(kPlaybackModule)));
        UseImageLibraryModule(programDir.filePath(QString::fromLatin1(kImageLibraryModule)));
        window = std::make_unique<Skarnel1>(QStringList{},
                                            ProgramPlaces{programDir.path(), dataDir.path()});
        window->Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window->show();
        ASSERT_TRUE(WaitFor([this] {
            return window->windowHandle() != nullptr && window->windowHandle()->isExposed();
        }));
        window->Form_Activate();
        Settle();
    }

    void TearDown() override
    {
        watchdog.Step(QStringLiteral("closing the main window"));
        if (window)
            window->close();
        window.reset();
        EXPECT_TRUE(messages.Texts().isEmpty())
            << "unexpected messages:\n"
            << messages.Texts().join(QLatin1Char('\n')).toStdString();
    }

    void Show(const DisplayFile& file)
    {
        watchdog.Step(QStringLiteral("showing the %1 %2").arg(file.Kind, file.Path));
        window->Services.Frame.DisplayFile(file.Path);
        Settle();
    }

    void Select(int tab)
    {
        watchdog.Step(QStringLiteral("selecting tab %1").arg(tab));
        window->TabStrip1->Select(tab);
        Settle();
    }

    const DisplayFile& FileOf(const QString& kind) const
    {
        for (const DisplayFile& file : files)
            if (file.Kind == kind)
                return file;
        return files.front();
    }

    Watchdog watchdog{kAnswerLimit};
    ScriptedMessages messages;
    ScriptedFileDialogs fileDialogs; // every file dialog cancelled
    ExecModalDialogs modalDialogs;
    ScopedModalDialogService useModalDialogs{&modalDialogs};
    ModalCloser closer;
    QTemporaryDir programDir, dataDir, filesDir;
    QList<DisplayFile> files;
    std::unique_ptr<Skarnel1> window;
};

} // namespace

TEST_F(ComposedWindowTest, EveryTabFollowsEveryOtherWithAVideoAndADocumentShown)
{
    // A video played first, so that its output window is embedded before
    // the first web view shows.
    Show(FileOf(QStringLiteral("video")));
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), int(VideosTab));
    for (int from = FindTab; from <= ToolsTab; ++from)
        for (int to = FindTab; to <= ToolsTab; ++to) {
            if (from == to)
                continue;
            Select(from);
            Select(to);
            ASSERT_EQ(window->TabStrip1->SelectedIndex(), to) << "after tab " << from;
            if (from == FindTab && to == DocumentsTab)
                Show(FileOf(QStringLiteral("HTML page")));
        }
}

TEST_F(ComposedWindowTest, EachKindOfFileShowsOnItsTab)
{
    for (const DisplayFile& file : files) {
        Show(file);
        EXPECT_EQ(window->TabStrip1->SelectedIndex(), file.Tab) << file.Kind.toStdString();
    }
    // Each again after a tab of another kind.
    for (const DisplayFile& file : files) {
        Select(file.Tab == FindTab ? ToolsTab : FindTab);
        Show(file);
        EXPECT_EQ(window->TabStrip1->SelectedIndex(), file.Tab) << file.Kind.toStdString();
    }
}

TEST_F(ComposedWindowTest, EachWindowOpensAndCloses)
{
    Show(FileOf(QStringLiteral("photo")));
    const QStringList commands = {
        QStringLiteral("ID_Select"),                          // history
        QStringLiteral("ID_mnuSelectFavoriteList"),           // favourite-list chooser
        QStringLiteral("ID_mnuCreateandChangeFavoriteLists"), // favourite-list editor
        QStringLiteral("ID_mnuCreateFavoriteList"),           // new favourite list
        QStringLiteral("ID_mnuOpenFilelnterent"),             // picture address window
        QStringLiteral("ID_IntFavorites"),                    // Internet favourites
        QStringLiteral("ID_EditImage"),
        QStringLiteral("ID_EditColors"),
        QStringLiteral("ID_mnuPrintFiles"),
        QStringLiteral("ID_mnuProperties"),
        QStringLiteral("ID_mnuRenameFile"),
        QStringLiteral("ID_mnuRunSlideShowonCurrentFolder"), // the slide-show runner
        QStringLiteral("ID_mnuHelpAbout"),
        QStringLiteral("ID_mnuViewQuickTips"),
    };
    for (const QString& command : commands) {
        Select(PicturesTab);
        watchdog.Step(QStringLiteral("opening the window of %1").arg(command));
        const QSet<QWidget*> before = ShownWindows();
        const qsizetype modalBefore = closer.Closed.size();
        window->Dispatcher().ToolBarComp1_ToolClick(command);
        Settle();
        const QSet<QWidget*> opened = ShownWindows() - before;
        EXPECT_TRUE(!opened.isEmpty() || closer.Closed.size() > modalBefore)
            << command.toStdString() << " opened no window";
        watchdog.Step(QStringLiteral("closing the window of %1").arg(command));
        for (QWidget* shown : opened)
            shown->close();
        Settle();
        EXPECT_TRUE((ShownWindows() - before).isEmpty()) << command.toStdString();
    }
}

TEST_F(ComposedWindowTest, TheImageLibraryLoadsWithTheFirstPictureThatNeedsIt)
{
    EXPECT_FALSE(MappedFiles().contains("libMagickCore")) << "the image library loaded at start";
    // Qt reads JPEG and PNG itself.
    Show(FileOf(QStringLiteral("photo")));
    Show(FileOf(QStringLiteral("transparent PNG")));
    EXPECT_FALSE(MappedFiles().contains("libMagickCore"))
        << "the image library loaded for Qt's formats";

    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    const QString tga = pictures.filePath(QStringLiteral("needs.tga"));
    QFile file(tga);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(TgaPicture(24, 16)), 18 + 24 * 16 * 3);
    file.close();
    Show({QStringLiteral("TGA"), tga, PicturesTab});
    EXPECT_EQ(State().LoadedPictureFile, tga);
    EXPECT_TRUE(MappedFiles().contains("libMagickCore"));
}

TEST_F(ComposedWindowTest, TheEngineLoadsWithTheFirstDocumentAndTheWindowKeepsItsSurface)
{
    // Qt Quick's renderer, which every web view draws with, is chosen once:
    // asked again after the first view, Qt logs that it ignores the request.
    LoggedWarnings warnings;
    // Shown and exposed without the browser engine or an OpenGL context.
    const QByteArray atStart = MappedFiles();
    ASSERT_FALSE(atStart.isEmpty());
    EXPECT_FALSE(atStart.contains("libQt6WebEngineCore")) << "the engine loaded at start";
    EXPECT_FALSE(atStart.contains("libQt6Quick")) << "Qt Quick loaded at start";
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(atStart.contains("_dri.so")) << "an OpenGL driver loaded at start";
    EXPECT_FALSE(atStart.contains("libQt6Pdf")) << "Qt PDF loaded at start";

    // A video's output window embedded first, then the first web view: the
    // main window keeps its native window and its surface, so the video's
    // window is never taken from under it.
    const WId windowId = window->winId();
    Show(FileOf(QStringLiteral("video")));
    Show(FileOf(QStringLiteral("HTML page")));
    DocumentBrowserView* document = window->Documents().WebBrowser1();
    ASSERT_TRUE(WaitFor([&] {
        return document->Title() == QStringLiteral("A page with a picture");
    })) << document->Title().toStdString();
    EXPECT_TRUE(MappedFiles().contains("libQt6WebEngineCore"));
    EXPECT_FALSE(MappedFiles().contains("libQt6Pdf")) << "Qt PDF loaded with the web engine";
    EXPECT_EQ(window->winId(), windowId);
    EXPECT_EQ(window->windowHandle()->surfaceType(), QSurface::RasterSurface);
    Select(VideosTab);
    Select(DocumentsTab);

    // The PDF view's module comes with the first PDF file.
    Show(FileOf(QStringLiteral("PDF")));
    EXPECT_TRUE(document->ShowsPdf());
    EXPECT_TRUE(MappedFiles().contains("libQt6Pdf"));

    // The Internet browser through the same engine.
    LocalHttpServer server;
    server.Serve(QStringLiteral("/page.html"),
                 LocalHttpServer::Answer(200, "text/html",
                                         "<html><head><title>Served page</title></head>"
                                         "<body>Served.</body></html>"));
    Select(InternetTab);
    WebBrowserView* browser = window->Internet().WebBrowser2();
    browser->Navigate(QUrl(server.Url(QStringLiteral("/page.html"))));
    ASSERT_TRUE(WaitFor([&] { return browser->Title() == QStringLiteral("Served page"); }))
        << browser->Title().toStdString();
    EXPECT_EQ(window->winId(), windowId);
    EXPECT_EQ(window->windowHandle()->surfaceType(), QSurface::RasterSurface);
    Select(VideosTab);
    const QStringList sceneGraph =
        LoggedWarnings::Lines().filter(QStringLiteral("scenegraph"), Qt::CaseInsensitive);
    EXPECT_TRUE(sceneGraph.isEmpty()) << sceneGraph.join(QLatin1Char('\n')).toStdString();
}

// The media back end and its libraries come with the first file played:
// not with the window, nor with the first showing of any tab.
TEST_F(ComposedWindowTest, TheMediaBackEndLoadsWithTheFirstFilePlayed)
{
    EXPECT_FALSE(MappedFiles().contains("libQt6Multimedia")) << "Qt Multimedia loaded at start";
    for (int tab = FindTab; tab <= ToolsTab; ++tab)
        Select(tab);
    EXPECT_FALSE(MappedFiles().contains("libQt6Multimedia"))
        << "Qt Multimedia loaded with a tab's first showing";

    Show(FileOf(QStringLiteral("sound")));
    // It is loaded off the interface thread.
    ASSERT_TRUE(WaitFor([] { return PlaybackPrepared(); }, 20000));
    EXPECT_TRUE(MappedFiles().contains("libQt6Multimedia"));
    EXPECT_TRUE(MappedFiles().contains(kPlaybackModule));
    // The module's back end plays, reporting through the player.
    MediaPlayer* music = window->Media().MediaPlayer2();
    int ends = 0;
    QObject::connect(music, &MediaPlayer::EndOfStream, music, [&] { ++ends; });
    music->PlayMedia();
    EXPECT_TRUE(WaitFor([&] { return ends == 1; }, 20000))
        << "state " << music->PlayState() << ": " << music->FailureText().toStdString();
}
