// A second desktop in a bottle: opens and locks files through the same file layer as
// the program, in its own process, and says what happened.
//
//   vendaro_lockprobe open PATH MODE                 -> prints the open's code
//   vendaro_lockprobe lock PATH MODE OFFSET LENGTH   -> prints "open-code lock-code"
//   vendaro_lockprobe hold PATH MODE [OFFSET LENGTH] -> prints "ready <code>", keeps the
//                                                       file (and lock) until a line or
//                                                       end of input arrives
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/core/files.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s open|lock|hold PATH MODE [OFFSET LENGTH]\n", argv[0]);
        return 2;
    }
    std::string cmd = argv[1];
    platform::File f;
    platform::WinError openCode = f.open(argv[2], std::atoi(argv[3]));
    platform::WinError lockCode = 0;
    bool wantsLock = argc >= 6;
    if (!openCode && wantsLock) lockCode = f.lock(std::strtoull(argv[4], nullptr, 0), std::strtoull(argv[5], nullptr, 0));
    if (cmd == "open") {
        std::printf("%u\n", openCode);
    } else if (cmd == "lock") {
        std::printf("%u %u\n", openCode, lockCode);
    } else if (cmd == "hold") {
        std::printf("ready %u %u\n", openCode, lockCode);
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
    } else {
        return 2;
    }
    return 0;
}
