/*
 * Checks deleting, making folders, renaming and reading picture properties against real files in
 * temporary folders. A test of a command sets State().CurrentFile, queues a message answer or a
 * dialog handler, calls a function of services_, and then compares the disk, the recorded messages
 * and the file list. Answers and handlers have to be in place before the call, since its dialogs
 * are dealt with before it returns. Renaming and reading properties are also called directly where
 * the returned value is what matters.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "FileCommandsFixture.h"
#include "pictures/FileRenaming.h"
#include "pictures/FormatNames.h"
#include "pictures/PictureProperties.h"
#include "pictures/ProPert1.h"
#include "pictures/Rename1.h"
#include "support/AnimationFiles.h"
#include "support/FileTestHelpers.h"
#include "support/OldRasterFiles.h"

namespace {

// --- Delete --------------------------------------------------------------------

class DeleteTest : public FileCommandsFixture
{
protected:
    void SetUp() override
    {
        FileCommandsFixture::SetUp();
        ASSERT_TRUE(data_.isValid());
        savedData_ = qgetenv("XDG_DATA_HOME");
        // The trash folder is looked up under XDG_DATA_HOME, so this sends deleted files to a
        // temporary folder and keeps them out of the user's own trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    }
    void TearDown() override
    {
        // A variable that was unset before comes back empty, which the XDG base directory rules
        // treat as unset.
        qputenv("XDG_DATA_HOME", savedData_);
        FileCommandsFixture::TearDown();
    }

    QTemporaryDir data_;
    QByteArray savedData_;
};

TEST_F(DeleteTest, YesMovesTheFileToTheTrashAndNoKeepsIt)
{
    const QString path = MakeFile(QStringLiteral("beach.jpg"));
    State().CurrentFile = path;
    messages_.Answer(MessageAnswer::No);
    services_.DeleteCurrentFile();
    EXPECT_TRUE(QFile::exists(path));
    // The question is the sole message after No. The list is not cleared, so the second round
    // below brings the count to 2 and shows that a successful delete adds no message of its own.
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_TRUE(messages_.Shown()[0].Text.contains(path));
    EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::YesNo);

    messages_.Answer(MessageAnswer::Yes);
    services_.DeleteCurrentFile();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(data_.filePath(QStringLiteral("Trash/info/beach.jpg.trashinfo"))));
    EXPECT_FALSE(items_.contains(path)); // the list was refreshed
    EXPECT_EQ(messages_.Shown().size(), 2);
    // Deleting leaves the current file's name as it was, although the file itself is gone.
    EXPECT_EQ(State().CurrentFile, path);
}

TEST_F(DeleteTest, AFailingTrashKeepsTheFileAndSaysSo)
{
    // Puts an ordinary file where the trash folder has to be, so the trash cannot be created.
    // MakeFile works from dir_, so the name climbs out of it and into data_, which relies on both
    // temporary folders having the same parent.
    MakeFile(QStringLiteral("../") + QFileInfo(data_.path()).fileName() + QStringLiteral("/Trash"));
    const QString path = MakeFile(QStringLiteral("keep.jpg"));
    State().CurrentFile = path;
    messages_.Answer(MessageAnswer::Yes);
    services_.DeleteCurrentFile();
    EXPECT_TRUE(QFile::exists(path));
    // The first message is the question and the second reports the failure.
    ASSERT_EQ(messages_.Shown().size(), 2);
    EXPECT_TRUE(messages_.Texts()[1].startsWith(
        QStringLiteral("The File was not Moved to the Trash - ") + path));
}

TEST_F(DeleteTest, NamesThatAreNoLocalFileTouchNothing)
{
    const QString relative = QStringLiteral("beach.jpg");
    MakeFile(relative);
    const QString cwd = QDir::currentPath();
    // From this folder the relative name finds a real file, so a refusal must come from the form
    // of the name and not from a missing file.
    QDir::setCurrent(dir_.path());
    for (const QString& name : {QStringLiteral("http://example.com/beach.jpg"),
                                QStringLiteral("TWAIN ACQUIRE IMAGE"), relative}) {
        State().CurrentFile = name;
        messages_.Clear();
        messages_.Answer(MessageAnswer::Yes);
        services_.DeleteCurrentFile();
        ASSERT_EQ(messages_.Shown().size(), 1) << name.toStdString();
        // The single message is not a Yes/No question, so the name is refused before a deletion is
        // offered and the queued Yes confirms nothing.
        EXPECT_NE(messages_.Shown()[0].Buttons, MessageButtons::YesNo);
    }
    // The working folder belongs to the whole process, so it is put back before later tests run
    // and before the temporary folder goes away.
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QFile::exists(dir_.filePath(relative)));
    EXPECT_FALSE(QDir(data_.filePath(QStringLiteral("Trash"))).exists());
}

// --- New folder ------------------------------------------------------------------

class NewFolderTest : public FileCommandsFixture
{};

TEST_F(NewFolderTest, MadeInTheListsFolderAndSelectedOnTheFindTab)
{
    MakeFile(QStringLiteral("a.jpg"));
    QDir(dir_.path()).mkdir(QStringLiteral("Albums"));
    // MakeFile and mkdir do not touch the snapshot, so the list is taken again to hold both
    // entries before the command runs.
    ListFolder();
    selectedTab_ = 2; // from the Pictures tab
    const QString cwd = QDir::currentPath();
    services_.CreateNewFolder();
    const QString made = dir_.filePath(QStringLiteral("New Folder"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(tabs_, QList<int>{1});
    ASSERT_GE(selectedItem_, 0);
    // Folders come first and then names, so New Folder falls between Albums and a.jpg. The index
    // is right only if it was looked up after the list was refreshed.
    EXPECT_EQ(items_[selectedItem_], made);
    EXPECT_EQ(QDir::currentPath(), cwd);
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // Again: no numbering, the message.
    services_.CreateNewFolder();
    EXPECT_EQ(messages_.Texts(),
              QStringList{QStringLiteral("Folder Already Exists in this Folder")});
    // The refused second call does not switch tabs again, so the one switch recorded is still that
    // of the first call.
    EXPECT_EQ(tabs_.size(), 1);
}

TEST_F(NewFolderTest, AListWithoutAFolderGetsTheMessage)
{
    listFolder_.clear(); // the Network node
    services_.CreateNewFolder();
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral(
                                     "Please Select a Folder or Disk to Create the New Folder")});
}

// --- Rename ----------------------------------------------------------------------

class RenameTest : public FileCommandsFixture
{
protected:
    // Runs the rename window for CurrentFile with the entry typed and OK.
    void RenameThrough(const QString& typed)
    {
        windowClosed_ = false;
        // The handler plays the user while the window is up, so it is installed before RenameFile
        // is called. It captures locals by reference, including typed, which must still exist when
        // the window runs.
        modal_.Always([&](QDialog& dialog) {
            auto& window = static_cast<Rename1&>(dialog);
            window.Text1_1->setText(typed);
            window.OKBtn_Click();
            // A dialog's result is Rejected until it is accepted, so reading it straight after the
            // click tells a window that closed on OK from one that stayed open with a message.
            windowClosed_ = window.result() == QDialog::Accepted;
        });
        services_.RenameFile();
    }

    bool windowClosed_ = false;
};

// Each row renames a fresh file and checks the message, the window, the refresh and the disk. The
// entry replaces the base name while the old extension is appended in capitals: beach.jpg with
// "sea" gives sea.JPG, and with "sea.png" it gives sea.png.JPG.
TEST_F(RenameTest, EntriesGiveANameInTheSameFolderOrARefusal)
{
    // Holds "bytes" where the files being renamed hold "old bytes", so overwriting it would show
    // in the check at the end of each row.
    MakeFile(QStringLiteral("taken.JPG"));
    const struct
    {
        const char* file;
        const char* typed;
        const char* result;  // the file afterwards; nullptr: the old file stays
        const char* message; // nullptr: "File Rename Successful"
        // A taken name closes the window as a success does, although nothing is renamed. The other
        // refusals leave it open for another try.
        bool closes;
    } cases[] = {
        {"beach.jpg", "sea", "sea.JPG", nullptr, true},
        {"beach.jpg", "sea.png", "sea.png.JPG", nullptr, true},
        {"beach.jpg", " tide ", " tide .JPG", nullptr, true}, // as typed
        {"notes", "memo", "memo", nullptr, true},             // no trailing "."
        {"beach.jpg", "   ", nullptr, "You must Enter a New Name for the File", false},
        {"beach.jpg", "taken", nullptr, "File already exists - Cannot use this new File Name",
         true},
        {"beach.jpg", "../x", nullptr, "The New Name must be a File Name alone", false},
        {"beach.jpg", "a/b", nullptr, "The New Name must be a File Name alone", false},
        {"beach.jpg", "..", nullptr, "The New Name must be a File Name alone", false},
    };
    for (const auto& c : cases) {
        const QString old = MakeFile(QString::fromLatin1(c.file), "old bytes");
        State().CurrentFile = old;
        messages_.Clear();
        // The counter runs on through the rows, so a refresh shows as growth from this value and
        // not as a fixed number.
        const int refreshesBefore = refreshes_;
        RenameThrough(QString::fromLatin1(c.typed));
        const QString label = QStringLiteral("%1 <- '%2'").arg(c.file, c.typed);
        ASSERT_EQ(messages_.Shown().size(), 1) << label.toStdString();
        if (c.message)
            EXPECT_TRUE(messages_.Texts()[0].startsWith(QString::fromLatin1(c.message)))
                << label.toStdString();
        else
            EXPECT_EQ(messages_.Texts()[0], QStringLiteral("File Rename Successful"));
        EXPECT_EQ(windowClosed_, c.closes) << label.toStdString();
        // The refresh goes with the closing of the window, not with success: the row with the
        // taken name refreshes too.
        EXPECT_EQ(refreshes_ > refreshesBefore, c.closes) << label.toStdString();
        if (c.result) {
            EXPECT_FALSE(QFile::exists(old)) << label.toStdString();
            EXPECT_EQ(ReadBack(dir_.filePath(QString::fromLatin1(c.result))), "old bytes");
            // Clears the name for later rows, which start again from a new beach.jpg.
            QFile::remove(dir_.filePath(QString::fromLatin1(c.result)));
        } else {
            EXPECT_EQ(ReadBack(old), "old bytes") << label.toStdString();
        }
        EXPECT_EQ(ReadBack(dir_.filePath(QStringLiteral("taken.JPG"))), "bytes");
        // Catches a path being cut down to its last part, as when "../x" is accepted as plain x
        // and leaves x.JPG in this folder.
        EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("x*")}).isEmpty());
        // A renamed file stays the current file under its new name.
        EXPECT_EQ(State().CurrentFile,
                  c.result ? dir_.filePath(QString::fromLatin1(c.result)) : old);
        QFile::remove(old);
    }
}

TEST_F(RenameTest, KeepsPermissionsAndTimes)
{
    const QString old = MakeFile(QStringLiteral("beach.jpg"));
    ASSERT_EQ(chmod(QFile::encodeName(old).constData(), 0640), 0);
    // The fields are access time and modification time, in seconds since 1970. A moment far in the
    // past cannot be confused with the time a newly written copy would get.
    const utimbuf times{1000000000, 1000000000};
    ASSERT_EQ(utime(QFile::encodeName(old).constData(), &times), 0);
    // Calls the rename step without its window, since permissions and times depend on how the file
    // is moved and not on the dialog.
    const RenameOutcome outcome = RenameFileInPlace(old, QStringLiteral("sea"));
    ASSERT_EQ(outcome.Status, RenameStatus::Renamed);
    EXPECT_EQ(outcome.NewPath, dir_.filePath(QStringLiteral("sea.JPG")));
    const QFileInfo renamed(outcome.NewPath);
    // The word struct is needed because stat is also the name of the function called below.
    struct stat info
    {};
    ASSERT_EQ(stat(QFile::encodeName(outcome.NewPath).constData(), &info), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits to compare.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(renamed.lastModified().toSecsSinceEpoch(), 1000000000);
}

TEST_F(RenameTest, FailuresOtherThanATakenNameSayWhyAndKeepTheWindowOpen)
{
    // A missing file, and a name too long for the file system.
    const QString gone = dir_.filePath(QStringLiteral("gone.jpg"));
    // No file of this name was made, so the rename fails on its source and not on the new name.
    State().CurrentFile = gone;
    RenameThrough(QStringLiteral("sea"));
    EXPECT_EQ(messages_.Texts().last(),
              QStringLiteral("File: ") + gone +
                  QStringLiteral(" not Found - Use Save as to Recreate File"));
    EXPECT_FALSE(windowClosed_);

    State().CurrentFile = MakeFile(QStringLiteral("beach.jpg"));
    // 300 characters go past the 255 bytes that common Linux file systems allow for one name.
    RenameThrough(QString(300, QLatin1Char('n')));
    EXPECT_EQ(messages_.Texts().last(), QStringLiteral("Error: 52 - Bad file name or number"));
    EXPECT_FALSE(windowClosed_);
    EXPECT_TRUE(QFile::exists(State().CurrentFile));

    // A folder the user may not write: run as an ordinary user, since
    // permission bits stop nothing for root.
    const QString locked = dir_.filePath(QStringLiteral("locked"));
    QDir().mkdir(locked);
    const QString inside = QDir(locked).filePath(QStringLiteral("a.jpg"));
    MakeFile(QStringLiteral("locked/a.jpg"));
    // Temporary folders are made for their owner alone. The child may run as another user, who
    // must be able to pass through this one to reach the locked folder.
    chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    // Readable and searchable but not writable. Renaming changes the folder's entries, so it is
    // the folder's write bit that counts and not the file's.
    chmod(QFile::encodeName(locked).constData(), 0555);
    // No worker may hold a lock the child would need.
    QThreadPool::globalInstance()->waitForDone();
    // A process that has given up root cannot take it back, so a child does it and the test
    // process keeps its rights for the clean-up.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process would no longer be allowed
        // to change it. Status 99 tells the parent that giving up root failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        const RenameOutcome outcome = RenameFileInPlace(inside, QStringLiteral("b"));
        // The error number travels to the parent as the exit status, with 98 for an outcome other
        // than Failed. _exit skips the clean-up inherited from the parent, which would otherwise
        // run a second time in the child.
        _exit(outcome.Status == RenameStatus::Failed ? outcome.Error.Number : 98);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Made writable again before the assertions, so the temporary folder can be removed even if
    // one of them ends the test.
    chmod(QFile::encodeName(locked).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ErrorNumber::PermissionDenied);
    EXPECT_TRUE(QFile::exists(inside));
    EXPECT_EQ(ErrorFromErrno(EACCES).Message(), QStringLiteral("Error: 70 - Permission denied"));
}

// --- Properties ------------------------------------------------------------------

class PropertiesTest : public FileCommandsFixture
{
protected:
    // A fixed locale, so that 921600 reads "921,600.00" whatever the language of the machine
    // running the test.
    const QLocale english_{QLocale::English, QLocale::UnitedStates};
};

TEST_F(PropertiesTest, APictureShowsItsNineRows)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(30, 90, 150));
    // 2835 dots per metre times 0.0254 is 72.009, which is shown as 72.
    photo.setDotsPerMeterX(2835); // 72 dpi
    photo.setDotsPerMeterY(2835);
    const QString path = dir_.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(path, "jpeg"));
    // The JPEG's length depends on the encoder, so the expected size is read from the disk and not
    // written out as a number.
    const qint64 size = QFileInfo(path).size();

    const PictureProperties rows = ReadPictureProperties(path, 1, english_);
    ASSERT_EQ(rows.Kind, PropertiesKind::Picture);
    ASSERT_TRUE(rows.Loaded);
    // The rows in order: depth, colours, format, height, width, size on disk, size in memory, and
    // the two resolutions. Colours are 2 to the power of 24, and the size in memory is 640 x 480
    // pixels x 3 bytes = 921,600.
    const std::array<QString, kPropertyRows> expected = {
        QStringLiteral("24"),
        QStringLiteral("16,777,216.00"),
        QStringLiteral("JPEG File Interchange Format"),
        QStringLiteral("480"),
        QStringLiteral("640"),
        english_.toString(double(size), 'f', 2),
        QStringLiteral("921,600.00"),
        QStringLiteral("72"),
        QStringLiteral("72")};
    EXPECT_EQ(rows.Values, expected);
}

TEST_F(PropertiesTest, OtherTypesShowTheirSizeOrNothing)
{
    const PictureProperties wav = ReadPictureProperties(
        MakeFile(QStringLiteral("tune.wav"), QByteArray(1234, 'w')), 1, english_);
    EXPECT_EQ(wav.Kind, PropertiesKind::DiskSizeOnly);
    // Row 5 is the size on disk, the one row a file of this kind fills; 1234 bytes give
    // "1,234.00".
    EXPECT_EQ(wav.Values[5], QStringLiteral("1,234.00"));

    for (const char* name : {"paper.pdf", "track.dat", "thing.xyz", "TWAIN ACQUIRE IMAGE"})
        EXPECT_EQ(ReadPictureProperties(MakeFile(QString::fromLatin1(name)), 1).Kind,
                  PropertiesKind::NotSupported)
            << name;

    // The extension alone makes this a picture, so Kind is still Picture when the bytes cannot be
    // decoded. Loaded is what tells whether the rows hold values.
    const PictureProperties broken =
        ReadPictureProperties(MakeFile(QStringLiteral("broken.png"), "no picture"), 1);
    EXPECT_EQ(broken.Kind, PropertiesKind::Picture);
    EXPECT_FALSE(broken.Loaded);
    EXPECT_TRUE(broken.Values[0].isEmpty());
    EXPECT_FALSE(ReadPictureProperties(QStringLiteral("http://example.com/a.jpg"), 1).Loaded);
}

// The resolutions are the file's own, not those of the small decode the
// window reads the picture through.
TEST_F(PropertiesTest, TheResolutionsAreThoseTheFileStates)
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    // 300 dpi becomes 11811 dots per metre and 150 dpi becomes 5906; turned back and rounded they
    // give 300 and 150 again. The two differ so that swapped directions would show.
    picture.setDotsPerMeterX(qRound(300 / 0.0254));
    picture.setDotsPerMeterY(qRound(150 / 0.0254));
    for (const char* format : {"png", "jpg", "bmp", "tif"}) {
        SCOPED_TRACE(format);
        // The format string serves as the file's extension and as the name of the writer, so the
        // contents match what the extension promises.
        const QString path = dir_.filePath(QStringLiteral("page.") + QLatin1StringView(format));
        ASSERT_TRUE(picture.save(path, format));
        const PictureProperties rows = ReadPictureProperties(path, 1, english_);
        ASSERT_TRUE(rows.Loaded);
        EXPECT_EQ(rows.Values[4], QStringLiteral("320"));
        EXPECT_EQ(rows.Values[7], QStringLiteral("300"));
        EXPECT_EQ(rows.Values[8], QStringLiteral("150"));
    }
}

// GEM and old paint pictures are among the pictures of the file-type table
// but past MAC, so the window shows only their size on disk, even for a
// picture it reads.
TEST_F(PropertiesTest, GemAndOldPaintPicturesShowOnlyTheirDiskSize)
{
    const QImage values = OldRasterFiles::SampleValues(30, 20, 2);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"gem.img", OldRasterFiles::GemImg(values, 1, false)},
        {"paint.msp", OldRasterFiles::Msp(values, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeFile(QString::fromLatin1(c.name), c.bytes);
        const PictureProperties rows = ReadPictureProperties(path, 1, english_);
        EXPECT_EQ(rows.Kind, PropertiesKind::DiskSizeOnly);
        // Loaded is true here with eight rows empty, so it does not promise that each row has a
        // value.
        ASSERT_TRUE(rows.Loaded);
        // Compares emptiness with the row number, so the test fails both when row 5 is missing and
        // when another row is filled.
        for (int row = 0; row < kPropertyRows; ++row)
            EXPECT_EQ(rows.Values[row].isEmpty(), row != 5) << row;
        EXPECT_EQ(rows.Values[5], english_.toString(double(c.bytes.size()), 'f', 2));
    }
    // The same old paint picture under a name of the pictures read in full
    // shows its format's name.
    const QString renamed =
        MakeFile(QStringLiteral("paint.pcx"), OldRasterFiles::Msp(values, true));
    // The extension decides how many rows are shown, while the format's name and the depth come
    // from the contents: a .pcx name still gives the Microsoft Paint format at 1 bit.
    const PictureProperties rows = ReadPictureProperties(renamed, 1, english_);
    ASSERT_TRUE(rows.Loaded);
    EXPECT_EQ(rows.Values[2], QStringLiteral("Microsoft Paint Format"));
    EXPECT_EQ(rows.Values[0], QStringLiteral("1"));
}

// A cursor keeps its hotspot where an icon keeps its depth, and icons may
// leave that field 0: the depth shown is the one the picture itself is
// stored at, and the colours follow from it.
TEST_F(PropertiesTest, IconsAndCursorsShowTheDepthTheirPictureIsStoredAt)
{
    const struct
    {
        const char* name;
        // The type field of the file's header: 1 for an icon, 2 for a cursor.
        quint16 type;
        int bits;
        // The two directory fields that hold planes and depth in an icon but the hotspot in a
        // cursor. In paletted.cur they are {1, 32}, which would pass for 32 bits, while the
        // picture is stored at 8.
        QPoint entry;
        // 2 to the power of the depth: 1 bit gives 2, 4 give 16 and 8 give 256. A depth of 32
        // shows the same 16,777,216 as 24.
        const char* colours;
        const char* format;
    } cases[] = {
        {"hot-1-32.cur", 2, 32, {1, 32}, "16,777,216.00", "Windows Cursor Format"},
        {"hot-5-7.cur", 2, 32, {5, 7}, "16,777,216.00", "Windows Cursor Format"},
        {"paletted.cur", 2, 8, {1, 32}, "256.00", "Windows Cursor Format"},
        {"sixteen.cur", 2, 4, {0, 0}, "16.00", "Windows Cursor Format"},
        {"two.cur", 2, 1, {16, 24}, "2.00", "Windows Cursor Format"},
        {"unstated.ico", 1, 24, {0, 0}, "16,777,216.00", "Windows Icon Format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            MakeFile(QString::fromLatin1(c.name), CursorFile(c.type, c.bits, c.entry));
        const PictureProperties rows = ReadPictureProperties(path, 1, english_);
        ASSERT_TRUE(rows.Loaded);
        EXPECT_EQ(rows.Values[0], QString::number(c.bits));
        EXPECT_EQ(rows.Values[1], QLatin1StringView(c.colours));
        EXPECT_EQ(rows.Values[2], QLatin1StringView(c.format));
        EXPECT_EQ(rows.Values[3], QStringLiteral("32"));
        EXPECT_EQ(rows.Values[4], QStringLiteral("32"));
    }
}

TEST_F(PropertiesTest, ThePageAskedForWhenTheFileHasIt)
{
    const QString tiff = MakeThreePageTiff(QStringLiteral("pages.tif"));
    // Its size differs from the 60 x 40 of the TIFF pages, so the rows show which of the two files
    // was read.
    const QString single = MakePicture(QStringLiteral("one.png"), {33, 22}, Qt::red);
    EXPECT_EQ(ReadPictureProperties(tiff, 3, english_).Values[4], QStringLiteral("60"));
    // Page 3 of a one-page file: its only page, not empty rows.
    const PictureProperties one = ReadPictureProperties(single, 3, english_);
    ASSERT_TRUE(one.Loaded);
    EXPECT_EQ(one.Values[4], QStringLiteral("33"));
    EXPECT_EQ(one.Values[3], QStringLiteral("22"));
}

TEST_F(PropertiesTest, TheWindowOpensOnceForTheFileItWasOpenedFor)
{
    const QString first = MakePicture(QStringLiteral("first.png"), {40, 30}, Qt::red);
    State().CurrentFile = first;
    services_.ShowProperties();
    ProPert1* window = commands_->PropertiesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Image Properties"));
    EXPECT_EQ(window->Label1_0->text(), first);
    EXPECT_EQ(window->Label2[4]->text(), QStringLiteral("40"));

    State().CurrentFile = MakeFile(QStringLiteral("other.wav"));
    services_.ShowProperties();
    // A second request while the window is open gives the same window, still showing the first
    // file although the current file has changed.
    EXPECT_EQ(commands_->PropertiesWindow(), window);
    EXPECT_EQ(window->FilePath(), first);

    services_.UnloadWindows();
    // Deletion is put off to the event loop, which is not running in the test. Sending the pending
    // deletions by hand completes the unloading, after which the pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(commands_->PropertiesWindow(), nullptr);

    // A sound file: only the size on disk; a PDF: the message.
    services_.ShowProperties();
    window = commands_->PropertiesWindow();
    ASSERT_NE(window, nullptr);
    // isVisibleTo asks whether the label would show if its window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window->Label2[5]->isVisibleTo(window));
    EXPECT_FALSE(window->Label2[0]->isVisibleTo(window));
    window->OKBtn_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    State().CurrentFile = MakeFile(QStringLiteral("paper.pdf"));
    services_.ShowProperties();
    // The PDF's message is the only one recorded, so the earlier windows opened without one.
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral(
                                     "Cannot determine File Properties for this type of File")});
}

TEST_F(PropertiesTest, AFileNameInMarkupShowsAsItsCharacters)
{
    const QString path = MakePicture(QStringLiteral("<b>x<i>y.png"), {40, 30}, Qt::red);
    State().CurrentFile = path;
    services_.ShowProperties();
    ProPert1* window = commands_->PropertiesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Label1_0->text(), path);
    // text() returns the string as it was set whether or not it is drawn as markup, so the format
    // must be checked too. A label left on automatic detection could draw <b> as bold.
    EXPECT_EQ(window->Label1_0->textFormat(), Qt::PlainText);
    for (QLabel* value : window->Label2)
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
    services_.UnloadWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The rename window names the same file the same way.
    QString shown;
    // Starts as the default of a label, so the check below fails if the handler does not run or
    // the label was left at that default.
    Qt::TextFormat format = Qt::AutoText;
    modal_.Always([&](QDialog& dialog) {
        auto& rename = static_cast<Rename1&>(dialog);
        shown = rename.Label1_2->text();
        format = rename.Label1_2->textFormat();
        // Ends the window without a rename, so the labels are read and the file is left alone.
        rename.CancelBtn_Click();
    });
    services_.RenameFile();
    EXPECT_EQ(shown, path);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(FormatNamesTest, CodesHaveTheirNames)
{
    // 0 and 143 lie on either side of the named codes tried here and must both fall back to
    // "Unknown format".
    const struct
    {
        int code;
        const char* name;
    } cases[] = {{0, "Unknown format"},
                 {1, "ZSoft PCX"},
                 {10, "JPEG File Interchange Format"},
                 {88, "Tagged Image File Format"},
                 {94, "Tagged Image File LZW Compressed Forma"},
                 {131, "CALS Raster Format"},
                 {142, "Silicon Graphics Image"},
                 {143, "Unknown format"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFormatName(c.code), QString::fromLatin1(c.name)) << c.code;

    // Every format read has a name.
    for (int format = int(PictureFormat::Jpeg); format <= int(PictureFormat::Iff); ++format)
        EXPECT_NE(GetFormatName(FormatCodeOf(PictureFormat(format))),
                  QStringLiteral("Unknown format"))
            << format;
    // The code depends on the extension as well as the format: Ico with ANI gets a name of its
    // own.
    EXPECT_EQ(GetFormatName(FormatCodeOf(PictureFormat::Ico, QStringLiteral("ANI"))),
              QStringLiteral("ANI File Format"));
}

} // namespace
