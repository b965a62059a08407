/*
 * Checks how FindProgramFolder picks the folder the program works in: the application folder if it
 * can be written, otherwise the user's data folder, into which the shipped files are copied. Its
 * third argument tells whether the program was started with a file, in which case the remembered
 * folder is left as stored. An optional fourth argument answers whether a folder is writable;
 * without it the file system itself decides. The remembered folder lives in QSettings, outside the
 * temporary folder, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <unistd.h>

#include "frame/ProgramFolder.h"

namespace {

// Creates missing parent folders first. ASSERT_TRUE returns from this function alone, so after a
// failure the calling test runs on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QSettings Settings()
{
    // Opens a new object on the same store at each call; a temporary writes its changes when it is
    // destroyed, before the next statement reads them. The two names must match those
    // FindProgramFolder uses.
    return QSettings(QStringLiteral("Halvorin"), QStringLiteral("Lumivex"));
}

// An application folder as installed: the program, its shipped files and a
// file that is not shipped.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        app_ = QDir(temp_.path()).filePath(QStringLiteral("app"));
        // data_ is just named here, not created, so a test can tell whether FindProgramFolder made
        // it.
        data_ = QDir(temp_.path()).filePath(QStringLiteral("home/.local/share/Halvorin/Lumivex"));
        WriteFile(App(QStringLiteral("tolvanex")), "program");
        WriteFile(App(QStringLiteral("Bmps/Check.bmp")), "check");
        WriteFile(App(QStringLiteral("Help/Pages/index.html")), "help");
        WriteFile(App(QStringLiteral("TIPHELP.TXT")), "tips");
        WriteFile(App(QStringLiteral("Options.INI")), "options");
        Settings().remove(kRememberedFolderKey);
    }

    void TearDown() override { Settings().remove(kRememberedFolderKey); }

    QString App(const QString& relative) const { return QDir(app_).filePath(relative); }
    QString Data(const QString& relative) const { return QDir(data_).filePath(relative); }

    // Fixed answers for the fourth argument, so the read-only cases also work for root, whom
    // permission bits do not stop.
    static bool Writable(const QString&) { return true; }
    static bool ReadOnly(const QString&) { return false; }

    QTemporaryDir temp_;
    QString app_;
    QString data_;
};

TEST_F(ProgramFolderTest, WritableApplicationFolderIsTheProgramFolder)
{
    const ProgramFolderResult found = FindProgramFolder(app_, data_, false);
    EXPECT_EQ(found.ProgramFolder, app_);
    EXPECT_FALSE(QFileInfo::exists(data_)) << "the data folder is not needed";
}

TEST_F(ProgramFolderTest, ReadOnlyInstallUsesTheDataFolderWithTheShippedFiles)
{
    const ProgramFolderResult found = FindProgramFolder(app_, data_, false, ReadOnly);
    EXPECT_EQ(found.ProgramFolder, data_);
    EXPECT_EQ(ReadFile(Data(QStringLiteral("Bmps/Check.bmp"))), "check");
    EXPECT_EQ(ReadFile(Data(QStringLiteral("Help/Pages/index.html"))), "help");
    EXPECT_EQ(ReadFile(Data(QStringLiteral("TIPHELP.TXT"))), "tips");
    EXPECT_FALSE(QFileInfo::exists(Data(QStringLiteral("tolvanex"))));
    // The installed settings are the shipped defaults, the user's start.
    EXPECT_EQ(ReadFile(Data(QStringLiteral("Options.INI"))), "options");
}

TEST_F(ProgramFolderTest, CopiesOnlyWhatTheDataFolderLacks)
{
    WriteFile(Data(QStringLiteral("TIPHELP.TXT")), "edited tips");
    // The folder exists in part: Check.bmp must stay and Stop.bmp still arrive, so the decision is
    // made file by file, not by folder.
    WriteFile(Data(QStringLiteral("Bmps/Check.bmp")), "own check");
    WriteFile(App(QStringLiteral("Bmps/Stop.bmp")), "stop");
    // Read-only originals, as in a system folder.
    QFile::setPermissions(App(QStringLiteral("Bmps/Stop.bmp")), QFileDevice::ReadOwner);

    FindProgramFolder(app_, data_, false, ReadOnly);
    EXPECT_EQ(ReadFile(Data(QStringLiteral("TIPHELP.TXT"))), "edited tips");
    EXPECT_EQ(ReadFile(Data(QStringLiteral("Bmps/Check.bmp"))), "own check");
    EXPECT_EQ(ReadFile(Data(QStringLiteral("Bmps/Stop.bmp"))), "stop");
    // QFile::copy passes the permissions on, so the owner's write right has to be added to a copy
    // of a read-only file.
    EXPECT_TRUE(QFile::permissions(Data(QStringLiteral("Bmps/Stop.bmp"))) &
                QFileDevice::WriteOwner);
}

TEST_F(ProgramFolderTest, WritabilityIsCheckedByReallyWriting)
{
    EXPECT_TRUE(IsFolderWritable(app_));
    // The three are tolvanex, TIPHELP.TXT and Options.INI; Bmps and Help are folders. Hidden files
    // are listed too, so a probe with a leading dot would be counted.
    EXPECT_EQ(QDir(app_).entryList(QDir::Hidden | QDir::Files).size(), 3) << "probe left behind";
    EXPECT_FALSE(IsFolderWritable(App(QStringLiteral("missing"))));
    EXPECT_FALSE(IsFolderWritable(App(QStringLiteral("tolvanex"))));
    EXPECT_FALSE(IsFolderWritable(QString()));
    // No file can be created in /proc, not even by root.
    EXPECT_FALSE(IsFolderWritable(QStringLiteral("/proc")));
    const ProgramFolderResult found = FindProgramFolder(QStringLiteral("/proc"), data_, false);
    EXPECT_EQ(found.ProgramFolder, data_);
}

TEST_F(ProgramFolderTest, PermissionBitsStopWritesForOrdinaryUsers)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permission bits say";
    const QString locked = App(QStringLiteral("Bmps"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(IsFolderWritable(locked));
    // The write right comes back so that QTemporaryDir can empty the folder at the end.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ProgramFolderTest, RunWithoutAFileRemembersTheProgramFolder)
{
    ProgramFolderResult found = FindProgramFolder(app_, data_, false, Writable);
    EXPECT_EQ(found.RememberedFolder, app_);
    EXPECT_EQ(Settings().value(kRememberedFolderKey).toString(), app_);

    // Moved to another folder: the new one is remembered.
    const QString moved = QDir(temp_.path()).filePath(QStringLiteral("moved"));
    QDir().mkpath(moved);
    found = FindProgramFolder(moved, data_, false, Writable);
    EXPECT_EQ(found.ProgramFolder, moved);
    EXPECT_EQ(found.RememberedFolder, moved);
    EXPECT_EQ(Settings().value(kRememberedFolderKey).toString(), moved);
}

TEST_F(ProgramFolderTest, RunWithAFileStoresNothing)
{
    Settings().setValue(kRememberedFolderKey, QStringLiteral("/opt/elsewhere"));
    const ProgramFolderResult found = FindProgramFolder(app_, data_, true, Writable);
    // The folder is found from the program file, not from the current folder.
    EXPECT_EQ(found.ProgramFolder, app_);
    EXPECT_EQ(found.RememberedFolder, QStringLiteral("/opt/elsewhere"));
    EXPECT_EQ(Settings().value(kRememberedFolderKey).toString(), QStringLiteral("/opt/elsewhere"));
}

TEST_F(ProgramFolderTest, FirstRunWithAFileStillFindsTheProgramFolder)
{
    ProgramFolderResult found = FindProgramFolder(app_, data_, true, Writable);
    EXPECT_EQ(found.ProgramFolder, app_);
    EXPECT_EQ(found.RememberedFolder, QString());
    // contains() also rules out a key stored with an empty value, which the comparison above could
    // not tell apart.
    EXPECT_FALSE(Settings().contains(kRememberedFolderKey));

    // With a read-only application folder the files are still copied; a run with a file holds back
    // the remembering, not the copying.
    found = FindProgramFolder(app_, data_, true, ReadOnly);
    EXPECT_EQ(found.ProgramFolder, data_);
    EXPECT_EQ(ReadFile(Data(QStringLiteral("TIPHELP.TXT"))), "tips");
    EXPECT_FALSE(Settings().contains(kRememberedFolderKey));
}

} // namespace
