#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "components/pictures/ImagingEngine.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FavoriteListFiles.h"
#include "frame/ColorsFile.h"
#include "frame/OptionsFile.h"
#include "media/PlayListFiles.h"
#include "slideshow/SlideShowFile.h"
#include "support/FileTestHelpers.h"
#include "web/PictureAddressList.h"

namespace {

// One of the program's own files: its name, and a save of it; version 1 and
// version 2 differ and version 2 is larger than the interrupted writes
// below let through.
struct OwnFile
{
    const char* Name;
    std::function<bool(const QString& path, int version)> Save;
};

QStringList Entries(int version)
{
    QStringList entries;
    for (int k = 0; k < 40 * version; ++k)
        entries
            << QStringLiteral("/home/user/Pictures/holiday %1/picture %2.jpg").arg(version).arg(k);
    return entries;
}

const OwnFile kOwnFiles[] = {
    {"Options.INI",
     [](const QString& path, int version) {
         OptionsRecord options;
         SetDefaultOptions(options, QStringLiteral("/opt/program"));
         options.LastFolder = Entries(version).constLast();
         options.MainWindowLeft = 100 * version;
         return SaveOptions(options, path);
     }},
    {"Colors.INI",
     [](const QString& path, int version) {
         ColorScheme colours;
         SetDefaultColors(colours);
         colours.MenuTextColor = 0x100 * version;
         return SaveColors(colours, path);
     }},
    {"FavoriteLists/Trip.FLST",
     [](const QString& path, int version) { return !WriteFavoriteList(path, Entries(version)); }},
    {"MusicPlayList/Rock.PLST",
     [](const QString& path, int version) { return !WritePlayList(path, Entries(version)); }},
    {"Show.SLS",
     [](const QString& path, int version) {
         return WriteSlideShowFile(path, SlideShowSettings::NewShow(), Entries(version),
                                   {QStringLiteral("/music/song.mp3")});
     }},
    {"PictList.INI",
     [](const QString& path, int version) {
         PictureAddressList list;
         for (const QString& entry : Entries(version))
             list.Entries << QStringLiteral("http://example.test") + entry;
         return !list.Save(path);
     }},
    {"Picture.tif",
     [](const QString& path, int version) {
         QImage image(40 * version, 30 * version, QImage::Format_RGB32);
         for (int y = 0; y < image.height(); ++y)
             for (int x = 0; x < image.width(); ++x)
                 image.setPixel(x, y, qRgb(x * 6, y * 8, 10 * version));
         return SavePictureFile(PictureValue::FromImage(image), path, SaveFormat::Tiff, 0, 75) == 0;
     }},
};

class InterruptedWrites : public ::testing::TestWithParam<OwnFile>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QString::fromLatin1(GetParam().Name));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path_).absolutePath()));
        ASSERT_TRUE(GetParam().Save(path_, 1));
        old_ = ReadBack(path_);
        ASSERT_GT(old_.size(), 64);
    }

    QStringList FolderNow() const
    {
        return QFileInfo(path_).dir().entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir_;
    ScriptedMessages messages_;
    QString path_;
    QByteArray old_;
};

} // namespace

// A write killed part-way (the kernel stops the writing process as soon as
// it passes its file-size limit) leaves the old file byte for byte.
TEST_P(InterruptedWrites, AWriterKilledMidWriteLeavesTheOldFile)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(30); // a child stuck on a lock the fork copied fails, not hangs
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        GetParam().Save(path_, 2);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not interrupted";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadBack(path_), old_);
}

// A write that fails (a full device) is reported, leaves the old file byte
// for byte, and leaves no partial file behind.
TEST_P(InterruptedWrites, AFailedWriteLeavesTheOldFileAndNoLeftover)
{
    const QStringList before = FolderNow();
    {
        FileSizeLimit full(64);
        EXPECT_FALSE(GetParam().Save(path_, 2));
    }
    EXPECT_EQ(ReadBack(path_), old_);
    EXPECT_EQ(FolderNow(), before);
    // With room again the same save goes through.
    EXPECT_TRUE(GetParam().Save(path_, 2));
    EXPECT_NE(ReadBack(path_), old_);
}

INSTANTIATE_TEST_SUITE_P(OwnFiles, InterruptedWrites, ::testing::ValuesIn(kOwnFiles),
                         [](const ::testing::TestParamInfo<OwnFile>& param) {
                             QString name = QString::fromLatin1(param.param.Name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                          QString());
                             return name.toStdString();
                         });
