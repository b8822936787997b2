// A second desktop running the engine: opens a shared table through the work areas and
// obeys one command per input line, answering one line each.
//
//   use PATH          -> the error code of the open
//   alock             -> 1 or 0
//   rlock N           -> goes to record N, then 1 or 0
//   unlock            -> ok
//   append CODE       -> fills the first field, appends: "<code>|<detail>"
//   replace N CODE    -> goes to record N, fills the first field, replaces: "<code>|<detail>"
//   reccount          -> the record count
//   quit              -> ends
#include <iostream>
#include <sstream>
#include <string>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/workarea.h"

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
        if (cmd == "use") {
            std::string path;
            std::getline(in >> std::ws, path);
            engine::UseRequest r;
            r.path = path;
            engine::Use(r);
            answer = std::to_string(engine::ErrorCode());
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
        } else if (cmd == "reccount") {
            answer = std::to_string(engine::RecCount());
        } else {
            answer = "?";
        }
        std::cout << answer << std::endl;
    }
    engine::CloseAllAreas();
    return 0;
}
