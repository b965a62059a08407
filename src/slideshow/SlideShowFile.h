#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "shared/AppError.h"
#include "shared/ColorScheme.h"

// A slide-show file (.SLS): two header lines of settings, then one path a
// line, pictures first and music after them, with no count or marker. Each
// reader tells pictures from music by the extension of each path.

// The two header lines, in the order they are written.
struct SlideShowSettings
{
    // Line 1
    int32_t PassCount = 1;
    int32_t PaintEffect = 0;
    int32_t PaintParam1 = 5;
    int32_t PaintParam2 = 10;
    int32_t PaintParam3 = 10;
    int32_t TransitionEffect = 1000;
    int32_t TransitionParam1 = 5;
    int32_t TransitionParam2 = 10;
    int32_t TransitionParam3 = 10;
    int32_t TransitionStyleCode = 0;
    int32_t SlideSeconds = 2;
    int32_t TransitionLowStyle = 1;
    int32_t TransitionHighStyle = 4000;
    int32_t TransitionStepCount = 256;
    bool PaintFlag = false;
    bool MultipleEffects = false;
    bool OmitFrame = false;
    // Line 2
    ColorValue PaintColor = 0xFF00;
    ColorValue PaintBackColor = 0;
    ColorValue TransitionEffectColor = 0;
    ColorValue TransitionColor1 = 0xFF;
    ColorValue TransitionColor2 = 0xFF0000;
    ColorValue TransitionColor3 = 0xFF;
    ColorValue TransitionColor4 = 0xFF0000;
    ColorValue FrameColor = 0xFF;
    ColorValue FrameInnerColor = 0xFF00;
    ColorValue FrameOuterColor = 0xFF0000;

    // A new show on the Slide Show tab.
    static SlideShowSettings NewShow() { return {}; }
    // The runner's starting values (a folder runs on them): a white inner
    // frame colour.
    static SlideShowSettings RunnerDefaults();

    bool operator==(const SlideShowSettings&) const = default;
};

// A file as read: its settings and every path line, whole and in order.
struct SlideShowFileContents
{
    SlideShowSettings Settings;
    QStringList PathLines;
};

// The error of a file that is not a slide show (too few header values, a
// value that is not a whole number, one too large for its field), or of a
// file that cannot be read.
using SlideShowReadResult = std::optional<AppError>;

// Reads the two header lines value by value and every later line whole:
// never trimmed, a final line end making no empty line after it. Flags are
// on exactly when their value is 1. Text that is not UTF-8 is taken as
// Windows-1252.
SlideShowReadResult ParseSlideShowFile(const QByteArray& bytes, SlideShowFileContents& into);
SlideShowReadResult ReadSlideShowFile(const QString& path, SlideShowFileContents& into);

// The bytes of a show: the header lines in 14-column zones, the pictures,
// then the music, UTF-8 with CR LF. Nothing when a path holds a line break
// (it would split into two entries); badPath then names it.
std::optional<QByteArray> SlideShowFileBytes(const SlideShowSettings& settings,
                                             const QStringList& pictures, const QStringList& music,
                                             QString* badPath = nullptr);

// Saves a show to path through an atomic write, so a failed save leaves
// the old file whole, and tells the user the outcome: "Saving Slide Show -
// <path>  Successful", "Error Saving File - <path>", or that a path cannot
// be stored. True when the file was written.
bool WriteSlideShowFile(const QString& path, const SlideShowSettings& settings,
                        const QStringList& pictures, const QStringList& music);

// The runner's music: lines whose extension is MID, WAV, RMI, MP3 or M3U.
// Every other line, one without an extension included, is a slide.
bool IsRunnerMusicLine(const QString& line);

// The builder's lists, List7(0) pictures and List7(1) music, with the
// target list of its buttons. Duplicates are allowed.
class SlideLists
{
public:
    QStringList Pictures; // List7(0)
    QStringList Music;    // List7(1)
    int SlideListIndex = 0;

    // Adds path to the list of its type: pictures (file types 0 to 39) to
    // List7(0); sound and video (40 to 61, M3U included) to List7(1), which
    // becomes the target list. Anything else, a path without an extension
    // included, is not added.
    void AddFile(const QString& path);
};
