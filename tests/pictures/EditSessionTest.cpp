/*
 * Drives EditSession through hooks instead of windows and checks how its original, current,
 * snapshot and base pictures move under loading, editing, undo, restore, apply and save. In the
 * first group a picture is a tag: loading sets it to the path and a recorded operation appends its
 * call, so comparing strings shows what ran and in which order. The second group leaves loading to
 * the session and works on files in a temporary directory, checking pixels instead of tags.
 * Dialogs and messages are scripted, so their answers have to be prepared before the call that
 * asks for them.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/pictures/PictureSaving.h"
#include "fakes/RecordingEditOperations.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "pictures/EditSession.h"
#include "shared/SharedState.h"
#include "support/AnimationFiles.h"

namespace {

// A session on tagged pictures, with a main picture view that records what
// it is given and which file it shows.
class EditSessionTest : public ::testing::Test
{
protected:
    // The lambdas capture the fixture, so a test can change loadError_, viewedFile_ or viewLoads_
    // after the session is built and the next hook call sees the new value. A session must not
    // outlive the fixture.
    EditSessionHooks Hooks()
    {
        EditSessionHooks hooks;
        hooks.LoadPicture = [this](const QString& path, PictureValue& into) {
            // A nonzero code returns before the target is written, so a failed load hands over no
            // picture.
            if (loadError_ != 0)
                return loadError_;
            into = TaggedPicture(path);
            return 0;
        };
        hooks.ViewedFile = [this] { return viewedFile_; };
        hooks.LoadIntoView = [this](const QString& path) {
            loadedIntoView_ << path;
            // The hook returns nothing, so a view that refuses shows itself only by ViewedFile
            // still naming the old file.
            if (viewLoads_)
                viewedFile_ = path;
        };
        hooks.SetViewPicture = [this](const PictureValue& picture) { view_ = TagOf(picture); };
        hooks.ResetPicture = [this] { ++resets_; };
        return hooks;
    }

    // Goes through Edit, so the tag of the current picture grows by " | Sharpen(amount)".
    // Capturing by reference holds because Edit runs the lambda before it returns.
    int Sharpen(EditSession& session, int amount)
    {
        return session.Edit([&](PictureValue& p) { return ops_.SharpenPicture(p, amount); });
    }

    RecordingEditOperations ops_;
    ScriptedMessages messages_;
    int loadError_ = 0;
    // The same path the tests load, so by default the view already shows the session's file and
    // Apply has nothing to load.
    QString viewedFile_ = QStringLiteral("/pics/a.png");
    bool viewLoads_ = true;
    QStringList loadedIntoView_;
    // No picture yields this tag, so a view that was handed anything can be told from an untouched
    // one.
    QString view_ = QStringLiteral("view's own");
    int resets_ = 0;
};

TEST_F(EditSessionTest, LoadFillsThePanesAndUndoRightAfterGivesTheLoadedPicture)
{
    EditSession session(Hooks());
    ASSERT_EQ(session.Load(QStringLiteral("/pics/a.png")), 0);
    // After a load all four hold the same picture. Undo therefore has a target before any snapshot
    // was taken by hand.
    for (const PictureValue* pane :
         {&session.Original(), &session.Current(), &session.Snapshot(), &session.Base()})
        EXPECT_EQ(TagOf(*pane), "/pics/a.png");
    EXPECT_FALSE(session.ImageModified());

    Sharpen(session, 100);
    EXPECT_TRUE(session.ImageModified());
    // Undo returns to the snapshot, still the loaded picture here, and the modified flag falls
    // with it.
    session.Undo();
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png");
    EXPECT_FALSE(session.ImageModified());
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(EditSessionTest, LoadFailuresLeaveThePanesEmptyAndOnlyUnexpectedOnesAreShown)
{
    // Shown says whether the code must also reach the user; Load returns it to its caller either
    // way.
    struct Case
    {
        int Code;
        bool Shown;
    };
    for (const Case c :
         {Case{53, false}, Case{ImagingError::InvalidFileFormat, false},
          Case{ImagingError::FileNotFound, false}, Case{ImagingError::NotEnoughMemory, true}}) {
        SCOPED_TRACE(c.Code);
        // The message list outlives the sessions of the loop, so it is emptied to keep the count
        // below per case.
        messages_.Clear();
        loadError_ = c.Code;
        EditSession session(Hooks());
        EXPECT_EQ(session.Load(QStringLiteral("/pics/a.png")), c.Code);
        EXPECT_FALSE(session.HasPicture());
        EXPECT_TRUE(session.Original().IsNull());
        // ASSERT stops the test when the count is off, since first() needs a list that is not
        // empty.
        ASSERT_EQ(messages_.Shown().size(), c.Shown ? 1 : 0);
        if (c.Shown) {
            EXPECT_EQ(messages_.Texts().first(), "Error - 20001 - Not enough memory available");
        }
    }
}

TEST_F(EditSessionTest, OneLevelOfUndoAndRestoreMakesTheOriginalTheUndoPointAgain)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));
    Sharpen(session, 100);
    session.TakeSnapshot(); // an Accept
    Sharpen(session, 200);
    // Two edits since the snapshot: Undo drops both at once, because it returns to the snapshot
    // and not one step back.
    Sharpen(session, 300);
    session.Undo();
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Sharpen(100)");
    // The snapshot is not used up by an Undo, so a second one gives the same picture again.
    session.Undo();
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Sharpen(100)");

    // Restore resets the snapshot together with the current picture. If the snapshot stayed, the
    // next Undo would bring Sharpen(100) back.
    session.Restore();
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png");
    EXPECT_EQ(TagOf(session.Snapshot()), "/pics/a.png");
    EXPECT_FALSE(session.ImageModified());
}

TEST_F(EditSessionTest, RebuildsKeepDirectChangesAndUndoTakesThemBack)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));
    // Rebuild runs this on the base and not on the current picture, so running it again gives one
    // Hue(40), not two.
    const auto hue = [this](PictureValue& p) { return ops_.ChangeHue(p, 40); };
    session.Rebuild(hue);
    // EditDirect changes current and base alike: current becomes a.png | Hue(40) | Invert, the
    // base a.png | Invert. That is why Invert stands after the hue here and before it once
    // rebuilt.
    session.EditDirect([this](PictureValue& p) { return ops_.InvertPictureColors(p); });
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Hue(40) | Invert");
    // The next rebuild starts from the inverted base.
    session.Rebuild(hue);
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Invert | Hue(40)");

    // Undo to the loaded snapshot takes the inversion out of the base too.
    session.Undo();
    session.Rebuild(hue);
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Hue(40)");

    // An accepted inversion stays through Undo.
    session.EditDirect([this](PictureValue& p) { return ops_.InvertPictureColors(p); });
    // Current is now a.png | Hue(40) | Invert, the base a.png | Invert. After Undo and a rebuild
    // the tag holds one Hue(40), so Undo must bring back the base as it stood at the snapshot.
    // Taking the snapshot picture as the base would apply the hue twice.
    session.TakeSnapshot();
    session.Rebuild(hue);
    session.Undo();
    session.Rebuild(hue);
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Invert | Hue(40)");

    // Restore takes the base back as well, so even the accepted inversion is gone from the next
    // rebuild.
    session.Restore();
    session.Rebuild(hue);
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png | Hue(40)");
}

TEST_F(EditSessionTest, AFailedEditChangesNothing)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));
    ops_.FailWith(QStringLiteral("Invert"), ImagingError::InvalidParameter);
    // A direct change touches two pictures, so both are checked below: if one changed without the
    // other, the next rebuild would no longer match what is shown.
    EXPECT_EQ(session.EditDirect([this](PictureValue& p) { return ops_.InvertPictureColors(p); }),
              ImagingError::InvalidParameter);
    EXPECT_EQ(TagOf(session.Current()), "/pics/a.png");
    EXPECT_EQ(TagOf(session.Base()), "/pics/a.png");
    EXPECT_FALSE(session.ImageModified());
}

TEST_F(EditSessionTest, ApplyHandsTheCurrentPictureToTheView)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));

    // Unchanged: the loaded picture, and the flag as it was.
    ASSERT_TRUE(session.Apply());
    EXPECT_EQ(view_, "/pics/a.png");
    EXPECT_EQ(resets_, 1);
    EXPECT_FALSE(State().NEEDSAVE_FLG);

    Sharpen(session, 100);
    ASSERT_TRUE(session.Apply());
    EXPECT_EQ(view_, "/pics/a.png | Sharpen(100)");
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_TRUE(session.ImageModified()); // Apply keeps it
    // The view showed the session's file all along, so Apply set the picture without loading
    // anything.
    EXPECT_TRUE(loadedIntoView_.isEmpty());
}

TEST_F(EditSessionTest, ApplyAfterAcceptAndUndoStillMarksTheChangedPicture)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));
    Sharpen(session, 100);
    session.TakeSnapshot();
    Sharpen(session, 100);
    session.Undo();
    // The flag is down because Undo returned to the snapshot, but that snapshot already holds an
    // accepted Sharpen(100). Apply therefore cannot go by ImageModified alone when it decides on
    // NEEDSAVE_FLG.
    ASSERT_FALSE(session.ImageModified());
    session.Apply();
    EXPECT_EQ(view_, "/pics/a.png | Sharpen(100)");
    EXPECT_TRUE(State().NEEDSAVE_FLG);
}

TEST_F(EditSessionTest, ApplyBringsTheWindowsFileBackIntoAViewShowingAnotherPicture)
{
    EditSession session(Hooks());
    session.Load(QStringLiteral("/pics/a.png"));
    Sharpen(session, 100);
    // The view has moved on. Apply must bring a.png back before it hands over the picture, or the
    // edit of a.png would end up under the name of b.png.
    viewedFile_ = QStringLiteral("/pics/b.png");
    ASSERT_TRUE(session.Apply());
    EXPECT_EQ(loadedIntoView_, QStringList{"/pics/a.png"});
    EXPECT_EQ(view_, "/pics/a.png | Sharpen(100)");

    // The view refused to change (the save question's save failed): the
    // other picture is left alone.
    viewedFile_ = QStringLiteral("/pics/b.png");
    viewLoads_ = false;
    // The Apply above has already set the view and the flag, so both get known values before the
    // refused one.
    view_ = QStringLiteral("b");
    State().NEEDSAVE_FLG = false;
    EXPECT_FALSE(session.Apply());
    EXPECT_EQ(view_, "b");
    EXPECT_FALSE(State().NEEDSAVE_FLG);
}

// Save on real files: the dialog is scripted, the pictures are written.
class EditSessionSaveTest : public EditSessionTest
{
protected:
    void SetUp() override
    {
        EditSessionTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("photo.png"));
        // Solid blue makes a written edit easy to see: Flip paints pixel (0, 0) red, so a saved
        // file reads red there and an untouched one blue.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(file_));
        viewedFile_ = file_;
    }

    EditSessionHooks RealHooks()
    {
        EditSessionHooks hooks = Hooks();
        // With no load hook the session reads the file from disk itself, while the view hooks
        // still record.
        hooks.LoadPicture = {};
        return hooks;
    }

    ImagingSaveResult SaveAs(const QString& path, int format = SaveFormat::Png)
    {
        ImagingSaveResult result;
        result.FileName = path;
        result.Format = format;
        result.BitsPerPixel = 24;
        return result;
    }

    static QImage Read(const QString& path)
    {
        PictureValue picture;
        int page = 0;
        LoadPictureFile(path, picture, 0, page, 1);
        return picture.Image();
    }

    // A solid picture looks the same when mirrored, so the red pixel is what marks the edit. It is
    // painted after the mirroring and so stays at (0, 0).
    int Flip(EditSession& session)
    {
        return session.Edit([](PictureValue& p) {
            QImage image = p.Image().mirrored(false, true);
            image.setPixel(0, 0, qRgb(255, 0, 0));
            p.SetImage(image);
            return 0;
        });
    }

    // Deletes its directory when the fixture goes, so one test never finds the files of another.
    QTemporaryDir dir_;
    QString file_;
    ScriptedImagingDialogs dialogs_;
};

TEST_F(EditSessionSaveTest, SaveProposesTheLoadedFileAndUpdatesTheViewShowingIt)
{
    EditSession session(RealHooks());
    session.Load(file_);
    Flip(session);
    // The command was chosen for another picture meanwhile.
    State().EditorPictureFile = dir_.filePath(QStringLiteral("other.png"));
    // Raised beforehand so that the test can see the save lower it.
    State().NEEDSAVE_FLG = true;
    dialogs_.Save(SaveAs(file_));
    ASSERT_TRUE(session.Save());

    ASSERT_EQ(dialogs_.SaveRequests().size(), 1);
    const ImagingSaveRequest& request = dialogs_.SaveRequests().first();
    // The proposal comes from the file the session loaded, split into bare name and folder, and
    // ignores EditorPictureFile.
    EXPECT_EQ(request.FileName, "photo.png");
    EXPECT_EQ(request.InitialFolder, dir_.path());
    EXPECT_EQ(request.Formats.at(request.FormatIndex).Extension, "png");
    EXPECT_EQ(Read(file_).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_NE(view_, "view's own");
    EXPECT_FALSE(State().NEEDSAVE_FLG);
    EXPECT_TRUE(session.ImageModified()); // Save leaves it
}

TEST_F(EditSessionSaveTest, OnlyTheViewShowingTheSavedFileIsTouched)
{
    struct Case
    {
        const char* Name;
        bool OtherTarget;   // saved under another name
        bool ViewElsewhere; // the view shows another picture
    };
    // The view is updated when the saved file is the one it shows. Here the two differ both times:
    // copy.png is saved while photo.png is shown, then photo.png is saved while b.png is shown.
    for (const Case c :
         {Case{"another name", true, false}, Case{"own name, view moved on", false, true}}) {
        SCOPED_TRACE(c.Name);
        EditSession session(RealHooks());
        session.Load(file_);
        Flip(session);
        view_ = QStringLiteral("view's own");
        viewedFile_ = c.ViewElsewhere ? dir_.filePath(QStringLiteral("b.png")) : file_;
        State().NEEDSAVE_FLG = true;
        const QString target = c.OtherTarget ? dir_.filePath(QStringLiteral("copy.png")) : file_;
        dialogs_.Save(SaveAs(target));
        ASSERT_TRUE(session.Save());
        EXPECT_EQ(Read(target).pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(view_, "view's own");
        EXPECT_TRUE(State().NEEDSAVE_FLG);
    }
}

TEST_F(EditSessionSaveTest, AFailedOrCancelledSaveChangesNothing)
{
    EditSession session(RealHooks());
    session.Load(file_);
    Flip(session);
    State().NEEDSAVE_FLG = true;
    // Cancelling is not an error: Save returns false without a message, while the failed write
    // further down returns false with one.
    dialogs_.CancelSave();
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // A format no library here writes, under the window's own name.
    dialogs_.Save(SaveAs(file_, SaveFormat::Cmp));
    EXPECT_FALSE(session.Save());
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_TRUE(messages_.Texts().first().startsWith("Error '20016, "));
    EXPECT_EQ(view_, "view's own");
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    // The failed write was aimed at the session's own file, which must still hold the blue picture
    // from SetUp.
    EXPECT_EQ(Read(file_).pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(EditSessionSaveTest, SavingOverAMultipageFileKeepsItsOtherPages)
{
    const QString tiff = dir_.filePath(QStringLiteral("pages.tif"));
    PictureValue pages;
    // A colour per page, so that a lost or swapped page shows.
    for (const QColor color : {Qt::blue, Qt::green, Qt::yellow}) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(color);
        pages.Pages << image;
    }
    pages.BitsPerPixel = 24;
    ASSERT_EQ(SavePicturePages(pages, tiff, SaveFormat::Tiff, 24, 9, true), 0);

    EditSession session(RealHooks());
    session.Load(tiff);
    Flip(session);
    dialogs_.Save(SaveAs(tiff, SaveFormat::Tiff));
    ASSERT_TRUE(session.Save());

    PictureValue back;
    int page = 0;
    // Passing -1 reads the whole file, where Read passes 1.
    ASSERT_EQ(LoadPictureFile(tiff, back, 0, page, -1), 0);
    ASSERT_EQ(back.Pages.size(), 3);
    // The first page has the red mark and its own blue beside it; green and yellow are still in
    // place behind it. The save exchanged one page instead of writing a file of one page.
    EXPECT_EQ(back.Pages[0].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.Pages[0].pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(back.Pages[1].pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(back.Pages[2].pixel(1, 1), qRgb(255, 255, 0));
}

} // namespace

TEST_F(EditSessionSaveTest, AnEpsTheUserEditsIsReadLikeTheOneOnScreen)
{
    // The editing window works on the file the user has open, so an EPS
    // is read for it as for the view: here through its preview picture.
    const QString eps = dir_.filePath(QStringLiteral("drawing.eps"));
    // The preview is 20 x 10 and the drawing 40 x 20, so the loaded size tells which of them was
    // read.
    QImage preview(20, 10, QImage::Format_RGB32);
    preview.fill(Qt::green);
    QFile file(eps);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EpsWithPreview(RedBoxEps(40, 20), preview));
    // Closing flushes the buffered bytes, so the load finds the complete file.
    file.close();

    EditSession session(RealHooks());
    ASSERT_EQ(session.Load(eps), 0);
    EXPECT_EQ(session.Original().Size(), QSize(20, 10));
}
