#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "media/MediaPorts.h"
#include "media/PlayerPages.h"
#include "shared/DragTypes.h"

class MediaProcedures;

// Why a typed play-list name cannot be used, or nothing when it can.
using PlayListNameCheck = std::function<std::optional<QString>(const QString& name)>;

struct PlayListHooks
{
    // Shows the new-list dialog modally; it leaves its answer in the
    // shared NewPlayListName and NewPlayListCancelled. OK is refused, with
    // the check's message, for a name the check finds fault with.
    std::function<void(const PlayListNameCheck& check)> ShowSetPlayNew1;
    // The lists of a kind changed: show them again.
    std::function<void(int kind)> Changed;
};

// The video and music play lists: their files, opening a list, the points
// at which a changed list is written, and the editing commands of the
// Videos and Music tabs. Widget-free: it works on the list pairs of
// MediaProcedures and hands entries to the players through it.
//
// A list is never lost: a write goes through a temporary file, a failed
// write keeps the list open with its changes and its modified flag and is
// reported (once until a write of it succeeds), and a list whose file
// cannot be read is not opened, so nothing overwrites that file.
class PlayLists
{
public:
    static constexpr int VideoKind = 0;
    static constexpr int MusicKind = 1;

    PlayLists(MediaProcedures& media, PlayerPort& mediaPlayer1, PlayerPort& mediaPlayer2,
              PlayListHooks hooks);

    // Whether a kind accepts path when adding the current file or a drop
    // (video: AVI MOV MPG MPEG MP2 ASF ASX; music: MID WAV RMI MP3 M3U).
    static bool Accepts(int kind, const QString& path);

    // Start-up: appends the names of the kind's list files and opens the
    // first one.
    void LoadPlayListNames(int kind);
    // Opens the list selected in the names list (what a click on a name
    // does): the list left is written first when changed; when that write
    // fails it stays open and selected.
    void OpenSelectedPlayList(int kind);
    // Writes the open list of a kind; true when written (or nothing is
    // open). A failure keeps the modified flag set.
    bool SavePlayList(int kind);
    // The tab change's save point: video, then music, each when changed.
    void SaveModifiedPlayLists();
    // Closing the program: writes changed lists; when a write fails, asks
    // whether to close anyway. False keeps the program open.
    bool QueryUnload();

    // The commands of the Videos (kind 0) and Music (kind 1) tabs.
    void AddListBtn_Click(int kind);
    void AddToListBtn_Click(int kind);
    void OpenBtn_Click(int kind);
    void List_DragDrop(int kind, const FavoriteDrop& drop);
    void DeleteBtn_Click(int kind);
    void UpBtn_Click(int kind);
    void DownBtn_Click(int kind);
    void List_DblClick(int kind, int Index);

    // Whether a list of the kind is open (the add commands need one).
    bool ListOpen(int kind) const;
    // The file of the open list, empty when none is open.
    QString OpenListFile(int kind) const { return file_[Slot(kind)]; }
    // The folder each kind's open dialog opens in: that of the file last
    // chosen there, the program folder before.
    QString LastVideoFolder;
    QString LastMusicFolder;

private:
    static int Slot(int kind) { return kind == VideoKind ? 0 : 1; }
    PlayListPair& Lists(int kind);
    PlayerPort& Player(int kind) { return kind == VideoKind ? player1_ : player2_; }
    bool& Modified(int kind);
    QString Folder(int kind) const;
    bool Write(int kind, bool report);
    void CloseList(int kind);
    void Append(int kind, const QStringList& paths);
    void MoveEntry(int kind, int step);
    void Changed(int kind);

    MediaProcedures& media_;
    PlayerPort& player1_;
    PlayerPort& player2_;
    PlayListHooks hooks_;
    QString file_[2];
    QString openName_[2];
    bool failureReported_[2] = {false, false};
};
