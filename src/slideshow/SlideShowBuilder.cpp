/*
 * Keeps the state behind building a slide show: the settings, the picture and music lists, the box
 * entries and an effect for each pass. Opening a file resets this state, fills it from the file,
 * brings the numbers into the boxes' ranges and remembers them both as read and as applied. The
 * box and dialog handlers then change Settings, while saving, playing and previewing work on
 * copies. Box entries count from 0, and a negative entry means that nothing is selected.
 */
#include "slideshow/SlideShowBuilder.h"

#include <QFileInfo>
#include <algorithm>

#include "components/dialogs/ColorDialogs.h"
#include "components/dialogs/FileDialogs.h"
#include "shared/ColorValues.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace SlideBoxes {

// The box begins at two passes: entry 0 reads 2 Passes and entry 3 reads 5 Passes.
QString PassText(int entry)
{
    return QStringLiteral("%1 Passes").arg(entry + 2);
}

QString SecondsText(int entry)
{
    return entry == 0 ? QStringLiteral("1 Second") : QStringLiteral("%1 Seconds").arg(entry + 1);
}

} // namespace SlideBoxes

// Splits the style code into a low and a high style. Code 5 gives low style 6 and leaves the high
// style alone; code 1200 gives low style 1 and high style 1200; code 0 gives low style 0.
void DeriveTransitionStyles(SlideShowSettings& s)
{
    const int code = s.TransitionStyleCode;
    if (code < 1000) {
        s.TransitionLowStyle = code;
    } else {
        s.TransitionLowStyle = 1;
        s.TransitionHighStyle = code;
    }
    if (code >= 1 && code <= 999)
        s.TransitionLowStyle = code + 1;
    // Comes last, so the low and high styles above are still derived from the code as it was.
    if (s.TransitionEffect == EffectCode::None)
        s.TransitionStyleCode = 0;
}

// Gives settings that hold 0 a usable default and leaves the others untouched.
void ReplaceZeroFields(SlideShowSettings& s)
{
    auto orValue = [](auto& field, auto value) {
        if (field == 0)
            field = value;
    };
    orValue(s.PaintEffect, EffectCode::DefaultPaint);
    orValue(s.TransitionEffect, EffectCode::DefaultTransition);
    orValue(s.TransitionStyleCode, EffectCode::DefaultGradientStyle);
    orValue(s.TransitionLowStyle, 1);
    orValue(s.TransitionHighStyle, EffectCode::DefaultGradientStyle);
    orValue(s.PaintParam1, 10);
    orValue(s.PaintParam2, 5);
    orValue(s.PaintParam3, 5);
    // The paint parameters must be filled by now, since they are the fallback: with both first
    // parameters 0, each becomes 10; with a paint value of 7, the transition gets 7.
    orValue(s.TransitionParam1, s.PaintParam1);
    orValue(s.TransitionParam2, s.PaintParam2);
    orValue(s.TransitionParam3, s.PaintParam3);
    // Colours are never missing: 0 is black.
}

// Sorts a dropped path by its extension. Without one, or with a file type outside 0 to 61, it is
// ignored; the music test decides among the rest.
DropTarget DropTargetOf(const QString& path)
{
    const QString ext = GetFileExt(path);
    if (ext.isEmpty())
        return DropTarget::None;
    const int type = FindFileType(ext);
    if (type < 0 || type > 61)
        return DropTarget::None;
    return IsRunnerMusicLine(path) ? DropTarget::Music : DropTarget::Pictures;
}

SlideShowBuilder::SlideShowBuilder(SlideLists& lists, QString& currentFile, Hooks hooks)
    : lists_(lists), currentFile_(currentFile), hooks_(std::move(hooks))
{
    PerPassEffects.fill(Settings.PaintEffect);
}

void SlideShowBuilder::ResetSlideShowSettings()
{
    // Dropped so that a later save cannot put back numbers read from the show before. The lists
    // are not touched here; NewShow and TakeOver empty them.
    opened_.reset();
    Settings = SlideShowSettings::NewShow();
    DemoPicturePath.clear();
    SecondsBoxEntry = 0;
    PassBoxEntry = 0;
    State().RunSlideShowFile = false;
}

void SlideShowBuilder::ApplySlideShowSettings()
{
    SlideShowSettings& s = Settings;
    // Zeros are replaced before the values are copied on, so the per-pass effects below get the
    // default paint effect and not 0.
    ReplaceZeroFields(s);
    PassBoxEntry = 0;
    // Counts outside the boxes are taken to their nearest entry.
    s.PassCount = std::clamp(s.PassCount, 0, SlideBoxes::MaxPasses);
    // A count of 5 selects entry 3. A count of 0 or 1 has no entry of its own and leaves the box
    // on its first, while PassCount keeps its value.
    if (s.PassCount > 1)
        PassBoxEntry = s.PassCount - 2;
    TransitionFlag = false;
    TransitionBackColor = 0;
    // The settings name one paint effect, so every pass starts with it until ChoosePaintEffect
    // gives passes their own.
    PerPassEffects.fill(s.PaintEffect);
    s.SlideSeconds = std::clamp(s.SlideSeconds, 1, SlideBoxes::SecondsEntries);
    SecondsBoxEntry = s.SlideSeconds - 1;
}

SlideShowSettings SlideShowBuilder::WorkingSettings() const
{
    SlideShowSettings working = Settings;
    // With nothing selected, the seconds already in Settings stand.
    if (SecondsBoxEntry >= 0)
        working.SlideSeconds = SecondsBoxEntry + 1;
    return working;
}

SlideShowSettings SlideShowBuilder::PackedSettings() const
{
    SlideShowSettings packed = WorkingSettings();
    if (!opened_)
        return packed;
    // A number still holding the value it was given in place of the one
    // read is written as read, so an unchanged show keeps its bytes.
    static constexpr int32_t SlideShowSettings::*numbers[] = {
        &SlideShowSettings::PassCount,           &SlideShowSettings::PaintEffect,
        &SlideShowSettings::PaintParam1,         &SlideShowSettings::PaintParam2,
        &SlideShowSettings::PaintParam3,         &SlideShowSettings::TransitionEffect,
        &SlideShowSettings::TransitionParam1,    &SlideShowSettings::TransitionParam2,
        &SlideShowSettings::TransitionParam3,    &SlideShowSettings::TransitionStyleCode,
        &SlideShowSettings::SlideSeconds,        &SlideShowSettings::TransitionLowStyle,
        &SlideShowSettings::TransitionHighStyle, &SlideShowSettings::TransitionStepCount};
    // If a parameter was read as 0 and applied as 10, it is saved as 0 while it still holds 10,
    // but as 12 once changed to 12. A number that loading may adjust has to be in this list, or
    // opening and saving would alter the file.
    for (int32_t SlideShowSettings::*number : numbers) {
        if (packed.*number == opened_->Applied.*number)
            packed.*number = opened_->Read.*number;
    }
    return packed;
}

void SlideShowBuilder::NewShow()
{
    lists_.Pictures.clear();
    lists_.Music.clear();
    ResetSlideShowSettings();
    ApplySlideShowSettings();
}

std::optional<QString> SlideShowBuilder::ShowFileDialog(bool open) const
{
    if (open) {
        OpenFileRequest request;
        request.Title = QStringLiteral("Open Slide Show File");
        request.Folder = State().ProgramFolder;
        request.FileName = currentFile_;
        request.DefaultSuffix = QStringLiteral("SLS");
        request.FilterName = QStringLiteral("Slide Show File");
        request.Patterns = {QStringLiteral("*.SLS")};
        return FileDialogs().GetOpenFileName(request);
    }
    SaveFileRequest request;
    request.Title = QStringLiteral("Save Slide Show File");
    request.Folder = State().ProgramFolder;
    request.FileName = currentFile_;
    request.DefaultSuffix = QStringLiteral("SLS");
    request.FilterName = QStringLiteral("Slide Show File");
    request.Patterns = {QStringLiteral("*.SLS")};
    // The dialog asks about replacing a file, so SaveShow writes without asking again.
    request.ConfirmOverwrite = true;
    return FileDialogs().GetSaveFileName(request);
}

bool SlideShowBuilder::OpenShow()
{
    const std::optional<QString> path = ShowFileDialog(true);
    if (!path)
        return false;
    return OpenShowFile(*path);
}

bool SlideShowBuilder::OpenShowFile(const QString& path)
{
    // Read into a local first, so a file that fails to load leaves the current show as it was.
    SlideShowFileContents contents;
    if (const SlideShowReadResult error = ReadSlideShowFile(path, contents)) {
        ShowMessage(QStringLiteral("Error - %1 - ").arg(error->Number) + error->Description);
        return false;
    }
    TakeOver(path, contents);
    return true;
}

void SlideShowBuilder::TakeOver(const QString& path, const SlideShowFileContents& contents)
{
    // Must come before the new values are set, as it overwrites Settings and clears the demo
    // picture.
    ResetSlideShowSettings();
    currentFile_ = path;
    MainWindow().SetCaption(QStringLiteral("Slide Show File - ") + QFileInfo(path).fileName());
    RunEnabled = true;
    Settings = contents.Settings;
    lists_.Pictures.clear();
    lists_.Music.clear();
    for (const QString& line : contents.PathLines)
        lists_.AddFile(line);
    if (!lists_.Pictures.isEmpty())
        DemoPicturePath = lists_.Pictures.first();
    ApplySlideShowSettings();
    // Taken after the settings are applied: the first part holds the numbers as read, the second
    // those after defaults and clamping. PackedSettings compares the two, and starts from
    // WorkingSettings as well.
    opened_ = OpenedValues{contents.Settings, WorkingSettings()};
}

bool SlideShowBuilder::SaveShow()
{
    const std::optional<QString> path = ShowFileDialog(false);
    if (!path)
        return false;
    const SlideShowSettings packed = PackedSettings();
    // A failed write returns before the path, the caption and RunEnabled change.
    if (!WriteSlideShowFile(*path, packed, lists_.Pictures, lists_.Music))
        return false;
    currentFile_ = *path;
    MainWindow().SetCaption(QStringLiteral("Slide Show File - ") + QFileInfo(*path).fileName());
    RunEnabled = true;
    return true;
}

std::optional<QByteArray> SlideShowBuilder::ShowAsBuilt() const
{
    QString badPath;
    // Uses the working values and not the packed ones, so the show plays with the defaults filled
    // in, where a saved file may keep its zeros.
    std::optional<QByteArray> bytes =
        SlideShowFileBytes(WorkingSettings(), lists_.Pictures, lists_.Music, &badPath);
    if (!bytes)
        ShowMessage(QStringLiteral("A file path holds a line break and cannot be shown: ") +
                    badPath);
    return bytes;
}

void SlideShowBuilder::PassBoxChanged(int entry)
{
    PassBoxEntry = entry;
    // Clearing the selection keeps the last count; entry 3 sets 5 passes.
    if (entry >= 0)
        Settings.PassCount = entry + 2;
}

void SlideShowBuilder::SecondsBoxChanged(int entry)
{
    SecondsBoxEntry = entry;
    if (entry >= 0)
        Settings.SlideSeconds = entry + 1;
}

void SlideShowBuilder::EffectOptionChanged(bool multiple)
{
    Settings.MultipleEffects = multiple;
}

void SlideShowBuilder::OmitFrameChanged(bool omit)
{
    Settings.OmitFrame = omit;
}

// With a single effect, one dialog sets the values and cancelling changes nothing. With multiple
// effects, a round of dialogs fills PerPassEffects, and the final count goes back to the box and
// the settings.
void SlideShowBuilder::ChoosePaintEffect(EffectDialogService& dialogs, const QImage& sample)
{
    SlideShowSettings& s = Settings;
    PaintEffectRequest request;
    request.Values = PaintValuesOf(s);
    request.Sample = sample;
    if (!s.MultipleEffects) {
        if (const std::optional<PaintEffectAnswer> answer =
                dialogs.ChoosePaintEffect(request, hooks_.DialogParent)) {
            SetPaintValues(s, answer->Values);
            s.MultipleEffects = false;
        }
        return;
    }

    // One dialog a pass: each chooses an effect and how many passes it
    // covers, until the box's passes are used up. Asking for more passes
    // than remain raises the count, at most to 25.
    request.Multiple = true;
    int total = PassBoxEntry >= 0 ? PassBoxEntry + 2 : 2;
    int remaining = total;
    int pass = 1;
    while (remaining > 0) {
        // PerPassEffects is indexed by the pass number, starting at 1. The other values carry over
        // from the previous answer.
        request.Values.Effect = PerPassEffects[static_cast<size_t>(pass)];
        request.Pass = pass;
        request.PassesCovered = 1;
        const std::optional<PaintEffectAnswer> answer =
            dialogs.ChoosePaintEffect(request, hooks_.DialogParent);
        // Cancelling ends the round but keeps the passes already answered; the lines after the
        // loop still store the count and the last values.
        if (!answer)
            break;
        request.Values = answer->Values;
        // At least one pass is used up each time, or the loop would not end.
        const int covered = std::max(1, answer->PassesCovered);
        // With 4 passes, a first answer covering 3 ends at pass 3 and leaves 1. If the next, for
        // pass 4, covers 2, it ends at pass 5, so the total becomes 5 and nothing remains.
        const int last = pass + covered - 1;
        if (last > SlideBoxes::MaxPasses) {
            total = SlideBoxes::MaxPasses;
            remaining = 0;
        } else if (last > total) {
            total = last;
            remaining = 0;
        } else {
            remaining -= covered;
        }
        // The total less the remaining passes is the last pass this answer covers, after any raise
        // or cap.
        for (int i = pass; i <= total - remaining; ++i)
            PerPassEffects[static_cast<size_t>(i)] = request.Values.Effect;
        s.PaintEffect = request.Values.Effect;
        s.MultipleEffects = true;
        pass = total - remaining + 1;
    }
    PassBoxChanged(total - 2);
    SetPaintValues(s, request.Values);
}

void SlideShowBuilder::ChooseTransition(EffectDialogService& dialogs, const QImage& sample)
{
    SlideShowSettings& s = Settings;
    TransitionRequest request;
    request.Values = TransitionValuesOf(s, TransitionFlag);
    request.Sample = sample;
    if (const std::optional<TransitionValues> answer =
            dialogs.ChooseTransition(request, hooks_.DialogParent)) {
        SetTransitionValues(s, *answer);
        TransitionFlag = answer->Flag;
    }
    // Runs after a cancelled dialog too, so the styles match the code either way.
    DeriveTransitionStyles(s);
}

void SlideShowBuilder::ChooseFrameColor(int index, ColorDialogService& dialogs)
{
    static const char* const titles[] = {"Select Color for Frame", "Select Inner Color for Frame",
                                         "Select Outer Color for Frame"};
    if (index < 0 || index > 2)
        return;
    // Same order as the titles. The pointers let the chosen colour go straight into its setting;
    // cancelling leaves it alone.
    ColorValue* colors[] = {&Settings.FrameColor, &Settings.FrameInnerColor,
                            &Settings.FrameOuterColor};
    ColorValue& color = *colors[index];
    if (const std::optional<QColor> chosen = dialogs.ChooseColor(
            ToQColor(color), QString::fromLatin1(titles[index]), hooks_.DialogParent))
        color = FromQColor(*chosen);
}

// Appends in the order given, with no check for paths already listed.
void SlideShowBuilder::DropFavorites(const QStringList& paths)
{
    for (const QString& path : paths) {
        switch (DropTargetOf(path)) {
        case DropTarget::Pictures:
            lists_.Pictures.append(path);
            break;
        case DropTarget::Music:
            lists_.Music.append(path);
            break;
        case DropTarget::None:
            break;
        }
    }
}

EffectPlan SlideShowBuilder::PreviewPlan() const
{
    // A copy, so the preview's step count and pass count never reach the show itself.
    SlideShowSettings s = WorkingSettings();
    s.TransitionStepCount = 256;
    const int passes = s.MultipleEffects ? (PassBoxEntry >= 0 ? PassBoxEntry + 2 : 2) : 1;
    // The count passed on is one less than the number of passes: 4 selected passes give 3, and a
    // single effect gives 0.
    s.PassCount = passes - 1;
    s.MultipleEffects = passes > 1;
    EffectPlan plan = BuildEffectPlan(s, true, TransitionFlag);
    if (passes > 1) {
        for (int pass = 0; pass < plan.PaintPasses.size(); ++pass) {
            SlideShowSettings one = s;
            one.MultipleEffects = false;
            // The plan counts passes from 0 and PerPassEffects from 1, hence the shift; the limit
            // keeps the index at 25 or below.
            one.PaintEffect = PerPassEffects[static_cast<size_t>(std::min(pass + 1, 25))];
            EffectStep step = BuildEffectPlan(one).PaintPasses.first();
            // The step comes from a plan with a single effect, which knows nothing of the other
            // passes, so the strength is kept from the plan of the whole series.
            step.Strength = plan.PaintPasses[pass].Strength;
            plan.PaintPasses[pass] = step;
        }
    }
    return plan;
}
