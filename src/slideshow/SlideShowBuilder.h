#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "slideshow/EffectDialogs.h"
#include "slideshow/EffectPlan.h"
#include "slideshow/SlideShowFile.h"

class ColorDialogService;
class QWidget;

// The entries of the Slide Show tab's boxes.
namespace SlideBoxes {
constexpr int PassEntries = 24;    // "2 Passes" to "25 Passes"
constexpr int SecondsEntries = 30; // "1 Second" to "30 Seconds"
constexpr int MaxPasses = 25;
QString PassText(int entry);
QString SecondsText(int entry);
} // namespace SlideBoxes

// Style codes of the transition dialog become the two stored styles: a
// code below 1000 picks a pattern (stored as the code plus 1, 1 for code
// 0), a code of 1000 or more a gradient (the low style then 1). No
// transition (1000) stores style code 0.
void DeriveTransitionStyles(SlideShowSettings& settings);

// Numbers a file may hold as 0 where no 0 is meant take usable values: the
// paint and transition effects and styles and the paint parameters; each
// transition parameter that is 0 takes its paint parameter. Colours are
// kept (0 is black).
void ReplaceZeroFields(SlideShowSettings& settings);

// Which builder list a path dropped from the favourite-list chooser goes
// to: music for WAV, MID, RMI, MP3 and M3U, pictures for the other file
// types 0 to 61 (video and other sound types included), nowhere else.
enum class DropTarget { None, Pictures, Music };
DropTarget DropTargetOf(const QString& path);

// The show being built on the Slide Show tab: its settings, the boxes'
// choices and the effect working values, with the commands that move them.
// It knows no widget; the tab shows what it holds after each command.
class SlideShowBuilder
{
public:
    struct Hooks
    {
        QWidget* DialogParent = nullptr;
    };

    SlideShowBuilder(SlideLists& lists, QString& currentFile, Hooks hooks);

    SlideShowSettings Settings;
    // The paint effect of each pass in multiple mode (1 is the first pass).
    std::array<int, 26> PerPassEffects{};
    bool TransitionFlag = false;
    ColorValue TransitionBackColor = 0;
    int PassBoxEntry = 0;    // 0 is "2 Passes"; -1 none
    int SecondsBoxEntry = 0; // 0 is "1 Second"; -1 none
    QString DemoPicturePath;
    bool RunEnabled = false;

    // New-show values; the lists stay.
    void ResetSlideShowSettings();
    // Brings the working values and boxes in line with Settings after a new
    // or opened show.
    void ApplySlideShowSettings();
    // The settings as Save writes them: an opened show's numbers that still
    // hold the values they took in place of the ones read are written as
    // read, so a show opened and saved unchanged keeps its bytes.
    SlideShowSettings PackedSettings() const;

    // Both lists emptied, new-show values applied.
    void NewShow();
    // The file dialog, then the show read whole and taken over; a cancel or
    // a file that cannot be read ("Error - n - desc") changes nothing.
    bool OpenShow();
    bool OpenShowFile(const QString& path);
    // The save dialog, then the file written; only a written file becomes
    // the current one.
    bool SaveShow();
    // The show as the tab holds it, for the runner; nothing (after a
    // message) when a path cannot be stored.
    std::optional<QByteArray> ShowAsBuilt() const;

    // The user's (or the multi-pass dialog's) choices.
    void PassBoxChanged(int entry);
    void SecondsBoxChanged(int entry);
    void EffectOptionChanged(bool multiple);
    void OmitFrameChanged(bool omit);

    // The effect dialogs over the preview's picture.
    void ChoosePaintEffect(EffectDialogService& dialogs, const QImage& sample);
    void ChooseTransition(EffectDialogService& dialogs, const QImage& sample);
    // Frame colour 0, 1 or 2 from the colour dialog; a cancel keeps it.
    void ChooseFrameColor(int index, ColorDialogService& dialogs);

    // Favourites dropped on either list, routed by DropTargetOf.
    void DropFavorites(const QStringList& paths);

    // What the preview plays: the working values with the per-pass effects
    // over the box's number of passes in multiple mode, and the transition's
    // moving edge when TransitionFlag is on.
    EffectPlan PreviewPlan() const;

    SlideLists& Lists() { return lists_; }
    const QString& CurrentFile() const { return currentFile_; }

private:
    std::optional<QString> ShowFileDialog(bool open) const;
    void TakeOver(const QString& path, const SlideShowFileContents& contents);
    // Settings with the seconds box's choice.
    SlideShowSettings WorkingSettings() const;

    // The opened show's settings as read and as applied.
    struct OpenedValues
    {
        SlideShowSettings Read;
        SlideShowSettings Applied;
    };
    std::optional<OpenedValues> opened_;

    SlideLists& lists_;
    QString& currentFile_;
    Hooks hooks_;
};
