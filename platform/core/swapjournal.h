#pragma once
// Replacing a set of files as one: a restore puts every file of a backup in place, a memo
// pack its table and its memo file together. The new files are complete and committed
// beside their places first; a journal in the folder above them all then names every
// step and is synced before the first rename. Its states, and what a desktop that dies in
// each leaves behind:
//   writing   the journal without its end line: nothing replaced. Whoever finds it
//             removes it and the new files.
//   renaming  each old file renamed aside (".<name>.VNDANT") and the new one into its
//             place: some places new, some old, some empty. Whoever finds the journal
//             completes every step (the new files were whole before the journal was).
//   undoing   a rename refused half-way: the journal's undo line synced, then each old
//             file put back and each new one removed. Whoever finds it finishes the undo.
//   done      every place new and the folders synced; the aside files and then the
//             journal removed. A journal found here only needs its leftovers removed.
// The owner holds a lock on the journal while it lives, so a desktop that finds a locked
// journal is told to wait (the sharing error) instead of reading files half-swapped, and
// only one desktop finishes an orphaned one. The desktop that finishes it says so once.
#include <string>
#include <vector>

#include "platform/core/winerror.h"

namespace platform {

// The journal's name in the folder of a swap.
inline constexpr const char* kSwapJournal = "VENDARO.JNL";
// The ending of an old file kept aside while its place takes the new one.
inline constexpr const char* kSwapAside = ".VNDANT";

class FileSwap {
public:
    // `folder` holds every place of the swap (in it or below it).
    explicit FileSwap(std::string folder);
    // The complete new file `from` takes the place `to` (full paths inside the folder).
    void add(const std::string& from, const std::string& to);
    // All or nothing: on success every place holds its new file and the folders are
    // synced; on failure every place holds what it held before and the code is returned.
    // A swap whose journal another desktop holds is refused with the sharing error.
    WinError run();

private:
    struct Step {
        std::string from, to;  // relative to the folder
        bool existed = false;
    };
    std::string folder_;
    std::vector<Step> steps_;
    bool outside_ = false;
};

enum class SwapRecovery {
    None,       // no journal
    Busy,       // its owner is still at work
    Dropped,    // never begun: nothing had changed
    Completed,  // every place now holds its new file
    Undone,     // every place holds its old file again
};

// Finishes an unfinished swap whose journal lies in `folder`, and shows the notice when a
// place changed.
SwapRecovery RecoverSwap(const std::string& folder);
// The same for every folder a swap touching `file` may have its journal in: the file's
// own and the two above it (a restore's journal lies in the data folder, above its year
// and quarter folders). 32 while a swap there is at work, else 0.
WinError RecoverSwapsAbove(const std::string& file);

// The notice, in UTF-8.
std::string SwapNoticeText(SwapRecovery r);

// Names this program gives its own temporary files (a swap's aside files and journal, the
// archive layer's files in progress, the engine's pack and index copies), which are never
// data: no backup carries them and a clean-up may remove those nobody holds.
bool IsProgramTemporary(const std::string& fileName);

}  // namespace platform
