/*
 * Keeps one open play list each for video and music in step with its file, and carries out the
 * commands that create, fill, reorder, delete and play lists. Names, entries and selections live
 * in the pages' list pairs, the modified flags in the shared state, and the open file's path here.
 * Most edits just raise the modified flag; a save point or a change to another list then writes
 * the file. Changes must be written before another list is opened, since opening replaces the
 * entries. Selections made by code go through MediaProcedures, which opens a selected name.
 */
#include "media/PlayLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "components/dialogs/FileDialogs.h"
#include "media/FlagGuard.h"
#include "media/MediaProcedures.h"
#include "media/PlayListFiles.h"
#include "shared/FileTypes.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

namespace {

struct KindTexts
{
    // Extensions in upper case and without the dot; Accepts looks for an exact match.
    QStringList Accepted;
    QString OpenTitle;
    QString DefaultSuffix;
    QList<FileFilterChoice> Filters;
};

QStringList Words(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

FileFilterChoice Filter(const char* name, const char* patterns)
{
    return {QString::fromLatin1(name), Words(patterns)};
}

const KindTexts& Texts(int kind)
{
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const KindTexts video{
        Words("AVI;MOV;MPG;MPEG;MP2;ASF;ASX"),
        QStringLiteral("Open Video File for Video Play List"),
        QStringLiteral("MPG"),
        {Filter("AVI Files", "*.AVI"), Filter("MOV Files", "*.MOV"),
         Filter("MPG Files", "*.MPG;*.MPEG;*.MP2"), Filter("ASF Files", "*.ASF;*.ASX"),
         Filter("All Video Files", "*.AVI;*.MP2;*.MP3;*.MOV;*.ASF;*.ASX")}};
    static const KindTexts music{Words("MID;WAV;RMI;MP3;M3U"),
                                 QStringLiteral("Open Music or Wave File for Music Play List"),
                                 QStringLiteral("MP3"),
                                 {Filter("Wave Files", "*.WAV"), Filter("MIDI Files", "*.MID"),
                                  Filter("RMI Files", "*.RMI"), Filter("MP3 Files", "*.MP3"),
                                  Filter("M3U Files", "*.M3U"),
                                  Filter("All Music Files", "*.WAV;*.MID;*.RMI;*.MP3;*.M3U")}};
    return kind == PlayLists::VideoKind ? video : music;
}

} // namespace

PlayLists::PlayLists(MediaProcedures& media, PlayerPort& mediaPlayer1, PlayerPort& mediaPlayer2,
                     PlayListHooks hooks)
    : media_(media), player1_(mediaPlayer1), player2_(mediaPlayer2), hooks_(std::move(hooks))
{}

bool PlayLists::Accepts(int kind, const QString& path)
{
    // The file name alone is examined, so a dot in a folder name, as in "/My.MP3/readme", is not
    // taken for an extension.
    const QString ext = GetFileExt(QFileInfo(path).fileName());
    return !ext.isEmpty() && Texts(kind).Accepted.contains(ext);
}

PlayListPair& PlayLists::Lists(int kind)
{
    return kind == VideoKind ? media_.Video.Lists : media_.Music.Lists;
}

bool& PlayLists::Modified(int kind)
{
    // Returns a reference into the shared state, so callers both test the flag and assign to it.
    SharedState& state = State();
    return kind == VideoKind ? state.VideoPlayListModified : state.MusicPlayListModified;
}

QString PlayLists::Folder(int kind) const
{
    // An empty result means there is no place for lists: the names come back empty, and opening or
    // adding a list stops early.
    const QString& program = State().ProgramFolder;
    return program.isEmpty() ? QString() : PlayListFolder(program, kind);
}

bool PlayLists::ListOpen(int kind) const
{
    return !file_[Slot(kind)].isEmpty();
}

void PlayLists::Changed(int kind)
{
    if (hooks_.Changed)
        hooks_.Changed(kind);
}

// ---- Files ----

void PlayLists::LoadPlayListNames(int kind)
{
    PlayListPair& lists = Lists(kind);
    // Appends to the names already held, so a second call would list them twice.
    lists.Names.append(ListPlayListNames(Folder(kind)));
    if (!lists.Names.isEmpty())
        media_.SelectName(kind, 0);
    Changed(kind);
}

// Drops the entries without writing them, so changes worth keeping must be saved first. Clearing
// the path and the flag together stops later save points from writing the emptied list over the
// file. The names and their selection are left to the caller.
void PlayLists::CloseList(int kind)
{
    const int slot = Slot(kind);
    file_[slot].clear();
    openName_[slot].clear();
    failureReported_[slot] = false;
    PlayListPair& lists = Lists(kind);
    lists.CurrentPath.clear();
    lists.Entries.clear();
    lists.EntriesIndex = -1;
    Modified(kind) = false;
}

// Gives true when the list is in its file or none is open, so callers can use it to decide whether
// the list may be left. A failure leaves the modified flag as it was. With report on, the first
// failure shows a message and later ones stay quiet until a write succeeds or a list is opened or
// closed.
bool PlayLists::Write(int kind, bool report)
{
    const int slot = Slot(kind);
    if (file_[slot].isEmpty())
        return true;
    const std::optional<AppError> error = WritePlayList(file_[slot], Lists(kind).Entries);
    if (!error) {
        Modified(kind) = false;
        failureReported_[slot] = false;
        return true;
    }
    if (report && !failureReported_[slot]) {
        failureReported_[slot] = true;
        ShowMessage(
            QStringLiteral("Error Saving Play List - %1\n%2").arg(file_[slot], error->Description));
    }
    return false;
}

bool PlayLists::SavePlayList(int kind)
{
    return Write(kind, true);
}

void PlayLists::SaveModifiedPlayLists()
{
    for (int kind : {VideoKind, MusicKind}) {
        if (Modified(kind))
            SavePlayList(kind);
    }
}

bool PlayLists::QueryUnload()
{
    for (int kind : {VideoKind, MusicKind}) {
        // A write that works needs no question. The write itself reports nothing, because the
        // question below already names the error; answering Yes goes on to the next kind, so two
        // failing lists ask twice.
        if (!Modified(kind) || Write(kind, false))
            continue;
        const MessageAnswer answer =
            AskQuestion(QStringLiteral("Error Saving Play List - %1\nDo you want to Close anyway?")
                            .arg(file_[Slot(kind)]),
                        MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return false;
    }
    return true;
}

void PlayLists::OpenSelectedPlayList(int kind)
{
    const int slot = Slot(kind);
    PlayListPair& lists = Lists(kind);
    const int row = lists.NamesIndex;
    const QString folder = Folder(kind);
    if (row < 0 || row >= lists.Names.size() || folder.isEmpty())
        return;
    // The list left keeps its changes until they are in its file.
    if (Modified(kind) && !Write(kind, true)) {
        // Moves the selection back to the list that is still open. The index is set directly, as
        // SelectName would try to open that list again.
        lists.NamesIndex = static_cast<int>(lists.Names.indexOf(openName_[slot]));
        Changed(kind);
        return;
    }
    const QString name = lists.Names.at(row);
    const QString path = PlayListFilePath(folder, name);
    // Read into a local first, after any changes were written above: selecting the open list again
    // therefore reads its own changes back.
    PlayListContents contents = ReadPlayList(path);
    if (contents.Error) {
        // Not opened, so no save point can overwrite what is in the file.
        CloseList(kind);
        ShowMessage(QStringLiteral("Error Reading Play List - %1\n%2")
                        .arg(path, contents.Error->Description));
        Changed(kind);
        return;
    }
    file_[slot] = path;
    openName_[slot] = name;
    failureReported_[slot] = false;
    // The path without the extension, "Rock" rather than "Rock.PLST"; the file that gets written
    // is the one in file_.
    lists.CurrentPath = QDir(folder).filePath(name);
    lists.Entries = std::move(contents.Entries);
    // No entry is selected after opening, and the play position goes back to the first entry.
    lists.EntriesIndex = -1;
    Modified(kind) = false;
    (kind == VideoKind ? State().VideoListIndex : State().MusicListIndex) = 0;
    Changed(kind);
}

// ---- Editing ----

void PlayLists::AddListBtn_Click(int kind)
{
    SharedState& state = State();
    const QString folder = Folder(kind);
    if (folder.isEmpty())
        return;
    // Looks at both the names and the disk: a list just added may have no file yet, and a file may
    // have appeared since the names were loaded. The same check serves the dialog and the test
    // after it.
    const PlayListNameCheck check = [this, kind, folder](const QString& name) {
        std::optional<QString> problem = PlayListNameProblem(name);
        if (!problem &&
            (Lists(kind).Names.contains(name) || QFileInfo::exists(PlayListFilePath(folder, name))))
            problem = QStringLiteral("A Play List with this Name already Exists - ") + name;
        return problem;
    };
    // The dialog answers through the shared state. Clearing both fields first means that an empty
    // hook, or a dialog that sets nothing, ends as no name.
    state.NewPlayListName.clear();
    state.NewPlayListCancelled = false;
    if (hooks_.ShowSetPlayNew1)
        hooks_.ShowSetPlayNew1(check);
    const QString name = state.NewPlayListName;
    if (name.trimmed().isEmpty() || state.NewPlayListCancelled || check(name))
        return;
    // The list left is written under its own name first; when that fails it
    // stays open with its changes and no new list is made.
    if (Modified(kind) && !Write(kind, true))
        return;
    PlayListPair& lists = Lists(kind);
    lists.Names.append(name);
    // The new name stands last, so its row is the size less one. Selecting it opens the list,
    // which can fail; hence the test that follows.
    media_.SelectName(kind, static_cast<int>(lists.Names.size()) - 1);
    if (!ListOpen(kind))
        return;
    // Written at the next save point, empty as it is.
    lists.Entries.clear();
    lists.EntriesIndex = -1;
    Modified(kind) = true;
    Changed(kind);
}

void PlayLists::Append(int kind, const QStringList& paths)
{
    PlayListPair& lists = Lists(kind);
    bool appended = false;
    for (const QString& path : paths) {
        // The file holds one entry per line, so such a path would be read back as two entries. It
        // is skipped, and the other paths are still added.
        if (!FitsOnOneLine(path)) {
            ShowMessage(QStringLiteral("A File Name holding a Line Break cannot be Added to the "
                                       "Play List - ") +
                        path);
            continue;
        }
        lists.Entries.append(path);
        appended = true;
    }
    if (appended) {
        Modified(kind) = true;
        Changed(kind);
    }
}

void PlayLists::AddToListBtn_Click(int kind)
{
    const QString file = State().CurrentFile;
    if (!ListOpen(kind) || file.trimmed().isEmpty() || !Accepts(kind, file))
        return;
    Append(kind, {file});
}

void PlayLists::OpenBtn_Click(int kind)
{
    if (!ListOpen(kind))
        return;
    SharedState& state = State();
    // Each kind remembers its own folder, starting from the program folder. The reference lets the
    // chosen file's folder be stored for next time; a file directly in the root, such as "/a.mp3"
    // with its slash at 0, leaves it unchanged.
    QString& lastFolder = kind == VideoKind ? LastVideoFolder : LastMusicFolder;
    if (lastFolder.isEmpty())
        lastFolder = state.ProgramFolder;
    const KindTexts& texts = Texts(kind);
    OpenFileRequest request;
    request.Title = texts.OpenTitle;
    request.Folder = lastFolder;
    request.DefaultSuffix = texts.DefaultSuffix;
    request.Filters = texts.Filters;
    const std::optional<QString> chosen = FileDialogs().GetOpenFileName(request);
    if (!chosen || chosen->isEmpty())
        return;
    // Any file chosen is added, whatever the filter showed.
    if (chosen->lastIndexOf(QLatin1Char('/')) > 0)
        lastFolder = QFileInfo(*chosen).absolutePath();
    Append(kind, {*chosen});
}

// Entries of the wrong type are dropped without a message, unlike a file picked in the dialog,
// which is added whatever its type.
void PlayLists::List_DragDrop(int kind, const FavoriteDrop& drop)
{
    if (!State().FavoriteChooserOpen || !ListOpen(kind))
        return;
    QStringList accepted;
    for (const QString& entry : drop.Entries) {
        if (Accepts(kind, entry))
            accepted << entry;
    }
    Append(kind, accepted);
}

// Deletes a whole list or one entry, depending on which of the two lists was clicked last: 0 is
// the names list. The editing flag is on throughout, because the neighbour selected afterwards
// must not start to play.
void PlayLists::DeleteBtn_Click(int kind)
{
    FlagGuard editing(State().PlayListEditing);
    if (kind == MusicKind)
        player2_.SetAutoStart(false);
    PlayListPair& lists = Lists(kind);
    const int row = lists.NamesIndex;
    if (row < 0 || row >= lists.Names.size())
        return;

    if (lists.LastListClicked == 0) {
        const QString name = lists.Names.at(row);
        if (AskQuestion(QStringLiteral("Do you want to Delete - ") + name, MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return;
        // A list never written has no file: it is deleted all the same.
        const QString path = PlayListFilePath(Folder(kind), name);
        // exists() follows a link and is false when its target is gone, so isSymLink() is needed
        // to remove a dangling link too.
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path)) {
            ShowMessage(QStringLiteral("Error Deleting Play List - ") + path);
            return;
        }
        lists.Names.removeAt(row);
        lists.NamesIndex = -1;
        // Must come before SelectName: opening the neighbour saves a modified list first, which
        // would write the deleted list back to disk.
        CloseList(kind);
        // The name before the deleted one is selected, or the new first one: deleting row 2
        // selects row 1, deleting row 0 selects row 0 again. With no names left, nothing is open.
        if (row > 0)
            media_.SelectName(kind, row - 1);
        else if (!lists.Names.isEmpty())
            media_.SelectName(kind, 0);
        Changed(kind);
        return;
    }

    const int entry = lists.EntriesIndex;
    if (!ListOpen(kind) || entry < 0 || entry >= lists.Entries.size())
        return;
    lists.Entries.removeAt(entry);
    lists.EntriesIndex = -1;
    if (entry > 0)
        media_.SelectEntry(kind, entry - 1);
    else if (!lists.Entries.isEmpty())
        media_.SelectEntry(kind, 0);
    // Written at once; a failed write keeps the flag for the next save point.
    Write(kind, true);
    Changed(kind);
}

void PlayLists::MoveEntry(int kind, int step)
{
    SharedState& state = State();
    // Music keeps Play away for the whole command, video only while the
    // moved entry is selected.
    std::optional<FlagGuard> musicEditing;
    if (kind == MusicKind) {
        musicEditing.emplace(state.PlayListEditing);
        player2_.SetAutoStart(false);
    }
    PlayListPair& lists = Lists(kind);
    const int from = lists.EntriesIndex;
    const int to = from + step;
    // Both ends are checked: with three entries, moving row 2 down gives 3 and stops, and with
    // nothing selected a step of 1 would turn -1 into a valid row 0.
    if (from < 0 || from >= lists.Entries.size() || to < 0 || to >= lists.Entries.size())
        return;
    // Swapped before the selection, so that row "to" already holds the moved entry when it is
    // selected.
    lists.Entries.swapItemsAt(from, to);
    {
        FlagGuard editing(state.PlayListEditing);
        media_.SelectEntry(kind, to);
    }
    Modified(kind) = true;
    Changed(kind);
}

void PlayLists::UpBtn_Click(int kind)
{
    MoveEntry(kind, -1);
}

void PlayLists::DownBtn_Click(int kind)
{
    MoveEntry(kind, 1);
}

// Index 0 is the names list, where the selected list is opened again from its file, and 1 the
// entries list, where the selected entry is played. Other values do nothing.
void PlayLists::List_DblClick(int kind, int Index)
{
    PlayListPair& lists = Lists(kind);
    if (Index == 0) {
        OpenSelectedPlayList(kind);
    } else if (Index == 1) {
        const int row = lists.EntriesIndex;
        if (row < 0 || row >= lists.Entries.size())
            return;
        // Putting the entry into its player again can hold the window a
        // moment: the caption Play gives names it from the double-click on.
        if (State().ActivePlayerIndex.toInt() == kind)
            media_.ShowPlayingCaption(lists.SelectedEntry());
        Player(kind).SetMediaFileName(lists.SelectedEntry());
        // The list plays on from the entry double-clicked: Play then does
        // not start it again at its first entry.
        (kind == VideoKind ? State().VideoListIndex : State().MusicListIndex) = row;
        media_.PlayBtn_Click(State().ActivePlayerIndex.toInt());
    } else {
        return;
    }
    // DeleteBtn_Click reads this: after a double-click on an entry it removes that entry, after
    // one on a name the whole list.
    lists.LastListClicked = Index;
    Changed(kind);
}
