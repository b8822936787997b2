#pragma once
// Waiting for a lock another desktop holds, for the data module's writes.
//
// A record or append lock is held by another desktop only for the moment of its own
// write, so a refused lock is tried again, a try every `intervalMs`, until `boundMs` has
// passed; only then does the write give up with the engine's "Lock failed" notice.
//
// States of a desktop's write: not locked -> waiting (a try every interval; nothing held)
// -> locked (the write's records held) -> written and released. A desktop that dies
// while waiting holds nothing; one that dies holding a lock loses it with its process
// (the system drops the locks of a closed file), so the others get it at their next try.
#include <functional>
#include <string>

#include "engine/udvfds.h"

namespace datamodel {

struct LockWait {
    unsigned intervalMs = 20;
    unsigned boundMs = 3000;
};

// Tries `take` (at once unless `tryAtOnce` is false) and then after each interval
// (pending events run meanwhile, user input held back) until it answers true or the
// bound has passed; false when it never did.
bool WaitForLock(const LockWait& wait, const std::function<bool()>& take, bool tryAtOnce = true);

// The engine's notice of a write whose lock stayed refused: "Lock failed [<what>]".
void LockFailedNotice(const std::string& what);

// Gives a table component lock-failed handlers that wait for the refused lock, taking
// it when it frees so the write goes on; after the bound the notice shows and the write
// is given up (nothing written). `wait` is read at each refusal.
void WaitOnRefusedLocks(engine::TDvFileDataSet& table, const LockWait& wait);

}  // namespace datamodel
