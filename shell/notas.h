#pragma once
// The main window's small notes: the status pictures' information note, the label
// program's notice, the version history and the sales listing chooser.
namespace shell {

void RegisterNotas();

}  // namespace shell
