// Waiting for a lock another desktop holds (see udatos_bloqueos.h for the states).
#include "datamodel/udatos_bloqueos.h"

#include <chrono>

#include "engine/reclocks.h"
#include "engine/ucommon.h"
#include "platform/core/exceptions.h"

namespace datamodel {

bool WaitForLock(const LockWait& wait, const std::function<bool()>& take, bool tryAtOnce)
{
    if (tryAtOnce && take()) return true;
    // A fine clock, so the wait lasts the whole bound and not up to a tick less.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait.boundMs);
    for (;;) {
        if (std::chrono::steady_clock::now() >= end || platform::terminateRequested()) return false;
        engine::PumpWait(wait.intervalMs);
        if (take()) return true;
    }
}

void LockFailedNotice(const std::string& what) { engine::EngineWarningFmt("Lock failed [%s]", {what}); }

void WaitOnRefusedLocks(engine::TDvFileDataSet& table, const LockWait& wait)
{
    // The engine has just been refused once: the wait starts with a pause, and a lock
    // taken here is the one the engine's next try finds held by this desktop.
    auto handler = [&wait](const char* what, bool append) {
        return [&wait, what, append](engine::TDvFileDataSet& sender, bool& retry) {
            retry = WaitForLock(
                wait, [&] { return append ? sender.ALock() : sender.RLock(); }, false);
            if (!retry) LockFailedNotice(what);
        };
    };
    table.OnALockFailedOnInsert = handler("Insert", true);
    table.OnRLockFailedOnDelete = handler("Delete", false);
    table.OnRLockFailedOnRestore = handler("Restore", false);
    table.OnRLockFailedOnPost = handler("Post", false);
}

}  // namespace datamodel
