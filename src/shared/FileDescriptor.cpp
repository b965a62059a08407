#include "shared/FileDescriptor.h"

#include <sys/vfs.h>

namespace {

bool IsPseudoType(const struct statfs& info)
{
    // The kernel's magic numbers of the file systems whose files it makes.
    static constexpr unsigned long kPseudo[] = {
        0x9fa0,     // proc
        0x62656572, // sysfs
        0x64626720, // debugfs
        0x74726163, // tracefs
        0x73636673, // securityfs
        0x27e0eb,   // cgroup
        0x63677270, // cgroup2
        0xcafe4a11, // bpf
        0x6165676c, // pstore
        0xde5e81e4, // efivarfs
        0x62656570, // configfs
        0x65735543, // fusectl
        0x42494e4d, // binfmt_misc
        0xf97cff8c, // selinuxfs
        0x1cd1,     // devpts
    };
    const auto type = static_cast<unsigned long>(info.f_type);
    for (const unsigned long pseudo : kPseudo)
        if (type == pseudo)
            return true;
    return false;
}

} // namespace

bool IsOnPseudoFileSystem(int fd)
{
    struct statfs info
    {};
    return ::fstatfs(fd, &info) == 0 && IsPseudoType(info);
}

bool IsOnPseudoFileSystem(const char* path)
{
    struct statfs info
    {};
    return ::statfs(path, &info) == 0 && IsPseudoType(info);
}
