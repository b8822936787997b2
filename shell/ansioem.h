#pragma once
// Text written straight to a ticket printer goes in the printer's OEM code page.
#include <string>

namespace shell {

// The Windows-code-page text in the OEM code page ("ñ" becomes A4h); the result ends at
// the first zero character of the text.
std::string AnsiAOem(const std::string& texto);

}  // namespace shell
