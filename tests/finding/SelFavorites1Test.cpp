/*
 * Checks the window that offers saved favorite lists: what it shows on loading, where OK and
 * double-clicks send entries, when a drag starts and what the preview reports. The fixture writes
 * real list files into a temporary program folder, and its hooks stand in for the rest of the
 * program by recording calls in members such as displayed_, slides_ and drags_. Tests call the
 * event handlers directly, then compare those records and the flags in State(). ProgramFolder has
 * to be set before Load, since the lists are found beneath it. Time comes from now_, so drag
 * delays need no real waiting.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "fakes/ScriptedMessages.h"
#include "finding/SelFavorites1.h"
#include "finding/Select1.h"
#include "shared/DragTypes.h"
#include "shared/SharedState.h"

namespace {

// A failed ASSERT_TRUE in a void helper returns from the helper only, so the caller carries on.
// Opening write-only empties an existing list, which lets a test replace one that SetUp wrote, and
// the QFile destructor flushes and closes the file.
void WriteList(const QString& path, const QStringList& entries)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& entry : entries)
        file.write(entry.toUtf8() + "\r\n");
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class SelFavorites1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State().ProgramFolder = program_.path();
        const QDir programDir(program_.path());
        programDir.mkpath("FavoriteLists");
        lists_ = programDir.filePath("FavoriteLists");
        // The fixture creates none of these pictures, so selecting them gives no preview; tests
        // can use them as plain paths whose folder is "/m".
        five_ = {"/m/1.jpg", "/m/2.jpg", "/m/3.jpg", "/m/4.jpg", "/m/5.jpg"};
        WriteList(List("Five"), five_);
        // The second entry has no slash, so no folder can be taken from it.
        WriteList(List("Music"), {"/m/song.mp3", "noslash.jpg"});
    }

    QString List(const QString& name) const { return QDir(lists_).filePath(name + ".FLST"); }

    // The hooks capture this, so the chooser must not outlive the fixture; keeping it in a local
    // of the test body ensures that. Passing false leaves out the first activation, without which
    // no drag starts.
    std::unique_ptr<SelFavorites1> Load(bool activate = true)
    {
        ChooserHooks hooks;
        hooks.DisplayFile = [this](const QString& path) { displayed_ << path; };
        // Null until LoadHistory has run, so a test that skips it works without a history window.
        hooks.HistoryWindow = [this] { return history_.get(); };
        hooks.SetMainListFolder = [this](const QString& folder) { mainFolder_ = folder; };
        hooks.SetSlideListFolder = [this](const QString& folder) { slideFolder_ = folder; };
        hooks.AddFile = [this](const QString& path) { slides_ << path; };
        hooks.ImagingErrorText = [](int code) { return QStringLiteral("text of %1").arg(code); };
        hooks.Clock = [this] { return now_; };
        // The hook takes ownership of the data. Each new drag deletes the data of the one before,
        // so a test has to read it before starting the next.
        hooks.StartDrag = [this](QWidget* source, QMimeData* data) {
            drags_ << source->objectName();
            dragData_.reset(data);
        };
        auto chooser = std::make_unique<SelFavorites1>(std::move(hooks));
        // With this attribute on, close() would delete the window while the unique_ptr still owns
        // it, and the pointer would later delete it again.
        chooser->setAttribute(Qt::WA_DeleteOnClose, false);
        if (activate)
            chooser->Form_Activate();
        return chooser;
    }

    // Form_Activate also raises State().HistoryWindowActive, so a test that needs the flag down
    // must lower it after this call.
    void LoadHistory()
    {
        history_ = std::make_unique<Select1>(HistoryHooks{});
        history_->setAttribute(Qt::WA_DeleteOnClose, false);
        history_->Form_Activate(); // in use
    }

    QTemporaryDir program_;
    QString lists_;
    QStringList five_;
    std::unique_ptr<Select1> history_;
    QStringList displayed_;
    QString mainFolder_;
    QString slideFolder_;
    QStringList slides_;
    // In milliseconds. Tests add to it between a press and a move; only the differences matter.
    qint64 now_ = 1000;
    QStringList drags_;
    std::unique_ptr<QMimeData> dragData_;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(SelFavorites1Test, LoadShowsTheFirstListAndItsFirstEntry)
{
    auto chooser = Load();
    EXPECT_TRUE(State().FavoriteChooserOpen);
    EXPECT_EQ(Items(chooser->List2), (QStringList{"Five", "Music"}));
    EXPECT_EQ(Items(chooser->List1), five_);
    EXPECT_EQ(chooser->List1->currentRow(), 0);
    EXPECT_EQ(chooser->ChooserListPath, List("Five"));
    EXPECT_TRUE(messages_.Texts().isEmpty()); // 1.jpg is missing: no preview, no message

    // Raised only after loading, so the checks below show that closing lowers them.
    State().FavoritesFromHistory = true;
    State().FavoritesForSlideShow = true;
    chooser->close();
    EXPECT_FALSE(State().FavoriteChooserOpen);
    EXPECT_FALSE(State().FavoritesFromHistory);
    EXPECT_FALSE(State().FavoritesForSlideShow);
}

// An active history window comes first, even when the slide show is asked for too; then the slide
// show, and otherwise the main list. The history gets file paths and the chooser stays open, while
// the other two get the folder, "/m" for "/m/2.jpg", and OK closes the chooser.
TEST_F(SelFavorites1Test, WhereOkAndADoubleClickOnAListSendTheEntries)
{
    const struct
    {
        const char* name;
        bool historyActive;
        bool forSlideShow;
        QStringList history; // after OK on the second entry, then a double-click
        QString mainFolder;
        QString slideFolder;
        QStringList slides;
        bool stillOpen;
    } cases[] = {
        {"history",
         true,
         false,
         QStringList{"/m/2.jpg"} +
             QStringList{"/m/1.jpg", "/m/2.jpg", "/m/3.jpg", "/m/4.jpg", "/m/5.jpg"},
         "",
         "",
         {},
         true},
        {"history before the slide show",
         true,
         true,
         QStringList{"/m/2.jpg"} +
             QStringList{"/m/1.jpg", "/m/2.jpg", "/m/3.jpg", "/m/4.jpg", "/m/5.jpg"},
         "",
         "",
         {},
         true},
        {"slide show", false, true, {}, "", "/m", {}, false},
        {"main list", false, false, {}, "/m", "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSharedState();
        // Set again after the reset and before Load, which looks for the lists under this folder.
        State().ProgramFolder = program_.path();
        mainFolder_.clear();
        slideFolder_.clear();
        slides_.clear();
        LoadHistory();
        // Has to follow LoadHistory, whose activation raises the same flag; the other way round,
        // the inactive cases would run as active ones.
        State().HistoryWindowActive = c.historyActive;
        State().FavoritesForSlideShow = c.forSlideShow;
        auto chooser = Load();
        chooser->List2_DblClick(); // the first entry is selected: not the last
        chooser->SelectEntry(1);
        chooser->OKBtn_Click();
        EXPECT_EQ(mainFolder_, c.mainFolder);
        EXPECT_EQ(slideFolder_, c.slideFolder);
        EXPECT_EQ(State().FavoriteChooserOpen, c.stillOpen);
        if (c.historyActive) {
            // The double-click came first and filled rows 0 to 4. OK then added /m/2.jpg again in
            // row 5, so a path already listed is no obstacle, and moved the chooser on from row 1
            // to row 2.
            EXPECT_EQ(history_->Entries(), five_ + QStringList{"/m/2.jpg"});
            EXPECT_EQ(history_->List1->currentRow(), 5);
            EXPECT_EQ(chooser->List1->currentRow(), 2);
        } else {
            // The history window exists in these cases too, so it is the lowered flag that keeps
            // entries out, not a null pointer.
            EXPECT_EQ(history_->EntryCount(), 0);
        }
        if (c.forSlideShow && !c.historyActive)
            EXPECT_EQ(slides_, five_); // the double-click, before OK closed it
        else
            EXPECT_TRUE(slides_.isEmpty());
    }
}

TEST_F(SelFavorites1Test, HistoryOkHandsOnOneEntryAfterAnotherToTheEnd)
{
    LoadHistory();
    auto chooser = Load();
    chooser->SelectEntry(2);
    // Rows 2, 3 and 4 take three clicks. The fourth finds the last entry already handed on and
    // must not add /m/5.jpg twice.
    for (int i = 0; i < 4; ++i)
        chooser->OKBtn_Click();
    EXPECT_EQ(history_->Entries(), five_.mid(2));
    EXPECT_EQ(chooser->List1->currentRow(), 4);
    EXPECT_EQ(history_->List1->currentRow(), 2);
    EXPECT_TRUE(State().FavoriteChooserOpen);
}

TEST_F(SelFavorites1Test, AnEntryWithoutAFolderChangesNothing)
{
    auto chooser = Load();
    chooser->SelectListName(1);
    EXPECT_EQ(Items(chooser->List1), (QStringList{"/m/song.mp3", "noslash.jpg"}));
    chooser->SelectEntry(1);
    chooser->OKBtn_Click();
    EXPECT_TRUE(mainFolder_.isEmpty());
    EXPECT_TRUE(State().FavoriteChooserOpen);
    chooser->List2_DblClick(); // main-list mode: nothing
    EXPECT_TRUE(slides_.isEmpty());
    // Showing an entry needs no folder: its text goes to DisplayFile as it stands, and the chooser
    // stays open.
    chooser->List1_DblClick();
    EXPECT_EQ(displayed_, QStringList{"noslash.jpg"});
    EXPECT_TRUE(State().FavoriteChooserOpen);
}

TEST_F(SelFavorites1Test, ADragStartsOnlyAfterTheDelayOncePerPress)
{
    // The delay must be exceeded, not just reached: 350 ms starts nothing, 360 ms does. A move
    // that comes too early leaves the press armed, so the later move, at 1340 ms in the first
    // case, still starts the drag.
    const struct
    {
        const char* name;
        bool activated;
        qint64 movedAfter;
        int drags;      // after that move
        int dragsLater; // after a further move a second later
    } cases[] = {
        {"0.34 s", true, 340, 0, 1},
        {"0.35 s", true, 350, 0, 1},
        {"0.36 s", true, 360, 1, 1}, // once per press
        {"before the first activation", false, 5000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drags_.clear();
        auto chooser = Load(c.activated);
        chooser->List_MouseDown(chooser->List1, Qt::LeftButton);
        now_ += c.movedAfter;
        chooser->List_MouseMove(chooser->List1);
        EXPECT_EQ(drags_.size(), c.drags);
        now_ += 1000;
        chooser->List_MouseMove(chooser->List1);
        EXPECT_EQ(drags_.size(), c.dragsLater);
    }
}

TEST_F(SelFavorites1Test, ReleaseEscAndTheRightButtonDisarm)
{
    auto chooser = Load();
    // Presses the left button, runs the action, then moves a full second later, well past the
    // delay. True means the action stopped a drag that was otherwise due.
    const auto disarmed = [&](const std::function<void()>& action) {
        drags_.clear();
        chooser->List_MouseDown(chooser->List2, Qt::LeftButton);
        action();
        now_ += 1000;
        chooser->List_MouseMove(chooser->List2);
        return drags_.isEmpty();
    };
    EXPECT_TRUE(disarmed([&] { chooser->List_MouseUp(chooser->List2); }));
    EXPECT_TRUE(disarmed([&] { chooser->List_KeyPress(chooser->List2, Qt::Key_Escape); }));
    EXPECT_TRUE(disarmed([&] { chooser->CancelListDragsOnRightButton(); }));
    EXPECT_TRUE(disarmed([&] { chooser->List_MouseDown(chooser->List2, Qt::RightButton); }));
    // The control case: with no action in between the drag does start, so the four results above
    // are not true merely because nothing ever drags.
    EXPECT_FALSE(disarmed([] {}));
}

TEST_F(SelFavorites1Test, TheDragsCarryAnEntryOrTheWholeList)
{
    auto chooser = Load();
    // The drag carries the selected entry, so row 3 gives /m/4.jpg.
    chooser->SelectEntry(3);
    chooser->List_MouseDown(chooser->List1, Qt::LeftButton);
    now_ += 400;
    chooser->List_MouseMove(chooser->List1);
    ASSERT_EQ(drags_, QStringList{"List1"});
    auto drop = ReadFavoriteDrop(dragData_.get());
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->Kind, FavoriteDragKind::Entry);
    EXPECT_EQ(drop->Entries, QStringList{"/m/4.jpg"});

    // This drag replaces dragData_, so the first one has to be checked before this point. Dragging
    // from List2 carries the contents of the selected list, not its name.
    chooser->List_MouseDown(chooser->List2, Qt::LeftButton);
    now_ += 400;
    chooser->List_MouseMove(chooser->List2);
    drop = ReadFavoriteDrop(dragData_.get());
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->Kind, FavoriteDragKind::WholeList);
    EXPECT_EQ(drop->Entries, five_);
}

TEST_F(SelFavorites1Test, ThePreviewShowsPicturesAndReportsOnlyRealErrors)
{
    const QDir dir(program_.path());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(dir.filePath("real.png")));
    QFile notPicture(dir.filePath("text.jpg"));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("just some text, no picture at all");
    // Closed by hand because the QFile stays in scope until the test ends; without this, buffered
    // bytes might not be on disk when the preview reads the file.
    notPicture.close();
    // A PNG header that claims 60000 by 60000 pixels.
    QFile huge(dir.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"
                                   "0000EA600000EA6008020000000000000000"));
    huge.close();
    // Rewritten before Load, which reads the list and previews row 0 at once.
    WriteList(List("Five"), {dir.filePath("real.png"), dir.filePath("missing.png"),
                             dir.filePath("text.jpg"), "/m/song.mp3", dir.filePath("huge.png")});

    auto chooser = Load();
    EXPECT_FALSE(chooser->Image1->isHidden());
    EXPECT_FALSE(chooser->Image1->pixmap().isNull());
    // A missing file, a text file named .jpg and a sound file are ordinary entries of a list: they
    // hide the preview without a message.
    for (int row : {1, 2, 3}) {
        chooser->SelectEntry(row);
        EXPECT_TRUE(chooser->Image1->isHidden());
    }
    EXPECT_TRUE(messages_.Texts().isEmpty());
    // The header is enough to pass for a picture, but 3.6 billion pixels cannot be loaded. That
    // counts as a real error, and the end of the message comes from the ImagingErrorText hook.
    chooser->SelectEntry(4);
    EXPECT_TRUE(chooser->Image1->isHidden());
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts().first().startsWith("Error - 200"));
    EXPECT_TRUE(messages_.Texts().first().contains(" - text of 200"));
}
