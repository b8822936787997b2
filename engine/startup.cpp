#include "engine/startup.h"

#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/enginelinks.h"
#include "engine/hooks.h"
#include "engine/timedate.h"
#include "engine/ucommon.h"
#include "engine/vfiles.h"
#include "platform/core/files.h"

namespace engine {

void EngineStartup()
{
    // Every layer registers its entries again after the tables are emptied.
    ClearHookTables();
    RegisterExpressionHooks();
    RegisterWorkAreaExprAccess();
    RegisterMemoHooks();
    RegisterWorkAreaIndexAccess();
    RegisterIndexHooks();
    RegisterSemaphoreLinks();
    RegisterAreaCommandLinks();
    VFilesStartup();
    // The date style is the program's own (dd/mm/yyyy, century on), not the machine's.
    DateStartup();
    SetNumberSeparators(',', '.');
    // The dataset unit follows the program's format settings (the same dd/mm/yyyy, ","
    // and "." unless the program changed them).
    DatasetStartup();
    ResetErrorSlot();
    SetFileSharingMode(platform::fmode::kExclusiveReadWrite);
}

}  // namespace engine
