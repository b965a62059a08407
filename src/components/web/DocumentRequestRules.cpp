/*
 * Decides whether a local document may load an address: an internal scheme passes at once, and any
 * other address must turn into a local path that names a readable regular file.
 * DocumentRequestAllowed chains the other functions, and an empty path is how LocalPathOf tells it
 * to refuse. Nothing is cached, so each call asks the file system afresh.
 */
#include "components/web/DocumentRequestRules.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/FileDescriptor.h"

LocalFileState CheckLocalFile(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty())
        return LocalFileState::Missing;
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {};
    // stat, not open: opening some devices already acts on them.
    if (::stat(name.constData(), &info) != 0)
        return errno == EACCES ? LocalFileState::Unreadable : LocalFileState::Missing;
    // The type is tested before the size, since the st_size of a device or FIFO says nothing of
    // how much it would yield.
    if (!S_ISREG(info.st_mode) || IsOnPseudoFileSystem(name.constData()))
        return LocalFileState::NotRegular;
    // A file of exactly maxBytes still passes.
    if (info.st_size > maxBytes)
        return LocalFileState::TooLarge;
    if (::access(name.constData(), R_OK) != 0)
        return LocalFileState::Unreadable;
    return LocalFileState::Readable;
}

QString LocalPathOf(const QUrl& address)
{
    if (address.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0)
        return {};
    // A file address naming another machine is a network request.
    const QString host = address.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
        return {};
    QUrl local = address;
    local.setHost(QString()); // else it would read as a share: "//localhost/..."
    return local.toLocalFile();
}

bool IsEngineInternalAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QStringLiteral("about") || scheme == QStringLiteral("chrome-error");
}

bool DocumentRequestAllowed(const QUrl& address)
{
    if (IsEngineInternalAddress(address))
        return true;
    const QString path = LocalPathOf(address);
    return !path.isEmpty() && CheckLocalFile(path) == LocalFileState::Readable;
}
