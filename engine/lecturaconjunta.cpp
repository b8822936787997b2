#include "engine/lecturaconjunta.h"

#include <array>
#include <cstdint>

#include "engine/dvdbflow.h"
#include "engine/semaphore.h"
#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/files.h"

namespace engine {

namespace {

constexpr std::uint8_t kMaxReaders = 127;  // the readers byte stops there
constexpr unsigned kStepMs = 20;

// Tries `take` every step until it answers true or `waitMs` has passed; the
// application's messages run meanwhile (user input held back).
template <class F> bool esperar(unsigned waitMs, F take)
{
    const std::uint64_t start = platform::tickCountMs();
    for (;;) {
        if (take()) return true;
        const std::uint64_t now = platform::tickCountMs();
        if (now < start || now - start >= waitMs) return false;
        platform::processWaitMessages();
        platform::sleepMs(kStepMs);
    }
}

}  // namespace

struct LecturaConjunta::Tabla {
    platform::File dbf;
    platform::File semaforo;
    bool cabecera = false;  // the header lock held
    bool contado = false;   // counted among the semaphore's readers

    // The region of the semaphore record, taken only to change it.
    bool region(unsigned waitMs)
    {
        return esperar(waitMs, [&] { return semaforo.lock(kSemaphoreRegionOffset, kSemaphoreRegionLength) == 0; });
    }

    // Answers false when the table cannot be held.
    bool tomar(const std::string& path, unsigned waitMs, std::vector<std::string>& enmiendas)
    {
        const platform::WinError abierta = dbf.open(path, platform::fmode::kSharedReadWrite);
        // A file nobody may write (read-only) needs no holding: it is read as it is.
        if (abierta == platform::winerr::kAccessDenied) return dbf.open(path, platform::fmode::kSharedRead) == 0;
        if (abierta) return false;
        if (!esperar(waitMs, [&] { return dbf.lock(kLockBase, 1) == 0; })) return false;
        cabecera = true;
        const std::string sem = SemaphoreFileName(platform::findExisting(path));
        if (!platform::fileExists(sem)) return true;  // nobody has the index open
        if (semaforo.open(sem, platform::fmode::kSharedReadWrite) != 0) return false;
        std::array<std::uint8_t, 4> r{};
        if (!semaforo.isLockedByOther(kSemaphoreLoginMark, 1)) {
            // Left by desktops that stopped: nobody can log in while the header lock is
            // held. A lone count is a writer that died in its section, mended by the next
            // open of the index, wherever the file lies then.
            if (semaforo.readAt(0, r.data(), r.size()) == 0 && r[1] == 1) enmiendas.push_back(sem);
            semaforo.close();
            return true;
        }
        if (!region(waitMs)) return false;
        bool ok = semaforo.readAt(0, r.data(), r.size()) == 0;
        // A lone count nobody stands behind is a writer that died inside its section: its
        // index may lack entries until a desktop that has it open mends it.
        if (ok && r[1] == 1 && !semaforo.isLockedByOther(kSemaphoreReaderMark, 1)) ok = false;
        if (ok && r[1] < kMaxReaders) ++r[1];
        ok = ok && semaforo.writeAt(0, r.data(), r.size()) == 0 && semaforo.lockShared(kSemaphoreReaderMark, 1) == 0;
        contado = ok;
        semaforo.unlock(kSemaphoreRegionOffset, kSemaphoreRegionLength);
        return ok;
    }

    void soltar()
    {
        if (contado && region(60000)) {
            std::array<std::uint8_t, 4> r{};
            if (semaforo.readAt(0, r.data(), r.size()) == 0 && r[1] > 0) {
                --r[1];
                semaforo.writeAt(0, r.data(), r.size());
            }
            // The region and the reader mark in one call, as a reader leaves.
            semaforo.unlockSpan(kSemaphoreRegionOffset, kSemaphoreReaderMark);
        }
        // Closing drops whatever is still held: a count left behind is a dead reader's.
        contado = false;
        semaforo.close();
        if (cabecera) dbf.unlock(kLockBase, 1);
        cabecera = false;
        dbf.close();
    }
};

LecturaConjunta::LecturaConjunta() = default;
LecturaConjunta::~LecturaConjunta() { Release(); }

std::string LecturaConjunta::Hold(const std::vector<std::string>& tables, unsigned waitMs)
{
    Release();
    for (const std::string& path : tables) {
        tablas_.push_back(std::make_unique<Tabla>());
        if (!tablas_.back()->tomar(path, waitMs, enmiendas_)) {
            Release();
            return path;
        }
    }
    return {};
}

void LecturaConjunta::Release()
{
    // In the reverse order of taking.
    for (auto it = tablas_.rbegin(); it != tablas_.rend(); ++it) (*it)->soltar();
    tablas_.clear();
    enmiendas_.clear();
}

}  // namespace engine
