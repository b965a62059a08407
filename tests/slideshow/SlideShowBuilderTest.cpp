/*
 * Tests the builder that holds a show while the user edits it, from new show through dialogs,
 * saving and opening to running. Box entries and dialog answers change the builder's settings, and
 * files go to the picture or music list by type. Saving writes settings and lists to the chosen
 * path and updates the current file, while opening goes the other way. The dialogs are scripted,
 * so an answer has to be queued before the call that opens one. The file lists and the current
 * path belong to the fixture and are shared with the builder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes/FakeMainWindow.h"
#include "fakes/FakeSlideShowParts.h"
#include "fakes/ScriptedColorDialogs.h"
#include "fakes/ScriptedEffectDialogs.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "shared/SharedState.h"
#include "slideshow/SLSRun1.h"
#include "slideshow/SlideShowBuilder.h"

namespace {

// The builder is declared last because it is made from the lists and the current path, which must
// exist before it and outlive it.
class SlideShowBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override { State().ProgramFolder = dir.path(); }

    QString PathOf(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A file that cannot be opened reads as empty, so comparing it with real content fails
    // plainly.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper, which must therefore return void; the calling test
    // goes on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    ScriptedEffectDialogs effects;
    SlideLists lists;
    QString currentFile;
    FakeMainWindow mainWindow;
    SlideShowBuilder builder{lists, currentFile, {nullptr}};
};

// The two number lines that head a show file, 17 and 10 values. Paths follow them, one to a line,
// and the line ends are CR LF.
const QByteArray kShowHeader = " 1 0 5 10 10 1000 5 10 10 0 2 1 4000 256 0 0 0\r\n"
                               " 65280 0 0 255 16711680 255 16711680 255 65280 16711680\r\n";

} // namespace

// Zero stands for a missing value in effects, styles and parameters, and is replaced by a default.
// In a colour, zero is black and a valid choice, so it has to stay.
TEST_F(SlideShowBuilderTest, ApplyGivesZeroFieldsUsableValuesAndKeepsTheRest)
{
    SlideShowSettings zero;
    zero.PaintEffect = 0;
    zero.TransitionEffect = 0;
    zero.TransitionStyleCode = 0;
    zero.TransitionLowStyle = 0;
    zero.TransitionHighStyle = 0;
    zero.PaintParam1 = zero.PaintParam2 = zero.PaintParam3 = 0;
    zero.TransitionParam1 = zero.TransitionParam2 = zero.TransitionParam3 = 0;
    zero.PaintColor = 0;
    zero.TransitionEffectColor = 0;
    builder.Settings = zero;
    builder.ApplySlideShowSettings();
    const SlideShowSettings& s = builder.Settings;
    EXPECT_EQ(s.PaintEffect, 13001);
    EXPECT_EQ(s.TransitionEffect, 4000);
    EXPECT_EQ(s.TransitionStyleCode, 4000);
    EXPECT_EQ(s.TransitionLowStyle, 1);
    EXPECT_EQ(s.TransitionHighStyle, 4000);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ((std::array{s.PaintParam1, s.PaintParam2, s.PaintParam3}), (std::array{10, 5, 5}));
    // Transition parameters follow the paint values; black stays black.
    EXPECT_EQ((std::array{s.TransitionParam1, s.TransitionParam2, s.TransitionParam3}),
              (std::array{10, 5, 5}));
    EXPECT_EQ(s.PaintColor, 0);
    EXPECT_EQ(s.TransitionEffectColor, 0);
    // Passes are counted from 1, so the first effect is at index 1.
    EXPECT_EQ(builder.PerPassEffects[1], 13001);

    // Values already set stay, a chosen transition colour included.
    SlideShowSettings set;
    set.PaintEffect = 2003;
    set.TransitionEffect = 5001;
    set.TransitionParam1 = 7;
    set.TransitionEffectColor = 0x123456;
    builder.Settings = set;
    builder.ApplySlideShowSettings();
    EXPECT_EQ(builder.Settings.PaintEffect, 2003);
    EXPECT_EQ(builder.Settings.TransitionEffect, 5001);
    EXPECT_EQ(builder.Settings.TransitionParam1, 7);
    EXPECT_EQ(builder.Settings.TransitionEffectColor, 0x123456);
}

// The pass box offers 2 to 25 and the seconds box 1 to 30, and their entries count from 0. So 7
// passes are entry 5 and 6 seconds are entry 5, while 40 passes are taken as 25, entry 23, and 99
// seconds as 30, entry 29.
TEST_F(SlideShowBuilderTest, CountsOutsideTheBoxesAreTakenIntoThem)
{
    const struct
    {
        int passes, seconds, passEntry, secondsEntry;
    } cases[] = {
        {7, 6, 5, 5}, {1, 1, 0, 0}, {-3, 0, 0, 0}, {40, 99, 23, 29}, {25, 30, 23, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passes << " passes, " << c.seconds << " s");
        builder.Settings = {};
        builder.Settings.PassCount = c.passes;
        builder.Settings.SlideSeconds = c.seconds;
        // Only zero counts as missing for an effect; any other number is left alone, known or not.
        builder.Settings.PaintEffect = 777777; // unknown: kept as it is
        builder.ApplySlideShowSettings();
        EXPECT_EQ(builder.PassBoxEntry, c.passEntry);
        EXPECT_EQ(builder.SecondsBoxEntry, c.secondsEntry);
        EXPECT_EQ(builder.Settings.PaintEffect, 777777);
    }
}

// Codes from 1 to 999 give a low style one higher, so 3 becomes 4, with 4000 as the high style; 0
// stays 0. From 1000 on, the code itself is the high style and the low style is 1. With effect
// 1000 the styles are still derived from the code, but the code is then stored as 0.
TEST_F(SlideShowBuilderTest, TransitionStyleCodesBecomeTheStoredStyles)
{
    const struct
    {
        int effect, code, low, high, storedCode;
    } cases[] = {
        {4000, 0, 0, 4000, 0},       {4000, 1, 2, 4000, 1},       {4000, 999, 1000, 4000, 999},
        {4000, 1000, 1, 1000, 1000}, {4000, 4000, 1, 4000, 4000}, {1000, 3, 4, 4000, 0},
        {1000, 2000, 1, 2000, 0},
    };
    for (bool cancelled : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.effect << "/" << c.code << " cancel " << cancelled);
            builder.Settings = {};
            TransitionValues chosen;
            chosen.Effect = c.effect;
            chosen.StyleCode = c.code;
            if (cancelled) {
                // A cancel still derives the styles from the values as they stand.
                builder.Settings.TransitionEffect = c.effect;
                builder.Settings.TransitionStyleCode = c.code;
                effects.CancelTransition();
            } else {
                effects.Transition(chosen);
            }
            builder.ChooseTransition(effects, {});
            EXPECT_EQ(builder.Settings.TransitionLowStyle, c.low);
            EXPECT_EQ(builder.Settings.TransitionHighStyle, c.high);
            EXPECT_EQ(builder.Settings.TransitionStyleCode, c.storedCode);
        }
    }
    // The dialog is opened on the working values, colours included.
    const TransitionValues& offered = effects.TransitionRequests.back().Values;
    EXPECT_EQ(offered.ColorA, 0xFF);
    EXPECT_EQ(offered.ColorB, 0xFF0000);
}

// With multiple effects on, the dialog comes back until the passes asked for are covered. Each
// answer assigns its effect to the next passes, and the last one assigned ends up in PaintEffect.
// An answer that goes past the box value raises the total, up to 25: with 1 pass assigned, asking
// for 30 more makes 31, which is cut to 25. A cancel keeps the total and gives the remaining
// passes the default effect.
TEST_F(SlideShowBuilderTest, MultiplePassesAreChosenWithinTheBudget)
{
    struct Answer
    {
        int effect, passes; // passes 0: cancel
    };
    const struct
    {
        const char* name;
        int boxPasses;
        QList<Answer> answers;
        int dialogs, total;
        QList<int> perPass; // passes 1 to total
        int paintEffect;
    } cases[] = {
        {"one effect a pass", 3, {{2001, 1}, {2002, 1}, {2003, 1}}, 3, 3, {2001, 2002, 2003}, 2003},
        {"two then one", 3, {{5001, 2}, {6001, 1}}, 2, 3, {5001, 5001, 6001}, 6001},
        {"5 asked at pass 1 of 3", 3, {{7001, 5}}, 1, 5, {7001, 7001, 7001, 7001, 7001}, 7001},
        {"more than 25", 4, {{8001, 1}, {8002, 30}}, 2, 25, {8001}, 8002},
        {"cancel midway", 4, {{2001, 2}, {0, 0}}, 2, 4, {2001, 2001, 13001, 13001}, 13001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        builder.NewShow();
        builder.EffectOptionChanged(true);
        // The box starts at 2 passes, so the entry is the count less 2.
        builder.PassBoxChanged(c.boxPasses - 2);
        // A new script for each case starts its list of requests empty, so its size is the number
        // of dialogs this case opened.
        ScriptedEffectDialogs script;
        for (const Answer& a : c.answers) {
            if (a.passes == 0)
                script.CancelPaint();
            else
                script.Paint(a.effect, a.passes);
        }
        builder.ChoosePaintEffect(script, {});
        EXPECT_EQ(script.PaintRequests.size(), c.dialogs);
        EXPECT_EQ(builder.PassBoxEntry, c.total - 2);
        EXPECT_EQ(builder.Settings.PassCount, c.total);
        for (int pass = 1; pass <= c.perPass.size(); ++pass)
            EXPECT_EQ(builder.PerPassEffects[pass], c.perPass[pass - 1]) << "pass " << pass;
        EXPECT_EQ(builder.Settings.PaintEffect, c.paintEffect);
        EXPECT_TRUE(builder.Settings.MultipleEffects);
        for (const PaintEffectRequest& request : script.PaintRequests)
            EXPECT_TRUE(request.Multiple);
    }
    // "More than 25" fills every pass from the second to the last.
    EXPECT_EQ(builder.PerPassEffects[25], 13001); // the cancel case ran last
}

// With multiple effects off there is one dialog, and its answer replaces the paint values
// together. A cancel afterwards must leave the effect from the first answer.
TEST_F(SlideShowBuilderTest, SingleEffectDialogReadsBackAllSevenValues)
{
    builder.NewShow();
    const PaintEffectValues chosen{2005, 12, 3, 4, true, 0x112233, 0x445566};
    effects.PaintValues(chosen);
    builder.ChoosePaintEffect(effects, {});
    const SlideShowSettings& s = builder.Settings;
    EXPECT_EQ((PaintEffectValues{s.PaintEffect, s.PaintParam1, s.PaintParam2, s.PaintParam3,
                                 s.PaintFlag, s.PaintColor, s.PaintBackColor}),
              chosen);
    EXPECT_FALSE(s.MultipleEffects);
    EXPECT_FALSE(effects.PaintRequests[0].Multiple);

    effects.CancelPaint();
    builder.ChoosePaintEffect(effects, {});
    EXPECT_EQ(builder.Settings.PaintEffect, 2005);
}

// The extension alone decides, in either case of letters, as none of these paths exists. Sound and
// video files such as .au and .avi go among the pictures, and files of an unknown type or without
// an extension are left out. Within each list the order of the drop is kept.
TEST_F(SlideShowBuilderTest, FavouritesDroppedGoToTheListOfTheirType)
{
    const struct
    {
        const char* path;
        DropTarget target;
    } cases[] = {
        {"/m/a.WAV", DropTarget::Music},       {"/m/b.mp3", DropTarget::Music},
        {"/m/c.m3u", DropTarget::Music},       {"/m/d.mid", DropTarget::Music},
        {"/v/e.avi", DropTarget::Pictures},    {"/s/f.au", DropTarget::Pictures},
        {"/p/g.jpg", DropTarget::Pictures},    {"/t/h.txt", DropTarget::None},
        {"/n/no-extension", DropTarget::None},
    };
    QStringList all;
    for (const auto& c : cases) {
        EXPECT_EQ(DropTargetOf(c.path), c.target) << c.path;
        all << c.path;
    }
    builder.DropFavorites(all);
    EXPECT_EQ(lists.Pictures, (QStringList{"/v/e.avi", "/s/f.au", "/p/g.jpg"}));
    EXPECT_EQ(lists.Music, (QStringList{"/m/a.WAV", "/m/b.mp3", "/m/c.m3u", "/m/d.mid"}));
}

// Saves a show with many values changed, opens it in a second builder and saves it from there. The
// second builder has its own lists and path, so whatever it knows has come from the file.
TEST_F(SlideShowBuilderTest, AShowRoundTripsThroughItsFileByteForByte)
{
    builder.NewShow();
    lists.AddFile("/p/one.jpg");
    // A path fills its line, so a comma in it must not split it in two.
    lists.AddFile("/p/two, with comma.png");
    lists.AddFile("/m/song.mp3");
    builder.SecondsBoxChanged(5); // "6 Seconds"
    builder.PassBoxChanged(5);    // "7 Passes"
    builder.EffectOptionChanged(true);
    builder.OmitFrameChanged(true);
    TransitionValues transition;
    transition.Effect = 6001;
    transition.Param1 = 4;
    transition.Param2 = 6;
    transition.Param3 = 3;
    transition.Color1 = 0x0A0B0C;
    transition.StyleCode = 2000;
    effects.Transition(transition);
    builder.ChooseTransition(effects, {});

    const QString first = PathOf("Trip.SLS");
    files.Choose(first);
    ASSERT_TRUE(builder.SaveShow());
    EXPECT_EQ(currentFile, first);
    EXPECT_EQ(mainWindow.Caption(), "Slide Show File - Trip.SLS");

    SlideLists reopenedLists;
    QString reopenedFile;
    SlideShowBuilder reopened(reopenedLists, reopenedFile, {});
    files.Choose(first);
    ASSERT_TRUE(reopened.OpenShow());
    EXPECT_EQ(reopened.SecondsBoxEntry, 5);
    EXPECT_EQ(reopened.PassBoxEntry, 5);
    EXPECT_TRUE(reopened.Settings.MultipleEffects);
    EXPECT_TRUE(reopened.Settings.OmitFrame);
    EXPECT_EQ(reopened.Settings.TransitionEffectColor, 0x0A0B0C);
    EXPECT_EQ(reopened.Settings.TransitionHighStyle, 2000);
    EXPECT_EQ(reopenedLists.Pictures, lists.Pictures);
    EXPECT_EQ(reopenedLists.Music, lists.Music);
    // The demo picture is the first one in the show just opened.
    EXPECT_EQ(reopened.DemoPicturePath, "/p/one.jpg");

    const QString second = PathOf("Again.SLS");
    files.Choose(second);
    ASSERT_TRUE(reopened.SaveShow());
    EXPECT_EQ(Read(second), Read(first));
    // Two files that could not be read would also compare equal. The leading number, the count of
    // 7 passes, shows that there is real content.
    EXPECT_TRUE(Read(first).startsWith(" 7 "));
}

// Opening gives zero fields and counts out of range usable values for editing and preview. Saving
// must still write what was read, or a show would change just by being opened. Each case holds
// values that such a replacement would alter if it reached the file.
TEST_F(SlideShowBuilderTest, AShowOpenedAndSavedUnchangedKeepsItsBytes)
{
    SlideShowSettings black; // black edge and paint colours
    black.TransitionEffect = 2001;
    black.TransitionStyleCode = 3;
    black.TransitionLowStyle = 4;
    black.PaintEffect = 6001;
    black.PaintColor = 0;
    black.TransitionEffectColor = 0;
    SlideShowSettings noTransition; // as the transition dialog stores "none"
    noTransition.TransitionEffect = 1000;
    noTransition.TransitionStyleCode = 0;
    noTransition.TransitionLowStyle = 0;
    SlideShowSettings zeros; // every number that takes a usable value
    zeros.PaintEffect = zeros.TransitionEffect = 0;
    zeros.TransitionStyleCode = zeros.TransitionLowStyle = zeros.TransitionHighStyle = 0;
    zeros.PaintParam1 = zeros.PaintParam2 = zeros.PaintParam3 = 0;
    zeros.TransitionParam1 = zeros.TransitionParam2 = zeros.TransitionParam3 = 0;
    zeros.PaintColor = zeros.TransitionEffectColor = 0;
    SlideShowSettings outOfRange; // counts the boxes cannot show
    outOfRange.PassCount = 40;
    outOfRange.SlideSeconds = 99;
    const struct
    {
        const char* name;
        SlideShowSettings settings;
    } cases[] = {{"black", black},
                 {"noTransition", noTransition},
                 {"zeros", zeros},
                 {"outOfRange", outOfRange}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected bytes are made from the raw settings without the builder, so they have not
        // been through its adjustments.
        const std::optional<QByteArray> bytes =
            SlideShowFileBytes(c.settings, {"/p/one.jpg"}, {"/m/song.mp3"});
        ASSERT_TRUE(bytes);
        const QString original = PathOf(QString::fromLatin1(c.name) + ".SLS");
        const QString copy = PathOf(QString::fromLatin1(c.name) + "-copy.SLS");
        Write(original, *bytes);
        ASSERT_TRUE(builder.OpenShowFile(original));
        files.Choose(copy);
        ASSERT_TRUE(builder.SaveShow());
        EXPECT_EQ(Read(copy), *bytes);
        // Saved a second time, still the same.
        files.Choose(copy);
        // The first save must not make the adjusted values the ones to write from then on.
        ASSERT_TRUE(builder.SaveShow());
        EXPECT_EQ(Read(copy), *bytes);
    }

    // While open, a missing effect still plays the usual one, black stays
    // black, and a value the user changes is written.
    ASSERT_TRUE(builder.OpenShowFile(PathOf("zeros.SLS")));
    EXPECT_EQ(builder.PreviewPlan().PaintPasses[0].Code, EffectCode::DefaultPaint);
    ASSERT_TRUE(builder.OpenShowFile(PathOf("black.SLS")));
    builder.TransitionFlag = true;
    const EffectPlan plan = builder.PreviewPlan();
    ASSERT_TRUE(plan.Transition);
    // Black is stored as 0, so a check for missing values that included colours would show up here
    // as another colour.
    EXPECT_EQ(plan.Transition->EdgeColor, QColor(Qt::black));
    EXPECT_EQ(plan.PaintPasses[0].EdgeColor, QColor(Qt::black));
    builder.SecondsBoxChanged(5);
    files.Choose(PathOf("changed.SLS"));
    ASSERT_TRUE(builder.SaveShow());
    SlideShowFileContents changed;
    // The result tests true when reading failed, so false means the file was read.
    ASSERT_FALSE(ReadSlideShowFile(PathOf("changed.SLS"), changed));
    EXPECT_EQ(changed.Settings.SlideSeconds, 6);
    // Changing the seconds writes that value alone; the black edge colour next to it is still 0.
    EXPECT_EQ(changed.Settings.TransitionEffectColor, 0);
}

// An open must read the whole file before it touches the show being edited. The broken file has
// three numbers where 17 belong and then a path that must not reach the picture list.
TEST_F(SlideShowBuilderTest, AFailedOrCancelledOpenChangesNothing)
{
    builder.NewShow();
    lists.AddFile("/p/kept.jpg");
    builder.SecondsBoxChanged(8);
    const QString kept = PathOf("Kept.SLS");
    files.Choose(kept);
    ASSERT_TRUE(builder.SaveShow());
    // Saving has set a caption. Clearing it and the messages leaves only what the two attempts to
    // open add.
    mainWindow.Captions.clear();
    messages.Clear();
    const SlideShowSettings before = builder.Settings;

    const QString broken = PathOf("Broken.SLS");
    Write(broken, " 1 0 5\r\n/p/other.jpg\r\n");
    files.Choose(broken);
    EXPECT_FALSE(builder.OpenShow());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("Error - ")) << messages.Texts()[0].toStdString();

    files.Cancel();
    EXPECT_FALSE(builder.OpenShow());

    EXPECT_EQ(currentFile, kept);
    EXPECT_TRUE(mainWindow.Captions.isEmpty());
    EXPECT_EQ(lists.Pictures, QStringList{"/p/kept.jpg"});
    EXPECT_EQ(builder.Settings, before);
    EXPECT_EQ(builder.SecondsBoxEntry, 8);
}

// Whatever stops a save, the target stays as it was, the current path does not move to it and the
// caption is not touched.
TEST_F(SlideShowBuilderTest, AFailedSaveKeepsTheOldFileAndTheCurrentShow)
{
    const QString current = PathOf("Current.SLS");
    currentFile = current;
    builder.NewShow();
    lists.AddFile("/p/new.jpg");

    // A folder chosen as the file cannot be replaced, whoever runs this.
    const QString folder = PathOf("Folder.SLS");
    ASSERT_TRUE(QDir().mkpath(folder));
    files.Choose(folder);
    EXPECT_FALSE(builder.SaveShow());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A read-only folder keeps its old show whole.
    const QString locked = PathOf("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString old = QDir(locked).filePath("Show.SLS");
    Write(old, kShowHeader);
    // Root may write whatever the permission bits say, so this part would not fail as expected for
    // root.
    if (geteuid() != 0) {
        // Mode 0500 takes away the right to create or replace files in the folder. The old file
        // itself could still be overwritten in place, so a failure here shows that saving puts a
        // new file in place of the old.
        ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0500), 0);
        files.Choose(old);
        EXPECT_FALSE(builder.SaveShow());
        // Write permission is needed again for the temporary folder to be removed when the test
        // ends.
        chmod(locked.toLocal8Bit().constData(), 0700);
        EXPECT_EQ(Read(old), kShowHeader);
    }

    EXPECT_EQ(currentFile, current);
    EXPECT_TRUE(mainWindow.Captions.isEmpty());
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(messages.Texts()[0], "Error Saving File - " + folder);
}

// A new show clears the lists and both options and sets usable defaults. The reset alone stops
// earlier, with paint effect 0 and the first seconds entry, which is 1 second.
TEST_F(SlideShowBuilderTest, ANewShowClearsTheListsAndTheOmitFrameBox)
{
    lists.AddFile("/p/a.jpg");
    lists.AddFile("/m/b.wav");
    builder.OmitFrameChanged(true);
    builder.EffectOptionChanged(true);
    builder.NewShow();
    EXPECT_TRUE(lists.Pictures.isEmpty());
    EXPECT_TRUE(lists.Music.isEmpty());
    EXPECT_FALSE(builder.Settings.OmitFrame);
    EXPECT_FALSE(builder.Settings.MultipleEffects);
    EXPECT_EQ(builder.Settings.PaintEffect, 13001);
    EXPECT_EQ(builder.SecondsBoxEntry, 1); // 2 seconds

    // Start-up resets alone: paint effect 0 and the first seconds entry.
    builder.ResetSlideShowSettings();
    EXPECT_EQ(builder.Settings.PaintEffect, 0);
    EXPECT_EQ(builder.SecondsBoxEntry, 0);
}

// Number 1 is the inner colour and 2 the outer. Colours are stored with red in the low byte, so
// red 1, green 2, blue 3 becomes 0x030201. The answers are used in the order they were queued.
TEST_F(SlideShowBuilderTest, FrameColoursComeFromTheColourDialog)
{
    ScriptedColorDialogs colors;
    colors.Answer(QColor(1, 2, 3)).Answer(std::nullopt);
    builder.ChooseFrameColor(1, colors);
    builder.ChooseFrameColor(2, colors);
    ASSERT_EQ(colors.Shown().size(), 2);
    EXPECT_EQ(colors.Shown()[0].Title, "Select Inner Color for Frame");
    EXPECT_EQ(colors.Shown()[0].Initial, QColor(0, 255, 0));
    EXPECT_EQ(builder.Settings.FrameInnerColor, 0x030201);
    EXPECT_EQ(builder.Settings.FrameOuterColor, 0xFF0000); // cancelled: kept
}

// The file on disk and the show in the builder differ on purpose, in picture and seconds. The run
// must take the builder's version even though the hooks also name the file.
TEST_F(SlideShowBuilderTest, RunPlaysTheShowAsBuiltWithoutWritingIt)
{
    const QString saved = PathOf("Saved.SLS");
    Write(saved, kShowHeader + "/p/old.jpg\r\n");
    currentFile = saved;
    builder.NewShow();
    lists.AddFile("/p/unsaved.jpg");
    builder.SecondsBoxChanged(6);

    FakeSlideDecoder* decoder = nullptr;
    FakeClock clock;
    SLSRun1Hooks hooks;
    // These functions hold references to local variables. The window is declared after them, so it
    // is destroyed first and cannot call into variables that are gone.
    hooks.SlideShowFile = [&] { return currentFile; };
    hooks.ShowAsBuilt = [&] { return builder.ShowAsBuilt(); };
    hooks.MakeDecoder = [&](const EffectPlan&, QSize) {
        auto fake = std::make_unique<FakeSlideDecoder>();
        decoder = fake.get();
        return fake;
    };
    hooks.Clock = clock.Function();
    State().RunSlideShowFile = true;
    SLSRun1 window(hooks);
    ASSERT_TRUE(window.Form_Load());
    // Entry 6 of the seconds box is 7 seconds.
    EXPECT_EQ(window.Runner()->Plan().HoldSeconds, 7);
    window.Runner()->Start();
    ASSERT_TRUE(decoder);
    // The fake leaves requests pending until told to complete them, so the first picture asked for
    // can still be read here.
    ASSERT_FALSE(decoder->Pending.isEmpty());
    EXPECT_EQ(decoder->Pending[0].Path, "/p/unsaved.jpg");
    EXPECT_EQ(Read(saved), kShowHeader + "/p/old.jpg\r\n");
}
