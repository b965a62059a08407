/*
 * Drives a PicturesPart through its methods, its service entries and its key and double-click
 * handlers, and checks the shown picture, the shared State() and the fixture's records. The
 * loading tests follow a path from LoadImage or a step through the list to the view, the reset
 * copy and the list selection, including loads that fail or are refused. The display tests follow
 * the view modes, the zoom and the pan window together with the tools that mirror them. Records
 * and state build up within a test, so many tests clear them between phases, and later phases
 * often rely on what earlier ones left.
 */
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "PicturesFixture.h"
#include "pictures/NewValue1.h"

namespace {

using LoadingTest = PicturesFixture;
using DisplayModesTest = PicturesFixture;

} // namespace

TEST_F(LoadingTest, AFileLoadShowsThePictureAndRecordsIt)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {40, 30}, Qt::blue);
    part_->LoadImage(a);

    EXPECT_EQ(part_->Image1()->Picture().Size(), QSize(40, 30));
    // Image2 holds the copy that a reset goes back to, so a load has to fill both with the same
    // pixels.
    EXPECT_EQ(part_->Image2().Image(), part_->Image1()->Picture().Image());
    EXPECT_EQ(List3Entries(), QStringList{a});
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(State().LoadedPictureFile, a);
    EXPECT_EQ(part_->LOADPICTURE_FILE(), a);
    EXPECT_EQ(State().CurrentFile, a);
    EXPECT_EQ(recent_, QStringList{a});
    // The guard was up when the recent-file entry was added, and the zero below shows that it was
    // released again afterwards.
    EXPECT_EQ(recentGuarded_, QList<bool>{true});
    EXPECT_EQ(tabs_, QList<int>{2});
    EXPECT_EQ(State().ToolStateUpdating, 0);

    // The recent-file tool and the view tools, all under the guard.
    const QStringList order = {a,
                               PictureTools::ViewFitImage,
                               PictureTools::ViewStretch,
                               PictureTools::ViewSnap,
                               PictureTools::ViewZoom,
                               PictureTools::ViewNormal};
    QStringList ids;
    for (const ToolCall& call : toolCalls_) {
        ids << call.Id;
        EXPECT_TRUE(call.Guarded) << call.Id.toStdString();
    }
    EXPECT_EQ(ids, order);
    EXPECT_EQ(toolStates_.value(a), 1);
    EXPECT_EQ(toolStates_.value(PictureTools::ViewNormal), 1);
    // The Normal tool went from 0 to 1 in this load. Without the guard, the fixture would have run
    // its command in the middle of the load.
    EXPECT_TRUE(dispatched_.isEmpty());
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 100);
    EXPECT_EQ(part_->Image1()->BackColor(), QColor(0x80, 0x80, 0xFF)); // PictureBackColor
}

TEST_F(LoadingTest, TabStaysWhileTheFirstActivationIsPendingOrTheOptionIsOff)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::blue);
    // Each of the two loads has one reason to stay on the current tab: first the pending
    // activation, then the option. Either is enough, and the picture is loaded all the same.
    State().FirstActivationPending = true;
    part_->LoadImage(a);
    State().FirstActivationPending = false;
    State().Options.AutoShowPictures = false;
    part_->LoadImage(a);
    EXPECT_TRUE(tabs_.isEmpty());
    EXPECT_EQ(State().LoadedPictureFile, a);
}

TEST_F(LoadingTest, ListHoldsEachPathOnceAndFollowsThePictureShown)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString b = MakePicture(QStringLiteral("b.png"), {20, 20}, Qt::green);
    const QString c = MakePicture(QStringLiteral("c.png"), {20, 20}, Qt::blue);
    // On a file system that ignores case this writes over a.png. Both are red, so the colours
    // expected below hold either way.
    const QString upperA = MakePicture(QStringLiteral("A.png"), {20, 20}, Qt::red);
    // The fourth load is of a path already listed: the list stays at three entries and the
    // selection goes from 2 back to 0.
    for (const QString& path : {a, b, c, a})
        part_->LoadImage(path);
    EXPECT_EQ(List3Entries(), (QStringList{a, b, c}));
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(part_->FindInPictureList(b));
    EXPECT_FALSE(part_->FindInPictureList(upperA));

    StepForward();
    EXPECT_EQ(displayed_.last(), b);
    EXPECT_EQ(ShownColor(), QColor(Qt::green));

    // A name differing only in case is another file.
    part_->LoadImage(upperA);
    // The new path goes to the end, so its index is 3, and the selection moves there from 1.
    EXPECT_EQ(List3Entries().size(), 4);
    EXPECT_EQ(Selected(), 3);
}

TEST_F(LoadingTest, PreviousAndNextWrapAndStartAtTheFirstPage)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString b = MakePicture(QStringLiteral("b.png"), {20, 20}, Qt::green);
    const QString c = MakePicture(QStringLiteral("c.png"), {20, 20}, Qt::blue);

    // Nothing to walk: nothing happens, not even to the loading flag.
    State().InternetPictureLoading = true;
    // The list is still empty here. The flag was set beforehand so that a step clearing it too
    // early would show.
    part_->ShowPreviousPicture();
    part_->ShowNextPicture();
    EXPECT_TRUE(displayed_.isEmpty());
    EXPECT_TRUE(State().InternetPictureLoading);
    State().InternetPictureLoading = false;

    part_->LoadImage(a);
    StepForward(); // one entry: shows itself again
    StepBack();
    // With one entry, both directions wrap from 0 to 0. The two records come from the two steps,
    // since the direct load is not recorded.
    EXPECT_EQ(displayed_, (QStringList{a, a}));

    part_->LoadImage(b);
    part_->LoadImage(c);
    displayed_.clear();
    // Loading c left the selection at 2. Starting from 0 makes the step back wrap, from 0 to 2.
    part_->List3().ListIndex = 0;
    State().InternetPictureLoading = true;
    // Page 3 belongs to the picture being left. Kept, it would ask for the third page of the next
    // one, so the step has to bring it back to 1.
    State().CurrentPageNumber = 3;
    StepBack(); // first -> last
    EXPECT_EQ(displayed_.last(), c);
    EXPECT_FALSE(State().InternetPictureLoading);
    EXPECT_EQ(State().CurrentPageNumber, 1);
    StepForward(); // last -> first
    EXPECT_EQ(displayed_.last(), a);
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
    StepForward();
    EXPECT_EQ(displayed_.last(), b);
    EXPECT_EQ(Selected(), 1);

    // No entry selected (after a close): nothing.
    part_->List3().ListIndex = -1;
    displayed_.clear();
    part_->ShowNextPicture();
    EXPECT_TRUE(displayed_.isEmpty());
    // Showing a listed picture selects its entry again.
    part_->LoadImage(c);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(LoadingTest, AFailedLoadSaysSoAndKeepsThePreviousPicture)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    part_->LoadImage(a);
    // Drops the records of the good load, so that anything found below comes from a failed one.
    toolCalls_.clear();
    recent_.clear();

    // The space and the brackets are there because the message must carry the path unchanged.
    const QString broken = dir_.filePath(QStringLiteral("broken [1].jpg"));
    {
        // The inner block closes the file, so its bytes are on disk before the part reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 not really");
    }
    const QString empty = dir_.filePath(QStringLiteral("empty.png"));
    // Opening for writing creates the file, and the temporary object closes it at once, leaving it
    // with no bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    // Three ways to fail, with content that is no picture, no content and no file, all give the
    // same message.
    for (const QString& path : {broken, empty, dir_.filePath(QStringLiteral("none.png"))}) {
        part_->LoadImage(path);
        EXPECT_EQ(messages_.Texts().last(), QStringLiteral("Cannot Display this File - ") + path);
    }
    EXPECT_EQ(State().LoadedPictureFile, a);
    EXPECT_EQ(part_->LOADPICTURE_FILE(), a);
    EXPECT_EQ(State().CurrentFile, a);
    EXPECT_EQ(List3Entries(), QStringList{a});
    EXPECT_TRUE(toolCalls_.isEmpty());
    EXPECT_TRUE(recent_.isEmpty());
    // Both the view and the reset copy must keep the old picture; otherwise a later reset would
    // bring back something that was never shown.
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
    EXPECT_EQ(part_->Image2().Image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(LoadingTest, BackAndForwardStepPastAFailedEntry)
{
    // The list as a folder fill leaves it: a damaged file among pictures.
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString bad = dir_.filePath(QStringLiteral("b.jpg"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 cut off");
    }
    const QString c = MakePicture(QStringLiteral("c.png"), {20, 20}, Qt::blue);
    // Filled directly, without loading, so the damaged file gets a place in the list that a failed
    // load would not give it.
    part_->List3().Entries = {a, bad, c};

    // One way onto the damaged entry and one step away from it. The failure must move the
    // selection to 1, so that forward gives 2, which is c, and back gives 0, which is a. If the
    // selection stayed at 0, forward would meet the damaged file again and back would wrap round
    // to c.
    struct Case
    {
        const char* how;
        std::function<void()> reachBad; // from a shown
        std::function<void()> step;     // the step after the failure
        QString expected;
    } const cases[] = {
        {"forward onto it, forward", [&] { StepForward(); }, [&] { StepForward(); }, c},
        {"opened directly, forward", [&] { part_->LoadImage(bad); }, [&] { StepForward(); }, c},
        {"opened directly, back", [&] { part_->LoadImage(bad); }, [&] { StepBack(); }, a},
    };
    for (const Case& test : cases) {
        // Puts the selection back to 0, wherever the case before ended.
        part_->LoadImage(a);
        ASSERT_EQ(Selected(), 0);
        // Messages add up over the cases, so each one counts from here: one more for the failure,
        // and none for the step after it.
        const qsizetype before = messages_.Shown().size();
        test.reachBad();
        EXPECT_EQ(messages_.Shown().size(), before + 1) << test.how;
        EXPECT_EQ(Selected(), 1) << test.how;
        displayed_.clear();
        test.step();
        EXPECT_EQ(displayed_, QStringList{test.expected}) << test.how;
        EXPECT_EQ(State().LoadedPictureFile, test.expected) << test.how;
        EXPECT_EQ(messages_.Shown().size(), before + 1) << test.how;
    }
    // A failing file that is not in the list leaves the position alone.
    part_->LoadImage(c);
    // The selection stays at 2, where the load of c put it, so a following step would start from
    // the picture still shown.
    part_->LoadImage(dir_.filePath(QStringLiteral("elsewhere.png")));
    EXPECT_EQ(Selected(), 2);
}

TEST_F(LoadingTest, TheSaveQuestionComesFirstAndAFailedSaveStopsTheLoad)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString b = MakePicture(QStringLiteral("b.png"), {20, 20}, Qt::green);
    const QString question =
        QStringLiteral("Do you want to Save the Current Picture - ") + a + QStringLiteral(" ? ");

    // Yes, then Cancel in the save dialog: the changed picture stays.
    part_->LoadImage(a);
    State().NEEDSAVE_FLG = true;
    // Answers are queued before the load, because LoadImage asks its questions while it runs.
    messages_.Answer(MessageAnswer::Yes);
    dialogs_.Cancel();
    part_->LoadImage(b);
    // A cancelled save dialog is no error, so the question is the only message.
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_EQ(messages_.Shown()[0].Text, question);
    EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::YesNo);
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_EQ(State().LoadedPictureFile, a);
    EXPECT_EQ(ShownColor(), QColor(Qt::red));

    // Yes, and the save fails: the error, and still no load.
    messages_.Clear();
    messages_.Answer(MessageAnswer::Yes);
    // The folder "missing" does not exist, so writing there has to fail.
    const QString badTarget = dir_.filePath(QStringLiteral("missing/a.png"));
    dialogs_.Choose(badTarget);
    part_->LoadImage(b);
    EXPECT_EQ(messages_.Texts(),
              (QStringList{question, QStringLiteral("Error Saving File - ") + badTarget}));
    // The flag has to survive a failed save, or the next load would drop the changes without
    // asking. The next phase builds on it: the question comes again although the test does not set
    // the flag anew.
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_EQ(State().LoadedPictureFile, a);

    // Yes, and the save works: saved, then loaded.
    messages_.Clear();
    messages_.Answer(MessageAnswer::Yes);
    const QString saved = dir_.filePath(QStringLiteral("saved.png"));
    dialogs_.Choose(saved);
    part_->LoadImage(b);
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(State().LoadedPictureFile, b);
    EXPECT_FALSE(State().NEEDSAVE_FLG);

    // No: loaded at once, asked once, the flag cleared.
    State().NEEDSAVE_FLG = true;
    messages_.Clear();
    messages_.Answer(MessageAnswer::No);
    part_->LoadImage(a);
    EXPECT_EQ(messages_.Shown().size(), 1);
    EXPECT_EQ(State().LoadedPictureFile, a);
    EXPECT_FALSE(State().NEEDSAVE_FLG);
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
}

TEST_F(LoadingTest, ResetBringsBackThePictureOfTheLatestLoad)
{
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString b = MakePicture(QStringLiteral("b.png"), {30, 10}, Qt::green);
    part_->LoadImage(a);
    part_->LoadImage(b);
    QImage edited(5, 5, QImage::Format_RGB32);
    edited.fill(Qt::yellow);
    // Changes the shown picture without a load, so the reset copy is still that of b.
    part_->Image1()->SetPicture(PictureValue::FromImage(edited));
    services_.ResetPicture();
    // The three pictures differ in size: 20 by 20, 30 by 10 and 5 by 5. The size alone tells that
    // the latest load came back, and neither the first one nor the edit.
    EXPECT_EQ(part_->Image1()->Picture().Size(), QSize(30, 10));
    EXPECT_EQ(ShownColor(), QColor(Qt::green));
}

TEST_F(LoadingTest, PagesOfAMultiPageFile)
{
    // Page 0 means the first page; a page past the last shows the last, and
    // the page number follows what was loaded.
    const QString a = MakePicture(QStringLiteral("a.tif"), {20, 20}, Qt::red, "tiff");
    State().CurrentPageNumber = 0;
    part_->LoadImage(a);
    EXPECT_EQ(State().CurrentPageNumber, 1);
    // The file has a single page, so page 4 falls back to 1, just as 0 went up to 1.
    State().CurrentPageNumber = 4;
    part_->LoadImage(a);
    EXPECT_EQ(State().CurrentPageNumber, 1);
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(LoadingTest, AnAddressIsHandedToTheAddressBranch)
{
    QStringList handed;
    // This loader only notes the address. Nothing is fetched, so the test plays the arrival of the
    // picture itself further down.
    part_->SetAddressLoader([&](const QString& address) { handed << address; });
    State().InternetPictureLoading = true;
    State().NEEDSAVE_FLG = true;
    State().InternetPictureShown = true;
    // An address goes through the same save question as a file. No lets it pass and clears the
    // flag.
    messages_.Answer(MessageAnswer::No);
    part_->LoadImage(QStringLiteral("http://example.com/pic.jpg"));
    EXPECT_EQ(handed, QStringList{QStringLiteral("http://example.com/pic.jpg")});
    EXPECT_FALSE(State().NEEDSAVE_FLG);
    EXPECT_FALSE(State().InternetPictureShown);
    EXPECT_EQ(List3Entries(), QStringList{});

    // When it completes, the first paint makes the address current and the
    // reset copy follows the picture.
    QImage downloaded(12, 8, QImage::Format_RGB32);
    downloaded.fill(Qt::cyan);
    // The picture and its address are set before the paint, because the paint handler copies the
    // address from LoadedPictureFile to CurrentFile.
    part_->Image1()->SetPicture(PictureValue::FromImage(downloaded));
    State().LoadedPictureFile = QStringLiteral("http://example.com/pic.jpg");
    // grab() paints the viewport before it returns, so the results can be checked without running
    // the event loop.
    part_->Image1()->viewport()->grab();
    EXPECT_EQ(State().CurrentFile, QStringLiteral("http://example.com/pic.jpg"));
    EXPECT_FALSE(State().InternetPictureLoading);
    EXPECT_TRUE(State().InternetPictureShown);
    EXPECT_EQ(part_->Image2().Size(), QSize(12, 8));

    // A paint of a local picture changes nothing.
    State().CurrentFile = QStringLiteral("/x/other.txt");
    part_->Image1()->viewport()->grab();
    EXPECT_EQ(State().CurrentFile, QStringLiteral("/x/other.txt"));
}

TEST_F(DisplayModesTest, StretchNormalFitAndTheirTools)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 50}, Qt::red));
    // Removes the calls made by the load, so that entries 0 and 1 below are those of the stretch
    // command.
    toolCalls_.clear();
    services_.ViewStretch();
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Stretch);
    EXPECT_TRUE(part_->ViewState().StretchMode);
    ASSERT_EQ(toolCalls_.size(), 2);
    EXPECT_EQ(toolCalls_[0].Id, PictureTools::ViewPan);
    EXPECT_EQ(toolCalls_[1].Id, PictureTools::ViewNormal);
    // Outside the guard, a change of the Normal tool would run ViewNormal and undo the stretch
    // that is just being set.
    EXPECT_TRUE(toolCalls_[0].Guarded && toolCalls_[1].Guarded);
    EXPECT_EQ(State().ToolStateUpdating, 0);

    services_.ViewFitImage();
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Fit);
    EXPECT_TRUE(part_->ViewState().StretchMode); // fit leaves it

    services_.ViewNormal();
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
    EXPECT_FALSE(part_->ViewState().StretchMode);

    // Minimised, the normal view does nothing.
    services_.ViewStretch();
    host_->setWindowState(Qt::WindowMinimized);
    services_.ViewNormal();
    part_->SetNormalPaintMode();
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Stretch);
}

TEST_F(DisplayModesTest, DoubleClickTogglesNormalAndStretch)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 50}, Qt::red));
    // The first round starts from the fit view, the second from the normal view that the first one
    // ended in.
    for (bool fromFit : {true, false}) {
        if (fromFit)
            services_.ViewFitImage();
        part_->Image1_DblClick();
        EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Stretch);
        EXPECT_EQ(toolStates_.value(PictureTools::ViewStretch), 1);
        EXPECT_TRUE(part_->ViewState().StretchMode);
        part_->Image1_DblClick(); // back, through the tool's command
        EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
        EXPECT_TRUE(dispatched_.contains(PictureTools::ViewNormal));
        EXPECT_FALSE(part_->ViewState().StretchMode);
        // Put back by hand, since the fixture does not link the tools with each other. Left at 1,
        // the next double-click would set the same value again, which counts as no change.
        toolStates_[PictureTools::ViewStretch] = 0;
    }
}

TEST_F(DisplayModesTest, AZoomEndsTheStretchSoADoubleClickStretchesAgain)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 50}, Qt::red));
    // Two ways to zoom, by the dialog with 150 percent and by the minus key on the keypad. Both
    // must leave the stretch view.
    const std::function<void()> zooms[] = {
        [&] {
            modal_.Always([](QDialog& dialog) {
                // The cast is unchecked: the script relies on ViewZoom opening a NewValue1 and no
                // other dialog.
                auto& value = static_cast<NewValue1&>(dialog);
                value.NewValueBox->setText(QStringLiteral("150"));
                value.NewValueBox_Change();
                value.OKBtn_Click();
            });
            services_.ViewZoom();
        },
        [&] { part_->Image1_KeyDown(Qt::Key_Minus, Qt::KeypadModifier); },
    };
    for (const auto& zoom : zooms) {
        services_.ViewStretch();
        // Makes sure the stretch is on, or the check that the zoom ended it would prove nothing.
        ASSERT_TRUE(part_->ViewState().StretchMode);
        zoom();
        EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
        EXPECT_FALSE(part_->ViewState().StretchMode);
        toolStates_[PictureTools::ViewStretch] = 0;
        // A double-click toggles. With StretchMode still set after the zoom, it would go towards
        // normal instead of stretching.
        part_->Image1_DblClick();
        EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Stretch);
        EXPECT_TRUE(part_->ViewState().StretchMode);
        services_.ViewNormal();
    }
}

TEST_F(DisplayModesTest, KeypadAndDialogZoom)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 50}, Qt::red));
    // One key press adds 5 points, from 100 to 105. The same key without the keypad modifier,
    // tried next, is ignored.
    part_->Image1_KeyDown(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(part_->ViewState().ZoomPercent, 105);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 105);
    part_->Image1_KeyDown(Qt::Key_Plus, Qt::NoModifier);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 105);

    // The dialog opens at the zoom in effect; Cancel changes nothing.
    int opened = 0;
    modal_.Always([&](QDialog& dialog) {
        auto& value = static_cast<NewValue1&>(dialog);
        // Counted because the checks in this script run only if the dialog opens; without the
        // count, a dialog that never came up would pass unnoticed.
        ++opened;
        EXPECT_EQ(value.NewValueBox->text(), QStringLiteral("105"));
        EXPECT_EQ(value.windowTitle(), QStringLiteral("Zoom In/Out"));
        value.CancelBtn_Click();
    });
    services_.ViewZoom();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 105);

    // OK with 300, from the fit view: shown at 300 percent.
    services_.ViewFitImage();
    modal_.Always([](QDialog& dialog) {
        auto& value = static_cast<NewValue1&>(dialog);
        value.NewValueBox->setText(QStringLiteral("300"));
        value.NewValueBox_Change();
        value.OKBtn_Click();
    });
    services_.ViewZoom();
    EXPECT_EQ(part_->ViewState().ZoomPercent, 300);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 300);
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
    // 100 by 50 pixels at 300 percent gives 300 by 150.
    EXPECT_EQ(part_->Image1()->Layout().Target.size(), QSize(300, 150));
    part_->Image1_KeyDown(Qt::Key_Plus, Qt::KeypadModifier);
    // The key goes on from the value set in the dialog, 300 plus 5, and not from the 105 reached
    // before.
    EXPECT_EQ(part_->ViewState().ZoomPercent, 305);

    // Above the dialog's range the dialog starts at its top.
    part_->ViewState().ZoomPercent = 900;
    part_->Image1()->SetZoomFactor(900);
    modal_.Always([](QDialog& dialog) {
        EXPECT_EQ(static_cast<NewValue1&>(dialog).NewValueBox->text(), QStringLiteral("800"));
    });
    services_.ViewZoom();
    // The script presses neither button, so the 800 that the dialog started with must not be
    // applied merely because it was opened.
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 900);

    // A load comes back at 100 percent in the normal view.
    part_->LoadImage(MakePicture(QStringLiteral("b.png"), {10, 10}, Qt::red));
    EXPECT_EQ(part_->ViewState().ZoomPercent, 100);
    EXPECT_EQ(part_->Image1()->ZoomFactor(), 100);
}

TEST_F(DisplayModesTest, PanWindowTogglesAndSurvivesReset)
{
    host_->move(200, 150);
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {1500, 1000}, Qt::red));
    services_.ViewPan();
    ASSERT_TRUE(part_->ViewState().PanWindowOn);
    // The same pointer serves to the end of the test, so the part has to hide and show this one
    // window and not replace it.
    PanWindow* pan = part_->Image1()->PanWindowWidget();
    EXPECT_TRUE(pan->isVisible());
    // The pan window sits 100 to the right of and 100 below the host. With the host at (200, 150),
    // that is (300, 250). The position is read back from the host, in case the platform places it
    // elsewhere.
    EXPECT_EQ(pan->geometry(), QRect(host_->x() + 100, host_->y() + 100, 150, 200));
    EXPECT_EQ(pan->windowTitle(), QStringLiteral("Pan Window"));
    EXPECT_EQ(toolStates_.value(PictureTools::ViewPan), 1);

    part_->ResetPicture();
    EXPECT_TRUE(pan->isVisible());

    services_.ViewPan();
    EXPECT_FALSE(part_->ViewState().PanWindowOn);
    EXPECT_FALSE(pan->isVisible());
    EXPECT_EQ(toolStates_.value(PictureTools::ViewPan), 0);

    // The stretch view hides it; one click shows it again.
    services_.ViewPan();
    services_.ViewStretch();
    EXPECT_FALSE(pan->isVisible());
    EXPECT_FALSE(part_->ViewState().PanWindowOn);
    // The stretch has to clear the flag as well as hide the window. With the flag still set, this
    // click would only switch it off, and a second one would be needed.
    services_.ViewPan();
    EXPECT_TRUE(pan->isVisible());

    // Closed by its own button: the flag and the tool follow.
    pan->close();
    EXPECT_FALSE(part_->ViewState().PanWindowOn);
    EXPECT_EQ(toolStates_.value(PictureTools::ViewPan), 0);
}

TEST_F(DisplayModesTest, ResetEndsTheMagnifierAndZoom)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 50}, Qt::red));
    // The magnifier and the zoom are set directly, so that only what the reset undoes is under
    // test.
    part_->ViewState().MagnifyOn = true;
    part_->ViewState().ZoomPercent = 300;
    part_->Image1()->SetZoomFactor(300);
    toolCalls_.clear();
    part_->ResetPicture();
    EXPECT_FALSE(part_->ViewState().MagnifyOn);
    EXPECT_EQ(part_->ViewState().ZoomPercent, 100);
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
    ASSERT_FALSE(toolCalls_.isEmpty());
    // Checked in the list of calls: toolStates_ gives 0 for a tool that was never set, so it could
    // not show that the reset switched this one off.
    EXPECT_EQ(toolCalls_.last().Id, PictureTools::ViewMagnify);
    EXPECT_EQ(toolCalls_.last().State, 0);
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(DisplayModesTest, SnapFitsTheWindowToThePicture)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {300, 200}, Qt::red));
    services_.ViewSnap();
    // This is the viewport's size with no scroll bars showing, so the whole picture fits without
    // scrolling.
    EXPECT_EQ(part_->Image1()->maximumViewportSize(), QSize(300, 200));

    host_->showMaximized();
    // Taken after maximising. The 100 by 80 picture is much smaller, so a snap that resized the
    // window would show.
    const QSize maximized = host_->size();
    part_->LoadImage(MakePicture(QStringLiteral("b.png"), {100, 80}, Qt::red));
    services_.ViewSnap();
    EXPECT_EQ(host_->size(), maximized);
}

TEST_F(DisplayModesTest, ProvidesOnlyWhatItBuilds)
{
    // Starts empty, so each entry that is set below was filled by this one call.
    PictureServices services;
    part_->ProvideServices(services);
    EXPECT_TRUE(services.LoadImage && services.SaveFileAs && services.ShowPreviousPicture &&
                services.ShowNextPicture && services.ViewFitImage && services.ViewNormal &&
                services.ViewPan && services.ViewSnap && services.ViewStretch &&
                services.ViewZoom && services.ResetPicture && services.ResizeImage &&
                services.ViewMagnify && services.ResizePicture && services.RemoveRedEye &&
                services.AdjustBrightness && services.AdjustContrast);
    // These four stay unset, so a caller has to test an entry before using it.
    EXPECT_FALSE(services.ShowOpenFileDialog || services.CloseCurrentFile ||
                 services.CheckInternetPictureTimeout || services.PrintPicture);
}

TEST_F(LoadingTest, WorksOnTheMainWindowsSharedList)
{
    // The Find tab's folder fill and the history window work on the same
    // list: what they put there is walked by previous and next.
    ViewedFileList shared;
    QStringList shown;
    PicturesHooks hooks;
    // Only records and does not load, unlike the fixture's hook. The other hooks stay unset, and
    // the load further down has to work without them.
    hooks.DisplayFile = [&](const QString& path) { shown << path; };
    PicturesPart part(hooks, &shared);
    const QString a = MakePicture(QStringLiteral("a.png"), {20, 20}, Qt::red);
    const QString b = MakePicture(QStringLiteral("b.png"), {20, 20}, Qt::green);
    shared.Entries = {a, b};
    shared.ListIndex = 0;
    part.ShowNextPicture();
    EXPECT_TRUE(WaitFor([&] { return !part.StepPending(); }));
    // The step goes from index 0 to 1 in a list that the part did not fill itself.
    EXPECT_EQ(shown, QStringList{b});
    part.LoadImage(a);
    // The load finds its path in the shared list and selects it there, without adding it a second
    // time.
    EXPECT_EQ(shared.ListIndex, 0);
    EXPECT_EQ(shared.Entries, (QStringList{a, b}));
    // Compares addresses: the part must hand out the very list it was given, not a copy.
    EXPECT_EQ(&part.List3(), &shared);
}

TEST_F(PicturesFixture, ComingToThePicturesTabShowsTheViewOnlyWhenAPictureWasViewed)
{
    part_->PicturesTabSelected();
    EXPECT_FALSE(part_->Image1()->isVisible()); // nothing viewed yet

    // No file has been loaded yet, so the unsaved scan alone has to keep the view visible.
    State().AcquiredPictureUnsaved = true; // a scanned picture keeps the view
    part_->Image1()->setVisible(true);
    part_->PicturesTabSelected();
    EXPECT_TRUE(part_->Image1()->isVisible());
    State().AcquiredPictureUnsaved = false;

    const QString shown = MakePicture("shown.png", QSize(40, 30), Qt::blue);
    part_->LoadImage(shown);
    // As if another file had been worked on since. Coming back has to show the view and make the
    // picture the current file again.
    State().CurrentFile = "/elsewhere/other.txt";
    part_->Image1()->setVisible(false);
    part_->PicturesTabSelected();
    EXPECT_TRUE(part_->Image1()->isVisible());
    EXPECT_EQ(State().CurrentFile, shown);

    // While a picture comes from an address, neither changes.
    State().InternetPictureLoading = true;
    // A picture is still loaded, as in the step before, so the loading flag alone has to hold back
    // both changes.
    State().CurrentFile = "/elsewhere/other.txt";
    part_->Image1()->setVisible(false);
    part_->PicturesTabSelected();
    EXPECT_FALSE(part_->Image1()->isVisible());
    EXPECT_EQ(State().CurrentFile, "/elsewhere/other.txt");
}
