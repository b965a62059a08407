/*
 * Turns the options record into four lines of text and back. Reading goes from ReadOptionsFile
 * through ReadLines to one reader for each line of numbers, and these store into the caller's
 * record, so what was read before a failure stays. Saving builds the text in memory and only then
 * replaces the file. Fields have no names in the file, only positions: ReadLineOne and
 * ReadLineFour must list them in the order SaveOptions writes them, and a new field has to go into
 * both sides.
 */
#include "frame/OptionsFile.h"

#include <QList>
#include <limits>

#include "shared/Messages.h"
#include "shared/TextFiles.h"

namespace {

const QString kMissingFileMessage =
    QStringLiteral("Use the Utility Menu Option - Set Program Options");
const QString kReadFailedMessage = QStringLiteral("Error Loading Application Options");

// Sizes both arrays in ReadLineFour; SaveOptions has to write as many flags.
constexpr int kLineFourCount = 12;

// The next number into field; a value that does not fit the field's type is
// a read failure.
template <typename Field> bool TakeNumber(NumberReader& reader, Field& field)
{
    const std::optional<int32_t> value = reader.Next();
    // A 16-bit field refuses 40000 here, where the cast below would turn it into -25536. On
    // failure the field is untouched.
    if (!value || *value < std::numeric_limits<Field>::min() ||
        *value > std::numeric_limits<Field>::max())
        return false;
    field = static_cast<Field>(*value);
    return true;
}

// As above, and a value outside minimum..maximum becomes fallback: an old
// or hand-edited file must not leave a choice the program cannot show.
template <typename Field>
bool TakeNumber(NumberReader& reader, Field& field, int minimum, int maximum, Field fallback)
{
    // Read into a local first, so an out-of-range number never reaches field. Such a number is no
    // failure: a JPEG quality of 150 becomes the default and reading goes on, while text that is
    // no number ends the line.
    Field value{};
    if (!TakeNumber(reader, value))
        return false;
    field = (value < minimum || value > maximum) ? fallback : value;
    return true;
}

// Line 1 field by field, each stored as soon as it is read.
bool ReadLineOne(OptionsRecord& o, const QString& line)
{
    // A fresh record supplies the fallbacks, since o may already hold other values.
    const OptionsRecord defaults;
    // Each call takes the next number, so the order of the chain is the order in the file. The &&
    // stops at the first failure, and the fields after it keep what they had.
    NumberReader reader(line);
    // Geometry is taken as written; start-up keeps the window on screen.
    return TakeNumber(reader, o.MainWindowLeft) && TakeNumber(reader, o.MainWindowTop) &&
           TakeNumber(reader, o.MainWindowHeight) && TakeNumber(reader, o.MainWindowWidth) &&
           TakeNumber(reader, o.MenuFontType, 0, 4, defaults.MenuFontType) &&
           TakeNumber(reader, o.MenuStyle, 0, 2, defaults.MenuStyle) &&
           TakeNumber(reader, o.LabelTextStyle, 0, 4, defaults.LabelTextStyle) &&
           TakeNumber(reader, o.ThumbHeightPixels, 1, 1024, defaults.ThumbHeightPixels) &&
           TakeNumber(reader, o.ThumbWidthPixels, 1, 1024, defaults.ThumbWidthPixels) &&
           TakeNumber(reader, o.ThumbResolutionIndex, 0, 10, defaults.ThumbResolutionIndex) &&
           TakeNumber(reader, o.SplitterPercent, 0, 100, defaults.SplitterPercent) &&
           TakeNumber(reader, o.FileListViewStyle, 0, 3, defaults.FileListViewStyle) &&
           TakeNumber(reader, o.InitialSearchCount, 2500, 10000, defaults.InitialSearchCount) &&
           TakeNumber(reader, o.NextSearchCount, 500, 2500, defaults.NextSearchCount) &&
           TakeNumber(reader, o.JpegQuality, 1, 99, defaults.JpegQuality);
}

// Line 4 is all or nothing: a short line leaves every option as it was.
bool ReadLineFour(OptionsRecord& o, const QString& line)
{
    NumberReader reader(line);
    int32_t values[kLineFourCount];
    for (int32_t& value : values) {
        const std::optional<int32_t> read = reader.Next();
        if (!read)
            return false;
        value = *read;
    }
    // Only 1 means on; 0, -1, 2 and anything else mean off.
    bool* const options[kLineFourCount] = {
        &o.BoldWindowFonts, &o.SaveLastFolder,  &o.ShowTipsAtStartup, &o.AskComputerName,
        &o.FileListOption,  &o.DocumentsAsText, &o.AutoShowPictures,  &o.AutoPlayVideo,
        &o.AutoPlayMusic,   &o.VideoLoopOption, &o.MusicLoopOption,   &o.ShowVideoListAtStartup,
    };
    // Pairs by position: the third number sets ShowTipsAtStartup. By now all twelve numbers are
    // in, so nothing can fail half-way.
    for (int i = 0; i < kLineFourCount; ++i)
        *options[i] = values[i] == 1;
    return true;
}

bool ReadLines(OptionsRecord& options, const QStringList& lines)
{
    if (lines.size() < 1 || !ReadLineOne(options, lines.at(0)))
        return false;
    if (lines.size() < 2)
        return false;
    // Stored before the next count check, so a file cut off after two lines still gives its
    // computer name, though the read counts as failed.
    options.NetworkComputer = lines.at(1);
    if (lines.size() < 3)
        return false;
    // An empty line stands for the default, the program folder: the
    // shipped file cannot name the folder it is installed in.
    if (!lines.at(2).isEmpty())
        options.LastFolder = lines.at(2);
    return lines.size() >= 4 && ReadLineFour(options, lines.at(3));
}

int Flag(bool on)
{
    return on ? 1 : 0;
}

} // namespace

void SetDefaultOptions(OptionsRecord& options, const QString& programFolder)
{
    // Replaces the whole record, window position included, so call it before ReadOptionsFile,
    // which leaves unread fields alone.
    options = OptionsRecord{};
    options.LastFolder = programFolder;
}

void ReadOptionsFile(OptionsRecord& options, const QString& filePath)
{
    const FileContents file = ReadWholeFile(filePath, TextFileCap::Settings);
    if (file.Error) {
        ShowMessage(file.Error->Number == ErrorNumber::FileNotFound ? kMissingFileMessage
                                                                    : kReadFailedMessage);
        return;
    }
    if (!ReadLines(options, SplitLines(DecodeText(file.Bytes))))
        ShowMessage(kReadFailedMessage);
}

bool SaveOptions(const OptionsRecord& o, const QString& filePath)
{
    TextLinesWriter writer;
    writer.AddNumbers({o.MainWindowLeft, o.MainWindowTop, o.MainWindowHeight, o.MainWindowWidth,
                       o.MenuFontType, o.MenuStyle, o.LabelTextStyle, o.ThumbHeightPixels,
                       o.ThumbWidthPixels, o.ThumbResolutionIndex, o.SplitterPercent,
                       o.FileListViewStyle, o.InitialSearchCount, o.NextSearchCount,
                       o.JpegQuality});
    // A break inside the name would push the folder and the flags down one line, and the next read
    // would take the wrong lines.
    if (!writer.AddText(o.NetworkComputer)) {
        ShowMessage(QStringLiteral("The options were not saved: the network computer name "
                                   "\"%1\" holds a line break.")
                        .arg(o.NetworkComputer));
        return false;
    }
    // An empty folder is written as an empty line, which ReadLines takes as keeping the folder
    // already in the record.
    if (!writer.AddText(o.LastFolder)) {
        ShowMessage(
            QStringLiteral("The options were not saved: the folder \"%1\" holds a line break.")
                .arg(o.LastFolder));
        return false;
    }
    writer.AddNumbers({Flag(o.BoldWindowFonts), Flag(o.SaveLastFolder), Flag(o.ShowTipsAtStartup),
                       Flag(o.AskComputerName), Flag(o.FileListOption), Flag(o.DocumentsAsText),
                       Flag(o.AutoShowPictures), Flag(o.AutoPlayVideo), Flag(o.AutoPlayMusic),
                       Flag(o.VideoLoopOption), Flag(o.MusicLoopOption),
                       Flag(o.ShowVideoListAtStartup)});
    // The file is first touched here, so both refusals above leave it alone.
    if (const std::optional<AppError> error = WriteFileAtomically(filePath, writer.Bytes())) {
        ShowMessage(error->Message());
        return false;
    }
    return true;
}

bool SetLastFolder(OptionsRecord& options, const QString& folder)
{
    // Checked before the assignment, so a folder that SaveOptions would refuse does not enter the
    // record this way and block later saves.
    if (!FitsOnOneLine(folder)) {
        ShowMessage(QStringLiteral("The folder \"%1\" holds a line break and cannot be "
                                   "remembered as the last folder.")
                        .arg(folder));
        return false;
    }
    options.LastFolder = folder;
    return true;
}
