#pragma once
// Record navigation on the current work area: first and last record, skipping both ways,
// going to a record number, in natural order or in the controlling tag's order when an
// index is active. Records marked deleted can be hidden, a filter hides records, and a
// WHILE condition bounds the range the moves may reach: forward moves end on the first
// record beyond it flagged EOF, backward moves on the last record inside it flagged BOF.
//
// The dataset's First and Last use GoTopWhile and GoBottomWhile, which stay inside the
// WHILE range; an empty range ends on the phantom record with BOF and EOF both set.
//
// End of file between desktops: the phantom record past the last one (record count + 1,
// blank buffers) stays past the last record when other desktops append, so dEOF, Skip and
// RecNo keep answering end of file; a backward skip from there goes to the last record as
// the table now stands. A move that cannot read its record (a table cut short, an index
// entry naming a record the table lacks) leaves the area on the phantom record with BOF
// and EOF both set and its error in the slot, so no walk goes round on one record.
//
// On a shared table a move takes no read section: it is an unlocked read (semaphore.h),
// put back and made again inside a read section when another desktop wrote meanwhile.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A run of moves of the current area inside one read section of its index, for one call
// that reads several records and cannot be run twice, and for a ReadRun made again (a
// grid's window, a WHILE walk, a totals walk): the moves inside pay no semaphore calls
// of their own. Other desktops' writes wait until the batch
// ends, so it is held only while records are read, never across user input; what they
// wrote shows at the first section after it. A write of this area inside the batch takes
// its write section as ever. Leaves the section of the area it began on, whichever area
// is current at the end.
class ReadBatch {
public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

private:
    int area_;
    bool open_;
};

// A run of moves of the current area read as one unlocked read of its index when it may
// (semaphore.h): the semaphore record read once before the run (or not at all, when the
// last read of it serves) and once after it, none per move, and the records read from
// blocks of neighbours. When what the run read does not stand (another desktop wrote
// meanwhile), the area is put back where it stood and `work` runs again inside a
// ReadBatch, which waits for the writer and shows the whole write. So `work` starts from
// the area's place and from its own state each time it runs (a window filled anew, sums
// from zero), writes nothing and keeps nothing it read until the run ends. Where no
// unlocked read can begin (an exclusive table, no index, a section already open) `work`
// runs once inside a ReadBatch.
void ReadRun(const std::function<void()>& work);

void GoTop();
void GoBottom();
void GoTopWhile();
void GoBottomWhile();
void Skip(std::int32_t count);
void Go(std::int32_t record);
bool GoIfValid(std::int32_t record);
void Dbf4RawGo(std::int32_t record);  // no visibility rules (the index layer's move)
void Dbf4RawGoEnd();                  // past the last record, EOF set (the index layer's end of file)
bool dEOF();
bool dBOF();
void Set_Filter_To(const std::string& condition);
void Set_While_To(const std::string& condition);
bool IsWhileOn();
bool FilterHolds();
int SetIgnoreDel(int hideDeleted);  // answers the previous switch
bool MoveOffHidden();
// On the phantom record a move to the top left because no record passes (BOF and EOF
// both set, no WHILE range), sets the index's BOF too, as a backward skip from there does once it has read
// every record back to the first and found none to stand on; answers true. Anywhere else
// it answers false and leaves the area as it stands.
bool MarkEmptyFromTop();

// Visibility of the record in the area's buffers: not hidden as deleted and passing the
// filter; in range: the WHILE condition holds (or there is none). A condition is
// evaluated by the expression layer on the current record; an area without that layer
// sees no record pass a condition.
struct TDbfWorkArea;
struct CompiledExpr;
bool ConditionHolds(CompiledExpr* condition);
bool RecordVisible(TDbfWorkArea& area);
bool RecordInRange(TDbfWorkArea& area);
// The current area stands on a record it shows: one of its records, visible and in range.
bool OnShownRecord();

}  // namespace engine
