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
