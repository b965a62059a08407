/*
 * Checks how a name relative to the program folder, written with either separator and in any case,
 * becomes the path of a real file. Every test starts from a fresh temporary folder that SetUp
 * fills with a few folders and empty files. The tests then cover names that exist, names that do
 * not exist yet, names that differ in case alone, and names that try to climb out of the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shared/ProgramFiles.h"

namespace {

class ProgramFileTest : public ::testing::Test
{
protected:
    // If a step fails here, GoogleTest does not run the test body, so the tests can count on these
    // files.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        root_ = folder_.path();
        ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("Bmps")));
        ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("Help")));
        ASSERT_TRUE(QDir(root_).mkpath(QStringLiteral("FavoriteLists")));
        Touch(QStringLiteral("Bmps/Check.bmp"));
        Touch(QStringLiteral("Bmps/Stop.bmp"));
        Touch(QStringLiteral("Help/Zentiq.hlp"));
        Touch(QStringLiteral("Options.INI"));
    }

    // Creates an empty file in a folder that must already exist. A failed ASSERT leaves just this
    // helper, not the test that called it.
    void Touch(const QString& relative)
    {
        QFile file(In(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Gives the expected path for a name spelled exactly as on disk.
    QString In(const QString& relative) const { return QDir(root_).filePath(relative); }

    // Deletes the folder and its content when the fixture is destroyed.
    QTemporaryDir folder_;
    QString root_;
};

TEST_F(ProgramFileTest, FindsExistingFilesWhateverTheCaseAndSeparator)
{
    // Leading separators do not make a name absolute, doubled ones and "." count for nothing, and
    // a trailing one is not kept. The result has the spelling found on disk, so \BMPS\Check.BMP
    // gives Bmps/Check.bmp.
    const struct
    {
        const char* name;
        const char* found;
    } cases[] = {
        {"\\BMPS\\Check.BMP", "Bmps/Check.bmp"},
        {"\\Bmps\\Stop.bmp", "Bmps/Stop.bmp"},
        {"/bmps/stop.BMP", "Bmps/Stop.bmp"},
        {"Help\\Zentiq.Hlp", "Help/Zentiq.hlp"},
        {"\\Options.INI", "Options.INI"},
        {"\\options.ini", "Options.INI"},
        {"\\FavoriteLists\\", "FavoriteLists"},
        {"\\favoritelists", "FavoriteLists"},
        {"\\\\Bmps//.\\Check.bmp", "Bmps/Check.bmp"},
    };
    for (const auto& c : cases) {
        const QString path = ProgramFile(root_, QString::fromUtf8(c.name));
        EXPECT_EQ(path, In(QString::fromUtf8(c.found))) << c.name;
        EXPECT_TRUE(QFile::exists(path)) << c.name;
    }
    EXPECT_EQ(ProgramFile(root_, QString()), root_);
}

TEST_F(ProgramFileTest, KeepsMissingComponentsAsWritten)
{
    // Files about to be created keep the name the program gives them, below
    // the folders that do exist.
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\Colors.INI")), In(QStringLiteral("Colors.INI")));
    // The existing folder gets its real spelling, while the missing file keeps the one passed in.
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\FAVORITELISTS\\Trip.FLST")),
              In(QStringLiteral("FavoriteLists/Trip.FLST")));
    // VideoPlayList does not exist, so the Bmps below it is new as well and must not be taken for
    // the Bmps in the root.
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\VideoPlayList\\Bmps\\x.PLST")),
              In(QStringLiteral("VideoPlayList/Bmps/x.PLST")));
}

TEST_F(ProgramFileTest, PrefersTheExactNameWhenCasesCollide)
{
    // Puts check.bmp beside Check.bmp, which takes a file system that tells cases apart.
    Touch(QStringLiteral("Bmps/check.bmp"));
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\Bmps\\check.bmp")),
              In(QStringLiteral("Bmps/check.bmp")));
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\Bmps\\Check.bmp")),
              In(QStringLiteral("Bmps/Check.bmp")));
    // Neither is exact: the choice does not depend on the listing order.
    EXPECT_EQ(ProgramFile(root_, QStringLiteral("\\Bmps\\CHECK.BMP")),
              In(QStringLiteral("Bmps/Check.bmp")));
}

TEST_F(ProgramFileTest, NeverLeavesTheFolder)
{
    // An empty result means refused. The second and fourth names enter a real folder first and
    // then climb one level too many.
    for (const char* name :
         {"..\\outside.txt", "\\Bmps\\..\\..\\outside.txt", "/../x", "Help/../../etc/passwd"})
        EXPECT_EQ(ProgramFile(root_, QString::fromUtf8(name)), QString()) << name;
}

} // namespace
