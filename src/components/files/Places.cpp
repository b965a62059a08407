/*
 * Sorts the machine's mounts into pseudo, network and local ones and derives from them the folders
 * to stay out of and the places under the Network node. Callers pass in a list of MountEntry,
 * which SystemMounts can supply, and ClassifyMount decides each entry by its file system type
 * alone. NetworkPlacesOf builds on that, on the server name parsers and on the folder name order.
 * The code keeps no state but constant lists and one collator per thread.
 */
#include "components/files/Places.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>

#include "components/files/ShellFileList.h" // FileNameCollator

namespace {

const QStringList& PseudoTypes()
{
    static const QStringList types = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),      QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),      QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),  QStringLiteral("debugfs"),    QStringLiteral("tracefs"),
        QStringLiteral("configfs"),    QStringLiteral("fusectl"),    QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),   QStringLiteral("pstore"),     QStringLiteral("bpf"),
        QStringLiteral("binfmt_misc"), QStringLiteral("autofs"),     QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),        QStringLiteral("rpc_pipefs"), QStringLiteral("selinuxfs"),
    };
    return types;
}

const QStringList& NetworkTypes()
{
    static const QStringList types = {
        QStringLiteral("cifs"),       QStringLiteral("smb3"),
        QStringLiteral("smbfs"),      QStringLiteral("nfs"),
        QStringLiteral("nfs4"),       QStringLiteral("sshfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.gvfsd-fuse"),
    };
    return types;
}

QString LastComponent(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString ChildPath(const QString& parent, const QString& name)
{
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

// Each thread keeps its own collator: building one is slow, and one
// collator is not to be shared between threads.
const QCollator& ThreadCollator()
{
    thread_local const QCollator collator = FileNameCollator();
    return collator;
}

} // namespace

MountSource SystemMounts()
{
    // The mounts are read when the returned function is called, so each call sees the mounts of
    // that moment.
    return [] {
        QList<MountEntry> mounts;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            mounts.append({volume.rootPath(), QString::fromLocal8Bit(volume.device()),
                           QString::fromLatin1(volume.fileSystemType()), volume.name()});
        }
        return mounts;
    };
}

MountKind ClassifyMount(const MountEntry& mount)
{
    // Types are compared exactly, and one found in neither list counts as Local.
    if (PseudoTypes().contains(mount.FileSystemType))
        return MountKind::Pseudo;
    if (NetworkTypes().contains(mount.FileSystemType))
        return MountKind::Network;
    return MountKind::Local;
}

bool IsGvfsMount(const MountEntry& mount)
{
    return mount.FileSystemType == QLatin1String("fuse.gvfsd-fuse");
}

QStringList PseudoFolders(const QList<MountEntry>& mounts)
{
    // These three are listed even if no mount reports them. A pseudo mount at "/" is left out,
    // because IsAtOrBelow would then find every absolute path inside it.
    QStringList folders = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")};
    for (const MountEntry& mount : mounts) {
        const QString root = QDir::cleanPath(mount.RootPath);
        if (ClassifyMount(mount) == MountKind::Pseudo && root != QLatin1String("/") &&
            !folders.contains(root))
            folders.append(root);
    }
    return folders;
}

QList<NetworkPlace> NetworkPlacesOf(const QList<MountEntry>& mounts)
{
    QList<NetworkPlace> places;
    for (const MountEntry& mount : mounts) {
        if (ClassifyMount(mount) != MountKind::Network)
            continue;
        const QString root = QDir::cleanPath(mount.RootPath);
        if (IsGvfsMount(mount)) {
            // The mount itself is no place; its subfolders are, so an empty gvfs mount adds
            // nothing.
            QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            SortFolderNames(names);
            for (const QString& name : names)
                places.append({name, ChildPath(root, name), ServerOfGvfsPlace(name)});
        } else {
            places.append({mount.Label.isEmpty() ? LastComponent(root) : mount.Label, root,
                           ServerOfDevice(mount.Device)});
        }
    }
    // Sorts across all mounts; places with equal names stay in the order they were found.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return CompareFolderNames(a.Name, b.Name) < 0;
    });
    return places;
}

QString ServerOfDevice(const QString& device)
{
    QString server;
    if (device.startsWith(QLatin1String("//")) || device.startsWith(QLatin1String("\\\\"))) {
        // For "//nas/photos", mid(2) leaves "nas/photos" and the part before the first slash or
        // backslash is "nas".
        server = device.mid(2).section(QRegularExpression(QStringLiteral("[/\\\\]")), 0, 0);
    } else if (device.startsWith(QLatin1Char('['))) {
        // Tested before the plain colon case, which would cut an IPv6 address at its first colon.
        server = device.mid(1).section(QLatin1Char(']'), 0, 0); // [fe80::1]:/export
    } else if (device.contains(QLatin1Char(':'))) {
        server = device.section(QLatin1Char(':'), 0, 0);
    }
    // Drops a user name: "me@nas" gives "nas", and a name without "@" stays whole. A device such
    // as "/dev/sda1" matched no branch, so the result is empty.
    return server.section(QLatin1Char('@'), -1);
}

QString ServerOfGvfsPlace(const QString& placeName)
{
    // Takes all that follows the first colon: "smb-share:server=nas.local,share=photos" splits
    // into "server=nas.local" and "share=photos", and the first gives "nas.local".
    const QStringList keys = placeName.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
    for (const QString& key : keys) {
        for (const QLatin1String name : {QLatin1String("server="), QLatin1String("host=")}) {
            if (key.startsWith(name))
                return key.mid(name.size());
        }
    }
    return {};
}

bool IsSameComputer(const QString& server, const QString& computerName)
{
    const QString a = server.trimmed().section(QLatin1Char('.'), 0, 0);
    const QString b = computerName.trimmed().section(QLatin1Char('.'), 0, 0);
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAtOrBelow(const QString& path, const QString& folder)
{
    // The root needs its own case: it ends in the slash the test below looks for after the folder,
    // so "/home" would fail there on its "h".
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The character after the prefix must be a slash, which keeps "/home2" from counting as below
    // "/home".
    return path.startsWith(folder) &&
           (path.size() == folder.size() || path.at(folder.size()) == QLatin1Char('/'));
}

int CompareFolderNames(const QString& a, const QString& b)
{
    return ThreadCollator().compare(a, b);
}

void SortFolderNames(QStringList& names)
{
    const QCollator& collator = ThreadCollator();
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}
