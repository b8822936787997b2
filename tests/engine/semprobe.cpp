// A second desktop using a table's index semaphore file: opens the table shared in work
// area 1 and obeys one command per input line, answering one line each.
//
//   use PATH      -> the open's error code
//   login, logout, incread, decread, lock, unlock
//                 -> HandleSemafore with that action: "ok", or "error <message>" with
//                    each CR LF of the message shown as "|"
//   read, endread, write, endwrite
//                 -> the read and lock brackets opened and closed, answered the same way
//   changed       -> 1 when another desktop changed the index since this one looked, else 0
//   quit          -> ends
#include <iostream>
#include <sstream>
#include <string>

#include "engine/dvcommon.h"
#include "engine/semaphore.h"
#include "engine/startup.h"
#include "tests/engine/semareas.h"

namespace {

std::string flat(std::string text)
{
    for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, "|");
    return text;
}

template <typename F> std::string attempt(F&& f)
{
    try {
        f();
        return "ok";
    } catch (const engine::EDorvoError& e) {
        return "error " + flat(e.what());
    }
}

}  // namespace

int main()
{
    using namespace engine;
    EngineStartup();
    SetImmediateErrors(false);
    semtest::installAreas();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd, arg;
        in >> cmd >> arg;
        std::string answer;
        if (cmd == "quit") break;
        if (cmd == "use") answer = std::to_string(semtest::use(1, arg));
        else if (cmd == "login") answer = attempt([] { HandleSemafore(kSemLogin); });
        else if (cmd == "logout") answer = attempt([] { HandleSemafore(kSemLogout); });
        else if (cmd == "incread") answer = attempt([] { HandleSemafore(kSemIncRead); });
        else if (cmd == "decread") answer = attempt([] { HandleSemafore(kSemDecRead); });
        else if (cmd == "lock") answer = attempt([] { HandleSemafore(kSemLockSemaphore); });
        else if (cmd == "unlock") answer = attempt([] { HandleSemafore(kSemUnlockSemaphore); });
        else if (cmd == "read") answer = attempt([] { SetReadSemaphoreProc(true); });
        else if (cmd == "endread") answer = attempt([] { SetReadSemaphoreProc(false); });
        else if (cmd == "write") answer = attempt([] { SetLockSemaphoreProc(true); });
        else if (cmd == "endwrite") answer = attempt([] { SetLockSemaphoreProc(false); });
        else if (cmd == "changed") answer = IndexChangedElsewhere() ? "1" : "0";
        else answer = "unknown " + cmd;
        std::cout << answer << std::endl;
    }
    semtest::closeAll();
    return 0;
}
