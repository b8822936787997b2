// A desktop packing a table with memos, stopped at one chosen file call:
//
//   vendaro_packprobe TABLE KIND N
//
// KIND is "rename" or "remove". Opens TABLE alone with its index and packs it; just
// before call N of that kind it prints "stop <kind> <n> <file>" and waits to be killed.
// A run that gets to the end prints "done <result>" ("done 1" for a pack that worked).
#include <iostream>
#include <string>

#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/startup.h"
#include "engine/tablecmds.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " TABLE KIND N\n";
        return 2;
    }
    const std::string kind = argv[2];
    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::Select(1);
    engine::UseRequest r;
    r.path = argv[1];
    r.exclusive = true;
    engine::Use(r);
    if (engine::ErrorCode() != 0 || !engine::SetIndexTo("")) {
        testsupport::probe::say("error " + engine::LastErrorText());
        return 1;
    }
    namespace pf = platform::faults;
    pf::stopAt(kind == "remove" ? pf::Kind::Remove : pf::Kind::Rename, std::stol(argv[3]), 1);
    const bool packed = engine::Pack();
    pf::disarm();
    testsupport::probe::say(std::string("done ") + (packed ? "1" : "0 " + engine::LastErrorText()));
    engine::CloseAllAreas();
    return 0;
}
