/*
 * Checks which addresses a media player accepts, how playlists are turned into entries, and which
 * local files count as playable. Single addresses are checked as plain strings, list parsing works
 * on bytes with the list's own address as the base for relative names, and the file-based tests
 * use a temporary folder with real files, FIFOs and links. A list's result pairs the entries taken
 * with a text saying what was left out, so many tests check both.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/media/MediaAddress.h"

namespace {

TEST(PlayableUrl, TakesFilesAndWebAddressesOnly)
{
    struct Case
    {
        const char* Text;
        const char* Expected; // "" for refused
    };
    // The scheme is matched without regard to case and comes back in lower case. Plain absolute
    // paths become file addresses, and a web address without a host is refused.
    const Case cases[] = {
        {"/music/a.wav", "file:///music/a.wav"},
        {"file:///music/a.wav", "file:///music/a.wav"},
        {"http://example.org/a.mp3", "http://example.org/a.mp3"},
        {"HTTPS://example.org/a.mp3", "https://example.org/a.mp3"},
        {"ftp://example.org/a.mp3", ""},
        {"rtsp://example.org/live", ""},
        {"javascript:alert(1)", ""},
        {"data:audio/wav;base64,AAAA", ""},
        {"http:///a.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Names the address in any failure message, since all cases share one check.
        SCOPED_TRACE(c.Text);
        const QUrl url = PlayableUrl(QString::fromUtf8(c.Text));
        // A refused address comes back as an empty URL, whose text is empty too.
        EXPECT_EQ(url.toString(), QString::fromUtf8(c.Expected));
    }
}

TEST(ReadMediaList, M3uLinesAgainstTheListsFolder)
{
    const QUrl list = QUrl::fromLocalFile(QStringLiteral("/lists/mine/party.m3u"));
    // The lines end in CR LF, LF alone and CR alone, and one has blanks around it, all of which
    // must be handled. Relative names are resolved against the folder /lists/mine, so ../b c.wav
    // becomes /lists/b c.wav.
    const MediaListEntries read = ReadMediaList("#EXTM3U\r\n"
                                                "#EXTINF:12,Title\r\n"
                                                "a.mp3\n"
                                                "  ../b c.wav  \r"
                                                "/abs/c.mid\r\n"
                                                "\r\n"
                                                "http://example.org/d.mp3\r\n"
                                                "ftp://example.org/e.mp3\r\n"
                                                "inner.M3U\r\n"
                                                "http://example.org/f.asx",
                                                list);
    QStringList got;
    for (const QUrl& entry : read.Entries)
        got.append(entry.toString());
    EXPECT_EQ(got, (QStringList{QStringLiteral("file:///lists/mine/a.mp3"),
                                QStringLiteral("file:///lists/b c.wav"),
                                QStringLiteral("file:///abs/c.mid"),
                                QStringLiteral("http://example.org/d.mp3")}));
    // Only the ftp line counts as refused; comment lines and the empty line are skipped without
    // being counted.
    EXPECT_TRUE(read.Failure.contains(QStringLiteral("1 entry refused")));
    // inner.M3U and the web address ending in .asx are both taken for lists, whatever the case of
    // the extension, and are neither followed nor added as entries.
    EXPECT_TRUE(read.Failure.contains(QStringLiteral("2 lists inside")));
}

TEST(ReadMediaList, AsxEntriesFirstReference)
{
    const QUrl list(QStringLiteral("http://example.org/shows/list.asx"));
    // Tag and attribute names appear in mixed case on purpose. Each entry gives only its first
    // reference, and a reference outside an entry gives nothing.
    const MediaListEntries read =
        ReadMediaList("<ASX version=\"3.0\"><Title>x</Title>"
                      "<Entry><Ref HREF=\"one.wmv\"/><Ref href=\"ignored.wmv\"/></Entry>"
                      "<entry><ref href=\"/two.mp3\"/></entry>"
                      "<ref href=\"outside-an-entry.mp3\"/>"
                      "<entry><ref href=\"file:///etc/passwd.wav\"/></entry>"
                      "<entry><ref href=\"https://other.org/three.mp3\"/></entry>"
                      "</ASX>",
                      list);
    QStringList got;
    for (const QUrl& entry : read.Entries)
        got.append(entry.toString());
    // The base is a web address here: one.wmv lands beside the list in /shows, while /two.mp3
    // starts from the server's root.
    EXPECT_EQ(got, (QStringList{QStringLiteral("http://example.org/shows/one.wmv"),
                                QStringLiteral("http://example.org/two.mp3"),
                                QStringLiteral("file:///etc/passwd.wav"),
                                QStringLiteral("https://other.org/three.mp3")}));
}

TEST(ReadMediaList, DamagedAndHostileLists)
{
    const QUrl list = QUrl::fromLocalFile(QStringLiteral("/lists/x.asx"));
    // Broken part-way: the entries before the break stay.
    const MediaListEntries broken =
        ReadMediaList("<asx><entry><ref href=\"a.wav\"/></entry><entry><ref href=", list);
    // The second entry breaks off inside its reference, so only the first one counts. The failure
    // text still has to mention the damage.
    ASSERT_EQ(broken.Entries.size(), 1);
    EXPECT_TRUE(broken.Failure.contains(QStringLiteral("damaged")));

    // Lines holding NUL bytes are refused; the lines after them still count.
    const MediaListEntries nul = ReadMediaList(QByteArray("a\0b.wav\n\0\0\0\n/m/tone.wav\n", 25),
                                               QUrl::fromLocalFile(QStringLiteral("/lists/x.m3u")));
    // The array is built with an explicit length, so the NUL bytes really reach the parser instead
    // of ending the text.
    EXPECT_EQ(nul.Entries, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/m/tone.wav"))});

    const MediaListEntries garbage = ReadMediaList(QByteArray("\x01\x02\x03<<<>>>", 9), list);
    EXPECT_TRUE(garbage.Entries.isEmpty());
    // Finding nothing is reported with a reason, so a caller can tell the user why nothing plays.
    EXPECT_FALSE(garbage.Failure.isEmpty());

    QByteArray many;
    // Fifty more names than the limit, all acceptable as addresses, so only the limit can shorten
    // the result.
    for (int i = 0; i < kMaxMediaListEntries + 50; ++i)
        many += "song" + QByteArray::number(i) + ".mp3\n";
    const MediaListEntries capped =
        ReadMediaList(many, QUrl::fromLocalFile(QStringLiteral("/lists/x.m3u")));
    EXPECT_EQ(capped.Entries.size(), kMaxMediaListEntries);
}

// The notes count what was left out, in the singular for one, and say that
// entries were cut off only when playable ones past the first
// kMaxMediaListEntries were.
TEST(ReadMediaListFile, NotesCountWhatWasLeftOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile song(dir.filePath(QStringLiteral("song.wav")));
    // An empty file is enough: the list reader checks that an entry can be read, not that it holds
    // sound.
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    // Repeats the same line, so one real file can stand for thousands of playable entries;
    // duplicates count separately.
    const auto lines = [](int count, const QByteArray& line) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += line + '\n';
        return text;
    };
    // Gives each line a name of its own, gone0.wav, gone1.wav and so on, none of which exists in
    // the folder.
    const auto missing = [](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "gone" + QByteArray::number(i) + ".wav\n";
        return text;
    };
    const QString max = QString::number(kMaxMediaListEntries);
    // The limit counts playable entries only. Missing ones before it use up no place, and those
    // after it are still checked and counted: one missing, the full number of songs, then one
    // missing gives "2 entries". The note about the first entries appears only once a further
    // playable entry is dropped.
    const struct
    {
        const char* What;
        QByteArray List;
        int Taken;
        // Empty when nothing was left out; several notes are joined with a semicolon, the missing
        // entries before the limit.
        QString Failure;
    } cases[] = {
        {"nothing left out", lines(3, "song.wav"), 3, QString()},
        {"one refused", "song.wav\nftp://example.org/a.mp3\n", 1,
         QStringLiteral("1 entry refused (not a file or web address)")},
        {"two refused", "ftp://example.org/a.mp3\nsong.wav\nftp://example.org/b.mp3\n", 1,
         QStringLiteral("2 entries refused (not a file or web address)")},
        {"one missing", "song.wav\n" + missing(1), 1,
         QStringLiteral("1 entry not found or not a readable file")},
        {"one list inside", "song.wav\ninner.m3u\n", 1,
         QStringLiteral("1 list inside the list not followed")},
        {"two lists inside", "inner.m3u\nsong.wav\nother.asx\n", 1,
         QStringLiteral("2 lists inside the list not followed")},
        {"twenty thousand missing", missing(20000), 0,
         QStringLiteral("No playable entry in the list; "
                        "20000 entries not found or not readable files")},
        {"as many as taken, then missing", lines(kMaxMediaListEntries, "song.wav") + missing(5),
         kMaxMediaListEntries, QStringLiteral("5 entries not found or not readable files")},
        {"missing among more than are taken",
         missing(1) + lines(kMaxMediaListEntries, "song.wav") + missing(1), kMaxMediaListEntries,
         QStringLiteral("2 entries not found or not readable files")},
        {"one more than are taken", lines(kMaxMediaListEntries + 1, "song.wav"),
         kMaxMediaListEntries, QStringLiteral("only the first %1 entries taken").arg(max)},
        {"more than are taken, and missing",
         lines(kMaxMediaListEntries + 10, "song.wav") + missing(1), kMaxMediaListEntries,
         QStringLiteral("1 entry not found or not a readable file; "
                        "only the first %1 entries taken")
             .arg(max)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The same name is rewritten for each case, so the list must be truncated and closed
        // before it is read back.
        QFile list(dir.filePath(QStringLiteral("list.m3u")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write(c.List);
        list.close();
        const MediaListEntries read = ReadMediaListFile(list.fileName());
        EXPECT_EQ(read.Entries.size(), c.Taken);
        // Compared as standard strings so that a mismatch is printed as readable text.
        EXPECT_EQ(read.Failure.toStdString(), c.Failure.toStdString());
    }
}

// Only a regular file outside the kernel's file systems reaches the back
// end: opening a FIFO blocks until a writer comes, and a device or
// /proc/self/mem reads without end.
TEST(LocalMediaProblem, OnlyRegularReadableFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString song = dir.filePath(QStringLiteral("song.wav"));
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes are no complete sound file, yet the file passes: its contents are left for the
    // back end to judge.
    file.write("RIFF");
    file.close();
    const QString fifo = dir.filePath(QStringLiteral("fifo.wav"));
    // The owner may read the FIFO, so it has to be refused for its kind and not for missing
    // permission.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link has an ordinary sound file's name, so the check must look at what it points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("z.wav"))));

    const QString missing = QStringLiteral("File not found");
    const QString unreadable = QStringLiteral("The file cannot be read");
    const struct
    {
        QString Path;
        // No value means the file may be played; otherwise this is the exact text of the reason.
        std::optional<QString> Problem;
    } cases[] = {
        {song, std::nullopt},
        {dir.filePath(QStringLiteral("none.wav")), missing},
        {dir.path(), unreadable},
        {fifo, unreadable},
        {dir.filePath(QStringLiteral("z.wav")), unreadable},
        {QStringLiteral("/dev/urandom"), unreadable},
        {QStringLiteral("/proc/self/mem"), unreadable},
        {QStringLiteral("/proc/self/status"), unreadable},
    };
    // /proc/self/status is the telling case: it looks like a regular file and can be read, so only
    // a check of the file system it lives on refuses it. The folder exists as well, so it counts
    // as unreadable rather than not found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(LocalMediaProblem(c.Path), c.Problem);
    }
}

// A list file's entries are checked as a file put directly is; the list
// itself is opened without blocking.
TEST(ReadMediaListFile, LeavesOutEntriesThatAreNoReadableFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile song(dir.filePath(QStringLiteral("song.wav")));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.wav"))).constData(), 0600), 0);
    QFile list(dir.filePath(QStringLiteral("list.m3u")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The first three entries exist but are a FIFO, a device and a kernel file. The web address is
    // kept without a look at the disk, and the order of the kept entries follows the list.
    list.write("fifo.wav\n/dev/zero\n/proc/self/mem\nsong.wav\nhttp://example.org/a.mp3\n");
    list.close();

    const MediaListEntries read = ReadMediaListFile(list.fileName());
    EXPECT_EQ(read.Entries, (QList<QUrl>{QUrl::fromLocalFile(song.fileName()),
                                         QUrl(QStringLiteral("http://example.org/a.mp3"))}));
    // Existing but unsuitable entries are counted together with missing ones in a single note.
    EXPECT_TRUE(read.Failure.contains(QStringLiteral("3 entries not found or not readable")))
        << read.Failure.toStdString();

    const QString fifoList = dir.filePath(QStringLiteral("fifo.m3u"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoList).constData(), 0600), 0);
    // Nothing ever writes to this FIFO, so a blocking open would hang the test here instead of
    // failing it.
    const MediaListEntries none = ReadMediaListFile(fifoList);
    EXPECT_TRUE(none.Entries.isEmpty());
    // When the list itself cannot be read, the text speaks of the list and counts no entries.
    EXPECT_EQ(none.Failure, QStringLiteral("The list cannot be read"));
}

} // namespace
