#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/media/PlaybackBackEnd.h"
#include "components/playback/QtPlayback.h"
#include "frame/PlaybackStart.h"
#include "support/EventLoopHelpers.h"

namespace {

// Counts what the players' preparation asks of the back end.
class CountingPlayback : public PlaybackFactory
{
public:
    CountingPlayback() { UsePlayback(this, true); }
    ~CountingPlayback() { UsePlayback(&LinkedPlayback()); }
    CountingPlayback(const CountingPlayback&) = delete;
    CountingPlayback& operator=(const CountingPlayback&) = delete;

    PlaybackBackEnd* MakePlayback(QObject*) override { return nullptr; }
    void Prepare() override { ++Prepared; }
    void LoadFormats() override { ++FormatsLoaded; }

    std::atomic<int> Prepared{0};
    std::atomic<int> FormatsLoaded{0};
};

// Restores an environment variable when it goes.
class KeptVariable
{
public:
    explicit KeptVariable(const char* name)
        : name_(name), was_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name))
    {}
    ~KeptVariable()
    {
        if (was_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    const char* name_;
    bool was_;
    QByteArray value_;
};

// Sets the time a file or folder was last changed, seconds from now.
bool ChangedAt(const QString& path, qint64 secondsFromNow)
{
    const timespec when = {static_cast<time_t>(QDateTime::currentSecsSinceEpoch() + secondsFromNow),
                           0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

TEST(PlaybackStartTest, OnlyASoundVideoOrTrackOnTheCommandLinePlaysFirst)
{
    const struct
    {
        QStringList Arguments;
        bool Media;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("/music/tone.wav")}, true},
        {{QStringLiteral("/videos/Clip.MPG")}, true},
        {{QStringLiteral("/videos/clip.mov")}, true},
        {{QStringLiteral("/cd/Track01.cda")}, true},
        {{QStringLiteral("/lists/party.m3u")}, true},
        // An unquoted path typed in a terminal, joined back together.
        {{QStringLiteral("/music/My"), QStringLiteral("Song.mp3")}, true},
        {{QStringLiteral("/music/tone.wav"), QStringLiteral("notes.txt")}, false},
        {{QStringLiteral("/pictures/photo.jpg")}, false},
        {{QStringLiteral("/documents/notes.txt")}, false},
        {{QStringLiteral("/videos/film.mkv")}, false},
        {{QStringLiteral("/music.wav/README")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(CommandLineNamesMedia(c.Arguments), c.Media);
    }
}

// The back end is prepared, and the usual formats loaded after it, once the
// window is on screen: its top-level widget, covered by its children, never
// paints itself.
TEST(PlaybackStartTest, TheBackEndIsPreparedOnceTheWindowIsOnScreen)
{
    CountingPlayback playback;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QFrame(&window));
    window.resize(300, 200);

    PreparePlaybackOnceShown(&window);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(PlaybackPrepared()) << "prepared before the window showed";
    EXPECT_EQ(playback.Prepared, 0);

    window.show();
    ASSERT_TRUE(WaitFor([&] { return PlaybackPrepared() && playback.FormatsLoaded == 1; }));
    EXPECT_EQ(playback.Prepared, 1);
}

TEST(PlaybackStartTest, ThePluginListIsKeptInAWritableProgramFolderUnlessNamed)
{
    KeptVariable registry("GST_REGISTRY");
    KeptVariable registryOfVersion("GST_REGISTRY_1_0");
    qunsetenv("GST_REGISTRY_1_0");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    qunsetenv("GST_REGISTRY");
    KeepMediaPluginList(folder.path());
    EXPECT_EQ(qEnvironmentVariable("GST_REGISTRY"), QDir(folder.path()).filePath(kMediaPluginList));

    // Where the program may not write, the framework keeps its own list.
    qunsetenv("GST_REGISTRY");
    KeepMediaPluginList(folder.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(qEnvironmentVariableIsSet("GST_REGISTRY"));

    // A list the user names stays theirs.
    for (const char* name : {"GST_REGISTRY", "GST_REGISTRY_1_0"}) {
        SCOPED_TRACE(name);
        qunsetenv("GST_REGISTRY");
        qunsetenv("GST_REGISTRY_1_0");
        qputenv(name, "/elsewhere/registry.bin");
        KeepMediaPluginList(folder.path());
        EXPECT_EQ(qgetenv(name), QByteArray("/elsewhere/registry.bin"));
        EXPECT_EQ(qgetenv("GST_REGISTRY").isEmpty(), qstrcmp(name, "GST_REGISTRY") != 0);
    }
    qunsetenv("GST_REGISTRY_1_0");
}

// The list is taken as it stands only while no plug-in folder changed after
// it was written.
TEST(PlaybackStartTest, ThePluginListIsCurrentWhileNewerThanEveryPluginFolder)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString list = work.filePath(QStringLiteral("registry.bin"));
    const QString system = work.filePath(QStringLiteral("system"));
    const QString user = work.filePath(QStringLiteral("user"));
    const QString missing = work.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(QDir().mkpath(system) && QDir().mkpath(user));
    ASSERT_TRUE(ChangedAt(system, -3600) && ChangedAt(user, -3600));

    EXPECT_FALSE(PluginListIsCurrent(list, {system, user})) << "no list yet";
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(PluginListIsCurrent(list, {system, user, missing}));

    // A plug-in installed, updated or removed since.
    ASSERT_TRUE(ChangedAt(user, 60));
    EXPECT_FALSE(PluginListIsCurrent(list, {system, user}));
    ASSERT_TRUE(ChangedAt(user, -3600) && ChangedAt(system, 60));
    EXPECT_FALSE(PluginListIsCurrent(list, {system, user}));
    // A folder made since the list, where the user put a plug-in.
    ASSERT_TRUE(ChangedAt(system, -3600) && QDir().mkpath(missing));
    EXPECT_FALSE(PluginListIsCurrent(list, {system, user, missing}));
}

TEST(PlaybackStartTest, ACurrentPluginListIsTakenUnlessPluginsAreLookedForElsewhere)
{
    KeptVariable registry("GST_REGISTRY");
    KeptVariable update("GST_REGISTRY_UPDATE");
    KeptVariable pluginPath("GST_PLUGIN_PATH");
    for (const char* name :
         {"GST_REGISTRY", "GST_REGISTRY_1_0", "GST_REGISTRY_UPDATE", "GST_PLUGIN_PATH",
          "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_SYSTEM_PATH_1_0"})
        ASSERT_FALSE(qEnvironmentVariableIsSet(name)) << name << " is set for the tests";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString list = QDir(folder.path()).filePath(kMediaPluginList);
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct
    {
        const char* Case;
        qint64 Written; // seconds from now
        bool OtherPlugins;
        bool Taken;
    } cases[] = {
        {"written after every plug-in", 3600, false, true},
        {"written before the plug-ins", -1000000000, false, false},
        {"plug-ins looked for elsewhere too", 3600, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        qunsetenv("GST_REGISTRY");
        qunsetenv("GST_REGISTRY_UPDATE");
        if (c.OtherPlugins)
            qputenv("GST_PLUGIN_PATH", folder.path().toUtf8());
        else
            qunsetenv("GST_PLUGIN_PATH");
        ASSERT_TRUE(ChangedAt(list, c.Written));
        KeepMediaPluginList(folder.path());
        EXPECT_EQ(qEnvironmentVariable("GST_REGISTRY"), list);
        EXPECT_EQ(qgetenv("GST_REGISTRY_UPDATE"), c.Taken ? QByteArray("no") : QByteArray());
    }
}
