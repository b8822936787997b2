/*
 * Carries the dataset contract over to the Dvi cursor primitives of a subclass. Each call runs one
 * or more primitives, and their codes are raised by Check, mapped to a GetResult or reduced to a
 * bool. A fetch fills a RecordBuffer with values, record number, flag and bookmark. Moves by
 * number, search or locate shift the primitive cursor first, and Resync then rebuilds the buffers
 * around it. DviOpen has to succeed before the base class opens, and cursorOpen_ remembers that
 * success for closing and for bookmark calls.
 */
#include "engine/dvprimds.h"

#include "platform/core/events.h"

namespace engine {

using platform::Bookmark;
using platform::DataSetState;
using platform::GetMode;
using platform::GetResult;
using platform::RecordBuffer;
using platform::ResyncMode;
using platform::Variant;

TDvPrimDataset::~TDvPrimDataset() = default;

// The first three failure codes raise their bare number as text, so kEof gives "1403"; codes
// without a case take their wording from DviErrorText, which a subclass may override. The cases
// have no break because they rely on the raise not returning.
void TDvPrimDataset::Check(int code)
{
    switch (code) {
    case dvi::kOk: return;
    case dvi::kOpenFailed:
    case dvi::kBof:
    case dvi::kEof: platform::RaiseDatasetError(std::to_string(code));
    case dvi::kNoFileName: throw platform::Exception("Missing DbfFilename property");
    default: platform::RaiseDatasetError(DviErrorText(code));
    }
}

// Values are reset in place, so data and calc keep their length and can still be indexed by field.
void TDvPrimDataset::ZeroBuffer(RecordBuffer& buffer)
{
    for (Variant& v : buffer.data) v = Variant();
    buffer.undecoded.any = false;
    for (Variant& v : buffer.calc) v = Variant();
    buffer.recNo = 0;
    buffer.flag = platform::BookmarkFlag::Current;
    buffer.bookmark = {};
}

// --- Opening and closing ------------------------------------------------------------------

void TDvPrimDataset::OpenCursor(bool infoQuery)
{
    // A table may wait on another desktop's locks: let the windows catch up first.
    platform::processMessages();
    // A failure raises here, before cursorOpen_ is set, so CloseCursor will not call DviClose for
    // a table that never opened.
    Check(DviOpen());
    cursorOpen_ = true;
    DataSet::OpenCursor(infoQuery);
}

// The base class closes while the storage is still open. The code from DviClose is dropped, so
// closing does not raise for it, and a second call skips DviClose.
void TDvPrimDataset::CloseCursor()
{
    DataSet::CloseCursor();
    if (cursorOpen_) DviClose();
    cursorOpen_ = false;
}

// The order matters: the field definitions are refreshed first, default fields are created from
// them, and only then are fields bound to the record layout.
void TDvPrimDataset::InternalOpen()
{
    recordSize_ = DviGetRecordSize();
    bookmarkSize_ = DviGetBookmarkSize();
    GetFieldDefs().Update();
    if (DefaultFields()) CreateFields();
    BindFields(true);
    DviSetToBegin();
}

void TDvPrimDataset::InternalClose()
{
    BindFields(false);
    if (DefaultFields()) DestroyFields();
}

// --- Cursor -----------------------------------------------------------------------------

void TDvPrimDataset::InternalFirst() { Check(DviSetToBegin()); }
void TDvPrimDataset::InternalLast() { Check(DviSetToEnd()); }
void TDvPrimDataset::InternalGotoBookmark(const Bookmark& bookmark) { Check(DviGotoBookmark(bookmark)); }

GetResult TDvPrimDataset::GetRecord(RecordBuffer& buffer, GetMode mode, bool doCheck)
{
    std::int32_t recNo = 0;
    int code = dvi::kOk;
    switch (mode) {
    case GetMode::Current: code = DviGetRecord(&buffer, recNo); break;
    case GetMode::Next: code = DviGetNextRecord(&buffer, recNo); break;
    case GetMode::Prior: code = DviGetPriorRecord(&buffer, recNo); break;
    }
    switch (code) {
    case dvi::kOk:
        // The number is stored before GetCalcFields runs, because GetRecNo answers from the calc
        // buffer while calculated fields are being worked out.
        buffer.recNo = recNo;
        SetBookmarkFlag(buffer, platform::BookmarkFlag::Current);
        GetCalcFields(buffer);
        // The bookmark is taken from the cursor, so this has to happen while the cursor still
        // stands on the record just read.
        Check(DviSetToBookmark(buffer.bookmark));
        return GetResult::Ok;
    case dvi::kBof: return GetResult::Bof;
    case dvi::kEof: return GetResult::Eof;
    default:
        // Without doCheck an unexpected code only becomes GetResult::Error, leaving the caller to
        // decide.
        if (doCheck) Check(code);
        return GetResult::Error;
    }
}

int TDvPrimDataset::GetRecordCount()
{
    CheckActive();
    return DviGetRecordCount();
}

int TDvPrimDataset::GetRecNo()
{
    CheckActive();
    if (State() == DataSetState::CalcFields) return CalcBuffer() ? CalcBuffer()->recNo : 0;
    return ActiveBuffer().recNo;
}

// Asking for the current number does nothing, not even scroll events. When DviGo fails there is no
// exception and no Resync.
void TDvPrimDataset::SetRecNoValue(int value)
{
    CheckBrowseMode();
    if (value == RecNo()) return;
    DoBeforeScroll();
    if (DviGo(value) == dvi::kOk) {
        Resync(ResyncMode::Center);
        DoAfterScroll();
    }
}

bool TDvPrimDataset::FindRecord(bool restart, bool goForward)
{
    CheckBrowseMode();
    DoBeforeScroll();
    bool found = false;
    // The search steps from the active record, so the cursor is first brought there, and the base
    // class is then told that it is about to move.
    UpdateCursorPos();
    CursorPosChanged();
    std::int32_t recNo = 0;
    int code;
    if (goForward) {
        if (restart) Check(DviSetToBegin());
        code = DviGetNextRecord(nullptr, recNo);
    } else {
        if (restart) Check(DviSetToEnd());
        code = DviGetPriorRecord(nullptr, recNo);
    }
    // Any other code, an error as well as the end of the file, counts as not found and does not
    // raise.
    if (code == dvi::kOk) {
        Resync(ResyncMode::Exact | ResyncMode::Center);
        found = true;
    }
    if (found) DoAfterScroll();
    return found;
}

bool TDvPrimDataset::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                            platform::LocateOptions options)
{
    // A pending edit is settled before the cursor moves away from it.
    CheckBrowseMode();
    DoBeforeScroll();
    bool found = DviLocate(keyFields, keyValues, options);
    if (found) {
        Resync(ResyncMode::Exact | ResyncMode::Center);
        DoAfterScroll();
    }
    return found;
}

// There is no browse check, scroll event or Resync here, so the displayed record stays put while
// the values are fetched.
std::vector<Variant> TDvPrimDataset::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                                            const std::string& resultFields)
{
    return DviLookup(keyFields, keyValues, resultFields);
}

// --- Bookmarks ----------------------------------------------------------------------------

bool TDvPrimDataset::BookmarkValid(const Bookmark& bookmark)
{
    if (!cursorOpen_) return false;
    // The test really moves the cursor, so the base class is told beforehand. The bookmark passes
    // only if the record can be both reached and read.
    CursorPosChanged();
    std::int32_t recNo = 0;
    return DviGotoBookmark(bookmark) == dvi::kOk && DviGetRecord(nullptr, recNo) == dvi::kOk;
}

// An empty bookmark sorts after a filled one, and two empty ones are equal. With the cursor
// closed, or when the primitive leaves result untouched, the answer is 0.
int TDvPrimDataset::CompareBookmarks(const Bookmark& a, const Bookmark& b)
{
    if (a.empty() && b.empty()) return 0;
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    if (!cursorOpen_) return 0;
    int result = 0;
    DviCompareBookmarks(a, b, result);
    return result;
}

// A record not yet in the file has no Current flag and is refused. The record number read is
// dropped; buffer.recNo is not set here.
bool TDvPrimDataset::GetCurrentRecord(RecordBuffer& buffer)
{
    if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != platform::BookmarkFlag::Current) return false;
    UpdateCursorPos();
    std::int32_t recNo = 0;
    return DviGetRecord(&buffer, recNo) == dvi::kOk;
}

// --- Editing ------------------------------------------------------------------------------

void TDvPrimDataset::InternalInitRecord(RecordBuffer& buffer)
{
    // Clearing comes first, so what DviInitRecord sets is not wiped again.
    ZeroBuffer(buffer);
    DviInitRecord(buffer);
}

void TDvPrimDataset::InternalAddRecord(RecordBuffer& buffer, bool append)
{
    Check(append ? DviAppend(buffer) : DviInsert(buffer));
}

void TDvPrimDataset::InternalPost()
{
    if (State() == DataSetState::Edit) Check(DviPost(ActiveBuffer()));
    else Check(DviInsert(ActiveBuffer()));
}

void TDvPrimDataset::InternalDelete() { Check(DviDelete()); }

void TDvPrimDataset::InternalEdit()
{
    // Editing starts from the record as it is in the file now.
    std::int32_t recNo = 0;
    Check(DviGetRecord(&ActiveBuffer(), recNo));
    ActiveBuffer().recNo = recNo;
}

void TDvPrimDataset::InternalRefresh() { Check(DviForceReread()); }

void TDvPrimDataset::DoOnNewRecord()
{
    if (RecordCount() < 1) ClearBuffers();
    DataSet::DoOnNewRecord();
}

// --- Field data ---------------------------------------------------------------------------

RecordBuffer* TDvPrimDataset::FieldAccessBuffer()
{
    switch (State()) {
    // An empty table has no record behind the active buffer, so there is no buffer to read fields
    // from.
    case DataSetState::Browse: return DviIsEmpty() ? nullptr : &ActiveBuffer();
    case DataSetState::Edit:
    case DataSetState::Insert:
    case DataSetState::BlockRead: return &ActiveBuffer();
    case DataSetState::CalcFields: return CalcBuffer();
    default: return nullptr;
    }
}

bool TDvPrimDataset::GetRecordFieldData(const RecordBuffer& buffer, const platform::Field& field, Variant& value)
{
    bool blank = false;
    Check(DviGetFieldData(field, buffer, blank, &value));
    return !blank;
}

// A null value is passed on as a null pointer, which is how the primitive is told to clear the
// field.
void TDvPrimDataset::SetRecordFieldData(RecordBuffer& buffer, const platform::Field& field, const Variant& value)
{
    Check(DviSetFieldData(field, buffer, value.isNull() ? nullptr : &value));
}

}  // namespace engine
