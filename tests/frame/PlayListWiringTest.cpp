// The play lists as the main window composes them: start-up opens the
// first list of each kind, a tab change writes a changed list, and closing
// the program never drops a list whose write failed without asking.

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "components/media/MediaPlayer.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "support/FileTestHelpers.h"

namespace {

class PlayListWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir program(programDir_.path());
        program.mkpath("VideoPlayList");
        QFile list(program.filePath("VideoPlayList/Party Mix.PLST"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("/v/a.avi\r\n");
    }
    QString ListFile(const char* name) const
    {
        return QDir(programDir_.path()).filePath(QString("VideoPlayList/") + name);
    }

    QTemporaryDir programDir_;
    QTemporaryDir dataDir_;
    ScriptedMessages messages_;
};

TEST_F(PlayListWiringTest, StartUpOpensTheListsAndTheSavePointsWriteThem)
{
    Skarnel1 window({}, ProgramPlaces{programDir_.path(), dataDir_.path()});
    window.Form_Load();
    MediaPart& media = window.Media();
    EXPECT_TRUE(QFileInfo(QDir(programDir_.path()).filePath("MusicPlayList")).isDir());
    ASSERT_EQ(media.List4[0]->count(), 1);
    EXPECT_EQ(media.List4[0]->item(0)->text(), "Party Mix");
    ASSERT_EQ(media.List4[1]->count(), 1);
    EXPECT_EQ(media.List4[1]->item(0)->text(), "/v/a.avi");
    EXPECT_FALSE(media.ListButtons[1].AddToListBtn->isEnabled()); // no music list
    // The file tools leave the list toggle on while the video list has entries.
    EXPECT_TRUE(window.ToolBarComp1->Enabled("ID_ListToggle"));
    EXPECT_TRUE(media.ListToggleBtn->isEnabled());

    State().CurrentFile = "/v/b.mpg";
    media.ListButtons[0].AddToListBtn->click();
    EXPECT_EQ(ReadBack(ListFile("Party Mix.PLST")), "/v/a.avi\r\n");
    window.TabStrip1->Select(MusicTab);
    EXPECT_EQ(ReadBack(ListFile("Party Mix.PLST")), "/v/a.avi\r\n/v/b.mpg\r\n");
    EXPECT_FALSE(State().VideoPlayListModified);

    // Closing with a change that cannot be written: No keeps the program
    // open, with the change.
    State().CurrentFile = "/v/c.avi";
    media.ListButtons[0].AddToListBtn->click();
    messages_.Clear();
    messages_.Answer(MessageAnswer::No);
    QCloseEvent kept;
    {
        FileSizeLimit full(0);
        QCoreApplication::sendEvent(&window, &kept);
    }
    EXPECT_FALSE(kept.isAccepted());
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts()[0].contains(ListFile("Party Mix.PLST")));
    EXPECT_TRUE(State().VideoPlayListModified);

    QCloseEvent closed;
    QCoreApplication::sendEvent(&window, &closed);
    EXPECT_TRUE(closed.isAccepted());
    EXPECT_EQ(ReadBack(ListFile("Party Mix.PLST")), "/v/a.avi\r\n/v/b.mpg\r\n/v/c.avi\r\n");
}

TEST_F(PlayListWiringTest, ADoubleClickOnTheFourthEntryPlaysThatEntry)
{
    // Files that are not there: the player keeps each name it is given.
    QFile list(ListFile("Party Mix.PLST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("/v/1.avi\r\n/v/2.avi\r\n/v/3.avi\r\n/v/4.avi\r\n");
    list.close();
    Skarnel1 window({}, ProgramPlaces{programDir_.path(), dataDir_.path()});
    window.Form_Load();
    MediaPart& media = window.Media();
    ASSERT_EQ(media.List4[1]->count(), 4);
    media.CHKVIDEOPLAYLIST->click();
    ASSERT_TRUE(media.CHKVIDEOPLAYLIST->isChecked());

    QListWidgetItem* fourth = media.List4[1]->item(3);
    emit media.List4[1]->itemClicked(fourth);
    emit media.List4[1]->itemDoubleClicked(fourth);
    EXPECT_EQ(media.MediaPlayer1()->MediaFileName(), "/v/4.avi");
    QCoreApplication::processEvents();
    EXPECT_EQ(media.MediaPlayer1()->MediaFileName(), "/v/4.avi");
    EXPECT_EQ(State().VideoListIndex, 3);
}

} // namespace
