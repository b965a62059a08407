#pragma once

// The one layer through which the program reads and writes its own text
// files (options, colours, play lists, favourite lists, slide shows).
//
// Files are lines of values: a line of numbers in 14-column zones, or a line
// holding one text whole. Lines end with CR LF and the text is UTF-8; on
// reading, CR LF, LF and CR all end a line, and a file that is not valid
// UTF-8 is taken as Windows-1252 (older copies of the program wrote that).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>

#include "shared/AppError.h"

// The text of a file: UTF-8 when the bytes are valid UTF-8 (a leading BOM is
// dropped), otherwise Windows-1252.
QString DecodeText(const QByteArray& bytes);

// The lines of a text. A line ends at CR LF, LF or CR; a line end at the very
// end of the text does not start another, empty line.
QStringList SplitLines(const QString& text);

// False when text holds a CR or LF: such a value would split its line and
// shift every line after it, so writers refuse it.
bool FitsOnOneLine(const QString& text);

// One number as written in a line of numbers: a sign character (a blank for
// zero and above, "-" below zero), the decimal digits and one blank.
QString FormatNumber(int32_t value);

// A line of numbers: value k (counting from 0) starts at column 14k + 1,
// blanks fill each zone up to the next, and the line ends right after the
// last value's trailing blank.
QString FormatNumberLine(const QList<int32_t>& values);

// Collects the lines of a file and gives its bytes: UTF-8, each line
// followed by CR LF.
class TextLinesWriter
{
public:
    void AddNumbers(const QList<int32_t>& values);

    // Adds text as a line of its own, exactly as given. Refuses (adds
    // nothing, returns false) a text holding a line break.
    [[nodiscard]] bool AddText(const QString& text);

    const QStringList& Lines() const { return lines_; }
    QByteArray Bytes() const;

private:
    QStringList lines_;
};

// Reads whole numbers one after another from a line or from a whole text.
// Blanks, tabs, commas and line ends separate numbers, and any run of them
// counts as one separator. A token that is not a whole number within the
// 32-bit signed range is a failure at that value.
class NumberReader
{
public:
    explicit NumberReader(QStringView text) : text_(text) {}

    // The next number, or nothing when the text has run out or the next
    // token is not such a number. After a failure the reader stays where
    // it failed.
    std::optional<int32_t> Next();

    // True when only separators are left.
    bool AtEnd() const;

private:
    QStringView text_;
    qsizetype position_ = 0;
};

// Whole-number parse of one token: an optional sign and decimal digits,
// within the 32-bit signed range.
std::optional<int32_t> ParseWholeNumber(QStringView token);

// Replaces the file at path with bytes through a temporary file and an
// atomic rename, so a failed write leaves the old file whole. Nothing on
// success; the error (a missing folder is "Path not found") on failure.
std::optional<AppError> WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Files that belong together, each replaced as above: every one is written
// in full to its temporary file before the first is renamed into place, in
// the order given, so a failed write leaves all of them as they were.
std::optional<AppError> WriteFilesAtomically(const QList<std::pair<QString, QByteArray>>& files);

// A write past the process's file-size limit would kill the program with
// SIGXFSZ; ignored, the write fails with EFBIG and is reported like a full
// disk. Called once at start-up.
void LetOversizedWritesFail();

// Why a file was refused before or while reading it, for callers that word
// the refusal their own way.
enum class FileRefusal { None, NotRegular, TooLarge };

struct FileContents
{
    QByteArray Bytes;
    std::optional<AppError> Error; // set when the file could not be read
    FileRefusal Refusal = FileRefusal::None;
};

// Size caps of the program's own files, by kind: no such file is larger
// by far, and a cap keeps a link to a device or a huge file from being read
// until memory runs out.
namespace TextFileCap {
constexpr qint64 Settings = 256LL << 10; // Options.INI, Colors.INI
constexpr qint64 Texts = 4LL << 20;      // tips, lists
} // namespace TextFileCap

// The whole file at path, when it is a regular file of at most maxBytes
// (a list's cap unless told). Opening never blocks: a FIFO, a device, a
// socket or a file of a pseudo file system such as /proc of that name is
// refused unread, as is a file past the cap (error
// 75, Path/File access error). A missing file gives error 53 (File not
// found).
FileContents ReadWholeFile(const QString& path, qint64 maxBytes = TextFileCap::Texts);
