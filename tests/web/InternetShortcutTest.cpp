// Internet shortcut files: the name a page title gives, the bytes written,
// what the reader takes from files of any origin.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileTestHelpers.h"
#include "web/InternetShortcut.h"

namespace {

// Checks shortcut files from both ends: tables of titles go through the naming functions, the
// writer's files are compared byte by byte, and hand-made files go through the reader. WriteBytes
// makes those hand-made files and is true only if every byte was accepted. The writer takes the
// root folder, the target folder, a title, an address and a function asked before a file is
// replaced, and gives a reason when it refuses an address or a target. The reader keeps three
// outcomes apart: the text found, an address when that text is a web page, and an error when the
// file could not be read.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(InternetShortcutTest, TitlesBecomeOneFileNameEndingInUrl)
{
    // The long titles reach two different limits. 300 letters are cut to 196, which with ".URL"
    // makes 200 characters. The other character takes 3 bytes in UTF-8, so 83 of them and the
    // ending make 249 + 4 = 253 bytes, and one more would make 256.
    const QString longTitle(300, u'a');
    const QString cjk(100, QChar(0x6F22));
    const struct
    {
        QString Title;
        std::optional<QString> Name;
    } cases[] = {
        {"Example Domain", "Example Domain.URL"},
        {"Home: News", "Home- News.URL"},
        {"index.html", "index.URL"},
        {"Release 1.2", "Release 1.URL"},
        {"Links.url", "Links.url"},
        {"Links.URL", "Links.URL"},
        {"Chapter 3. The Beginning", "Chapter 3. The Beginning.URL"},
        {"a/b", "a-b.URL"},
        {"../../notes", "..-..-notes.URL"},
        {"..", "...URL"},
        {".html", ".html.URL"},
        {"back\\slash?", "back-slash?.URL"},
        {QStringLiteral("tab\there\nnul") + QChar(0) + "x", "tab-here-nul-x.URL"},
        {"x.urls", "x.URL"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {longTitle, QString(196, u'a') + ".URL"},
        {cjk, QString(83, QChar(0x6F22)) + ".URL"},
    };
    // A short last part such as ".html" or ".2" gives way to ".URL", but ". The Beginning" stays.
    // With nothing before the dot, as in ".html", the ending is added instead. Separators and
    // control characters become "-", so no title can name another folder.
    for (const auto& c : cases) {
        const std::optional<QString> name = ShortcutFileName(c.Title);
        EXPECT_EQ(name, c.Name) << c.Title.toStdString();
        // A blank title has no name at all, and the checks below read the name's value.
        if (!name)
            continue;
        // Characters are counted in UTF-16 units and bytes in UTF-8; a name must keep to both
        // limits, since either can be the first one reached.
        EXPECT_LE(name->size(), kShortcutNameMaxChars);
        EXPECT_LE(name->toUtf8().size(), kShortcutNameMaxBytes);
        EXPECT_FALSE(name->contains(u'/'));
        EXPECT_TRUE(IsShortcutFileName(*name)) << name->toStdString();
    }
    // A cut never splits a character made of two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(120);
    const QString cut = *ShortcutFileName(emoji);
    // Each emoji is 2 units and 4 bytes: 62 of them and ".URL" make 248 + 4 = 252 bytes, and 63
    // would make 256. The 3 bytes or fewer left over stay unused.
    EXPECT_EQ(cut, QString::fromUtf8("\xF0\x9F\x98\x80").repeated(62) + ".URL");
}

TEST(InternetShortcutTest, OnlyAnExtensionEqualToUrlCounts)
{
    // Case does not matter, but something must stand before the extension: "..URL" has a dot as
    // its name, while ".URL" has none.
    for (const char* name : {"a.URL", "a.url", "a.Url", "..URL"})
        EXPECT_TRUE(IsShortcutFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.urls", "a.URLx", "aURL", ".URL", "a.ur"})
        EXPECT_FALSE(IsShortcutFileName(QString::fromLatin1(name))) << name;
}

TEST(InternetShortcutTest, WritesFourLinesAndReadsTheAddressBack)
{
    QTemporaryDir root;
    const QString address = QStringLiteral("http://example.org/a%20b?x=1&y=%C3%A9#top");
    // The root folder itself is a valid target. The empty function at the end is enough here,
    // because there is no file to replace.
    const ShortcutWriteResult written =
        WriteInternetShortcut(root.path(), root.path(), "Home: News", address, {});
    ASSERT_TRUE(written.Written) << written.Reason.toStdString();
    EXPECT_EQ(written.FileName, "Home- News.URL");
    EXPECT_EQ(written.Path, QDir(root.path()).filePath("Home- News.URL"));
    // The address appears twice, lines end in CRLF, and the escapes %20 and %C3%A9 are written as
    // given, not decoded.
    EXPECT_EQ(ReadBack(written.Path), "[DEFAULT]\r\nBASEURL=" + address.toUtf8() +
                                          "\r\n[InternetShortcut]\r\nURL=" + address.toUtf8() +
                                          "\r\n");
    const ShortcutReadResult read = ReadInternetShortcut(written.Path);
    ASSERT_TRUE(read.Address);
    EXPECT_EQ(*read.Address, QUrl(address));
}

TEST(InternetShortcutTest, TheWriterStaysInsideItsFolderAndReplacesOnlyWhenAllowed)
{
    QTemporaryDir base;
    const QDir dir(base.path());
    ASSERT_TRUE(dir.mkpath("Favorites/News"));
    const QString root = dir.filePath("Favorites");
    const QString news = dir.filePath("Favorites/News");
    const QString address = QStringLiteral("https://example.org/");

    // A title naming parent folders lands in the folder itself.
    ShortcutWriteResult result = WriteInternetShortcut(root, news, "../../notes", address, {});
    ASSERT_TRUE(result.Written);
    EXPECT_TRUE(QFile::exists(dir.filePath("Favorites/News/..-..-notes.URL")));
    // Used as a path, the title would have led two folders up from News, to the base folder, so
    // that folder must hold no files.
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Files), QStringList());

    // An existing file: asked with its path; No writes nothing.
    const QString page = dir.filePath("Favorites/News/Page.URL");
    ASSERT_TRUE(WriteBytes(page, "old"));
    QStringList asked;
    // The function records the path it was asked about and answers no. It must be asked once, with
    // the full path, and the result then carries no file name.
    result = WriteInternetShortcut(root, news, "Page", address, [&](const QString& path) {
        asked << path;
        return false;
    });
    EXPECT_FALSE(result.Written);
    EXPECT_TRUE(result.FileName.isEmpty());
    EXPECT_EQ(asked, QStringList{page});
    EXPECT_EQ(ReadBack(page), "old");
    result =
        WriteInternetShortcut(root, news, "Page", address, [](const QString&) { return true; });
    EXPECT_TRUE(result.Written);
    // A yes replaces the old content from its first byte.
    EXPECT_TRUE(ReadBack(page).startsWith("[DEFAULT]\r\n"));

    // A link pointing out of the folder, or a folder of the name, is never
    // written through, whatever the answer.
    const QString outside = dir.filePath("outside.txt");
    ASSERT_TRUE(WriteBytes(outside, "keep"));
    ASSERT_TRUE(QFile::link(outside, dir.filePath("Favorites/News/Link.URL")));
    ASSERT_TRUE(dir.mkpath("Favorites/News/Dir.URL"));
    // Both titles lead to names that are already taken, Link.URL by a link and Dir.URL by a
    // folder. The answer is yes each time, so the refusal has to come from the writer itself.
    for (const char* title : {"Link", "Dir"}) {
        result =
            WriteInternetShortcut(root, news, title, address, [](const QString&) { return true; });
        EXPECT_FALSE(result.Written) << title;
        EXPECT_FALSE(result.Reason.isEmpty()) << title;
    }
    EXPECT_EQ(ReadBack(outside), "keep");

    // A folder outside the Favorites folder, a missing folder, a blank title
    // and an address that would break its line write nothing.
    EXPECT_FALSE(WriteInternetShortcut(root, base.path(), "x", address, {}).Written);
    EXPECT_FALSE(
        WriteInternetShortcut(root, dir.filePath("Favorites/Gone"), "x", address, {}).Written);
    EXPECT_FALSE(WriteInternetShortcut(root, news, "  ", address, {}).Written);
    // The line break in this address would start a second URL line in the file.
    EXPECT_FALSE(WriteInternetShortcut(root, news, "y", "http://a/\r\nURL=x", {}).Written);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.URL")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Favorites/News/y.URL")));

    // Only what a favourite can open again is saved: web pages.
    for (const char* other : {"about:blank", "file:///tmp/page.html", "", "javascript:alert(1)",
                              "ftp://a.example/", "http:///no-host", "data:text/html,x"}) {
        result = WriteInternetShortcut(root, news, "Other", other, {});
        EXPECT_FALSE(result.Written) << other;
        EXPECT_FALSE(result.Reason.isEmpty()) << other;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("Favorites/News/Other.URL")));
}

// The reader goes by position, not by key: it takes the second line, whichever of CRLF, LF or CR
// ends it. In the first case that is the BASEURL line, so a.example wins over b. A blank second
// line gives empty text even if a URL line follows.
TEST(InternetShortcutTest, TheReaderTakesTheSecondLineAndOpensOnlyWebPages)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray Bytes;
        QString Text;
        bool WebPage;
    } cases[] = {
        {"[DEFAULT]\r\nBASEURL=http://a.example/x\r\n[InternetShortcut]\r\nURL=http://b/\r\n",
         "http://a.example/x", true},
        {"[InternetShortcut]\r\nURL=https://a.example/\r\n", "https://a.example/", true},
        {"[InternetShortcut]\nURL=https://lf.example/\n", "https://lf.example/", true},
        {"[InternetShortcut]\rURL=https://cr.example/\r", "https://cr.example/", true},
        {"[InternetShortcut]\r\nurl=https://a.example/\r\n", "url=https://a.example/", false},
        {"[InternetShortcut]\r\nURL=javascript:alert(1)\r\n", "javascript:alert(1)", false},
        {"[InternetShortcut]\r\nURL=file:///etc/passwd\r\n", "file:///etc/passwd", false},
        {"[InternetShortcut]\r\nIconIndex=0\r\n", "IconIndex=0", false},
        {"[InternetShortcut]\r\n\r\nURL=http://a/\r\n", "", false},
        {"one line only", "", false},
        {"x\r\nURL=http://caf\xe9.example/\r\n", QString::fromUtf8("http://caf\xc3\xa9.example/"),
         true},
        {QByteArray("\0\xff\xfe\r\nURL=\0http://a/", 16), QString(), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = QDir(dir.path()).filePath(QString::number(++n) + ".URL");
        ASSERT_TRUE(WriteBytes(path, c.Bytes));
        const ShortcutReadResult read = ReadInternetShortcut(path);
        // Text that is no web page is not an error; it only leaves Address empty. "url=" in small
        // letters is not taken off, so that line is no address either.
        EXPECT_FALSE(read.Error) << n;
        // A null Text marks the case whose exact text is not checked, while "" is empty but not
        // null and is compared. The lone byte 0xE9 is not valid UTF-8 and must still be read as é.
        if (!c.Text.isNull()) {
            EXPECT_EQ(read.Text, c.Text) << n;
        }
        EXPECT_EQ(read.Address.has_value(), c.WebPage) << n;
    }

    // A missing file and one far too large are errors, not addresses.
    const ShortcutReadResult missing = ReadInternetShortcut(QDir(dir.path()).filePath("none.URL"));
    ASSERT_TRUE(missing.Error);
    EXPECT_EQ(missing.Error->Number, 53);
    EXPECT_FALSE(missing.Address);
    const QString huge = QDir(dir.path()).filePath("huge.URL");
    // The second line holds a good address, followed by 3 << 20 = 3,145,728 bytes of filler, so
    // only the size can be the cause of the error.
    ASSERT_TRUE(WriteBytes(huge, "x\r\nURL=http://a/\r\n" + QByteArray(3 << 20, 'x')));
    const ShortcutReadResult tooLarge = ReadInternetShortcut(huge);
    EXPECT_TRUE(tooLarge.Error);
    EXPECT_FALSE(tooLarge.Address);
}

TEST(InternetShortcutTest, AnUntitledPageIsOneWhoseTitleIsItsAddress)
{
    const QUrl page(QStringLiteral("https://example.org/docs/page.html"));
    const QUrl site(QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_TRUE(PageTitleIsAddress("", page));
    EXPECT_TRUE(PageTitleIsAddress("HTTP://example.org", page));
    EXPECT_TRUE(PageTitleIsAddress("https://other.example/", page));
    EXPECT_TRUE(PageTitleIsAddress("example.org/docs/page.html", page));
    EXPECT_TRUE(PageTitleIsAddress("127.0.0.1:8080", site));
    EXPECT_TRUE(PageTitleIsAddress("127.0.0.1:8080/", site));
    EXPECT_FALSE(PageTitleIsAddress("Example Domain", page));
    EXPECT_FALSE(PageTitleIsAddress("http-related news", page));
}
