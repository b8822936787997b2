#pragma once
// Commands that change a table as a whole, on the current work area: Zap (remove every
// record), Pack (remove the records marked deleted) and AppendFrom (append the records
// of another table, converting values between different layouts).
//
// Zap and Pack need the table file for this process alone: a shared table is reopened
// exclusively for their duration and shared again at the end; when another desktop (or
// another work area of this process) has it open, they answer false and change nothing.
// Pack copies the kept records, byte for byte, into a new file beside the table and puts
// it in the table's place in one step, so a pack that stops early leaves the table as it
// was. Errors go to the engine's error slot once the table is back in shared use.
#include <functional>
#include <string>

namespace engine {

bool Zap();
bool Pack();

// Appends the records of the table `fileName` ("DBF" added when it has no extension; with
// `virtualSource`, the name of an open virtual file) to the current table. A table open
// in one of the program's areas is read there, with its position, filter and WHILE
// condition, and from its current record when it has a WHILE condition or `condition` is
// given; any other file is opened for the command alone and read from its first record.
// Records are copied while `condition` (evaluated on the source record) answers true.
// On a shared target the caller holds the append lock (ALock).
void AppendFrom(const std::string& fileName, const std::function<bool()>& condition = {}, bool virtualSource = false);

}  // namespace engine
