#pragma once
// One record forward in the controlling tag's order inside an unlocked read run, taken
// straight from the leaf the tag's cursor already holds: the walks of long ranges (a
// year's sale lines) take most of their steps so. It applies only where it cannot answer
// otherwise than the general skip does: an index order, no filter and no WHILE range, an
// unlocked read open on the area with the area's change check made inside it (so the leaf
// is the file's as the run's opening read saw it; the closing read validates every record
// and node read in the run, and a run that does not stand is read again without this
// step), and the cursor on the current record's entry with the next entry in the same
// leaf. Every other move is the general skip's.

#include <cstdint>

namespace engine {

struct TDbfWorkArea;

enum class ForwardStep {
    NotTaken,   // nothing moved: the general skip makes the move
    Stepped,    // on the next entry's record, read; whether it is shown is the caller's
    ReadFailed  // on the next entry, whose record could not be read: its error is in the slot
};

// One entry forward on the current area (`area` must be the current area's): the cursor
// on the next entry of the leaf, the tag's key that entry's, the record read.
ForwardStep StepForwardInLeaf(TDbfWorkArea& area);

// Whether the step is taken (on); the tests switch it off to compare walks.
bool& ForwardStepInLeaf();
// The entries stepped so since the program began, for the tests to see that a walk took them.
std::uint64_t& ForwardStepsTaken();

}  // namespace engine
