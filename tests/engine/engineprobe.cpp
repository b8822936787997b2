// A second desktop running the engine: opens a shared table through the work areas and
// obeys one command per input line, answering one line each.
//
//   use PATH          -> the error code of the open
//   exclusive PATH    -> the same, the table open exclusively
//   flush 0|1         -> flush-on-write off or on (on at start): ok
//   alock             -> 1 or 0
//   rlock N           -> goes to record N, then 1 or 0
//   unlock            -> ok
//   append CODE [NUM] -> fills the first field (and the second with NUM), appends:
//                        "<code>|<detail>"
//   replace N CODE    -> goes to record N, fills the first field, replaces: "<code>|<detail>"
//   renum N NUM       -> goes to record N, sets its second field to NUM, replaces:
//                        "<code>|<detail>" (the record lock taken before)
//   reccount          -> the record count
//   seek CODE         -> the record the controlling tag finds under CODE, 0 when none
//   index             -> opens the table's production index: "1" or "0|<detail>"
//   burst ROUNDS EACH P -> "ready"; then for each round blocks on one release byte and
//                        appends EACH records coded P1, P2, ... (NUM = the counter, at
//                        most 9,999), each under the table lock: after each round the
//                        number appended so far, negative at the first error (which ends
//                        the burst), "lock" when the table lock stayed refused
//   walk              -> the records of the controlling tag from the top: their count
//   hold CODE         -> takes the index's write section and appends CODE inside it (the
//                        table lock taken before): "inside|<code>|<detail>"; then waits
//                        for one more line and ends the section: "ok"
//   tear KEY HOW      -> seeks KEY, takes the index's write section and overwrites the
//                        leaf holding KEY half-way through a change, HOW: "ff" (every
//                        byte 0xFF), "zero" (every byte 0) or "shifted" (its entries moved
//                        one place on, the first one doubled and the last one lost):
//                        "torn"; then waits for one more line, writes the leaf back as
//                        it was and ends the section: "ok"
//   mapped            -> "1" when the area's index file is mapped, else "0"
//   kill              -> ends at once by SIGKILL, answering nothing (nothing is closed)
//   quit              -> ends
#include <csignal>
#include <cstring>

#include <iostream>
#include <sstream>
#include <string>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/mdxstate.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/semaphore.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

std::string outcome()
{
    const std::uint16_t code = engine::ErrorCode();
    std::string detail = engine::TakeErrorDetail();
    return std::to_string(code) + "|" + detail;
}

void fillCode(const std::string& code)
{
    engine::SetSlotText(engine::FieldAddress(1), code, static_cast<std::size_t>(engine::FieldLen(1)));
}

}  // namespace

// Appends record n, coded P<n> with NUM n, under the table lock, waited for within the
// probe's bound: "" or what went wrong.
std::string appendUnderLock(int n, const std::string& prefix)
{
    if (!testsupport::probe::retryWithin([] { return engine::ALock(); })) return "lock";
    engine::ClearRecord();
    fillCode(prefix + std::to_string(n));
    engine::SetSlotInt(engine::FieldAddress(2), n);
    engine::Append();
    const bool failed = engine::ErrorCode() != 0;
    engine::Unlock();
    return failed ? std::to_string(-n) : std::string();
}

// The rounds of a burst, each on its release byte, each reported; false when it ended
// early (an error, or the input ended).
bool burst(int rounds, int each, const std::string& prefix)
{
    testsupport::probe::say("ready");
    int n = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!testsupport::probe::awaitRelease()) return false;
        for (int i = 0; i < each; ++i) {
            const std::string failure = appendUnderLock(++n, prefix);
            if (!failure.empty()) {
                testsupport::probe::say(failure);
                return false;
            }
        }
        testsupport::probe::say(std::to_string(n));
    }
    return true;
}

// Waits for the test's next line: the step that lets a held section go on.
void awaitStep()
{
    std::string step;
    std::getline(std::cin, step);
}

// Appends `code` inside a write section held until the next step.
std::string holdAppend(const std::string& code)
{
    engine::SetLockSemaphoreProc(true);
    engine::ClearRecord();
    fillCode(code);
    engine::Append();
    testsupport::probe::say("inside|" + outcome());
    awaitStep();
    engine::SetLockSemaphoreProc(false);
    return "ok";
}

// A leaf overwritten half-way through a change inside the write section, written back as
// it was at the next step.
std::string tearLeaf(const std::string& key, const std::string& how)
{
    using namespace engine::mdx;
    engine::Find(key);
    IndexState* index = AreaIndex(1);
    if (!index || !index->slots[1] || index->slots[1]->nodeBlock == 0) return "no leaf";
    const OpenTag& tag = *index->slots[1];
    const std::int64_t at = static_cast<std::int64_t>(tag.nodeBlock) * engine::kMdxBlockSize;
    engine::SetLockSemaphoreProc(true);
    Node was{};
    if (index->file.readAt(at, was.data(), was.size())) return "cannot read";
    Node torn = was;
    if (how == "ff") torn.fill(0xFF);
    else if (how == "zero") torn.fill(0);
    else if (how == "shifted")
        std::memmove(torn.data() + 8 + tag.shape.L, torn.data() + 8,
                     static_cast<std::size_t>(tag.shape.L) * static_cast<std::size_t>(Count(was.data()) - 1));
    if (index->file.writeAt(at, torn.data(), torn.size())) return "cannot write";
    testsupport::probe::say("torn");
    awaitStep();
    index->file.writeAt(at, was.data(), was.size());
    engine::SetLockSemaphoreProc(false);
    return "ok";
}

int walkCount()
{
    int n = 0;
    engine::GoTop();
    while (!engine::dEOF() && n < 10000000) {
        ++n;
        engine::Skip(1);
    }
    return n;
}

int main()
{
    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::SetFlushOnWrite();
    engine::Select(1);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        std::string answer;
        if (cmd == "quit") break;
        if (cmd == "use" || cmd == "exclusive") {
            std::string path;
            std::getline(in >> std::ws, path);
            engine::UseRequest r;
            r.path = path;
            r.exclusive = cmd == "exclusive";
            engine::Use(r);
            answer = std::to_string(engine::ErrorCode());
        } else if (cmd == "flush") {
            int on = 1;
            in >> on;
            engine::SetFlushOnWriteState(on != 0);
            answer = "ok";
        } else if (cmd == "mapped") {
            const engine::mdx::IndexState* index = engine::mdx::AreaIndex(1);
            answer = index && index->file.isMapped() ? "1" : "0";
        } else if (cmd == "kill") {
            std::raise(SIGKILL);
        } else if (cmd == "alock") {
            answer = engine::ALock() ? "1" : "0";
        } else if (cmd == "rlock") {
            int n = 0;
            in >> n;
            engine::Go(n);
            answer = engine::RLock() ? "1" : "0";
        } else if (cmd == "unlock") {
            engine::Unlock();
            answer = "ok";
        } else if (cmd == "append") {
            std::string code;
            in >> code;
            engine::ClearRecord();
            fillCode(code);
            int num = 0;
            if (in >> num) engine::SetSlotInt(engine::FieldAddress(2), num);
            engine::Append();
            answer = outcome();
        } else if (cmd == "replace") {
            int n = 0;
            std::string code;
            in >> n >> code;
            engine::Go(n);
            fillCode(code);
            engine::Replace();
            answer = outcome();
        } else if (cmd == "renum") {
            int n = 0, num = 0;
            in >> n >> num;
            engine::Go(n);
            engine::SetSlotInt(engine::FieldAddress(2), num);
            engine::Replace();
            answer = outcome();
        } else if (cmd == "index") {
            answer = engine::SetIndexTo("") ? "1" : "0|" + outcome();
        } else if (cmd == "burst") {
            int rounds = 0, each = 0;
            std::string prefix;
            in >> rounds >> each >> prefix;
            burst(rounds, each, prefix);  // it has answered for itself
            continue;
        } else if (cmd == "hold") {
            std::string code;
            in >> code;
            answer = holdAppend(code);
        } else if (cmd == "tear") {
            std::string key, how;
            in >> key >> how;
            answer = tearLeaf(key, how);
        } else if (cmd == "walk") {
            answer = std::to_string(walkCount());
        } else if (cmd == "reccount") {
            answer = std::to_string(engine::RecCount());
        } else if (cmd == "seek") {
            std::string code;
            in >> code;
            answer = engine::Find(code) ? std::to_string(engine::RecNo()) : "0";
        } else {
            answer = "?";
        }
        std::cout << answer << std::endl;
    }
    engine::CloseAllAreas();
    return 0;
}
