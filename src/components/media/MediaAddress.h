#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// What the players accept as a file: local files (a path or a file: address)
// and http or https addresses. Anything else is refused before it reaches
// the media back end.

// The address the back end gets for text put as a player's file: a local
// file address, or an http/https address. Invalid for every other scheme
// and for an http address without a host. A path is taken relative to the
// current folder.
QUrl PlayableUrl(const QString& text);

// Why the local file at path cannot be handed to the back end, or nothing
// when it can: it must be a regular, readable file outside the pseudo file
// systems (/proc, /sys and the like), so that opening it cannot block (a
// FIFO) and reading it ends (a device, /proc/self/mem). Never opens it.
// "File not found" or "The file cannot be read".
std::optional<QString> LocalMediaProblem(const QString& path);

// On for M3U, M3U8 and ASX lists, which the back end does not expand.
bool IsMediaListName(const QString& pathOrAddress);

// Limits on a list we read: its size, and the entries taken from it.
inline constexpr qint64 kMaxMediaListBytes = 1024 * 1024;
inline constexpr int kMaxMediaListEntries = 1000;

struct MediaListEntries
{
    QList<QUrl> Entries;
    // Why entries were left out, or why the list gave none; for the
    // player's status display.
    QString Failure;
};

// The playable entries of a list's bytes, in order. An M3U list is one
// entry a line ("#" lines are comments); an ASX list gives each <entry>'s
// first <ref href>. Relative entries are taken against the folder (or
// address) of listLocation. Entries of another scheme, and lists named in a
// list, are left out; at most kMaxMediaListEntries are taken. With
// checkFiles on, so are local entries that LocalMediaProblem refuses; that
// looks at each file, so it belongs off the interface thread. The notes in
// Failure count the whole list, past the entries taken too.
MediaListEntries ReadMediaList(const QByteArray& bytes, const QUrl& listLocation,
                               bool checkFiles = false);

// The list file at path read as ReadMediaList reads bytes, its entries
// checked. Opening never blocks, and at most kMaxMediaListBytes are read.
// Safe on any thread.
MediaListEntries ReadMediaListFile(const QString& path);
