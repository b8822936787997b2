#pragma once
// What a benchmark reports besides its times: the file commits of the process (fdatasync
// and fsync, counted on their way to the C library; include this header in one source of
// the benchmark only) and the file system its shop is on.
#include <dlfcn.h>
#include <sys/statfs.h>

#include <atomic>
#include <cstdio>
#include <string>

inline std::atomic<long> gCommits{0};
extern "C" int fdatasync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    ++gCommits;
    return real(fd);
}
extern "C" int fsync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    ++gCommits;
    return real(fd);
}

// The file system the shop is on, as `df -T` names it.
inline std::string sistemaDeFicheros(const std::string& ruta)
{
    struct statfs f {};
    if (statfs(ruta.c_str(), &f) != 0) return "?";
    switch (static_cast<unsigned long>(f.f_type)) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x794C7630: return "overlay";
    default: {
        char t[32];
        std::snprintf(t, sizeof t, "0x%lx", static_cast<unsigned long>(f.f_type));
        return t;
    }
    }
}
