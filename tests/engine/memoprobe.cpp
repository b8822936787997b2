// A second desktop adding memos: opens a table shared, waits for an agreed moment, then
// adds memos to its memo file and prints the block of each.
//
//   vendaro_memoprobe TABLE COUNT TAG START_MS [PAUSE_MS [PEER_TAG]]
//       -> one line "<block> <n>" per memo, in the order added; exit code 0 when every
//          memo was added. PAUSE_MS is a pause between two memos (a person typing).
//          With PEER_TAG the probe keeps step with the probe of that tag: it adds its
//          memo n only once the peer has added n memos (or after a generous wait), so the
//          two really write side by side however late one of them was started.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/memo.h"
#include "engine/startup.h"
#include "tests/engine/memoprobetext.h"


namespace {

std::string progressFile(const std::string& table, const std::string& tag)
{
    return table + "." + tag + ".progress";
}

void tellProgress(const std::string& table, const std::string& tag, int added)
{
    const std::string file = progressFile(table, tag);
    {
        std::ofstream out(file + ".tmp", std::ios::trunc);
        out << added;
    }
    std::rename((file + ".tmp").c_str(), file.c_str());
}

void waitForPeer(const std::string& table, const std::string& peer, int added)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        std::ifstream in(progressFile(table, peer));
        int peerAdded = -1;
        if (in >> peerAdded && peerAdded >= added) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s TABLE COUNT TAG START_MS\n", argv[0]);
        return 2;
    }
    using namespace engine;
    EngineStartup();
    SetImmediateErrors(false);
    SetFileSharingMode(platform::fmode::kSharedReadWrite);
    TDbfTable table;
    table.fileName = argv[1];
    OpenDbf(table);
    std::unique_ptr<TMemoFile> memo;
    if (!ErrorCode()) OpenMemofile(table, memo, RemoveExtension(table.fileName), false);
    if (!memo) {
        std::fprintf(stderr, "%s\n", LastErrorText().c_str());
        return 1;
    }
    const long long start = std::atoll(argv[4]);
    while (std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch()).count() < start)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int failures = 0;
    const std::string peer = argc > 6 ? argv[6] : "";
    for (int n = 0; n < std::atoi(argv[2]); ++n) {
        if (!peer.empty() && n > 0) waitForPeer(table.fileName, peer, n);
        const std::int32_t block = AddMemo(table, *memo, probeText(argv[3], n));
        if (block == 0) {
            ++failures;
            std::fprintf(stderr, "%s\n", LastErrorText().c_str());
        }
        std::printf("%d %d\n", block, n);
        if (!peer.empty()) tellProgress(table.fileName, argv[3], n + 1);
        if (argc > 5) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[5])));
    }
    CloseMemofile(memo);
    CloseDbf(table);
    return failures ? 1 : 0;
}
