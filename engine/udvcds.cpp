/*
 * Adds xBase-style commands (filter, while range, go, skip, pack, zap, append, key text) to the
 * dataset by driving the engine's current work area. The public commands that use the engine
 * select this dataset's area first and give up with a neutral answer when that fails. Those that
 * depend on the shown record call UpdateCursorPos before the engine command, and those that move
 * the engine directly finish with ResyncFromEngine to show where it ended. The scroll link runs
 * after scrolls and cancels, so linked tables can follow.
 */
#include "engine/udvcds.h"

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/tablecmds.h"
#include "engine/timedate.h"
#include "engine/workarea.h"
#include "platform/core/dataset.h"

namespace engine {

void TDvCDataSet::SetScrollLink(ScrollLink link)
{
    scrollLink_ = std::move(link);
    // Runs the new link at once, so whatever it positions matches the current record without
    // waiting for the next scroll.
    SyncCursor();
}

void TDvCDataSet::SyncCursor()
{
    if (scrollLink_) {
        // A copy: the link may set another link on this table while it runs.
        ScrollLink link = scrollLink_;
        link();
    }
}

void TDvCDataSet::DoAfterScroll()
{
    // The link runs before the inherited handling, so code called from there finds the linked
    // tables already moved.
    SyncCursor();
    TDvDataSet::DoAfterScroll();
}

void TDvCDataSet::DoAfterCancel()
{
    SyncCursor();
    TDvDataSet::DoAfterCancel();
}

namespace {

// A condition text that did not compile leaves no condition behind; the caller hears of
// it instead of a dataset that claims a filter or range it does not apply.
void raiseIfRefused()
{
    if (ErrorCode() != 0) platform::RaiseDatasetError(LastErrorText());
}

}  // namespace

void TDvCDataSet::applyFilter(const std::string& expression)
{
    UpdateCursorPos();
    // Cleared so that the checks below see only an error from this command.
    SetErrorCode(0);
    engine::Set_Filter_To(expression);
    // A blank expression, or one the engine refused, counts as no filter. Filtered and Filter are
    // set before the raise, so they are right even when the caller gets an exception.
    const bool set = !TrimTrailing(expression).empty() && ErrorCode() == 0;
    SetFiltered(set);
    SetFilter(set ? expression : std::string());
    raiseIfRefused();
}

void TDvCDataSet::SetFilterTo(const std::string& expression)
{
    if (!SelectWorkArea("SetFilterTo")) return;
    applyFilter(expression);
    // Stays on the current record if it meets the new condition, otherwise moves to the last one.
    if (engine::FilterHolds()) ResyncFromEngine();
    else Last();
}

void TDvCDataSet::SetFilterToAndGoTop(const std::string& expression)
{
    if (!SelectWorkArea("SetFilterToAndGoTop")) return;
    applyFilter(expression);
    First();
}

void TDvCDataSet::SetWhileTo(const std::string& expression)
{
    if (!SelectWorkArea("SetWhileTo")) return;
    UpdateCursorPos();
    SetErrorCode(0);
    // Emptied first and filled only after the check, so a refused condition leaves no range text
    // behind.
    whileText_.clear();
    engine::Set_While_To(expression);
    raiseIfRefused();
    whileText_ = TrimTrailing(expression);
    // Off the range: its last record, or no record at all when the range is empty.
    TDbfWorkArea* area = CurrentWorkArea();
    if (area && (engine::dEOF() || !RecordInRange(*area))) engine::GoBottomWhile();
    ResyncFromEngine();
}

bool TDvCDataSet::IsWhileOn()
{
    if (!SelectWorkArea("IsWhileOn")) return false;
    return engine::IsWhileOn();
}

int TDvCDataSet::GetFilteredCount()
{
    if (!SelectWorkArea("GetFilteredCount")) return 0;
    UpdateCursorPos();
    const std::int32_t remembered = engine::RecNo();
    int count = 0;
    try {
        // The walk uses engine moves, not dataset moves, so the shown record stays put and no
        // scroll events fire. An engine error also ends it, and both exits return to the
        // remembered record.
        engine::GoTopWhile();
        while (!engine::dEOF() && ErrorCode() == 0) {
            ++count;
            engine::Skip(1);
        }
    } catch (...) {
        engine::GoIfValid(remembered);
        throw;
    }
    engine::GoIfValid(remembered);
    return count;
}

void TDvCDataSet::Go(std::int32_t recNo)
{
    if (!SelectWorkArea("Go")) return;
    engine::Go(recNo);
    ResyncFromEngine();
}

void TDvCDataSet::Skip(int n)
{
    if (!SelectWorkArea("Skip")) return;
    if (n != 0) {
        MoveBy(n);
        return;
    }
    // Zero records means no move: the engine is placed on the shown record, skips by 0, and the
    // record is shown anew.
    UpdateCursorPos();
    engine::Skip(0);
    ResyncFromEngine();
}

void TDvCDataSet::GoTop()
{
    if (SelectWorkArea("GoTop")) First();
}

void TDvCDataSet::GoBottom()
{
    if (SelectWorkArea("GoBottom")) Last();
}

int TDvCDataSet::RecCount() { return SelectWorkArea("RecCount") ? RecordCount() : 0; }

// A table that cannot be selected answers true, so a loop running until end of file stops.
bool TDvCDataSet::IsEof() { return SelectWorkArea("IsEof") ? Eof() : true; }

bool TDvCDataSet::Deleted()
{
    if (!SelectWorkArea("Deleted")) return false;
    UpdateCursorPos();
    return engine::Deleted();
}

bool TDvCDataSet::Pack()
{
    if (!SelectWorkArea("Pack")) return false;
    const bool done = engine::Pack();
    AfterStructureChange();
    ResyncFromEngine();
    return done;
}

bool TDvCDataSet::Zap()
{
    if (!SelectWorkArea("Zap")) return false;
    First();
    // Selected again because First can run the scroll link or event handlers, which may leave
    // another area current, and Zap empties whichever area is current.
    SelectWorkArea("Zap");
    const bool done = engine::Zap();
    if (done) AfterStructureChange();
    ResyncFromEngine();
    return done;
}

void TDvCDataSet::AppendFrom(const std::string& fileName)
{
    if (!SelectWorkArea("AppendFrom")) return;
    UpdateCursorPos();
    const std::int32_t remembered = engine::RecNo();
    // Going back clears the error slot: the append's outcome is kept and put back after.
    auto goBack = [this, remembered] {
        SelectWorkArea("AppendFrom");
        // The remembered number may not be valid, for example when the table was empty before;
        // then the last record is shown.
        if (engine::GoIfValid(remembered)) ResyncFromEngine();
        else Last();
        AfterStructureChange();
    };
    try {
        engine::AppendFrom(fileName);
    } catch (...) {
        goBack();
        throw;
    }
    const std::uint16_t code = ErrorCode();
    // The detail must be taken before goBack, which clears the slot.
    const std::string detail = code ? TakeErrorDetail() : std::string();
    goBack();
    if (code != 0) SetError(code, detail);
}

std::string TDvCDataSet::FieldAsKey(const std::string& fieldName)
{
    if (!SelectWorkArea("FieldAsKey")) return {};
    // Names are cut to 10 characters, the longest a table field can have.
    const platform::Field& field = FieldByName(fieldName.substr(0, 10));
    const std::size_t size = field.Size() > 0 ? static_cast<std::size_t>(field.Size()) : 0;
    std::string text = field.AsString();
    switch (field.DataType()) {
    case platform::FieldType::Integer:
    case platform::FieldType::Float:
        // Numbers are padded on the left to the field's size: 42 in a size of 5 gives three spaces
        // and "42". Longer text is not cut.
        if (text.size() < size) text.insert(0, size - text.size(), ' ');
        return text;
    case platform::FieldType::Boolean: return field.AsBoolean() ? "T" : "F";
    case platform::FieldType::Date:
        // A date text has 8 or 10 characters, depending on a two- or four-digit year; any other
        // length, such as an empty date, becomes the style's blank date.
        if (text.size() != 8 && text.size() != 10) text = BlankDate(DateStyle());
        return text;
    case platform::FieldType::Memo: return text;
    default:
        // Text is padded on the right instead: "AB" in a size of 4 becomes "AB" and two spaces.
        if (text.size() < size) text.append(size - text.size(), ' ');
        return text;
    }
}

int TDvCDataSet::FieldAsInteger(const std::string& fieldName)
{
    if (!SelectWorkArea("FieldAsInteger")) return 0;
    return static_cast<int>(FieldByName(fieldName.substr(0, 10)).AsInteger());
}

}  // namespace engine
