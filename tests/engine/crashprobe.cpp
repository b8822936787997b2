// A till of the crash tests: opens the shared indexed table of stresstable.h (memos left
// empty) in work area 1 and obeys one command per input line, answering one line each.
//
//   open PATH           -> 0, or "E <code> <detail>"
//   append CODE N       -> appends CODE with NUM N x 100 + 1, VERSION 1: "A <record> <code>"
//   rewrite REC V       -> rewrites record REC to version V (NUM follows): "R <record> <code> <v>"
//   burst CODE N COUNT  -> COUNT (at most 49) appends CODE-1, CODE-2, ... (NUMs of their own),
//                          one "A" line each as it is written, then "done"
//   stop WHERE          -> the next write stops at WHERE and answers "stopped" there, then
//                          waits for its end (the test kills it): "section" (the index
//                          write section entered, nothing written), "keys" (the record
//                          written, its keys not yet), "after" (keys written, the section
//                          not ended yet)
//   walk TAG            -> the record numbers of the tag from the top, blank-separated
//   count               -> the record count
//   quit                -> ends
// A write that failed answers "E <code> <detail>". The program's own settings:
// flush-on-write, errors kept in the error slot.
#include <iostream>
#include <sstream>
#include <string>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

enum class Stop { None, Section, Keys, After };

// The NUMs of a burst lie above those of single appends, so no two records share one.
constexpr std::int32_t kBurstNumbers = 1000000;
Stop gStop = Stop::None;

void (*gLockBracket)(bool) = nullptr;
void (*gAppendKeys)() = nullptr;
void (*gReplaceKeys)() = nullptr;

// Tells the test where the write stands and waits to be killed (or for the input to end).
void stopHere(Stop where)
{
    if (gStop != where) return;
    gStop = Stop::None;
    std::cout << "stopped" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {}
    std::_Exit(0);
}

void lockBracket(bool begin)
{
    gLockBracket(begin);
    if (begin) stopHere(Stop::Section);
}

void appendKeys()
{
    stopHere(Stop::Keys);
    gAppendKeys();
    stopHere(Stop::After);
}

void replaceKeys()
{
    stopHere(Stop::Keys);
    gReplaceKeys();
    stopHere(Stop::After);
}

std::string failure()
{
    std::string detail = engine::TakeErrorDetail();
    for (char& c : detail)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string line = "E " + std::to_string(engine::ErrorCode()) + " " + detail;
    engine::SetErrorCode(0);
    return line;
}

void setFields(const std::string& code, std::int32_t num, int version)
{
    engine::SetSlotText(engine::FieldAddress(1), code, static_cast<std::size_t>(engine::FieldLen(1)));
    engine::SetSlotInt(engine::FieldAddress(2), num);
    engine::SetSlotInt(engine::FieldAddress(3), version);
}

// One lock attempt, a refusal leaving no error behind.
bool attempt(bool (*lock)())
{
    if (lock()) return true;
    engine::SetErrorCode(0);
    return false;
}

// The lock within the probe's bound: "" or the failure line past it.
std::string lockWithinBound(bool (*lock)())
{
    if (testsupport::probe::retryWithin([lock] { return attempt(lock); })) return "";
    return "E 0 lock still refused after " + std::to_string(testsupport::probe::lockTries()) + " tries";
}

std::string append(const std::string& code, std::int32_t num)
{
    if (std::string refused = lockWithinBound(engine::ALock); !refused.empty()) return refused;
    engine::ClearRecord();
    setFields(code, num, 1);
    engine::Append();
    const std::int32_t rec = engine::RecNo();
    const std::string bad = engine::ErrorCode() ? failure() : std::string();
    engine::Unlock();
    return bad.empty() ? "A " + std::to_string(rec) + " " + code : bad;
}

std::string rewrite(std::int32_t rec, int version)
{
    engine::Go(rec);
    if (engine::ErrorCode()) return failure();
    if (std::string refused = lockWithinBound(engine::RLock); !refused.empty()) return refused;
    const std::string code = engine::TrimTrailing(engine::SlotText(engine::FieldAddress(1)));
    const std::int32_t num = engine::SlotInt(engine::FieldAddress(2));
    setFields(code, num - num % 100 + version, version);
    engine::Replace();
    const std::string bad = engine::ErrorCode() ? failure() : std::string();
    engine::Unlock();
    return bad.empty() ? "R " + std::to_string(rec) + " " + code + " " + std::to_string(version) : bad;
}

std::string walk(int tag)
{
    engine::Set_Order_To(tag);
    std::string out;
    engine::GoTop();
    while (!engine::dEOF() && engine::ErrorCode() == 0) {
        out += (out.empty() ? "" : " ") + std::to_string(engine::RecNo());
        engine::Skip(1);
    }
    if (engine::ErrorCode()) return failure();
    return out;
}

}  // namespace

int main()
{
    engine::EngineStartup();
    engine::SetImmediateErrors(false);
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    engine::IndexHooks& h = engine::Indexes();
    gLockBracket = h.lockBracket;
    gAppendKeys = h.appendKeys;
    gReplaceKeys = h.replaceKeys;
    h.lockBracket = lockBracket;
    h.appendKeys = appendKeys;
    h.replaceKeys = replaceKeys;
    engine::Select(1);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        std::string answer;
        try {
            if (cmd == "quit") break;
            if (cmd == "open") {
                std::string path;
                in >> path;
                engine::UseRequest r;
                r.path = path;
                engine::Use(r);
                answer = engine::ErrorCode() == 0 && engine::SetIndexTo("") ? "0" : failure();
            } else if (cmd == "append") {
                std::string code;
                std::int32_t n = 0;
                in >> code >> n;
                answer = append(code, n * 100 + 1);
            } else if (cmd == "rewrite") {
                std::int32_t rec = 0;
                int version = 0;
                in >> rec >> version;
                answer = rewrite(rec, version);
            } else if (cmd == "burst") {
                std::string code;
                std::int32_t n = 0;
                int count = 0;
                in >> code >> n >> count;
                for (int i = 1; i <= count; ++i)
                    std::cout << append(code + "-" + std::to_string(i), (kBurstNumbers + n * 50 + i) * 100 + 1) << std::endl;
                answer = "done";
            } else if (cmd == "stop") {
                std::string where;
                in >> where;
                gStop = where == "section" ? Stop::Section : where == "keys" ? Stop::Keys : Stop::After;
                answer = "ok";
            } else if (cmd == "walk") {
                int tag = 0;
                in >> tag;
                answer = walk(tag);
            } else if (cmd == "count") {
                answer = std::to_string(engine::RecCount());
            } else {
                answer = "unknown " + cmd;
            }
        } catch (const std::exception& e) {
            answer = std::string("E exception ") + e.what();
            engine::SetErrorCode(0);
        }
        std::cout << answer << std::endl;
    }
    engine::CloseAllAreas();
    return 0;
}
