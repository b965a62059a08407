#include <gtest/gtest.h>

#include "components/media/MediaAddress.h"

namespace {

TEST(PlayableUrl, TakesFilesAndWebAddressesOnly)
{
    struct Case
    {
        const char* Text;
        const char* Expected; // "" for refused
    };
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
        SCOPED_TRACE(c.Text);
        const QUrl url = PlayableUrl(QString::fromUtf8(c.Text));
        EXPECT_EQ(url.toString(), QString::fromUtf8(c.Expected));
    }
}

TEST(ReadMediaList, M3uLinesAgainstTheListsFolder)
{
    const QUrl list = QUrl::fromLocalFile(QStringLiteral("/lists/mine/party.m3u"));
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
    EXPECT_TRUE(read.Failure.contains(QStringLiteral("1 entries refused")));
    EXPECT_TRUE(read.Failure.contains(QStringLiteral("2 lists inside")));
}

TEST(ReadMediaList, AsxEntriesFirstReference)
{
    const QUrl list(QStringLiteral("http://example.org/shows/list.asx"));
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
    ASSERT_EQ(broken.Entries.size(), 1);
    EXPECT_TRUE(broken.Failure.contains(QStringLiteral("damaged")));

    const MediaListEntries garbage = ReadMediaList(QByteArray("\x01\x02\x03<<<>>>", 9), list);
    EXPECT_TRUE(garbage.Entries.isEmpty());
    EXPECT_FALSE(garbage.Failure.isEmpty());

    QByteArray many;
    for (int i = 0; i < kMaxMediaListEntries + 50; ++i)
        many += "song" + QByteArray::number(i) + ".mp3\n";
    const MediaListEntries capped =
        ReadMediaList(many, QUrl::fromLocalFile(QStringLiteral("/lists/x.m3u")));
    EXPECT_EQ(capped.Entries.size(), kMaxMediaListEntries);
}

} // namespace
