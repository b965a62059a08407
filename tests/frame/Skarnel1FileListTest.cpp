// The Find tab's file list follows its folder: what the program writes
// there shows as soon as the command returns, what another program writes
// or deletes shows when the list has seen the change; the selected file
// stays selected.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/dialogs/ImagingDialogs.h"
#include "components/files/ShellFileList.h"
#include "components/pictures/PictureSaving.h"
#include "components/window/TabStrip.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/EdtImage1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

// The names come in row order, so a position in the result is also the item's index in the list.
// SelectByName() depends on that, and the comparisons with whole lists check the order as well.
QStringList NamesOf(const ShellFileList& list)
{
    QStringList names;
    for (int i = 0; i < list.ItemCount(); ++i)
        names << QFileInfo(list.ItemPath(i)).fileName();
    return names;
}

// Asks the list itself for its selection, not State().CurrentFile, so a test can check the two
// separately.
QString CurrentName(const ShellFileList& list)
{
    return QFileInfo(list.ItemPath(list.CurrentItemIndex())).fileName();
}

// Selects the named item as a click does, so that it is the current file.
void SelectByName(Skarnel1& window, const QString& name)
{
    ShellFileList& list = *window.Finding().PTxShList1;
    // indexOf() gives -1 for a name that is not listed, and the assertion stops here before it is
    // used as a row. A failed ASSERT leaves only this helper; the calling test runs on.
    const int index = static_cast<int>(NamesOf(list).indexOf(name));
    ASSERT_GE(index, 0) << name.toStdString();
    list.SetCurrentItem(index);
    // The commands work on State().CurrentFile, so moving the list's selection is not enough; the
    // assertion below makes sure both name the same file.
    window.Finding().SelectListItem();
    ASSERT_EQ(State().CurrentFile, list.ItemPath(index));
}

// Gives each test a fresh folder with three pictures and a text file. The fakes are members and
// the window is a local of the test body, so the window is gone before the fakes and folders it
// uses.
class Skarnel1FileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        for (const char* name : {"a.png", "b.png", "c.png"})
            ASSERT_FALSE(SavePlainPicture(files.path(), QString::fromLatin1(name), QSize(24, 16),
                                          Qt::darkCyan)
                             .isEmpty());
        // The local QFile closes when SetUp() returns, so the text is on disk before a window
        // lists the folder.
        QFile notes(Path("notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("some notes\n");
    }

    QString Path(const QString& name) const { return QDir(files.path()).filePath(name); }

    // The shown folder is separate from the program and data folders, so files the program keeps
    // for itself never turn up among the expected names.
    QTemporaryDir programDir, dataDir, files;
    ScriptedMessages messages;
    ScriptedFileDialogs fileDialogs;
    ScriptedImagingDialogs imaging;
};

// One window runs all the cases in turn, so files written by earlier cases stay in the list for
// the later ones. Each target name is therefore different.
TEST_F(Skarnel1FileListTest, WhatTheProgramWritesIntoTheShownFolderShowsAtOnce)
{
    struct Case
    {
        const char* writer;
        const char* selected; // in the list, and the current file
        const char* written;
        std::function<void(Skarnel1&, const QString& target)> write;
    };
    const Case cases[] = {
        {"Save As of a picture in the list", "b.png", "b copy.png",
         [this](Skarnel1& window, const QString& target) {
             // The answer has to be scripted before the click, because the command asks for its
             // target while it runs.
             fileDialogs.Choose(target);
             window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuSaveFileAs"));
         }},
        {"Save As of a text file, a copy", "notes.txt", "notes 2.txt",
         [this](Skarnel1& window, const QString& target) {
             fileDialogs.Choose(target);
             window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuSaveFileAs"));
         }},
        {"Convert Files", "c.png", "c.bmp",
         [this](Skarnel1& window, const QString& target) {
             // Both answers are set beforehand: the file to convert, which is the selected one,
             // and then the target with its format.
             imaging.Open(State().CurrentFile);
             imaging.Save({target, SaveFormat::Bmp, 24, 9, false});
             window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuConvertFiles"));
         }},
        {"the effects window's Save", "a.png", "a edited.png",
         [this](Skarnel1& window, const QString& target) {
             window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditImage"));
             auto* effects = window.findChild<EdtImage1*>();
             // A failed assertion leaves only this lambda; the test then stops at its check that
             // the target file exists.
             ASSERT_TRUE(effects);
             imaging.Save({target, SaveFormat::Png, 24, 9, false});
             effects->SaveBtn->click();
             effects->CancelBtn->click();
         }},
    };
    // The command line shows a.png: the list opens on its folder and the
    // effects window has a picture to work on.
    Skarnel1 window({Path("a.png")}, {programDir.path(), dataDir.path()});
    StartMainWindow(window);
    ShellFileList& list = *window.Finding().PTxShList1;
    // Every target path is built in this folder, so the cases mean nothing unless the list shows
    // it.
    ASSERT_EQ(list.CurrentFolder(), files.path());
    messages.Clear();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Each case starts from the Find tab, whatever tab the case before left in front.
        window.TabStrip1->Select(FindTab);
        const QString written = QString::fromLatin1(c.written);
        SelectByName(window, QString::fromLatin1(c.selected));
        c.write(window, Path(written));
        // Checked first, so that a command that wrote nothing is not mistaken for a list that was
        // not refreshed.
        ASSERT_TRUE(QFileInfo::exists(Path(written)));
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
        messages.Clear();
        // No event has run since the command: the list was refreshed by it.
        EXPECT_TRUE(NamesOf(list).contains(written)) << NamesOf(list).join(", ").toStdString();
        // Compared by name, since a new row above the selected one changes its index.
        EXPECT_EQ(CurrentName(list), QString::fromLatin1(c.selected));
    }
    // Scripted before close(), for a question asked while the window closes.
    messages.Answer(MessageAnswer::No);
    window.close();
}

TEST_F(Skarnel1FileListTest, WhatAnotherProgramWritesOrDeletesShowsWhenTheListSeesIt)
{
    Skarnel1 window({}, {programDir.path(), dataDir.path()});
    StartMainWindow(window);
    ASSERT_TRUE(window.Finding().ChangeListFolder(files.path()));
    ShellFileList& list = *window.Finding().PTxShList1;
    SelectByName(window, QStringLiteral("b.png"));
    const QString selected = State().CurrentFile;

    // Reads the list anew on each call, so WaitFor() sees a change made between two polls.
    const auto shows = [&list](const char* name) {
        return NamesOf(list).contains(QString::fromLatin1(name));
    };
    {
        // The block closes the file before the wait starts, so the whole text is on disk by then.
        QFile other(Path("from elsewhere.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("written by another program\n");
    }
    ASSERT_TRUE(WaitFor([&] { return shows("from elsewhere.txt"); }, 10000));
    // The full list is compared, which also catches a wrong order or a name listed twice.
    EXPECT_EQ(NamesOf(list),
              (QStringList{"a.png", "b.png", "c.png", "from elsewhere.txt", "notes.txt"}));
    EXPECT_EQ(CurrentName(list), QStringLiteral("b.png"));
    EXPECT_EQ(State().CurrentFile, selected);

    ASSERT_TRUE(QFile::remove(Path("a.png")));
    ASSERT_TRUE(WaitFor([&] { return !shows("a.png"); }, 10000));
    EXPECT_EQ(NamesOf(list), (QStringList{"b.png", "c.png", "from elsewhere.txt", "notes.txt"}));
    // With a.png gone, b.png moves from row 1 to row 0, so the selection has to follow the file
    // and not the row.
    EXPECT_EQ(CurrentName(list), QStringLiteral("b.png"));

    // The selected file itself goes: nothing else is selected in its place.
    ASSERT_TRUE(QFile::remove(Path("b.png")));
    ASSERT_TRUE(WaitFor([&] { return !shows("b.png"); }, 10000));
    EXPECT_EQ(NamesOf(list), (QStringList{"c.png", "from elsewhere.txt", "notes.txt"}));
    // b.png was in row 0, where c.png now stands; a selection kept by row would have passed to
    // c.png.
    EXPECT_EQ(list.CurrentItemIndex(), -1);
    window.close();
}

} // namespace
