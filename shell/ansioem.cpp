#include "shell/ansioem.h"

#include "platform/core/codepage.h"

namespace shell {

std::string AnsiAOem(const std::string& texto)
{
    // The text is handed on as a zero-terminated buffer: nothing after a zero survives.
    const std::string::size_type fin = texto.find('\0');
    return platform::ansiToOem(fin == std::string::npos ? texto : texto.substr(0, fin));
}

}  // namespace shell
