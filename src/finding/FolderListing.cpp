/*
 * Reads one folder in a single pass over its raw directory entries and reports its identity, its
 * sub-folders and whether a plain file matches the patterns. Ok turns true only after the last
 * entry, so each early return hands back a listing that callers pass over. List keeps its working
 * data in locals and shares nothing between calls.
 */
#include "finding/FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "components/files/Places.h"
#include "shared/FileDescriptor.h"

namespace {

// The entries as the kernel hands them out; read with getdents64 directly,
// which spares the library's directory stream two calls per folder.
struct KernelDirent
{
    // The layout must stay that of the kernel's records; Name is only the start of a name that
    // runs on to its terminating zero.
    ino64_t Inode;
    off64_t Offset;
    unsigned short Length;
    unsigned char Type;
    char Name[1];
};

} // namespace

FolderListing LocalFolders::List(const QString& folder, const ListingRules& rules) const
{
    FolderListing listing;
    const QByteArray encoded = QFile::encodeName(folder);
    const FileDescriptor fd(::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat self
    {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &self) != 0)
        return listing;
    // Comes from the opened folder, links followed, so a linked folder carries its target's
    // identity.
    listing.Device = static_cast<quint64>(self.st_dev);
    listing.Inode = static_cast<quint64>(self.st_ino);

    alignas(KernelDirent) char buffer[32768];
    for (;;) {
        const long read = ::syscall(SYS_getdents64, fd.Get(), buffer, sizeof buffer);
        if (read < 0)
            return {}; // the folder went, or its disk failed, while being read
        if (read == 0)
            break;
        for (long at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const KernelDirent*>(buffer + at);
            // Records vary in length; stepping on here lets each continue below move to the next
            // one.
            at += entry->Length;
            const char* name = entry->Name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const bool hidden = name[0] == '.';
            if (hidden && !rules.ShowHidden)
                continue; // neither a match nor a folder the tree shows
            unsigned char type = entry->Type;
            bool isLink = type == DT_LNK;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat target
                {};
                // Without a type, a first look that does not follow links tells whether the entry
                // is itself a link.
                if (type == DT_UNKNOWN) {
                    if (::fstatat(fd.Get(), name, &target, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    isLink = S_ISLNK(target.st_mode);
                }
                if (::fstatat(fd.Get(), name, &target, 0) != 0)
                    continue; // a dangling link
                type = S_ISDIR(target.st_mode)   ? DT_DIR
                       : S_ISREG(target.st_mode) ? DT_REG
                                                 : DT_UNKNOWN;
            }
            // Hidden folders get here only with ShowHidden; hidden files never count as a match,
            // even then.
            if (type == DT_DIR) {
                const QString decoded = QFile::decodeName(name);
                listing.SubFolders.append(decoded);
                if (isLink)
                    listing.LinkedSubFolders.append(decoded);
            } else if (type == DT_REG && !hidden && !listing.HasMatch) {
                listing.HasMatch = rules.Patterns.Matches(QFile::decodeName(name));
            }
        }
    }
    listing.Ok = true;
    // The walk builds its keys from positions in this list.
    SortFolderNames(listing.SubFolders);
    return listing;
}

QString LocalFolders::CanonicalPath(const QString& path) const
{
    return QFileInfo(path).canonicalFilePath();
}
