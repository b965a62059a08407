#pragma once

#include <unistd.h>

// An open file descriptor, closed when it goes out of scope, for the few
// places that open files with flags Qt does not offer (non-blocking, no
// controlling terminal, a directory).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// True when the file is on a pseudo file system (proc, sysfs, debugfs and
// the like). Such a file looks regular, but the kernel makes its contents
// on each read and some block or consume what they give (/proc/kmsg), so
// the places that read only regular files refuse it too. By descriptor
// where the file is open, else by path.
bool IsOnPseudoFileSystem(int fd);
bool IsOnPseudoFileSystem(const char* path);
