/*
 * Reads and writes lists kept as one entry per line. Reading checks the kind and size of the file
 * before its contents are loaded, then decodes and splits them; writing collects every line in
 * memory before the file is replaced.
 */
#include "shared/EntryListFiles.h"

#include <QFileInfo>

#include "shared/TextFiles.h"

namespace {

// A list file is a short text; anything larger is no list of ours.
constexpr qint64 kMaxListFileBytes = 16LL << 20;

} // namespace

EntryListContents ReadEntryListFile(const QString& filePath)
{
    EntryListContents contents;
    const QFileInfo info(filePath);
    // exists() follows links, so a link to a missing target passes on to the isFile test and is
    // reported as an error, not read as empty.
    if (!info.exists() && !info.isSymLink())
        return contents;
    if (!info.isFile() || info.size() > kMaxListFileBytes) {
        contents.Error = AppError{ErrorNumber::PathFileAccessError,
                                  ErrorDescription(ErrorNumber::PathFileAccessError)};
        return contents;
    }
    const FileContents file = ReadWholeFile(filePath);
    if (file.Error) {
        contents.Error = file.Error;
        return contents;
    }
    contents.Entries = SplitLines(DecodeText(file.Bytes));
    return contents;
}

std::optional<AppError> WriteEntryListFile(const QString& filePath, const QStringList& entries)
{
    TextLinesWriter writer;
    for (const QString& entry : entries) {
        // Returning here comes before any writing, so the old file stays as it was.
        if (!writer.AddText(entry))
            return AppError{ErrorNumber::BadFileNameOrNumber,
                            QStringLiteral("An entry holds a line break: ") + entry};
    }
    return WriteFileAtomically(filePath, writer.Bytes());
}
