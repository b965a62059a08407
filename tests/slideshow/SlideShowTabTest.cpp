/*
 * Drives the slide show tab through its widgets and click handlers, then checks the plain data
 * behind it. The fixture owns the file lists and the builder made from them, and the tab works on
 * that builder, so a test can act on the tab and read `lists` or `builder.Settings`. Scripted
 * fakes answer most dialogs and are given their answers before the click that asks. A few tests
 * open a real modal dialog and drive it from a zero timer, because the click does not return until
 * that dialog closes. Tests that step through an effect supply the preview's clock and call Tick
 * themselves.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "components/dialogs/FileDialogs.h"
#include "components/files/ShellFileList.h"
#include "fakes/ScriptedEffectDialogs.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "shared/DragTypes.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "slideshow/EffectPreview.h"
#include "slideshow/SlideShowTab.h"

namespace {

// The member order matters: the builder is initialised from the lists and the current file, so
// these must be declared before it, and the tab made from the builder comes last.
class SlideShowTabTest : public ::testing::Test
{
protected:
    // The program folder is set before the tab is built, so the tab's constructor already finds
    // the temporary folder there.
    void SetUp() override
    {
        State().ProgramFolder = dir.path();
        tab = std::make_unique<SlideShowTab>(builder, SlideShowTabHooks{});
        tab->resize(900, 600);
    }
    // The tab goes first, while the builder, lists and folder it was built on still exist; those
    // are destroyed later, with the fixture object.
    void TearDown() override { tab.reset(); }
    // One byte is enough where only the file's name counts. The QFile closes as it goes out of
    // scope, so the bytes are on disk before the caller uses the path.
    QString Make(const QString& name, const QByteArray& bytes = "x")
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    // The format is PNG whatever the name says. PNG loses nothing, so tests can compare exact
    // pixel colours.
    QString MakePicture(const QString& name, QColor color)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        image.save(path, "PNG");
        return path;
    }
    static QStringList Rows(const QListWidget* box)
    {
        QStringList rows;
        for (int i = 0; i < box->count(); ++i)
            rows << box->item(i)->text();
        return rows;
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    SlideLists lists;
    QString currentFile;
    // Works on the fixture's own `lists`: what the tab adds or removes can be read there directly.
    SlideShowBuilder builder{lists, currentFile, {}};
    std::unique_ptr<SlideShowTab> tab;
};

// Sends a left-button event to the middle of the widget. sendEvent delivers it at once, without
// the event queue, so its effect can be checked on the next line.
void Mouse(QWidget* widget, QEvent::Type type)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(SlideTabLayout, TheColumnKeepsItsWidthAndTheLabelHidesWhenCovered)
{
    // The rows share two distances: the column starts 4100 from the right edge, and the list is
    // 3500 narrower than the column's left. So 12000 gives 7900 and 4400. The label goes somewhere
    // between list widths 1600 and 1585, and the last row shows that the width may turn negative
    // instead of stopping at zero.
    const struct
    {
        int width, column, lists;
        bool label;
    } cases[] = {
        {12000, 7900, 4400, true},
        {9200, 5100, 1600, true},
        {9185, 5085, 1585, false},
        {6000, 1900, -1600, false},
    };
    for (const auto& c : cases) {
        const SlideTabGeometry g = SlideTabLayoutFor(c.width);
        EXPECT_EQ(g.ColumnLeft, c.column) << c.width;
        EXPECT_EQ(g.ListWidth, c.lists) << c.width;
        EXPECT_EQ(g.NewOrOpenShown, c.label) << c.width;
    }
}

TEST_F(SlideShowTabTest, ResizingHidesAndShowsTheNewOrOpenLabel)
{
    // isVisible() is true only when the parents are shown too, so without this the label would
    // count as hidden at any width.
    tab->show();
    tab->resize(1000, 600);
    EXPECT_TRUE(tab->Label2[1]->isVisible());
    tab->resize(560, 600);
    // A minimum size could keep the tab wider than asked. Then the next check would fail for a
    // reason that has nothing to do with the label.
    ASSERT_EQ(tab->width(), 560);
    EXPECT_FALSE(tab->Label2[1]->isVisible());
    tab->resize(1000, 600);
    EXPECT_TRUE(tab->Label2[1]->isVisible());
}

TEST_F(SlideShowTabTest, TheFilterBoxListsTheSlidePatternsForAllMultimedia)
{
    EXPECT_EQ(tab->CMBFILTER->count(), kFilterCount);
    EXPECT_EQ(tab->PTxShList2->FilterMaskText(), FileFilters().SlideFilterSpec);
    tab->CMBFILTER_Click(0);
    EXPECT_EQ(tab->PTxShList2->FilterMaskText(), FileFilters().FilterSpecs[0].trimmed());
    // This entry alone is checked against the slide patterns instead of its own FilterSpecs text;
    // entry 0 above uses its own text, trimmed.
    tab->CMBFILTER_Click(kAllMultiMediaFilter);
    EXPECT_EQ(tab->PTxShList2->FilterMaskText(), FileFilters().SlideFilterSpec);
}

TEST_F(SlideShowTabTest, FilesMoveIntoTheTargetListAndAreOrderedThere)
{
    Make("b.jpg");
    Make("a.png");
    Make("tune.mp3");
    // Neither a picture nor music: the exact comparisons below fail if it lands in either list.
    Make("notes.txt");
    ASSERT_TRUE(tab->PTxShList2->SetCurrentFolder(dir.path()));

    // Add-all: the folder in file-manager order through AddFile.
    tab->AllBtn_Click();
    // a.png comes first although b.jpg was written first, so the order is not that of creation.
    EXPECT_EQ(lists.Pictures, (QStringList{QDir(dir.path()).filePath("a.png"),
                                           QDir(dir.path()).filePath("b.jpg")}));
    EXPECT_EQ(lists.Music, QStringList{QDir(dir.path()).filePath("tune.mp3")});
    EXPECT_EQ(Rows(tab->List7[0]), lists.Pictures);
    EXPECT_TRUE(tab->SSRunBtn->isEnabled());

    // A music file clicked makes the music list the target.
    int tune = -1;
    for (int i = 0; i < tab->PTxShList2->ItemCount(); ++i)
        if (tab->PTxShList2->ItemPath(i).endsWith("tune.mp3"))
            tune = i;
    ASSERT_GE(tune, 0);
    tab->PTxShList2->SetCurrentItem(tune);
    tab->RouteSelectedSlideFile();
    EXPECT_EQ(lists.SlideListIndex, 1);
    EXPECT_TRUE(tab->DownBtn->isEnabled());
    // Adding a file that is already listed is allowed: the tune now stands there twice, and the
    // new row, 1, becomes the selected one.
    tab->RightBtn_Click();
    EXPECT_EQ(lists.Music.size(), 2);
    EXPECT_EQ(tab->List7[1]->currentRow(), 1);

    // Up, down and remove act on the target list's selection.
    tab->List7[0]->setCurrentRow(1);
    // The music list is still the target from the steps above, so the click has to bring the
    // pictures back first. From a, b with row 1 selected, up gives b, a with row 0; down restores
    // a, b with row 1; remove then leaves a, with row 0 selected.
    tab->List7_Click(0);
    tab->UpBtn_Click();
    EXPECT_TRUE(lists.Pictures[0].endsWith("b.jpg"));
    EXPECT_EQ(tab->List7[0]->currentRow(), 0);
    tab->DownBtn_Click();
    EXPECT_TRUE(lists.Pictures[1].endsWith("b.jpg"));
    tab->LefttBtn_Click();
    EXPECT_EQ(lists.Pictures.size(), 1);
    EXPECT_EQ(tab->List7[0]->currentRow(), 0);

    // Only the target list is emptied; both music entries stay.
    tab->ClearBtn_Click();
    EXPECT_TRUE(lists.Pictures.isEmpty());
    EXPECT_EQ(lists.Music.size(), 2);
}

TEST_F(SlideShowTabTest, ChooserDropsAreTakenOnlyWhileTheChooserIsOpen)
{
    // The test keeps ownership and passes a bare pointer, so the same data can be dropped twice:
    // once with the chooser closed, once with it open.
    std::unique_ptr<QMimeData> whole(
        MakeFavoriteListDrag({"/p/a.jpg", "/m/b.wav", "/v/c.avi", "/t/d.txt"}));
    tab->List7_DragDrop(whole.get());
    EXPECT_TRUE(lists.Pictures.isEmpty());

    State().FavoriteChooserOpen = true;
    tab->List7_DragDrop(whole.get());
    std::unique_ptr<QMimeData> one(MakeFavoriteEntryDrag("/m/e.mp3"));
    tab->List7_DragDrop(one.get());
    // The video joins the pictures and the text file is left out. The later single drop is added
    // behind b.wav and does not replace it.
    EXPECT_EQ(Rows(tab->List7[0]), (QStringList{"/p/a.jpg", "/v/c.avi"}));
    EXPECT_EQ(Rows(tab->List7[1]), (QStringList{"/m/b.wav", "/m/e.mp3"}));
}

TEST_F(SlideShowTabTest, TheControlsShowTheSettingsAndChangeThem)
{
    tab->NewShowBtn_Click();
    EXPECT_TRUE(tab->RDEFFECT[0]->isChecked());
    EXPECT_EQ(tab->CMBSSTIME->currentText(), "2 Seconds");
    EXPECT_EQ(tab->CMBSSPASS->currentText(), "2 Passes");
    EXPECT_FALSE(tab->CHKFRAME->isChecked());

    // click() emits the signals a user's click would, where setChecked() would leave out
    // clicked().
    tab->RDEFFECT[1]->click();
    EXPECT_TRUE(builder.Settings.MultipleEffects);
    tab->CHKFRAME->click();
    EXPECT_TRUE(builder.Settings.OmitFrame);

    // The multi-pass dialog's count shows in the pass box and is saved.
    ScriptedEffectDialogs effects;
    // The answer must be in place before the click below, which asks for it at once.
    effects.Paint(2001, 9);
    tab->SSPaintBtn->click();
    EXPECT_EQ(tab->CMBSSPASS->currentText(), "9 Passes");
    EXPECT_EQ(builder.Settings.PassCount, 9);

    // Both controls were changed above, so this shows that a new show resets the widgets as well
    // as the settings.
    tab->NewShowBtn_Click();
    EXPECT_FALSE(tab->CHKFRAME->isChecked());
    EXPECT_TRUE(tab->RDEFFECT[0]->isChecked());
}

TEST_F(SlideShowTabTest, TheDemoPictureLoadsAndAFailureKeepsIt)
{
    const QString red = MakePicture("red.png", Qt::red);
    ScriptedImagingDialogs pictures;
    pictures.Open(red);
    tab->SSOpenPictBtn_Click();
    ASSERT_EQ(pictures.OpenRequests().size(), 1);
    EXPECT_EQ(pictures.OpenRequests()[0].Title, "Open Image or Picture File for Effect Demo");
    EXPECT_EQ(tab->Image4->Picture().pixelColor(1, 1), QColor(Qt::red));

    // A cancel and a picture that cannot be read keep the red picture.
    pictures.CancelOpen();
    tab->SSOpenPictBtn_Click();
    // The name passes for a picture but the content does not, so the failure comes from reading
    // the file and not from choosing it.
    const QString broken = Make("broken.png", "not a picture");
    pictures.Open(broken);
    tab->SSOpenPictBtn_Click();
    EXPECT_EQ(tab->Image4->Picture().pixelColor(1, 1), QColor(Qt::red));
    // One message for the two attempts: the cancel stays silent and only the unreadable file is
    // reported.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("Error - ")) << messages.Texts()[0].toStdString();

    // A double-click in the picture list makes its entry the demo picture.
    const QString blue = MakePicture("blue.png", Qt::blue);
    lists.AddFile(blue);
    // The file went into `lists` without the tab taking part, so the list widget needs a refresh
    // before its row can be selected.
    tab->Refresh();
    tab->List7[0]->setCurrentRow(0);
    tab->List7_DblClick(0);
    EXPECT_EQ(tab->Image4->Picture().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(builder.DemoPicturePath, blue);
}

TEST_F(SlideShowTabTest, ThePreviewPlaysUntilClickedAndADoubleClickTogglesStretch)
{
    qint64 now = 0;
    // The clock reads `now` by reference, so assigning to it moves the preview's time.
    tab->Image4->SetClock([&now] { return now; });
    // Twice the picture's size in both directions, so stretched and normal size give different
    // frames.
    tab->Image4->resize(160, 120);
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(Qt::green);
    tab->Image4->SetPicture(picture);
    builder.NewShow(); // block dissolve, one second

    // Nothing plays before the main window's first activation.
    State().FirstActivationPending = true;
    tab->SSViewBtn_Click();
    EXPECT_FALSE(tab->Image4->IsPlaying());
    State().FirstActivationPending = false;

    tab->SSViewBtn_Click();
    ASSERT_TRUE(tab->Image4->IsPlaying());
    now = 500;
    tab->Image4->Tick();
    EXPECT_TRUE(tab->Image4->IsPlaying());
    Mouse(tab->Image4, QEvent::MouseButtonPress);
    EXPECT_TRUE(tab->Image4->IsPlaying()); // until the next frame
    // The press alone does not end the play; this tick does. `now` is still 500 of the effect's
    // 1000 ms, so the effect cannot have ended by running out of time. The finished picture is
    // shown afterwards.
    tab->Image4->Tick();
    EXPECT_FALSE(tab->Image4->IsPlaying());
    EXPECT_EQ(tab->Image4->ShownFrame().pixelColor(80, 60), QColor(Qt::green));

    EXPECT_TRUE(tab->Image4->Stretched());
    Mouse(tab->Image4, QEvent::MouseButtonDblClick);
    EXPECT_FALSE(tab->Image4->Stretched());
    // Normal size: the 80 x 60 picture centred on black.
    EXPECT_EQ(tab->Image4->ShownFrame().pixelColor(5, 5), QColor(Qt::black));
    // In a 160 x 120 preview the centred picture covers x 40 to 119 and y 30 to 89. So (5, 5)
    // above lies in the border and (80, 60) in the picture.
    EXPECT_EQ(tab->Image4->ShownFrame().pixelColor(80, 60), QColor(Qt::green));
}

TEST_F(SlideShowTabTest, MultiplePassesPreviewTheirOwnEffects)
{
    builder.NewShow();
    builder.EffectOptionChanged(true);
    builder.PassBoxChanged(1); // 3 passes
    // The per-pass effects count from 1 and the plan's passes from 0: entry 1 becomes
    // PaintPasses[0].
    builder.PerPassEffects[1] = 2001;
    builder.PerPassEffects[2] = 6001;
    builder.PerPassEffects[3] = 99999; // unknown: plays as no effect
    const EffectPlan plan = builder.PreviewPlan();
    ASSERT_EQ(plan.PaintPasses.size(), 3);
    EXPECT_EQ(plan.PaintPasses[0].Code, 2001);
    EXPECT_EQ(plan.PaintPasses[1].Code, 6001);
    EXPECT_EQ(plan.PaintPasses[2].Code, 99999);
    // The unknown pass keeps its place and its code, so the plan still has three passes; only its
    // effect is null.
    EXPECT_EQ(plan.PaintPasses[2].Effect, nullptr);
    EXPECT_EQ(plan.Fill.Bands, 256);
}

TEST(EffectDialogsSmoke, ThePaintDialogOffersItsValuesAndAnswersThem)
{
    PaintEffectRequest request;
    request.Values = {2003, 5, 10, 10, true, 0xFF00, 0};
    request.Multiple = true;
    request.Pass = 2;
    QImage sample(64, 48, QImage::Format_RGB32);
    sample.fill(Qt::yellow);
    request.Sample = sample;
    std::unique_ptr<QDialog> dialog(MakePaintEffectDialog(request));
    dialog->show();
    auto* list = dialog->findChild<QListWidget*>("EffectList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentItem()->text(), "Wipe Top to Bottom");
    auto* passes = dialog->findChild<QSpinBox*>("PassesCovered");
    ASSERT_TRUE(passes);
    // Changing a value is enough to start the sample playing.
    passes->setValue(4);
    EXPECT_TRUE(dialog->findChild<EffectPreview*>("EffectSample")->IsPlaying());
    // An unknown code gets an entry of its own and is kept.
    request.Values.Effect = 54321;
    std::unique_ptr<QDialog> unknown(MakePaintEffectDialog(request));
    EXPECT_TRUE(
        unknown->findChild<QListWidget*>("EffectList")->currentItem()->text().contains("54321"));
}

TEST(EffectDialogsSmoke, TheTransitionDialogShowsItsStyleAndColours)
{
    TransitionRequest request;
    request.Values.Effect = 4000;
    request.Values.StyleCode = 2000;
    request.Values.ColorA = 0xFF;
    std::unique_ptr<QDialog> dialog(MakeTransitionDialog(request));
    dialog->show();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("GradientStyle")->isChecked());
    auto* styles = dialog->findChild<QComboBox*>("StyleBox");
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->currentData().toInt(), 2000);
    // Switching the kind of style also changes what the style box offers: its current code moves
    // from 2000 to one below 1000.
    dialog->findChild<QRadioButton*>("PatternStyle")->click();
    EXPECT_LT(styles->currentData().toInt(), 1000);
}

namespace {

// Whether row y of image holds a pixel of exactly color.
bool RowHolds(const QImage& image, int y, QColor color)
{
    // Only an exact match counts, so a pixel blended from the colour and its neighbour would not
    // be found.
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color)
            return true;
    return false;
}

// Runs the modal dialog the click opens, hands it to inspect and closes it
// with OK.
void WithModalDialog(QPushButton* button, const std::function<void(QDialog*)>& inspect)
{
    bool inspected = false;
    // Queued before the click because click() blocks inside the dialog's own event loop, which is
    // where the timer fires. The locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // A failed ASSERT inside `inspect` returns from `inspect` only, so the dialog is still
        // accepted and the test does not hang.
        inspect(dialog);
        inspected = true;
        dialog->accept();
    });
    button->click();
    EXPECT_TRUE(inspected);
}

} // namespace

TEST_F(SlideShowTabTest, TheTransitionSampleAndPreviewShowThePictureAndTheMovingEdge)
{
    const QColor magenta(255, 0, 255);
    builder.NewShow();
    builder.Settings.TransitionEffect = 2001; // wipe left to right, with an edge
    builder.Settings.TransitionParam1 = 1;
    builder.Settings.TransitionParam2 = 5;
    // Magenta has equal red and blue parts, so the value means the same colour whichever of the
    // two comes first in the number.
    builder.Settings.TransitionEffectColor = 0xFF00FF;
    tab->show();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    tab->Image4->SetPicture(picture);
    const int halfway = 50; // of 100 ms

    qint64 now = 0;
    WithModalDialog(tab->SSTransitionEffectBtn, [&](QDialog* dialog) {
        auto* sample = dialog->findChild<EffectPreview*>("EffectSample");
        ASSERT_TRUE(sample);
        // The first frame already shows the picture the transition comes over.
        const QImage first = sample->ShownFrame();
        EXPECT_EQ(first.pixelColor(first.width() / 2, first.height() / 2), QColor(Qt::yellow));
        sample->SetClock([&now] { return now; });
        auto* flag = dialog->findChild<QCheckBox*>("EffectFlag");
        ASSERT_TRUE(flag && flag->isEnabled());
        now = 0;
        // Restarts the sample at the clock's current time, which is why `now` is set to 0 before
        // it and to halfway only after it.
        flag->setChecked(true); // plays again, from now
        now = halfway;
        sample->Tick();
        const QImage frame = sample->ShownFrame();
        // The whole middle row is searched, so the test does not depend on the exact column the
        // edge has reached.
        EXPECT_TRUE(RowHolds(frame, frame.height() / 2, magenta));
        // The wipe runs from the left, so halfway through, the right end still shows the old
        // picture.
        EXPECT_EQ(frame.pixelColor(frame.width() - 5, frame.height() / 2), QColor(Qt::yellow));
    });
    EXPECT_TRUE(builder.TransitionFlag);

    // The tab's preview draws the edge the dialog switched on.
    tab->Image4->SetClock([&now] { return now; });
    // Back to 0 before the click, so that the play starts there and the tick at 50 falls in the
    // middle of it.
    now = 0;
    tab->SSViewBtn->click();
    ASSERT_TRUE(tab->Image4->IsPlaying());
    now = halfway;
    tab->Image4->Tick();
    const QImage shown = tab->Image4->ShownFrame();
    EXPECT_TRUE(RowHolds(shown, shown.height() / 2, magenta));
}

TEST_F(SlideShowTabTest, TheSaveDialogNamesSlideShowFiles)
{
    QtFileDialogs qtDialogs(tab.get());
    // Declared after `qtDialogs`, so it is destroyed first and never outlives the object it points
    // to.
    ScopedFileDialogService installed(&qtDialogs);
    QStringList filters;
    bool inspected = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        filters = dialog->nameFilters();
        inspected = true;
        // Rejecting ends the dialog without a file name; the filters were copied out before.
        dialog->reject();
    });
    tab->SSSaveBtn->click();
    ASSERT_TRUE(inspected);
    EXPECT_EQ(filters, QStringList{"Slide Show File (*.SLS *.sls)"});
}
