#pragma once
// The printers installed on this machine (CUPS queues), in the order the print system
// lists them; a printer's index in this list is the one the settings keep.
#include <string>
#include <vector>

namespace platform::qt {

std::vector<std::string> InstalledPrinters();

}  // namespace platform::qt
