// A second desktop adding memos: opens a table shared with its memo file, says "ready",
// then adds COUNT memos one at a time, each once the test releases it.
//
//   vendaro_memoprobe TABLE COUNT TAG
//       -> "ready" (or "E <text>" and exit code 1 when the files do not open); then for
//          each memo n: blocks on one release byte, adds the memo and prints
//          "<block> <n>" (block 0 when the add failed); exit code 0 when every memo was
//          added. Two probes released together for each memo write side by side,
//          however late one of them was started. A memo whose lock the other desktop
//          held past the engine's own tries is added again (memoagain.h).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/memo.h"
#include "engine/startup.h"
#include "tests/engine/memoagain.h"
#include "tests/engine/memoprobetext.h"
#include "tests/support/probestep.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TABLE COUNT TAG\n", argv[0]);
        return 2;
    }
    using namespace engine;
    namespace probe = testsupport::probe;
    EngineStartup();
    SetImmediateErrors(false);
    SetFileSharingMode(platform::fmode::kSharedReadWrite);
    TDbfTable table;
    table.fileName = argv[1];
    OpenDbf(table);
    std::unique_ptr<TMemoFile> memo;
    if (!ErrorCode()) OpenMemofile(table, memo, RemoveExtension(table.fileName), false);
    if (!memo) {
        probe::say("E " + LastErrorText());
        return 1;
    }
    probe::say("ready");
    int failures = 0;
    const int count = std::atoi(argv[2]);
    for (int n = 0; n < count && probe::awaitRelease(); ++n) {
        const std::int32_t block = memoagain::Added("memo " + std::to_string(n),
                                                    [&] { return AddMemo(table, *memo, probeText(argv[3], n)); });
        if (block == 0) {
            ++failures;
            std::fprintf(stderr, "%s\n", LastErrorText().c_str());
        }
        probe::say(std::to_string(block) + " " + std::to_string(n));
    }
    CloseMemofile(memo);
    CloseDbf(table);
    return failures ? 1 : 0;
}
