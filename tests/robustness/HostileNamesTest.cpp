#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/media/MediaAddress.h"
#include "components/net/NetworkPictureSource.h"
#include "components/pictures/ImagingEngine.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FavoriteListFiles.h"
#include "frame/OptionsFile.h"
#include "media/PlayListFiles.h"
#include "pictures/FileRenaming.h"
#include "shared/EntryListFiles.h"
#include "slideshow/SlideShowFile.h"
#include "support/EventLoopHelpers.h"
#include "support/FileTestHelpers.h"
#include "web/BrowserController.h"
#include "web/InternetShortcut.h"
#include "web/PictureAddressList.h"

namespace {

// Names a user may type or a file may carry: paths that climb out, names
// the image library would read as a coder or a frame, line breaks that
// would split a stored line, and plain odd names that must simply work.
const QStringList kHostileNames = {
    QString(),
    QStringLiteral("   "),
    QStringLiteral("."),
    QStringLiteral(".."),
    QStringLiteral("../escaped"),
    QStringLiteral("../../etc/passwd"),
    QStringLiteral("/tmp/absolute"),
    QStringLiteral("sub/folder"),
    QStringLiteral("gray:x"),
    QStringLiteral("msl:/etc/passwd"),
    QStringLiteral("picture.png[1]"),
    QStringLiteral("two\nlines"),
    QStringLiteral("carriage\rreturn"),
    QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("byte"),
    QStringLiteral("-rf"),
    QStringLiteral("~user"),
    QStringLiteral("*?<>|\"'"),
    QStringLiteral("\u00dcber \u540d\u524d"),
    QString(300, QLatin1Char('x')),
};

QString Printable(QString name)
{
    return name.replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QChar(u'\0'), QStringLiteral("\\0"));
}

bool HasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Every file below root, as paths relative to it.
QStringList FilesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

class HostileNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        folder_ = root_.filePath(QStringLiteral("inside"));
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    // Whatever happened, nothing was written outside the folder.
    void ExpectOnlyInside(const QString& name)
    {
        for (const QString& file : FilesBelow(root_.path()))
            EXPECT_TRUE(file.startsWith(QStringLiteral("inside/")))
                << qPrintable(Printable(name)) << " wrote " << qPrintable(Printable(file));
    }

    QTemporaryDir root_;
    QString folder_;
    ScriptedMessages messages_;
};

} // namespace

// A list name becomes a file in the list folder or is refused with a
// message; a name is never a path.
TEST_F(HostileNames, ListNamesAreRefusedOrStayInTheirFolder)
{
    struct Kind
    {
        const char* What;
        std::function<std::optional<QString>(const QString&)> Problem;
        std::function<QString(const QString&, const QString&)> FilePath;
    };
    const Kind kinds[] = {{"favourite list", ListNameProblem, FavoriteListFilePath},
                          {"play list", PlayListNameProblem, PlayListFilePath}};
    for (const Kind& kind : kinds) {
        for (const QString& name : kHostileNames) {
            const std::optional<QString> problem = kind.Problem(name);
            if (problem) {
                EXPECT_FALSE(problem->isEmpty()) << kind.What;
                continue;
            }
            EXPECT_FALSE(name.contains(QLatin1Char('/')) || name == QStringLiteral("..") ||
                         name.contains(QChar(u'\0')))
                << kind.What << " took " << qPrintable(Printable(name));
            const QString path = kind.FilePath(folder_, name);
            EXPECT_EQ(QFileInfo(path).absolutePath(), folder_) << qPrintable(Printable(name));
            EXPECT_FALSE(WriteEntryListFile(path, {QStringLiteral("/a/b.jpg")}))
                << kind.What << " " << qPrintable(Printable(name));
            EXPECT_EQ(ReadEntryListFile(path).Entries, QStringList{QStringLiteral("/a/b.jpg")});
            ExpectOnlyInside(name);
        }
    }
}

// A new name for a file renames it in its own folder or is refused; the
// old file is never lost.
TEST_F(HostileNames, NewFileNamesRenameInPlaceOrAreRefused)
{
    for (const QString& name : kHostileNames) {
        const QString old = QDir(folder_).filePath(QStringLiteral("old.jpg"));
        ASSERT_TRUE(MakeFile(old));
        const RenameOutcome outcome = RenameFileInPlace(old, name);
        if (outcome.Status == RenameStatus::Renamed) {
            EXPECT_EQ(QFileInfo(outcome.NewPath).absolutePath(), folder_)
                << qPrintable(Printable(name));
            EXPECT_TRUE(QFile::exists(outcome.NewPath));
            QFile::remove(outcome.NewPath);
        } else {
            EXPECT_TRUE(QFile::exists(old)) << qPrintable(Printable(name));
            QFile::remove(old);
        }
        ExpectOnlyInside(name);
        EXPECT_TRUE(FilesBelow(folder_).isEmpty()) << qPrintable(Printable(name));
    }
}

// Values stored one a line: a line break is refused with its writer's
// error or message, anything else reads back exactly as written.
TEST_F(HostileNames, StoredLinesNeverSplit)
{
    const QString list = QDir(folder_).filePath(QStringLiteral("List.FLST"));
    const QString show = QDir(folder_).filePath(QStringLiteral("Show.SLS"));
    const QString addresses = QDir(folder_).filePath(QStringLiteral("PictList.INI"));
    for (const QString& name : kHostileNames) {
        const bool breaks = HasLineBreak(name);
        const QStringList entries = {QStringLiteral("/first"), name, QStringLiteral("/last")};

        EXPECT_EQ(WriteEntryListFile(list, entries).has_value(), breaks)
            << qPrintable(Printable(name));
        if (!breaks) {
            EXPECT_EQ(ReadEntryListFile(list).Entries, entries);
        }

        messages_.Clear();
        EXPECT_EQ(WriteSlideShowFile(show, SlideShowSettings::NewShow(), entries, {}), !breaks);
        EXPECT_EQ(messages_.Shown().size(), 1) << qPrintable(Printable(name));
        SlideShowFileContents contents;
        if (!breaks && !ReadSlideShowFile(show, contents)) {
            EXPECT_EQ(contents.PathLines, entries);
        }

        PictureAddressList stored;
        stored.Entries = entries;
        EXPECT_EQ(stored.Save(addresses).has_value(), breaks);
        PictureAddressList loaded;
        if (!breaks && !loaded.Load(addresses)) {
            EXPECT_EQ(loaded.Entries, entries);
        }

        OptionsRecord options;
        SetDefaultOptions(options, folder_);
        EXPECT_EQ(SetLastFolder(options, name), !breaks);
        EXPECT_EQ(options.LastFolder == name, !breaks);
    }
    ExpectOnlyInside(QStringLiteral("stored lines"));
}

// Picture file names are literal: "gray:x" is the file of that name (a
// missing one is not found, never a made-up grey picture), and a picture
// saved under such a name lands in its folder under exactly that name.
TEST_F(HostileNames, PictureNamesAreLiteralFiles)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    const PictureValue picture = PictureValue::FromImage(image);
    for (const QString& name : kHostileNames) {
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) ||
            name.contains(QChar(u'\0')) || name == QStringLiteral(".") ||
            name == QStringLiteral("..") || name.toUtf8().size() > 255)
            continue; // not one file name
        const QString path = QDir(folder_).filePath(name);
        PictureValue loaded;
        int page = 1;
        EXPECT_EQ(LoadPictureFile(path, loaded, 0, page), ImagingError::FileNotFound)
            << qPrintable(Printable(name));
        EXPECT_EQ(SavePictureFile(picture, path, SaveFormat::Tiff, 0, 75), 0)
            << qPrintable(Printable(name));
        EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(Printable(name));
        EXPECT_EQ(LoadPictureFile(path, loaded, 0, page), 0) << qPrintable(Printable(name));
        EXPECT_EQ(loaded.Size(), QSize(8, 6));
        ExpectOnlyInside(name);
        QFile::remove(path);
    }
}

// A page title becomes a shortcut's file name: one name in the folder
// chosen, or nothing written with a reason.
TEST_F(HostileNames, PageTitlesBecomeNamesInTheirFolder)
{
    for (const QString& title : kHostileNames) {
        const ShortcutWriteResult result = WriteInternetShortcut(
            root_.path(), folder_, title, QStringLiteral("https://example.test/"),
            [](const QString&) { return true; });
        if (result.Written) {
            EXPECT_EQ(QFileInfo(result.Path).absolutePath(), folder_)
                << qPrintable(Printable(title));
            EXPECT_TRUE(IsShortcutFileName(result.FileName));
            EXPECT_EQ(ReadInternetShortcut(result.Path).Address,
                      QUrl(QStringLiteral("https://example.test/")));
        } else {
            EXPECT_TRUE(title.trimmed().isEmpty() || !result.Reason.isEmpty())
                << qPrintable(Printable(title));
        }
        ExpectOnlyInside(title);
    }
}

// Addresses as shortcut files, play lists and typed text carry them: the
// players take local files and web addresses, the browser web pages, local
// files and the blank page, shortcuts and pictures by address web
// addresses only.
TEST_F(HostileNames, AddressesOpenOnlyWhatEachPlaceAllows)
{
    struct Case
    {
        const char* Address;
        bool Player;
        bool Browser;
        bool Picture;
    };
    const Case cases[] = {
        {"http://example.test/a.mp3", true, true, true},
        {"HTTPS://EXAMPLE.TEST/A.JPG", true, true, true},
        {"file:///etc/hosts", true, true, false},
        {"javascript:alert(1)", false, false, false},
        {"JavaScript:alert(1)", false, false, false},
        {"vbscript:msgbox", false, false, false},
        {"data:text/html,<script>alert(1)</script>", false, false, false},
        {"ftp://example.test/a.mp3", false, false, false},
        {"smb://server/share/a.mp3", false, false, false},
        {"mms://example.test/stream", false, false, false},
        {"view-source:http://example.test/", false, false, false},
        {"chrome://settings", false, false, false},
        {"http://", false, false, false},
        {"http:///no-host", false, false, false},
    };
    for (const Case& c : cases) {
        const QString address = QString::fromLatin1(c.Address);
        EXPECT_EQ(PlayableUrl(address).isValid(), c.Player) << c.Address;
        EXPECT_EQ(BrowserAddressFromText(address).has_value(), c.Browser) << c.Address;

        // In a play list the same address is taken or left out alike.
        const MediaListEntries m3u = ReadMediaList(
            address.toUtf8() + "\r\n", QUrl(QStringLiteral("http://example.test/l.m3u")));
        EXPECT_EQ(m3u.Entries.size(), c.Player ? 1 : 0) << c.Address;
        const QByteArray asx = "<asx><entry><ref href=\"" + address.toUtf8() + "\"/></entry></asx>";
        const MediaListEntries fromAsx =
            ReadMediaList(asx, QUrl::fromLocalFile(QStringLiteral("/music/l.asx")));
        EXPECT_EQ(fromAsx.Entries.size(), c.Player ? 1 : 0) << c.Address;

        const QString shortcut = QDir(folder_).filePath(QStringLiteral("Page.URL"));
        QFile file(shortcut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
        file.close();
        EXPECT_EQ(ReadInternetShortcut(shortcut).Address.has_value(), c.Picture) << c.Address;
    }

    // A picture by address from anywhere but the web fails as a load
    // error, before anything is read.
    for (const Case& c : cases) {
        if (c.Picture)
            continue;
        NetworkPictureSource source;
        int status = -1;
        source.SetStatusHandler([&status](int reported) { status = reported; });
        source.Load(QString::fromLatin1(c.Address));
        ASSERT_TRUE(WaitFor([&status] { return status != -1 && status != 1; })) << c.Address;
        EXPECT_EQ(status, 0) << c.Address;
        EXPECT_TRUE(source.Picture().IsNull()) << c.Address;
    }
}
