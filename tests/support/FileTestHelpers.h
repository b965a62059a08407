#pragma once

#include <QByteArray>
#include <QString>
#include <sys/resource.h>

// Creates an empty file at path, and the folders above it; false when it
// cannot.
bool MakeFile(const QString& path);

// The bytes of a file as they are on disk, or "<unreadable>".
QByteArray ReadBack(const QString& path);

// Caps the size of files this process may write, as a full disk would, for
// its lifetime; the signal the kernel sends for it is ignored so the write
// just fails. Works for root too, where permission bits stop nothing.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
