/*
 * Drives the favorite-list editor against real files in a temporary program folder and checks both
 * its widgets and what reaches the disk. A list is a .FLST file of paths, each ended by CRLF.
 * Tests write the files first, then call Open, which builds the editor and fills it from them, and
 * then call the button handlers directly. Name dialogs are answered from a queue in the fixture
 * and message boxes from scripted answers. Much of it guards one rule: a changed list is saved
 * under its own name before another takes its place.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "components/files/ShellFileList.h"
#include "fakes/ScriptedMessages.h"
#include "fakes/ScriptedModalDialogs.h"
#include "finding/SetFavList1.h"
#include "finding/SetFavNew1.h"
#include "shared/SharedState.h"
#include "support/FileTestHelpers.h"

namespace {

// Opening with WriteOnly truncates, so touching a file again replaces its content. A failed ASSERT
// leaves only this helper; the calling test runs on.
void Touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class SetFavList1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks hand the editor the media folder only. Its lists are found through
        // ProgramFolder, which must therefore be set before an editor is opened.
        State().ProgramFolder = program_.path();
        lists_ = QDir(program_.path()).filePath("FavoriteLists");
        QDir().mkpath(lists_);
        media_ = QDir(program_.path()).filePath("Media");
        const QDir media(media_);
        QDir().mkpath(media_);
        // The mix matters: pictures, multimedia files, a document and a name without an extension,
        // so that each filter and each refusal has something to act on.
        for (const char* name : {"a.jpg", "b.jpeg", "c.tiff", "d.mp2", "e.txt", "f", "g.asf"})
            Touch(media.filePath(name));
        // A folder named like a picture. Adding must not mistake it for a file, while dropping it
        // must yield the picture inside.
        media.mkpath("sub.jpg");
        Touch(media.filePath("sub.jpg/inner.png"));
    }

    // The name goes into the path untrimmed: " Rome " becomes " Rome .FLST".
    QString List(const QString& name) const { return QDir(lists_).filePath(name + ".FLST"); }
    QString Media(const QString& name) const { return QDir(media_).filePath(name); }

    // Opens the editor and runs its first activation. Names for the name
    // dialog come from names_: a text is typed and confirmed (a refused one
    // takes the next), nothing cancels.
    std::unique_ptr<SetFavList1> Open()
    {
        FavoriteEditorHooks hooks;
        hooks.MainListFolder = [this] { return media_; };
        // The cast is unchecked and relies on SetFavNew1 being the only modal dialog these tests
        // bring up. The handler stays installed for the name dialogs that later button clicks
        // open.
        modal_.Always([this](QDialog& dialog) {
            auto& ask = static_cast<SetFavNew1&>(dialog);
            ++dialogs_;
            // Several names can be used up within one dialog. With {"A", ".", "x/y", nullopt} the
            // first three are refused in turn and the fourth entry cancels. An empty queue cancels
            // too, so a dialog nobody expected cannot hang the test.
            while (!names_.empty()) {
                const std::optional<QString> name = names_.front();
                names_.pop_front();
                if (!name)
                    break;
                ask.Text1->setText(*name);
                ask.OKBtn_Click();
                if (ask.result() == QDialog::Accepted)
                    return;
            }
            ask.CancelBtn_Click();
        });
        auto editor = std::make_unique<SetFavList1>(std::move(hooks));
        // The unique_ptr owns the editor. If closing also deleted it, tests that read it after OK
        // or close would touch freed memory and the pointer would delete it twice.
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        // The window is not shown here, so the activation is called by hand. It may ask for a name
        // at once, which is why the dialog handler is installed and names_ filled beforehand.
        editor->Form_Activate();
        return editor;
    }

    // Selects the file list's item path and adds it.
    void AddFile(SetFavList1& editor, const QString& path)
    {
        // Goes through the file list because RightBtn_Click takes its current item, not a path. A
        // path the current filter hides counts as a failure.
        for (int i = 0; i < editor.PTxShList1->ItemCount(); ++i) {
            if (editor.PTxShList1->ItemPath(i) == path) {
                editor.PTxShList1->SetCurrentItem(i);
                editor.RightBtn_Click();
                return;
            }
        }
        ADD_FAILURE() << "not listed: " << path.toStdString();
    }

    void SelectName(SetFavList1& editor, const QString& name)
    {
        const auto found = editor.List2->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        editor.List2->setCurrentItem(found.first()); // as the user's click
    }

    QTemporaryDir program_;
    QString lists_;
    QString media_;
    // Answers for the name dialog, front first; nullopt stands for Cancel.
    std::deque<std::optional<QString>> names_;
    // Counts dialogs opened, not names tried.
    int dialogs_ = 0;
    ScriptedMessages messages_;
    ScriptedModalDialogs modal_;
};

} // namespace

TEST_F(SetFavList1Test, SwitchingListsSavesTheChangedOneUnderItsOwnNameFirst)
{
    Touch(List("A"), "/old/a.jpg\r\n");
    Touch(List("B"), "/old/b.jpg\r\n");
    auto editor = Open();
    EXPECT_EQ(Items(editor->List2), (QStringList{"A", "B"}));
    EXPECT_EQ(Items(editor->List1), QStringList{"/old/a.jpg"});
    EXPECT_EQ(dialogs_, 0);

    AddFile(*editor, Media("a.jpg"));
    EXPECT_TRUE(editor->ListDirty);
    // The switch has to save A before B becomes the current list. In the other order A's two
    // entries would land in B's file, which the last check of this test would show.
    SelectName(*editor, "B");
    EXPECT_EQ(ReadBack(List("A")), "/old/a.jpg\r\n" + Media("a.jpg").toUtf8() + "\r\n");
    EXPECT_EQ(Items(editor->List1), QStringList{"/old/b.jpg"});
    EXPECT_FALSE(editor->ListDirty);
    EXPECT_EQ(ReadBack(List("B")), "/old/b.jpg\r\n");
}

TEST_F(SetFavList1Test, NewRefusesAnExistingNameAndSavesTheChangedListBeforeANewOne)
{
    Touch(List("A"), "/old/a.jpg\r\n");
    auto editor = Open();
    AddFile(*editor, Media("a.jpg"));

    // One dialog sees all of these: an existing name, a dot and a name with a slash each give a
    // message, then the cancel ends it. Hence three messages.
    names_ = {QString("A"), QString("."), QString("x/y"), std::nullopt};
    editor->NewBtn_Click();
    EXPECT_EQ(messages_.Texts().size(), 3);
    EXPECT_TRUE(messages_.Texts().first().contains("already Exists - A"));
    EXPECT_EQ(ReadBack(List("A")), "/old/a.jpg\r\n"); // cancelled: nothing written
    EXPECT_EQ(Items(editor->List2), QStringList{"A"});
    EXPECT_TRUE(editor->ListDirty);

    // The name is accepted, and only now is A written. The spaces around it are kept in the list
    // and in the file name.
    names_ = {QString(" Rome ")};
    editor->NewBtn_Click();
    EXPECT_EQ(ReadBack(List("A")), "/old/a.jpg\r\n" + Media("a.jpg").toUtf8() + "\r\n");
    EXPECT_EQ(Items(editor->List2), (QStringList{"A", " Rome "}));
    EXPECT_EQ(editor->List2->currentItem()->text(), " Rome ");
    // A new list counts as changed even while empty, although no file exists for it yet.
    EXPECT_TRUE(editor->List1->count() == 0 && editor->ListDirty);
    EXPECT_FALSE(QFile::exists(List(" Rome "))); // written by OK or the next switch

    AddFile(*editor, Media("b.jpeg"));
    editor->OKBtn_Click();
    EXPECT_EQ(ReadBack(List(" Rome ")), Media("b.jpeg").toUtf8() + "\r\n");
    EXPECT_FALSE(State().FavoriteListWindowOpen);
}

TEST_F(SetFavList1Test, ADeletedListIsNeverWrittenBack)
{
    Touch(List("A"), "/old/a.jpg\r\n");
    Touch(List("B"), "/old/b.jpg\r\n");
    auto editor = Open();
    AddFile(*editor, Media("a.jpg"));

    messages_.Answer(MessageAnswer::No);
    editor->DeleteBtn_Click();
    EXPECT_TRUE(QFile::exists(List("A")));

    messages_.Answer(MessageAnswer::Yes);
    // A still has an unsaved entry here. Deleting moves the selection to B, and the save that
    // normally goes with a switch must be skipped, or it would create A's file again.
    editor->DeleteBtn_Click();
    EXPECT_EQ(messages_.Texts().last(), "Are you sure you want to Delete - A");
    EXPECT_FALSE(QFile::exists(List("A")));
    EXPECT_EQ(Items(editor->List2), QStringList{"B"});
    EXPECT_EQ(editor->List2->currentItem()->text(), "B");
    EXPECT_EQ(Items(editor->List1), QStringList{"/old/b.jpg"});

    editor->OKBtn_Click();
    EXPECT_FALSE(QFile::exists(List("A")));
    EXPECT_EQ(QDir(lists_).entryList(QDir::Files), QStringList{"B.FLST"});
}

TEST_F(SetFavList1Test, WithoutAListOkAsksForANameAndSavesTheEntriesUnderIt)
{
    names_ = {std::nullopt}; // the first activation asks at once: cancelled
    auto editor = Open();
    EXPECT_EQ(dialogs_, 1);
    // An empty path is the state of having no list: entries can be added, but OK has to ask for a
    // name before it can write them.
    EXPECT_TRUE(editor->CurrentListPath.isEmpty());

    AddFile(*editor, Media("a.jpg"));
    names_ = {std::nullopt};
    editor->OKBtn_Click();
    EXPECT_TRUE(State().FavoriteListWindowOpen); // cancelled: nothing written, still open
    EXPECT_TRUE(QDir(lists_).entryList(QDir::Files).isEmpty());

    names_ = {QString("Fresh")};
    editor->OKBtn_Click();
    EXPECT_EQ(ReadBack(List("Fresh")), Media("a.jpg").toUtf8() + "\r\n");
    EXPECT_FALSE(State().FavoriteListWindowOpen);
}

// With a list open, New saves it and starts empty. With none open there is nowhere to save the
// entries, so they stay and become the content of the new list.
TEST_F(SetFavList1Test, NewWithoutAListAdoptsTheEntriesShown)
{
    names_ = {std::nullopt};
    auto editor = Open();
    AddFile(*editor, Media("a.jpg"));
    names_ = {QString("Kept")};
    editor->NewBtn_Click();
    EXPECT_EQ(Items(editor->List1), QStringList{Media("a.jpg")});
    EXPECT_EQ(Items(editor->List2), QStringList{"Kept"});
    editor->OKBtn_Click();
    EXPECT_EQ(ReadBack(List("Kept")), Media("a.jpg").toUtf8() + "\r\n");
}

TEST_F(SetFavList1Test, AFailedSaveIsReportedAndKeepsTheChangedListOpen)
{
    Touch(List("A"), "/old/a.jpg\r\n");
    Touch(List("B"), "/old/b.jpg\r\n");
    auto editor = Open();
    AddFile(*editor, Media("a.jpg"));
    {
        // Both attempts to save, by the switch and by OK, fall within the scope of this limit; the
        // files are read back after it has ended.
        FileSizeLimit full(4);
        SelectName(*editor, "B");
        editor->OKBtn_Click();
    }
    // Two equal messages, one for each attempt. Both name A, since the failed switch left A as the
    // current list.
    EXPECT_EQ(messages_.Texts(), QStringList(2, "Error Saving File - " + List("A")));
    // The old content survives whole, so a failed save does not cut the file short.
    EXPECT_EQ(ReadBack(List("A")), "/old/a.jpg\r\n");
    EXPECT_TRUE(State().FavoriteListWindowOpen);
    EXPECT_TRUE(editor->ListDirty);
    // The selection returns to A with both entries still shown, so the user can try again without
    // losing the change.
    EXPECT_EQ(editor->List2->currentItem()->text(), "A");
    EXPECT_EQ(editor->List1->count(), 2);
}

TEST_F(SetFavList1Test, ClosingWithChangesAsksToSaveThem)
{
    const struct
    {
        MessageAnswer answer;
        bool closed;
        bool saved;
    } cases[] = {
        {MessageAnswer::Cancel, false, false},
        {MessageAnswer::No, true, false},
        {MessageAnswer::Yes, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Rewritten for each answer, so that every round starts from one entry on disk.
        Touch(List("A"), "/old/a.jpg\r\n");
        auto editor = Open();
        AddFile(*editor, Media("a.jpg"));
        // Drops what earlier rounds showed; the counts below are for this round's messages only.
        messages_.Clear();
        messages_.Answer(c.answer);
        editor->close();
        ASSERT_EQ(messages_.Shown().size(), 1);
        EXPECT_EQ(messages_.Shown().first().Buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(!State().FavoriteListWindowOpen, c.closed);
        // Each entry ends in CRLF, so counting them counts entries: two if the added file was
        // saved, one if not.
        EXPECT_EQ(ReadBack(List("A")).count("\r\n"), c.saved ? 2 : 1);
        if (!c.closed)
            editor->CancelBtn_Click(); // the Cancel button closes without asking
        // Still one message, which proves that the Cancel button did not ask again.
        EXPECT_EQ(messages_.Shown().size(), 1);
        EXPECT_FALSE(State().FavoriteListWindowOpen);
    }
}

TEST_F(SetFavList1Test, RemoveUpAndDownAtTheEndsAndInTheMiddle)
{
    const struct
    {
        const char* name;
        int selected;
        // A pointer to member lets one table run three different buttons.
        void (SetFavList1::*action)();
        QStringList after;
        // Removing selects the row above, but never goes below 0: removing row 2 selects 1, row 1
        // selects 0, and row 0 leaves 0. Moving keeps the moved entry selected.
        int selectedAfter;
        bool dirty;
    } cases[] = {
        {"remove first", 0, &SetFavList1::LefttBtn_Click, {"b", "c"}, 0, true},
        {"remove middle", 1, &SetFavList1::LefttBtn_Click, {"a", "c"}, 0, true},
        {"remove last", 2, &SetFavList1::LefttBtn_Click, {"a", "b"}, 1, true},
        {"remove nothing selected", -1, &SetFavList1::LefttBtn_Click, {"a", "b", "c"}, -1, false},
        {"up first", 0, &SetFavList1::UpBtn_Click, {"a", "b", "c"}, 0, false},
        {"up middle", 1, &SetFavList1::UpBtn_Click, {"b", "a", "c"}, 0, true},
        {"up last", 2, &SetFavList1::UpBtn_Click, {"a", "c", "b"}, 1, true},
        {"down first", 0, &SetFavList1::DownBtn_Click, {"b", "a", "c"}, 1, true},
        {"down middle", 1, &SetFavList1::DownBtn_Click, {"a", "c", "b"}, 2, true},
        {"down last", 2, &SetFavList1::DownBtn_Click, {"a", "b", "c"}, 2, false},
    };
    Touch(List("A"), "a\r\nb\r\nc\r\n");
    auto editor = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads a, b, c from the file again for each case. This works only because the flag is
        // reset at the end of the loop; a list still marked as changed could be saved over the
        // file first.
        editor->SelectNameRow(0);
        ASSERT_EQ(Items(editor->List1), (QStringList{"a", "b", "c"}));
        // Row -1 clears the selection, for the case with nothing to remove.
        editor->List1->setCurrentRow(c.selected);
        (editor.get()->*c.action)();
        EXPECT_EQ(Items(editor->List1), c.after);
        EXPECT_EQ(editor->List1->currentRow(), c.selectedAfter);
        EXPECT_EQ(editor->ListDirty, c.dirty);
        editor->ListDirty = false;
    }
}

TEST_F(SetFavList1Test, AddAllTakesTheSupportedFilesTheFilterLists)
{
    Touch(List("A"), "");
    auto editor = Open();
    editor->List1->clear();
    // "All MultiMedia Files" is too long a mask: the default pattern list
    // serves, which has JPEG and TIFF but not MP2 or ASF.
    EXPECT_EQ(editor->CMBFILTER->currentIndex(), 33);
    editor->AllBtn_Click();
    EXPECT_EQ(Items(editor->List1),
              (QStringList{Media("a.jpg"), Media("b.jpeg"), Media("c.tiff")}));

    editor->List1->clear();
    // Setting the index is followed by the handler called by hand, and only then by AllBtn_Click,
    // which adds what the list shows at that moment.
    editor->CMBFILTER->setCurrentIndex(28);
    editor->CMBFILTER_Click();
    editor->AllBtn_Click();
    // MP2 and ASF files are taken although the filter's text, checked next, names neither.
    EXPECT_EQ(Items(editor->List1), (QStringList{Media("d.mp2"), Media("g.asf")}));
    EXPECT_EQ(editor->CMBFILTER->currentText(), "Audio-Video (AVI, MPG, MPEG, MOV)");
}

TEST_F(SetFavList1Test, TheAddButtonTakesSupportedFilesOnlyAndMovesToTheNextItem)
{
    Touch(List("A"), "");
    auto editor = Open();
    editor->CMBFILTER->setCurrentIndex(35); // all files
    editor->CMBFILTER_Click();
    // In spite of the variable's name, e.txt is accepted; it sits in the loop to show the contrast
    // with the folder and the file without an extension.
    for (const char* refused : {"sub.jpg", "f", "e.txt"}) {
        messages_.Clear();
        AddFile(*editor, Media(refused));
        if (QString(refused) == "e.txt") {
            EXPECT_TRUE(messages_.Texts().isEmpty()); // a document is supported
            continue;
        }
        EXPECT_EQ(messages_.Texts(),
                  QStringList{"You must select a supported Picture or Multimedia File"});
    }
    EXPECT_EQ(Items(editor->List1), QStringList{Media("e.txt")});
    AddFile(*editor, Media("a.jpg"));
    editor->RightBtn_Click(); // the next item, b.jpeg
    EXPECT_EQ(Items(editor->List1), (QStringList{Media("e.txt"), Media("a.jpg"), Media("b.jpeg")}));
}

TEST_F(SetFavList1Test, DroppedFoldersAddTheirFilesAndDroppedFilesAreTakenAsTheyAre)
{
    Touch(List("A"), "");
    auto editor = Open();
    // The order of the drop is kept, with the folder replaced in place by its file. "f" gets in
    // without an extension, which the add button would refuse.
    editor->DropPaths({Media("f"), Media("sub.jpg"), Media("e.txt")});
    EXPECT_EQ(Items(editor->List1),
              (QStringList{Media("f"), Media("sub.jpg/inner.png"), Media("e.txt")}));
    EXPECT_EQ(editor->List1->currentRow(), 0);
    EXPECT_EQ(editor->List1->toolTip(), Media("f"));
    EXPECT_TRUE(editor->ListDirty);
}

TEST_F(SetFavList1Test, OpenedFromThePicturesTabItSelectsThePictureShown)
{
    Touch(List("A"), "");
    // A one-time request: the activation acts on the flag and clears it, so it must be set before
    // Open.
    State().FavoriteListFromPictures = true;
    State().LoadedPictureFile = Media("sub.jpg/inner.png");
    auto editor = Open();
    // The picture's own folder wins over the media folder that the hook supplies.
    EXPECT_EQ(editor->PTxShList1->CurrentFolder(), Media("sub.jpg"));
    EXPECT_EQ(editor->PTxShList1->ItemPath(editor->PTxShList1->CurrentItemIndex()),
              Media("sub.jpg/inner.png"));
    EXPECT_FALSE(State().FavoriteListFromPictures);
    editor->RightBtn_Click();
    EXPECT_EQ(Items(editor->List1), QStringList{Media("sub.jpg/inner.png")});
}

TEST_F(SetFavList1Test, AListWhoseFileIsGoneShowsEmptyAndNeverTakesTheOthersEntries)
{
    Touch(List("A"), "/old/a.jpg\r\n");
    Touch(List("B"), "/old/b.jpg\r\n");
    auto editor = Open();
    // Removed after Open, so that B is still offered in the list of names although its file is
    // gone.
    ASSERT_TRUE(QFile::remove(List("B")));
    SelectName(*editor, "B");
    // If a failed load left A's entries on show, a later save would write them under B's name.
    EXPECT_EQ(editor->List1->count(), 0);
    EXPECT_FALSE(editor->ListDirty);
    editor->OKBtn_Click(); // nothing to write: A keeps its entry, B stays gone
    EXPECT_EQ(ReadBack(List("A")), "/old/a.jpg\r\n");
    EXPECT_FALSE(QFile::exists(List("B")));
    EXPECT_TRUE(messages_.Texts().isEmpty());
}
