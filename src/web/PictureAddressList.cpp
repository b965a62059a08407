/*
 * Keeps an ordered list of text lines with one selected index, and loads and saves it as a file.
 * Load decides whether a later Save is allowed, through readWhole_. The editing methods change
 * only memory, so their results last only if Save is called afterwards.
 */
#include "web/PictureAddressList.h"

#include "shared/ProgramFiles.h"
#include "shared/TextFiles.h"

QString PictureAddressListPath(const QString& programFolder)
{
    return ProgramFile(programFolder, QStringLiteral("\\PictList.INI"));
}

std::optional<AppError> PictureAddressList::Load(const QString& path)
{
    // State is reset before reading, so a failed load leaves no entries from an earlier one.
    Entries.clear();
    Selected = -1;
    readWhole_ = true;
    const FileContents contents = ReadWholeFile(path);
    if (contents.Error) {
        // readWhole_ stays true here, so Save may create the file.
        if (contents.Error->Number == ErrorNumber::FileNotFound)
            return std::nullopt; // a missing file is an empty list
        readWhole_ = false;
        return contents.Error;
    }
    Entries = SplitLines(DecodeText(contents.Bytes));
    if (!Entries.isEmpty())
        Selected = 0;
    return std::nullopt;
}

std::optional<AppError> PictureAddressList::Save(const QString& path) const
{
    // Entries may lack what the unreadable file still holds, so writing them would lose it.
    if (!readWhole_)
        return AppError{ErrorNumber::PermissionDenied,
                        ErrorDescription(ErrorNumber::PermissionDenied)};
    TextLinesWriter writer;
    for (const QString& entry : Entries) {
        // All lines are collected before the file is touched, so a refused entry leaves it
        // unchanged.
        if (!writer.AddText(entry))
            return AppError{ErrorNumber::BadFileNameOrNumber,
                            ErrorDescription(ErrorNumber::BadFileNameOrNumber)};
    }
    return WriteFileAtomically(path, writer.Bytes());
}

void PictureAddressList::AddOpened(const QString& text)
{
    const QString wanted = text.trimmed();
    for (const QString& entry : Entries) {
        if (entry.trimmed() == wanted)
            return;
    }
    // The text is added as given, not trimmed, and the selection does not move.
    Entries.append(text);
}

void PictureAddressList::MoveUp()
{
    // Selected is public and could hold anything, so its range is checked before use.
    if (Selected <= 0 || Selected >= Entries.size())
        return;
    Entries.swapItemsAt(Selected, Selected - 1);
    --Selected;
}

void PictureAddressList::MoveDown()
{
    if (Selected < 0 || Selected >= Entries.size() - 1)
        return;
    Entries.swapItemsAt(Selected, Selected + 1);
    ++Selected;
}

void PictureAddressList::DeleteSelected()
{
    if (Selected < 0 || Selected >= Entries.size())
        return;
    Entries.removeAt(Selected);
    // Deleting index 3 selects 2; deleting index 0 selects none, even when entries remain.
    Selected = Selected > 0 ? Selected - 1 : -1;
}

bool PictureAddressList::RemoveFirstTrimmed(const QString& address)
{
    const QString wanted = address.trimmed();
    for (qsizetype i = 0; i < Entries.size(); ++i) {
        if (Entries.at(i).trimmed() == wanted) {
            Entries.removeAt(i);
            // The index is pulled back only when it passes the end; emptying the list gives 0 - 1
            // = -1, none.
            if (Selected >= Entries.size())
                Selected = static_cast<int>(Entries.size()) - 1;
            return true;
        }
    }
    return false;
}
