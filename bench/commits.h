#pragma once
// What a benchmark reports besides its times: the file commits of the process (fdatasync
// and fsync, counted on their way to the C library, in all and by the file committed;
// include this header in one source of the benchmark only) and the file system its shop
// is on.
#include <dlfcn.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

inline std::atomic<long> gCommits{0};

// The commits of each file by its name (without folder), since the last time they were
// taken; a file's name is read from the descriptor as it is committed.
struct CommitsPorFichero {
    std::mutex cerrojo;
    std::map<std::string, long> cuenta;
};
inline CommitsPorFichero& commitsPorFichero()
{
    static CommitsPorFichero c;
    return c;
}
inline void contarCommit(int fd)
{
    ++gCommits;
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    char ruta[4096];
    const ssize_t n = readlink(enlace, ruta, sizeof ruta - 1);
    std::string nombre = n > 0 ? std::string(ruta, static_cast<std::size_t>(n)) : std::string("?");
    if (const std::size_t barra = nombre.rfind('/'); barra != std::string::npos) nombre.erase(0, barra + 1);
    CommitsPorFichero& c = commitsPorFichero();
    const std::lock_guard<std::mutex> g(c.cerrojo);
    ++c.cuenta[nombre];
}
inline std::map<std::string, long> tomarCommitsPorFichero()
{
    CommitsPorFichero& c = commitsPorFichero();
    const std::lock_guard<std::mutex> g(c.cerrojo);
    std::map<std::string, long> t;
    t.swap(c.cuenta);
    return t;
}

extern "C" int fdatasync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    contarCommit(fd);
    return real(fd);
}
extern "C" int fsync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    contarCommit(fd);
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
