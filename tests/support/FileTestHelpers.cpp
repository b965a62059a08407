/*
 * Makes and reads back files for tests, and caps the size of written files for the length of a
 * scope.
 */
#include "support/FileTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

bool MakeFile(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

QByteArray ReadBack(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays as saved, so the destructor may raise the
    // soft limit again without privileges.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, so the signal is still ignored for as long as the cap holds.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
}
