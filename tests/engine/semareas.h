#pragma once
// Numbered work areas for the semaphore tests and their probe: plain open tables that the
// semaphore layer sees as the current work area through its host entries.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/semaphore.h"
#include "engine/startup.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace semtest {

struct Areas {
    std::array<engine::TDbfTable, 40> tables;
    std::array<bool, 40> exclusive{};
    int current = 1;
};

inline Areas& areas()
{
    static Areas a;
    return a;
}

inline engine::SemaphoreAreaView currentView()
{
    Areas& a = areas();
    engine::SemaphoreAreaView v;
    v.number = a.current;
    engine::TDbfTable& t = a.tables[static_cast<std::size_t>(a.current)];
    if (t.state != engine::DbfState::Closed) v.table = &t;
    v.exclusive = a.exclusive[static_cast<std::size_t>(a.current)];
    return v;
}

// Replaces the work areas the engine's start-up connected, header lock included: these
// tables are locked on their own files.
inline void installAreas()
{
    engine::SemaphoreHooks& h = engine::Semaphores();
    h.currentArea = &currentView;
    h.lockBaseByte = nullptr;
    h.unlockBaseByte = nullptr;
}

inline void select(int n) { areas().current = n; }

// Opens a table in area n (shared unless asked otherwise) and selects it; the open's code.
inline std::uint16_t use(int n, const std::string& path, bool exclusive = false)
{
    engine::SetFileSharingMode(exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite);
    engine::TDbfTable& t = areas().tables[static_cast<std::size_t>(n)];
    t.fileName = path;
    engine::OpenDbf(t);
    areas().exclusive[static_cast<std::size_t>(n)] = exclusive;
    select(n);
    return engine::ErrorCode();
}

// The engine started afresh on these areas (errors recorded, not raised) and a table of
// one field made at `path`; answers the creation's code.
inline std::uint16_t startWithTable(const std::string& path)
{
    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::ResetSemaphores();
    platform::resetTerminateRequest();
    installAreas();
    engine::TDbfTable t;
    std::vector<engine::TDbfField> fields = {{"CODIGO", 'C', 10, 0, 0}};
    engine::CreateDbf(t, path, fields);
    return engine::ErrorCode();
}

inline void closeAll()
{
    for (auto& t : areas().tables)
        if (t.state != engine::DbfState::Closed) engine::CloseDbf(t);
}

}  // namespace semtest
