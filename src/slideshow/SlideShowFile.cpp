/*
 * Turns show files into settings and path lines and back again, and sorts single paths into
 * pictures and music by extension. Reading goes from the file checks to the parser, which walks a
 * table of header fields in file order and takes the remaining lines as paths. Writing builds all
 * the bytes in memory before it touches the disk. The table and the writer spell out the same
 * order separately, so a change to one has to be made in the other.
 */
#include "slideshow/SlideShowFile.h"

#include <QFileInfo>
#include <array>
#include <limits>

#include "shared/FileTypes.h"
#include "shared/Messages.h"
#include "shared/TextFiles.h"

namespace {

// A show file is a few lines of text; anything far larger is not one.
constexpr qint64 kMaxShowFileBytes = 64LL << 20;

constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;

// Type mismatch and overflow carry their own texts here; other numbers take theirs from
// ErrorDescription.
AppError ReadError(int number)
{
    switch (number) {
    case kTypeMismatch:
        return {number, QStringLiteral("Type mismatch")};
    case kOverflow:
        return {number, QStringLiteral("Overflow")};
    default:
        return {number, ErrorDescription(number)};
    }
}

// Where each header value goes, and whether it is a 16-bit field.
struct HeaderField
{
    // An entry sets either Number or Flag, and the parser writes through Number whenever Flag is
    // null, so an entry with neither would write through a null member pointer. The colour fields
    // fit Number only while ColorValue is the same type as int32_t.
    int32_t SlideShowSettings::*Number = nullptr;
    bool SlideShowSettings::*Flag = nullptr;
    bool Short = false;
};

// Position is the only link between a value and its field: 17 entries for the first line, then 10
// colours, matching the two AddNumbers calls in SlideShowFileBytes. An entry added or moved here
// shifts the meaning of every value after it.
std::array<HeaderField, 27> HeaderFields()
{
    using S = SlideShowSettings;
    return {{{&S::PassCount},
             {&S::PaintEffect, nullptr, true},
             {&S::PaintParam1, nullptr, true},
             {&S::PaintParam2, nullptr, true},
             {&S::PaintParam3, nullptr, true},
             {&S::TransitionEffect, nullptr, true},
             {&S::TransitionParam1, nullptr, true},
             {&S::TransitionParam2, nullptr, true},
             {&S::TransitionParam3, nullptr, true},
             {&S::TransitionStyleCode, nullptr, true},
             {&S::SlideSeconds},
             {&S::TransitionLowStyle},
             {&S::TransitionHighStyle},
             {&S::TransitionStepCount, nullptr, true},
             {nullptr, &S::PaintFlag},
             {nullptr, &S::MultipleEffects},
             {nullptr, &S::OmitFrame},
             {&S::PaintColor},
             {&S::PaintBackColor},
             {&S::TransitionEffectColor},
             {&S::TransitionColor1},
             {&S::TransitionColor2},
             {&S::TransitionColor3},
             {&S::TransitionColor4},
             {&S::FrameColor},
             {&S::FrameInnerColor},
             {&S::FrameOuterColor}}};
}

} // namespace

SlideShowSettings SlideShowSettings::RunnerDefaults()
{
    SlideShowSettings settings;
    settings.FrameInnerColor = 0xFFFFFF;
    return settings;
}

SlideShowReadResult ParseSlideShowFile(const QByteArray& bytes, SlideShowFileContents& into)
{
    const QStringList lines = SplitLines(DecodeText(bytes));
    // The header's values may run over both lines; the paths start after
    // the second line whatever it held.
    const QString header = lines.mid(0, 2).join(QLatin1Char('\n'));
    NumberReader reader(header);
    SlideShowFileContents read;
    for (const HeaderField& field : HeaderFields()) {
        // Tested before each value, so a header that stops after 20 values gives the end-of-file
        // error and not a type mismatch.
        if (reader.AtEnd())
            return ReadError(ErrorNumber::InputPastEndOfFile);
        const std::optional<int32_t> value = reader.Next();
        if (!value)
            return ReadError(kTypeMismatch);
        // The value is read as 32 bits first so that the range can be checked: 32767 is stored,
        // while 40000 in a Short field is an overflow. Fields not marked Short take any int32_t.
        if (field.Short && (*value < std::numeric_limits<int16_t>::min() ||
                            *value > std::numeric_limits<int16_t>::max()))
            return ReadError(kOverflow);
        if (field.Flag)
            read.Settings.*field.Flag = (*value == 1);
        else
            read.Settings.*field.Number = *value;
    }
    // A 28th value in the header rejects the file.
    if (!reader.AtEnd())
        return ReadError(kTypeMismatch);
    read.PathLines = lines.mid(2);
    // The caller's contents change only here, so each error return above leaves them as they were.
    into = std::move(read);
    return std::nullopt;
}

SlideShowReadResult ReadSlideShowFile(const QString& path, SlideShowFileContents& into)
{
    const QFileInfo info(path);
    if (!info.exists())
        return ReadError(ErrorNumber::FileNotFound);
    // Only a regular file: a FIFO or device would block or never end.
    if (!info.isFile() || info.size() > kMaxShowFileBytes)
        return ReadError(ErrorNumber::BadFileNameOrNumber);
    // The limit goes along to the read too, because the size checked above may have changed since.
    const FileContents contents = ReadWholeFile(path, kMaxShowFileBytes);
    if (contents.Error)
        return contents.Error;
    return ParseSlideShowFile(contents.Bytes, into);
}

std::optional<QByteArray> SlideShowFileBytes(const SlideShowSettings& s,
                                             const QStringList& pictures, const QStringList& music,
                                             QString* badPath)
{
    TextLinesWriter writer;
    writer.AddNumbers({s.PassCount, s.PaintEffect, s.PaintParam1, s.PaintParam2, s.PaintParam3,
                       s.TransitionEffect, s.TransitionParam1, s.TransitionParam2,
                       s.TransitionParam3, s.TransitionStyleCode, s.SlideSeconds,
                       s.TransitionLowStyle, s.TransitionHighStyle, s.TransitionStepCount,
                       s.PaintFlag ? 1 : 0, s.MultipleEffects ? 1 : 0, s.OmitFrame ? 1 : 0});
    writer.AddNumbers({s.PaintColor, s.PaintBackColor, s.TransitionEffectColor, s.TransitionColor1,
                       s.TransitionColor2, s.TransitionColor3, s.TransitionColor4, s.FrameColor,
                       s.FrameInnerColor, s.FrameOuterColor});
    for (const QStringList* list : {&pictures, &music}) {
        for (const QString& path : *list) {
            // The first path that cannot be stored ends the work, and the lines gathered so far
            // are dropped with the writer.
            if (!writer.AddText(path)) {
                if (badPath)
                    *badPath = path;
                return std::nullopt;
            }
        }
    }
    return writer.Bytes();
}

bool WriteSlideShowFile(const QString& path, const SlideShowSettings& settings,
                        const QStringList& pictures, const QStringList& music)
{
    QString badPath;
    // Built before the file is opened for writing, so a path that cannot be stored leaves an
    // existing file untouched.
    const std::optional<QByteArray> bytes = SlideShowFileBytes(settings, pictures, music, &badPath);
    if (!bytes) {
        ShowMessage(QStringLiteral("Error Saving File - ") + path +
                    QStringLiteral(" - A file path holds a line break and cannot be stored: ") +
                    badPath);
        return false;
    }
    // A result that tests true is the failure here.
    if (WriteFileAtomically(path, *bytes)) {
        ShowMessage(QStringLiteral("Error Saving File - ") + path);
        return false;
    }
    ShowMessage(QStringLiteral("Saving Slide Show - ") + path + QStringLiteral("  Successful"));
    return true;
}

// The comparison is case-sensitive, so a line matches only when GetFileExt gives its extension in
// capitals and without the dot.
bool IsRunnerMusicLine(const QString& line)
{
    const QString ext = GetFileExt(line);
    for (const char* music : {"MID", "WAV", "RMI", "MP3", "M3U"}) {
        if (ext == QLatin1StringView(music))
            return true;
    }
    return false;
}

// A path without an extension leaves SlideListIndex alone, but one with an extension sets it to 0
// before its type is looked at. Type 45 then goes to Music and makes the index 1; type 62 or -1 is
// added nowhere and leaves the index at 0.
void SlideLists::AddFile(const QString& path)
{
    const QString ext = GetFileExt(path);
    if (ext.isEmpty())
        return;
    const int index = FindFileType(ext);
    SlideListIndex = 0;
    if (index >= 0 && index <= 39) {
        Pictures.append(path);
    } else if (index >= 40 && index <= 61) {
        SlideListIndex = 1;
        Music.append(path);
    }
}
