/*
 * Tests the list of picture addresses on its own and through the GetURL1 window, both working on
 * one file in a temporary program folder. The list tests call Load, Save and the editing methods
 * directly and compare entries, selection and bytes. The window tests press its buttons by calling
 * their handlers, then look at the file, the shared State and what the hooks received. Closed
 * windows are deleted later, so these tests end by running the pending deletions themselves.
 */
#include <QApplication>
#include <QKeyEvent>
// The picture-address list, its file and its window.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/window/HelpWindow.h"
#include "fakes/ScriptedMessages.h"
#include "shared/HelpPage.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"
#include "web/GetURL1.h"
#include "web/PictureAddressList.h"

namespace {

class PictureAddressListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window is given no path, so the program folder must be set before one is made; it
        // then finds the same file as path_.
        State().ProgramFolder = dir_.path();
        path_ = PictureAddressListPath(dir_.path());
    }

    void WriteBytes(const QByteArray& bytes)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Gives a marker text when the file cannot be opened, so that a missing file is not mistaken
    // for an empty one.
    QByteArray Bytes() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    QString path_;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(PictureAddressListTest, EntriesGoBackToTheFileByteForByte)
{
    PictureAddressList list;
    list.Entries = {QStringLiteral("  http://a.example/x,y.jpg "),
                    QStringLiteral("http://b.example/é.png"), QString()};
    // Save and Load return an error if there is one, so false means success. Every entry ends in
    // CRLF, which makes the empty third entry a bare CRLF that survives the way back.
    ASSERT_FALSE(list.Save(path_));
    EXPECT_EQ(Bytes(),
              QByteArray("  http://a.example/x,y.jpg \r\nhttp://b.example/\xc3\xa9.png\r\n\r\n"));
    PictureAddressList read;
    ASSERT_FALSE(read.Load(path_));
    EXPECT_EQ(read.Entries, list.Entries);
    // Loading selects the first entry, or -1 when there is none.
    EXPECT_EQ(read.Selected, 0);

    // LF-only and Windows-1252 files read alike; an empty list is a 0-byte file.
    WriteBytes("http://c.example/\xe9t\xe9.gif\nhttp://d.example/a.png");
    ASSERT_FALSE(read.Load(path_));
    // The byte 0xE9 followed by "t" is not valid UTF-8, so the file is read as Windows-1252. The
    // last line counts although no line break ends it.
    EXPECT_EQ(read.Entries, (QStringList{QStringLiteral("http://c.example/été.gif"),
                                         QStringLiteral("http://d.example/a.png")}));
    read.Entries.clear();
    ASSERT_FALSE(read.Save(path_));
    EXPECT_EQ(Bytes(), QByteArray());

    // A missing file is an empty list.
    QFile::remove(path_);
    ASSERT_FALSE(read.Load(path_));
    EXPECT_TRUE(read.Entries.isEmpty());
    EXPECT_EQ(read.Selected, -1);
}

TEST_F(PictureAddressListTest, OpenAddsOnlyNewAddressesAndTheButtonsKeepToTheEnds)
{
    PictureAddressList list;
    list.Entries = {QStringLiteral(" http://a/1.jpg"), QStringLiteral("http://a/2.jpg")};
    list.AddOpened(QStringLiteral("http://a/1.jpg  ")); // other blanks: the same
    list.AddOpened(QStringLiteral("http://a/2.JPG"));   // other case: new
    // Only the comparison ignores blanks at the ends: the first entry keeps its leading blank.
    EXPECT_EQ(list.Entries,
              (QStringList{QStringLiteral(" http://a/1.jpg"), QStringLiteral("http://a/2.jpg"),
                           QStringLiteral("http://a/2.JPG")}));

    list.Selected = 0;
    list.MoveUp();
    EXPECT_EQ(list.Selected, 0);
    list.MoveDown();
    // The selection moves with its entry. The order is now 2.jpg, 1.jpg, 2.JPG.
    EXPECT_EQ(list.Selected, 1);
    EXPECT_EQ(list.Entries.at(1), QStringLiteral(" http://a/1.jpg"));
    list.Selected = 2;
    list.MoveDown();
    EXPECT_EQ(list.Selected, 2);
    list.DeleteSelected();
    // Deleting entry 2 selects the one above it, index 1. Deleting entry 0 gives -1 by the same
    // step, although an entry is left.
    EXPECT_EQ(list.Selected, 1);
    list.Selected = 0;
    list.DeleteSelected();
    EXPECT_EQ(list.Selected, -1); // the first deleted: no selection
    EXPECT_EQ(list.Entries, QStringList{QStringLiteral(" http://a/1.jpg")});
    list.DeleteSelected(); // nothing selected: nothing happens
    EXPECT_EQ(list.Entries.size(), 1);

    // The time-out's removal: the first trimmed match only.
    list.Entries = {QStringLiteral("x"), QStringLiteral(" http://f/1.png "),
                    QStringLiteral("http://f/1.png")};
    EXPECT_TRUE(list.RemoveFirstTrimmed(QStringLiteral("http://f/1.png")));
    // The entry with blanks comes first and is removed; the exact match behind it stays.
    EXPECT_EQ(list.Entries, (QStringList{QStringLiteral("x"), QStringLiteral("http://f/1.png")}));
    EXPECT_FALSE(list.RemoveFirstTrimmed(QStringLiteral("http://f/9.png")));
}

TEST_F(PictureAddressListTest, AListNotReadWholeIsNeverWrittenOverTheFile)
{
    // Something by the list's name that cannot be read as a file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("PictList.INI")));
    // A folder by that name makes reading fail in a way that differs from a missing file, which
    // would count as an empty list.
    PictureAddressList list;
    EXPECT_TRUE(list.Load(path_).has_value());
    EXPECT_FALSE(list.ReadWhole());
    EXPECT_TRUE(list.Entries.isEmpty());
    list.Entries = {QStringLiteral("http://new/1.jpg")};
    // After the failed load Save must refuse even with entries to write, or a short list could
    // replace one that was never read.
    EXPECT_TRUE(list.Save(path_).has_value());
    EXPECT_TRUE(QFileInfo(path_).isDir());

    // The window says so once, and closing it writes nothing.
    auto* window = new GetURL1({});
    EXPECT_EQ(messages_.Shown().size(), 1);
    window->ExitBtn_Click();
    // Closing goes through the same refusal but must not show a second message.
    EXPECT_EQ(messages_.Shown().size(), 1);
    EXPECT_TRUE(QFileInfo(path_).isDir());
    // No event loop runs here, so a delayed deletion would stay pending; this call carries it out.
    // The window pointer must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PictureAddressListTest, F1AndTheHelpButtonAskForThePictureAddressesPage)
{
    auto* window = new GetURL1({});
    QList<int> asked;
    // The handler is shared by the whole program and refers to a local list, so it is taken out
    // again before the test ends.
    SetContextHelpHandler([&](int context) { asked << context; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to the edit box, where the user would be typing, so F1 has to work from inside
    // the window's fields.
    QApplication::sendEvent(window->Text1, &f1);
    window->HelpBtn_Click();
    SetContextHelpHandler({});
    EXPECT_EQ(asked, (QList<int>{HelpPictureAddresses, HelpPictureAddresses}));
    window->ExitBtn_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PictureAddressListTest, TheWindowOpensAnAddressAndKeepsItForNextTime)
{
    WriteBytes("http://a/1.jpg\r\n");
    QStringList displayed;
    int loads = 0;
    GetURL1::Hooks hooks;
    // Plays the picture view: it counts a load only for a .png and only if InternetPictureLoading
    // is already set when the call comes. The second hook shows the window that count.
    hooks.DisplayFile = [&](const QString& path) {
        displayed << path;
        if (path.endsWith(QLatin1StringView(".png")) && State().InternetPictureLoading)
            ++loads; // the picture view took it
    };
    hooks.AddressLoadCount = [&] { return loads; };

    auto* window = new GetURL1(hooks);
    EXPECT_TRUE(State().PictListWindowOpen);
    EXPECT_EQ(window->Text1->text(), QStringLiteral("http://a/1.jpg")); // the first selected
    window->Text1->setText(QStringLiteral(" http://b/2.png"));
    window->OpenBtn_Click();
    // The leading blank is gone in what is displayed, in CurrentFile and in the saved line, and
    // the new address goes to the end of the list.
    EXPECT_EQ(displayed, QStringList{QStringLiteral("http://b/2.png")});
    EXPECT_EQ(State().CurrentFile, QStringLiteral("http://b/2.png"));
    EXPECT_TRUE(State().InternetPictureLoading); // the picture view loads it
    EXPECT_FALSE(State().PictListWindowOpen);
    EXPECT_EQ(Bytes(), QByteArray("http://a/1.jpg\r\nhttp://b/2.png\r\n"));

    // An address routed elsewhere (here a sound) leaves no address load behind.
    window = new GetURL1(hooks);
    window->Text1->setText(QStringLiteral("http://c/song.mp3"));
    window->OpenBtn_Click();
    // The .mp3 leaves the load count unchanged, so the flag must not stay set. The address is
    // saved all the same, as the next file check shows.
    EXPECT_FALSE(State().InternetPictureLoading);

    // The time-out's removal with the window closed goes through the file.
    RemoveFailedPictureAddress(QStringLiteral("http://b/2.png "), nullptr);
    // The address was passed with a blank at its end and still matched the line in the file.
    EXPECT_EQ(Bytes(), QByteArray("http://a/1.jpg\r\nhttp://c/song.mp3\r\n"));
    // With the window open, through the window, which closes.
    window = new GetURL1(hooks);
    RemoveFailedPictureAddress(QStringLiteral("http://a/1.jpg"), window);
    EXPECT_FALSE(State().PictListWindowOpen);
    // The check is on the file again, so the window has to save its shortened list as it closes.
    EXPECT_EQ(Bytes(), QByteArray("http://c/song.mp3\r\n"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
