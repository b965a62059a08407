#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The places of this machine as the folder tree shows them and the search
// walks them: the mounted file systems, which of them are pseudo or network
// file systems, the places under the Network node, and the order of folder
// names. No widgets here, so the search can use it off the UI thread.

// One mounted file system, as the folder tree needs to know it.
struct MountEntry
{
    QString RootPath;       // where it is mounted
    QString Device;         // "/dev/sda1", "//server/share", "host:/export"
    QString FileSystemType; // "ext4", "cifs", "fuse.sshfs", ...
    QString Label;          // the volume's name; may be empty
};

using MountSource = std::function<QList<MountEntry>()>;

// Every mounted file system of this machine, pseudo file systems included.
MountSource SystemMounts();

enum class MountKind {
    Pseudo,  // proc, sysfs, devtmpfs, cgroup ...: never walked into
    Network, // cifs, smb3, nfs, nfs4, sshfs, gvfs
    Local,
};
MountKind ClassifyMount(const MountEntry& mount);

// A gvfs mount holds one folder per network place the desktop has opened.
bool IsGvfsMount(const MountEntry& mount);

// The folders never walked into: /proc, /sys, /dev and every pseudo file
// system mounted elsewhere; cleaned paths.
QStringList PseudoFolders(const QList<MountEntry>& mounts);

// One place under the Network node.
struct NetworkPlace
{
    QString Name;
    QString Path;
    QString Server; // the computer that serves it; "" when unknown
};

// The places of the mounted network file systems in the tree's order: one
// per mount, and one per folder inside a gvfs mount (read from the disk).
QList<NetworkPlace> NetworkPlacesOf(const QList<MountEntry>& mounts);

// The computer a network mount comes from: "//nas/photos" and
// "nas:/export" give "nas", "me@nas:/home" gives "nas"; a gvfs place name
// ("smb-share:server=nas.local,share=photos") gives its server or host.
QString ServerOfDevice(const QString& device);
QString ServerOfGvfsPlace(const QString& placeName);

// Whether server names this computer: the first labels of the two names
// are compared without regard to case ("nas.local" is "NAS"). An empty
// computer name names no server.
bool IsSameComputer(const QString& server, const QString& computerName);

// path equals folder or lies below it (both cleaned).
bool IsAtOrBelow(const QString& path, const QString& folder);

// The order of folder names in the tree: as a file manager sorts them,
// numbers by value, case ignored. Both are safe on any thread.
int CompareFolderNames(const QString& a, const QString& b);
void SortFolderNames(QStringList& names);
