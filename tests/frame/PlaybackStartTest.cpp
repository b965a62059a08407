/*
 * Checks what happens to playback at program start: telling a media file on the command line,
 * preparing the back end once the window shows, and removing an old plug-in list. The second test
 * puts a counting back end in place of the linked one, and the third changes the environment, so
 * both process-wide states are held by objects that restore them when they go out of scope. The
 * counting back end is in place before PreparePlaybackOnceShown is called, so that the preparation
 * reaches it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>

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
    // The linked back end is put in again before this object goes, so that no pointer to a
    // destroyed one stays registered.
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
        // qgetenv gives an empty array both for a variable that is unset and for one set to
        // nothing, so was_ decides between restoring and removing.
        if (was_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    // Holds the pointer, not a copy, so the name must outlive this object, as a string literal
    // does.
    const char* name_;
    bool was_;
    QByteArray value_;
};

} // namespace

TEST(PlaybackStartTest, OnlyASoundVideoOrTrackOnTheCommandLinePlaysFirst)
{
    // The arguments are joined with blanks into one path and the ending of its file name decides,
    // in either case of letters. So "/music/tone.wav notes.txt" is a text file, and the ending of
    // the folder in "/music.wav/README" does not count.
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
    // The formats load after the preparation, so waiting for PlaybackPrepared() alone could end
    // too early.
    ASSERT_TRUE(WaitFor([&] { return PlaybackPrepared() && playback.FormatsLoaded == 1; }));
    EXPECT_EQ(playback.Prepared, 1);
}

// What earlier builds left of the media framework's list in the program
// folder goes at start: the list and the framework's unfinished copies of
// it, regular files only, and nothing else. While the environment names a
// list, which may be one of these, everything stays.
TEST(PlaybackStartTest, TheListEarlierBuildsKeptInTheProgramFolderIsRemoved)
{
    KeptVariable registry("GST_REGISTRY");
    KeptVariable registryOfVersion("GST_REGISTRY_1_0");
    enum class Kind {
        File,
        Folder,
        Link,
    };
    // A leftover copy is known by exactly six characters after ".tmp": "A1b2C3" goes, while
    // "12345" with five and "A1b2C3d" with seven stay. "Folder" and "Linked" have six as well, so
    // those two entries are spared by their kind alone.
    const struct
    {
        const char* Name;
        Kind Is;
        bool Removed;
    } entries[] = {
        {"gstreamer-registry.bin", Kind::File, true},
        {"gstreamer-registry.bin.tmpA1b2C3", Kind::File, true},
        {"gstreamer-registry.bin.tmp12345", Kind::File, false},
        {"gstreamer-registry.bin.tmpA1b2C3d", Kind::File, false},
        {"gstreamer-registry.bin.old", Kind::File, false},
        {"my-gstreamer-registry.bin", Kind::File, false},
        {"Options.INI", Kind::File, false},
        {"gstreamer-registry.bin.tmpFolder", Kind::Folder, false},
        {"gstreamer-registry.bin.tmpLinked", Kind::Link, false},
    };
    for (const char* named : {"", "GST_REGISTRY", "GST_REGISTRY_1_0"}) {
        SCOPED_TRACE(named);
        // Both are cleared in each round, so one variable at most is set. The empty name stands
        // for the round with neither, the one in which files go.
        qunsetenv("GST_REGISTRY");
        qunsetenv("GST_REGISTRY_1_0");
        if (*named)
            qputenv(named, "/elsewhere/registry.bin");
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
        // Lies outside the cleaned folder, so a removal that followed the link would show in the
        // last check.
        const QString target = elsewhere.filePath(QStringLiteral("list.bin"));
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
        for (const auto& entry : entries) {
            const QString path = folder.filePath(QString::fromLatin1(entry.Name));
            QFile file(path);
            ASSERT_TRUE(entry.Is == Kind::Folder ? QDir().mkdir(path)
                        : entry.Is == Kind::Link ? QFile::link(target, path)
                                                 : file.open(QIODevice::WriteOnly));
        }

        RemoveOldMediaPluginList(folder.path());
        for (const auto& entry : entries) {
            SCOPED_TRACE(entry.Name);
            const QFileInfo info(folder.filePath(QString::fromLatin1(entry.Name)));
            // exists() follows a link, so a link whose target had gone would look removed;
            // isSymLink() settles that.
            EXPECT_EQ(!info.exists() && !info.isSymLink(), entry.Removed && !*named);
        }
        EXPECT_TRUE(QFile::exists(target));
    }
}
