// A desktop of the stress and power-cut tests: opens the shared indexed table with memos
// of stresstable.h through the work areas, says "ready" and blocks on one release byte;
// then makes WRITES writes (0: until it is killed), each at random an append, a rewrite
// of one of its own records to a new version or (with "deletes") a deletion of one.
// Each write is reported on its own line only once its post has returned:
//
//   A <record> <code>              appended (version 1)
//   R <record> <code> <version>    rewritten to that version
//   D <record> <code>              marked deleted
//   E <what>|<code>|<detail>       a write that failed (and so is not reported as written),
//                                  or a lock another desktop kept past the probe's tries
//                                  (tryagain.h; a memo's lock, memoagain.h)
//
// Usage: vendaro_stressprobe TABLE DESKTOP WRITES SEED [deletes]
// The program's own settings: flush-on-write, errors kept in the error slot.
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "tests/engine/memoagain.h"
#include "tests/engine/stresstable.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

struct Own {
    std::int32_t record;
    int n;
    int version;
};

void report(std::string line)
{
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    std::cout << line << std::endl;  // flushed: a line that is out has been written
}

// Fails the write when the engine left an error; answers whether it did.
bool failed(const std::string& what)
{
    const std::uint16_t code = engine::ErrorCode();
    if (code == 0) return false;
    report("E " + what + "|" + std::to_string(code) + "|" + engine::TakeErrorDetail());
    engine::SetErrorCode(0);
    return true;
}

// A lock taken within the probe's bound; past it the refusal is reported as a failure.
template <class F> bool lockOrReport(const std::string& what, F&& attempt)
{
    if (testsupport::probe::retryWithin(attempt)) return true;
    report("E lock " + what + "|0|still refused after " + std::to_string(testsupport::probe::lockTries()) + " tries");
    return false;
}

void setFields(const std::string& code, std::int32_t num, int version, std::int32_t memoBlock)
{
    engine::SetSlotText(engine::FieldAddress(1), code, static_cast<std::size_t>(engine::FieldLen(1)));
    engine::SetSlotInt(engine::FieldAddress(2), num);
    engine::SetSlotInt(engine::FieldAddress(3), version);
    engine::SetSlotInt(engine::FieldAddress(4), memoBlock);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: vendaro_stressprobe TABLE DESKTOP WRITES SEED [deletes]\n";
        return 2;
    }
    const std::string path = argv[1];
    const int desktop = std::stoi(argv[2]);
    const long writes = std::stol(argv[3]);
    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[4])));
    const bool deletes = argc > 5 && std::string(argv[5]) == "deletes";

    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    engine::Select(1);
    engine::UseRequest r;
    r.path = path;
    engine::Use(r);
    if (failed("use") || !engine::SetIndexTo("")) {
        failed("index");
        return 1;
    }
    // Numbers go on from the desktop's records already in the table (an earlier run).
    int next = 0;
    std::vector<Own> own;
    for (std::int32_t rec = 1; rec <= engine::RecCount(); ++rec) {
        engine::Go(rec);
        const std::string code = engine::TrimTrailing(engine::SlotText(engine::FieldAddress(1)));
        const std::string prefix = stresstable::Code(desktop, 0);
        if (code.rfind(prefix.substr(0, prefix.size() - 1), 0) != 0) continue;
        const int n = std::stoi(code.substr(prefix.size() - 1));
        next = std::max(next, n);
        if (!engine::Deleted()) own.push_back({rec, n, engine::SlotInt(engine::FieldAddress(3))});
    }

    report("ready");
    if (!testsupport::probe::awaitRelease()) return 1;
    for (long write = 0; writes == 0 || write < writes; ++write) {
        const int dice = static_cast<int>(random() % 10);
        try {
            // n x 100 must stay below the next desktop's numbers: appends stop at 9,999.
            const bool full = next >= 9999;
            if (full && own.empty()) break;
            if (!full && (own.empty() || dice < 5)) {
                if (!lockOrReport("append", [] { return engine::ALock(); })) break;
                const int n = ++next;
                const std::string code = stresstable::Code(desktop, n);
                engine::ClearRecord();
                const std::int32_t block = memoagain::Added(
                    "memo of " + code, [&code] { return engine::Memos().addMemo(stresstable::MemoText(code, 1)); });
                setFields(code, stresstable::Num(desktop, n, 1), 1, block);
                engine::Append();
                const std::int32_t rec = engine::RecNo();
                const bool bad = failed("append " + code);
                engine::Unlock();
                if (bad) continue;
                own.push_back({rec, n, 1});
                report("A " + std::to_string(rec) + " " + code);
                continue;
            }
            const std::size_t pick = random() % own.size();
            Own& o = own[pick];
            const std::string code = stresstable::Code(desktop, o.n);
            engine::Go(o.record);
            if (failed("go " + code)) continue;
            if (!lockOrReport(code, [] { return engine::RLock(); })) break;
            const std::string stored = engine::TrimTrailing(engine::SlotText(engine::FieldAddress(1)));
            if (stored != code) {
                report("E read " + code + "|0|record " + std::to_string(o.record) + " holds " + stored);
                engine::Unlock();
                continue;
            }
            if (deletes && dice >= 8) {
                engine::DeleteRec();
                const bool bad = failed("delete " + code);
                engine::Unlock();
                if (bad) continue;
                report("D " + std::to_string(o.record) + " " + code);
                own.erase(own.begin() + static_cast<std::ptrdiff_t>(pick));
                continue;
            }
            if (o.version >= stresstable::kMaxVersion) {
                engine::Unlock();
                continue;
            }
            const int version = o.version + 1;
            const std::int32_t block = memoagain::Added("memo of " + code, [&code, version] {
                return engine::Memos().addMemo(stresstable::MemoText(code, version));
            });
            setFields(code, stresstable::Num(desktop, o.n, version), version, block);
            engine::Replace();
            const bool bad = failed("replace " + code);
            engine::Unlock();
            if (bad) continue;
            o.version = version;
            report("R " + std::to_string(o.record) + " " + code + " " + std::to_string(version));
        } catch (const std::exception& e) {
            report(std::string("E exception|0|") + e.what());
            engine::SetErrorCode(0);
            engine::Unlock();
        }
    }
    engine::CloseAllAreas();
    return failed("close") ? 1 : 0;
}
