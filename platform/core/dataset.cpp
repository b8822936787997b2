/*
 * Runs the life of a dataset over a cursor that subclasses supply: opening, moving, editing,
 * calculated fields and notifications. Records sit in a window of bufferCount_ buffers with one
 * spare behind them; a read fills the spare, and a rotation then brings it into place.
 * activeRecord_ is the row the user is on and currentRecord_ the row where the cursor stands, so
 * the cursor is lined up before it is used. Moving and editing first settle an open edit through
 * CheckBrowseMode, then run the before-hooks, the work, the notification and the after-hooks.
 * SendDataEvent holds notifications back while controls are disabled.
 */
#include "platform/core/dataset.h"

#include <algorithm>
#include <string_view>

#include "platform/core/codepage.h"

namespace platform {

namespace {
// Messages (ANSI).
const char* const kNotEditing = "El Dataset no est\xE1 en modo de edici\xF3n o inserci\xF3n";
const char* const kFieldReadOnly = "No es posible modificar el campo '%s'";
const char* const kNotOpen = "%s: no se puede realizar esta operaci\xF3n con el Dataset cerrado";
const char* const kOpen = "%s: no se puede realizar esta operaci\xF3n con el Dataset abierto";
const char* const kReadOnlyDataSet = "%s: no se puede modificar un Dataset de s\xF3lo lectura";
const char* const kEmpty = "%s: no se puede realizar esta operaci\xF3n con el Dataset vac\xEDo";
const char* const kFieldNotFound = "%s: no se encuentra el campo '%s'";
const char* const kFieldType = "%s: el campo '%s' no es del tipo de su definici\xF3n";
const char* const kFieldRequired = "El campo '%s' debe tener un valor";
const char* const kRecordNotFound = "%s: registro no encontrado";

// printf-like with %s only, so texts from users never act as formats.
std::string fmt(const char* pattern, std::initializer_list<std::string> args)
{
    std::string out;
    auto it = args.begin();
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A %s beyond the last argument yields nothing. Inserted text is not scanned again, so
            // a field whose name contains %s comes out unchanged.
            if (it != args.end()) out += *it++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

// --- Bookmarks ---------------------------------------------------------------------------

Bookmark Bookmark::fromInt32(std::int32_t value)
{
    Bookmark b;
    auto u = static_cast<std::uint32_t>(value);
    // Lowest byte first on any machine: 258 is stored as 2, 1, 0, 0. Going through the unsigned
    // type lets negative values make the round trip.
    for (int i = 0; i < 4; ++i) b.bytes_[i] = static_cast<std::uint8_t>(u >> (8 * i));
    b.empty_ = false;
    return b;
}

std::int32_t Bookmark::toInt32() const
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void RaiseDatasetError(const std::string& detail) { throw Exception("Dataset error: " + detail); }

// --- Life --------------------------------------------------------------------------------

DataSet::DataSet() : fieldDefs_(this) {}

DataSet::~DataSet()
{
    // A subclass closes itself in its own destructor: no hook can run from here.
    auto sources = dataSources_;
    for (DataSetFollower* s : sources) s->FollowDataSetGone();
    state_ = DataSetState::Inactive;
}

void DataSet::CheckActive() const
{
    if (!Active()) DatabaseError(fmt(kNotOpen, {name_}));
}

void DataSet::CheckInactive() const
{
    if (Active()) DatabaseError(fmt(kOpen, {name_}));
}

void DataSet::CheckCanModify()
{
    if (!GetCanModify()) DatabaseError(fmt(kReadOnlyDataSet, {name_}));
}

void DataSet::Open()
{
    if (Active()) return;
    DoBeforeOpen();
    // Set directly, not through SetState, so that followers hear nothing until the cursor is open
    // and the first records are in the window.
    state_ = DataSetState::Opening;
    try {
        OpenCursor(false);
    } catch (...) {
        state_ = DataSetState::Inactive;
        try {
            CloseCursor();
        } catch (...) {  // the open's own error is the one reported
        }
        // Only fields that this open created are removed; those defined beforehand stay for the
        // next attempt.
        if (defaultFields_) DestroyFields();
        throw;
    }
    state_ = DataSetState::Inactive;
    SetState(DataSetState::Browse);
    DoAfterOpen();
    if (!IsEmpty()) DoAfterScroll();
}

void DataSet::OpenCursor(bool infoQuery)
{
    if (infoQuery) {
        InternalInitFieldDefs();
        return;
    }
    // An empty list means that the fields come from the table itself, for this opening only.
    defaultFields_ = fields_.empty();
    // Set before InternalOpen, so that after a failure half-way CloseCursor still calls
    // InternalClose.
    cursorOpened_ = true;
    InternalOpen();
    // The number of calculated fields sizes each buffer and the followers' wishes size the window,
    // so both must be known before AllocateBuffers.
    CalcFieldCountChanged();
    UpdateBufferCount();
    AllocateBuffers();
    ClearBuffers();
    GetNextRecords();
    // Reading the first record cleared both flags. A fresh opening stands at the beginning, and at
    // the end as well only when nothing was read.
    bof_ = true;
    eof_ = recordCount_ == 0;
}

void DataSet::Close()
{
    if (!Active()) return;
    if (!destroying_) DoBeforeClose();
    // Followers turn inactive while the buffers still exist; only then are the buffers and the
    // cursor released.
    SetState(DataSetState::Inactive);
    CloseCursor();
    if (!destroying_) DoAfterClose();
}

void DataSet::CloseDestroying()
{
    // Close still releases everything, but its before and after hooks no longer run.
    destroying_ = true;
    Close();
}

void DataSet::CloseCursor()
{
    FreeBuffers();
    if (cursorOpened_) {
        // Lowered before the call, so an error in InternalClose does not lead to a second close of
        // the same cursor.
        cursorOpened_ = false;
        InternalClose();
    }
}

void DataSet::AllocateBuffers()
{
    RecordBuffer blank;
    blank.calc.assign(calcFieldCount_, Variant());
    // One buffer more than the window has rows: the spare that receives the next read.
    buffers_.assign(bufferCount_ + 1, blank);
    tempBuffer_ = blank;
    calcBuffer_ = nullptr;
}

void DataSet::FreeBuffers()
{
    buffers_.clear();
    buffers_.resize(1);  // ActiveBuffer stays addressable while closed
    calcBuffer_ = nullptr;
    ClearBuffers();
}

void DataSet::CalcFieldCountChanged()
{
    int n = 0;
    for (auto& f : fields_) {
        if (f->kind_ == FieldKind::Calculated || f->kind_ == FieldKind::Lookup) {
            // The offset is the field's place in a buffer's calc list. For a data, a calculated
            // and a lookup field, the last two get 0 and 1 and the count is 2.
            f->offset_ = n++;
            if (f->fieldNo_ > 0) f->fieldNo_ = 0;
        }
    }
    calcFieldCount_ = n;
}

void DataSet::SetState(DataSetState value)
{
    if (state_ == value) return;
    state_ = value;
    // Each change of state starts with an unmodified record, so entering an edit does not by
    // itself cause a post later.
    modified_ = false;
    SendDataEvent(DataEvent::UpdateState);
}

DataSetState DataSet::SetTempState(DataSetState value)
{
    DataSetState old = state_;
    state_ = value;
    // Followers must not see the temporary state, so notifications are held until RestoreState.
    // The two calls must be paired, or the controls stay disabled.
    ++disableCount_;
    return old;
}

void DataSet::RestoreState(DataSetState old)
{
    if (disableCount_ > 0) --disableCount_;
    state_ = old;
}

void DataSet::InternalHandleException() { handleException(std::current_exception()); }

// --- Fields ------------------------------------------------------------------------------

// Only a dataset makes itself a field's owner.
DataSet* Field::GetDataSet() const { return static_cast<DataSet*>(owner_); }

void DataSet::AdoptField(std::unique_ptr<Field> field, const std::string& fieldName, FieldKind kind, int size)
{
    CheckInactive();
    field->fieldName_ = fieldName;
    field->kind_ = kind;
    if (size) field->SetSize(size);
    field->owner_ = this;
    fields_.push_back(std::move(field));
    CalcFieldCountChanged();
}

namespace {

// Field names match whatever their case, as the Windows code page upper-cases them; asked
// on every field read by name, so without copies of the names.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ansiUpper(static_cast<unsigned char>(a[i])) != ansiUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Field* DataSet::FindField(const std::string& fieldName) const
{
    // The first match wins when two fields share a name.
    for (auto& f : fields_)
        if (sameName(f->fieldName_, fieldName)) return f.get();
    return nullptr;
}

Field& DataSet::FieldByName(const std::string& fieldName) const
{
    Field* f = FindField(fieldName);
    if (!f) DatabaseError(fmt(kFieldNotFound, {name_, fieldName}));
    return *f;
}

void DataSet::InitFieldDefs()
{
    fieldDefs_.Clear();
    InternalInitFieldDefs();
}

std::unique_ptr<Field> DataSet::CreateFieldOfType(FieldType type) { return createFieldOfType(type); }

void DataSet::CreateFields()
{
    for (const FieldDef& def : fieldDefs_) {
        std::unique_ptr<Field> f = CreateFieldOfType(def.dataType);
        // A column whose type has no field class gets no field but keeps its definition.
        if (!f) continue;
        f->fieldName_ = def.name;
        f->SetSize(def.size);
        f->required_ = def.required;
        f->owner_ = this;
        fields_.push_back(std::move(f));
    }
}

void DataSet::DestroyFields()
{
    fields_.clear();
    calcFieldCount_ = 0;
}

void DataSet::BindFields(bool binding)
{
    for (auto& f : fields_) {
        // Calculated and lookup fields have no column in the table, so there is no definition to
        // bind them to.
        if (f->kind_ != FieldKind::Data) continue;
        if (!binding) {
            f->fieldNo_ = 0;
            continue;
        }
        const FieldDef* def = fieldDefs_.Find(f->fieldName_);
        if (!def) DatabaseError(fmt(kFieldNotFound, {name_, f->fieldName_}));
        if (def->dataType != f->dataType_) DatabaseError(fmt(kFieldType, {name_, f->fieldName_}));
        f->fieldNo_ = def->fieldNo;
        // A field of size 0 left its size open and takes the one in the definition, once its type
        // accepts it; any other size is kept.
        if (f->size_ == 0 && def->size != 0) {
            f->CheckTypeSize(def->size);
            f->size_ = def->size;
        }
    }
    if (binding) CalcFieldCountChanged();
}

// Picks the buffer that fields read and write in the present state. Browsing an empty dataset
// gives none, while an insert into one does have a row. During a calculation it is the record
// being calculated, which need not be the active one. A null answer makes reads give null and
// writes raise an error.
RecordBuffer* DataSet::FieldAccessBuffer()
{
    switch (state_) {
    case DataSetState::Browse: return IsEmpty() ? nullptr : &ActiveBuffer();
    case DataSetState::Edit:
    case DataSetState::Insert:
    case DataSetState::BlockRead: return &ActiveBuffer();
    case DataSetState::CalcFields: return calcBuffer_;
    default: return nullptr;
    }
}

bool DataSet::GetFieldData(const Field& field, Variant& value)
{
    // Cleared first, so an answer of false comes with a null value and not with the caller's old
    // one.
    value = Variant();
    RecordBuffer* b = FieldAccessBuffer();
    if (!b) return false;
    if (field.kind_ == FieldKind::Calculated || field.kind_ == FieldKind::Lookup) {
        if (field.offset_ < 0 || field.offset_ >= static_cast<int>(b->calc.size())) return false;
        value = b->calc[field.offset_];
        return !value.isNull();
    }
    if (!GetRecordFieldData(*b, field, value)) {
        value = Variant();
        return false;
    }
    return true;
}

void DataSet::SetFieldData(Field& field, const Variant& value)
{
    switch (state_) {
    case DataSetState::Edit:
    case DataSetState::Insert:
    case DataSetState::SetKey:
    case DataSetState::CalcFields:
    case DataSetState::Filter:
    case DataSetState::NewValue:
    case DataSetState::InternalCalc: break;
    default: DatabaseError(kNotEditing);
    }
    // The states without a buffer of their own take no value: nothing may be written
    // outside a record buffer.
    RecordBuffer* b = FieldAccessBuffer();
    if (!b) DatabaseError(kNotEditing);
    if (field.kind_ == FieldKind::Calculated || field.kind_ == FieldKind::Lookup) {
        if (static_cast<int>(b->calc.size()) < calcFieldCount_) b->calc.resize(calcFieldCount_);
        if (field.offset_ >= 0 && field.offset_ < static_cast<int>(b->calc.size())) b->calc[field.offset_] = value;
    } else {
        // A calculation may fill calculated fields but must not alter the stored record.
        if (state_ == DataSetState::CalcFields) DatabaseError(kNotEditing);
        if (field.readOnly_ && state_ != DataSetState::SetKey && state_ != DataSetState::Filter)
            DatabaseError(fmt(kFieldReadOnly, {field.DisplayName()}));
        // Checked before anything is stored, so a refused value leaves the buffer as it was.
        field.Validate(value);
        if (field.kind_ != FieldKind::InternalCalc) SetRecordFieldData(*b, field, value);
    }
    // Values set by a calculation raise no event of their own, so a handler that fills five fields
    // does not refresh the controls five times.
    if (state_ != DataSetState::CalcFields && state_ != DataSetState::Filter && state_ != DataSetState::NewValue)
        SendDataEvent(DataEvent::FieldChange, &field);
}

std::unique_ptr<Stream> DataSet::CreateBlobStream(Field& field, BlobStreamMode mode) { return nullptr; }

void DataSet::ClearCalcFields(RecordBuffer& buffer) { buffer.calc.assign(calcFieldCount_, Variant()); }

void DataSet::GetCalcFields(RecordBuffer& buffer)
{
    if (calcFieldCount_ == 0) return;
    DataSetState saved = state_;
    // Assigned directly, because SetState would notify followers and clear modified_ in the middle
    // of an edit. The saved state comes back even when the handler throws.
    state_ = DataSetState::CalcFields;
    calcBuffer_ = &buffer;
    try {
        ClearCalcFields(buffer);
        DoOnCalcFields();
    } catch (...) {
        state_ = saved;
        throw;
    }
    state_ = saved;
}

void DataSet::CheckRequiredFields()
{
    // The first empty required field stops the check with an error. Read-only fields are exempt,
    // since the user could not fill them.
    for (auto& f : fields_)
        if (f->required_ && !f->readOnly_ && f->kind_ == FieldKind::Data && f->IsNull())
            DatabaseError(fmt(kFieldRequired, {f->DisplayName()}));
}

// --- The buffer window -------------------------------------------------------------------

void DataSet::ClearBuffers()
{
    recordCount_ = 0;
    activeRecord_ = 0;
    // No row has index -1, so the next SetCurrentRecord really moves the cursor.
    currentRecord_ = -1;
    bof_ = true;
    eof_ = true;
}

void DataSet::ActivateBuffers()
{
    // Starts a window that holds just the record in the first buffer; callers move the spare there
    // beforehand.
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = false;
    eof_ = false;
}

// The spare buffer (last) goes to `index`; the buffers from there on move up one, and
// the one pushed past the window becomes the spare.
void DataSet::MoveSpareTo(int index)
{
    // With three rows A B C and spare S, index 1 gives A S B C: C has left the window and is the
    // new spare.
    std::rotate(buffers_.begin() + index, buffers_.begin() + bufferCount_, buffers_.begin() + bufferCount_ + 1);
}

void DataSet::SetCurrentRecord(int index)
{
    if (currentRecord_ == index) return;
    RecordBuffer& b = buffers_[index];
    // A row with a record of its own is found by its bookmark. A row flagged Bof or Eof has none,
    // so the cursor goes to that end of the table instead.
    switch (GetBookmarkFlag(b)) {
    case BookmarkFlag::Current:
    case BookmarkFlag::Inserted: InternalSetToRecord(b); break;
    case BookmarkFlag::Bof: InternalFirst(); break;
    case BookmarkFlag::Eof: InternalLast(); break;
    }
    currentRecord_ = index;
}

void DataSet::InternalSetToRecord(RecordBuffer& buffer) { InternalGotoBookmark(GetBookmarkData(buffer)); }

void DataSet::UpdateCursorPos()
{
    if (recordCount_ > 0) SetCurrentRecord(activeRecord_);
}

bool DataSet::GetNextRecord(int& shift)
{
    // The cursor must stand on the last row, or Next would read a record that does not follow the
    // window.
    if (recordCount_ > 0) SetCurrentRecord(recordCount_ - 1);
    // Reading into the spare leaves the visible rows untouched when there is no further record.
    if (GetRecord(buffers_[bufferCount_], GetMode::Next, true) != GetResult::Ok) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        MoveSpareTo(0);
        ActivateBuffers();
    } else if (recordCount_ < bufferCount_) {
        MoveSpareTo(recordCount_);
        ++recordCount_;
    } else {
        // Full: the first record leaves the window.
        std::rotate(buffers_.begin(), buffers_.begin() + 1, buffers_.end());
        // The records moved up one row. The sum of these steps goes to followers as the scroll
        // distance, so they can follow the same records.
        --shift;
    }
    currentRecord_ = recordCount_ - 1;
    return true;
}

bool DataSet::GetPriorRecord(int& shift)
{
    if (recordCount_ > 0) SetCurrentRecord(0);
    if (GetRecord(buffers_[bufferCount_], GetMode::Prior, true) != GetResult::Ok) {
        CursorPosChanged();
        return false;
    }
    if (recordCount_ == 0) {
        MoveSpareTo(0);
        ActivateBuffers();
    } else {
        MoveSpareTo(0);  // when full, the last record leaves the window
        if (recordCount_ < bufferCount_) {
            ++recordCount_;
            // The records moved down one row, and the active index moves along to stay on the same
            // record. In a full window it stays, and the caller deals with that through shift.
            ++activeRecord_;
        } else {
            ++shift;
        }
    }
    currentRecord_ = 0;
    return true;
}

void DataSet::FillNext()
{
    // The loop stops before a full window would have to scroll, so the shift stays 0 and nobody
    // needs it.
    int shift = 0;
    while (recordCount_ < bufferCount_ && GetNextRecord(shift)) {}
}

void DataSet::FillPrior()
{
    int shift = 0;
    while (recordCount_ < bufferCount_ && GetPriorRecord(shift)) {}
}

void DataSet::FillWindow(void (DataSet::*fill)())
{
    HoldingWindow([&] {
        // Reads that run only once need no copy of the window to go back to.
        if (!ReadsMayRunTwice()) {
            ReadRun run(*this);
            (this->*fill)();
            return;
        }
        // The window as it stood: a fill run again starts from it, as the cursor does.
        const std::vector<RecordBuffer> buffers = buffers_;
        const int recordCount = recordCount_, activeRecord = activeRecord_, currentRecord = currentRecord_;
        const bool bof = bof_, eof = eof_;
        bool again = false;
        RunReads([&] {
            // The first pass starts from the window as it is; only a repeated one has to undo what
            // the pass before it left behind.
            if (again) {
                buffers_ = buffers;
                recordCount_ = recordCount;
                activeRecord_ = activeRecord;
                currentRecord_ = currentRecord;
                bof_ = bof;
                eof_ = eof;
            }
            again = true;
            (this->*fill)();
        });
    });
}

void DataSet::GetNextRecords() { FillWindow(&DataSet::FillNext); }

void DataSet::GetPriorRecords() { FillWindow(&DataSet::FillPrior); }

void DataSet::Resync(ResyncMode mode)
{
    HoldingWindow([&] { ResyncWindow(mode); });
}

void DataSet::ResyncWindow(ResyncMode mode)
{
    RecordBuffer& spare = buffers_[bufferCount_];
    // An exact resync insists on the same record and raises an error when it is gone. Otherwise
    // the next record stands in for it, then the prior one, as after a delete; if there is none at
    // all, the window becomes empty.
    if (hasFlag(mode, ResyncMode::Exact)) {
        CursorPosChanged();
        if (GetRecord(spare, GetMode::Current, true) != GetResult::Ok) DatabaseError(fmt(kRecordNotFound, {name_}));
    } else if (GetRecord(spare, GetMode::Current, false) != GetResult::Ok &&
               GetRecord(spare, GetMode::Next, false) != GetResult::Ok &&
               GetRecord(spare, GetMode::Prior, false) != GetResult::Ok) {
        ClearBuffers();
        SendDataEvent(DataEvent::DataSetChange);
        return;
    }
    // The number of rows wanted above the record: centred in 5 buffers it is 2, otherwise the
    // record keeps the row it had.
    int before = hasFlag(mode, ResyncMode::Center) ? (bufferCount_ - 1) / 2 : activeRecord_;
    MoveSpareTo(0);
    ActivateBuffers();
    try {
        int shift = 0;
        while (before > 0 && GetPriorRecord(shift)) --before;
        // Rows below come first, then more above if the table ends early. With 5 buffers, 2 rows
        // above and one record below, the second fill adds one more above.
        GetNextRecords();
        GetPriorRecords();
    } catch (...) {
        // The window has already been rebuilt in part, so followers are told even though the error
        // goes on.
        SendDataEvent(DataEvent::DataSetChange);
        throw;
    }
    SendDataEvent(DataEvent::DataSetChange);
}

void DataSet::SetActiveRecordIndex(int index)
{
    // An index outside the rows is ignored; 0 is accepted even in an empty window.
    if (index >= 0 && index < std::max(recordCount_, 1)) activeRecord_ = index;
}

void DataSet::HoldingWindow(const std::function<void()>& fill)
{
    ++windowFills_;
    try {
        fill();
    } catch (...) {
        --windowFills_;
        throw;
    }
    // Fills can nest, so only the outermost one applies a buffer count that was held back
    // meanwhile.
    if (--windowFills_ > 0 || heldBufferCount_ == 0) return;
    const int count = heldBufferCount_;
    heldBufferCount_ = 0;
    SetBufferCount(count);
}

void DataSet::SetBufferCount(int count)
{
    count = std::max(count, 1);
    if (windowFills_ > 0) {
        // The fill under way keeps references into the buffers and may run again from the
        // window as it stood: the count changes once it has ended.
        heldBufferCount_ = count;
        return;
    }
    if (count == bufferCount_) return;
    // Without allocated buffers the number is just noted, and AllocateBuffers uses it later.
    if (!cursorOpened_ || buffers_.size() != static_cast<std::size_t>(bufferCount_) + 1) {
        bufferCount_ = count;
        return;
    }
    RecordBuffer blank;
    blank.calc.assign(calcFieldCount_, Variant());
    if (count < bufferCount_) {
        // Keep the current record: drop the rows after it first, then those before it.
        while (recordCount_ > count && recordCount_ - 1 > activeRecord_) --recordCount_;
        // From 10 rows with the active one at 8 down to 4: the loop leaves 9 rows, then 5 are
        // dropped at the front, and the active record ends at row 3.
        int drop = recordCount_ - count;
        if (drop > 0) {
            buffers_.erase(buffers_.begin(), buffers_.begin() + drop);
            recordCount_ -= drop;
            activeRecord_ -= drop;
        }
        buffers_.resize(count + 1, blank);
        bufferCount_ = count;
        CursorPosChanged();
    } else {
        buffers_.resize(count + 1, blank);
        // The old spare stays behind the window: make the new last slot the spare.
        bufferCount_ = count;
        CursorPosChanged();
        // New rows are read only while browsing, since reading moves the cursor away from a record
        // being edited.
        if (state_ == DataSetState::Browse && recordCount_ > 0) {
            // Filling rows is not navigation, so the end flags come out as they went in.
            bool bof = bof_, eof = eof_;
            GetNextRecords();
            GetPriorRecords();
            bof_ = bof;
            eof_ = eof;
        }
    }
    SendDataEvent(DataEvent::DataSetChange);
}

void DataSet::UpdateBufferCount()
{
    int wanted = 1;
    // The greediest follower sets the size: all of them share this one window and show parts of
    // it.
    for (const DataSetFollower* s : dataSources_) wanted = std::max(wanted, s->RowsWanted());
    SetBufferCount(wanted);
}

// --- Navigation --------------------------------------------------------------------------

bool DataSet::IsEmpty() const { return !Active() || (recordCount_ == 0 && state_ != DataSetState::Insert); }

void DataSet::First() { GoToEnd(true); }
void DataSet::Last() { GoToEnd(false); }

void DataSet::GoToEnd(bool first)
{
    CheckBrowseMode();
    DoBeforeScroll();
    // An empty window keeps the fills from moving the cursor to an old row, so they read from the
    // end set below.
    ClearBuffers();
    try {
        if (first) {
            InternalFirst();
            GetNextRecords();
        } else {
            InternalLast();
            // Each earlier record read pushes the active one down a row, so it ends as the last
            // row of the window.
            GetPriorRecords();
        }
    } catch (...) {
        (first ? bof_ : eof_) = true;
        SendDataEvent(DataEvent::DataSetChange);
        throw;
    }
    bof_ = first || recordCount_ == 0;
    eof_ = !first || recordCount_ == 0;
    SendDataEvent(DataEvent::DataSetChange);
    DoAfterScroll();
}

int DataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    // Once an end has been hit, going further that way does nothing and runs no hooks.
    if (!((distance > 0 && !eof_) || (distance < 0 && !bof_))) return 0;
    DoBeforeScroll();
    // The flags are set again only when a read beyond an end fails; merely reaching the last
    // record does not set eof_.
    bof_ = false;
    eof_ = false;
    int oldCount = recordCount_;
    int shift = 0;
    try {
        while (distance > 0) {
            // A move inside the window changes only the index; the table is read just at its
            // edges.
            if (activeRecord_ < recordCount_ - 1) {
                ++activeRecord_;
            } else if (GetNextRecord(shift)) {
                activeRecord_ = recordCount_ - 1;
            } else {
                eof_ = true;
                break;
            }
            --distance;
            ++moved;
        }
        while (distance < 0) {
            if (activeRecord_ > 0) {
                --activeRecord_;
            } else if (GetPriorRecord(shift)) {
                activeRecord_ = 0;
            } else {
                bof_ = true;
                break;
            }
            ++distance;
            --moved;
        }
    } catch (...) {
        SendDataEvent(recordCount_ != oldCount ? DataEvent::DataSetChange : DataEvent::DataSetScroll, nullptr, shift);
        throw;
    }
    // An unchanged number of rows means that records only shifted. In a full window of 5 on its
    // last row, moving by 2 sends a scroll with -2; a grown window needs a full refresh.
    SendDataEvent(recordCount_ != oldCount ? DataEvent::DataSetChange : DataEvent::DataSetScroll, nullptr, shift);
    DoAfterScroll();
    // This can be less than was asked, and is negative for a backward move.
    return moved;
}

bool DataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, LocateOptions options)
{
    return false;
}

std::vector<Variant> DataSet::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                                     const std::string& resultFields)
{
    return {};
}

// --- Bookmarks ---------------------------------------------------------------------------

Bookmark DataSet::GetBookmark()
{
    if (!Active() || recordCount_ == 0) return {};
    if (state_ != DataSetState::Browse && !isEditState(state_)) return {};
    // A row being inserted has no record of its own yet, so it gets an empty bookmark, which
    // GotoBookmark ignores.
    if (GetBookmarkFlag(ActiveBuffer()) != BookmarkFlag::Current) return {};
    return GetBookmarkData(ActiveBuffer());
}

void DataSet::GotoBookmark(const Bookmark& bookmark)
{
    if (bookmark.empty()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark);
    // Exact, so a vanished record raises an error and does not quietly land on a neighbour.
    Resync(ResyncMode::Exact | ResyncMode::Center);
    DoAfterScroll();
}

bool DataSet::BookmarkValid(const Bookmark& bookmark) { return false; }

int DataSet::CompareBookmarks(const Bookmark& a, const Bookmark& b)
{
    if (a.empty() && b.empty()) return 0;
    if (a.empty()) return 1;
    if (b.empty()) return -1;
    return 0;
}

// --- Editing -----------------------------------------------------------------------------

void DataSet::CheckOperation(const std::function<void()>& operation, const ErrorEvent& onError)
{
    for (;;) {
        try {
            // Repeated on each attempt, because the error handler may have moved the cursor.
            UpdateCursorPos();
            operation();
            return;
        } catch (const EAbort&) {
            // A silent abort goes straight to the caller and is not shown to the error handler.
            throw;
        } catch (const Exception& e) {
            if (!onError) throw;
            DataAction action = DataAction::Fail;
            onError(*this, e, action);
            // An action that is neither Fail nor Abort falls through to another round of the loop,
            // which tries the operation again.
            if (action == DataAction::Fail) throw;
            if (action == DataAction::Abort) Abort();
        }
    }
}

void DataSet::InitRecord(RecordBuffer& buffer)
{
    InternalInitRecord(buffer);
    ClearCalcFields(buffer);
    SetBookmarkFlag(buffer, BookmarkFlag::Inserted);
}

void DataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
}

void DataSet::EndInsertAppend()
{
    // The state comes before OnNewRecord because SetFieldData refuses the handler's default values
    // outside the editing states.
    SetState(DataSetState::Insert);
    try {
        DoOnNewRecord();
    } catch (...) {
        // A failing handler undoes the insert: the cursor returns to the neighbouring record and
        // the window is read again without the new row.
        UpdateCursorPos();
        SetState(DataSetState::Browse);
        Resync(ResyncMode::None);
        throw;
    }
    // Defaults do not count as the user's changes, so leaving an untouched new record cancels it
    // and does not post it.
    modified_ = false;
    SendDataEvent(DataEvent::DataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

void DataSet::Insert()
{
    BeginInsertAppend();
    // Taken before the rotation, while the active row is still the record that the new one will
    // precede.
    Bookmark old = GetBookmark();
    MoveSpareTo(activeRecord_);
    CursorPosChanged();
    RecordBuffer& b = ActiveBuffer();
    InitRecord(b);
    // An empty dataset has no neighbour to remember, so the row is tied to the beginning of the
    // table.
    if (recordCount_ == 0) SetBookmarkFlag(b, BookmarkFlag::Bof);
    else SetBookmarkData(b, old);
    // In a full window the count stays, as the last row has moved into the spare.
    if (recordCount_ < bufferCount_) ++recordCount_;
    InternalInsert();
    EndInsertAppend();
}

void DataSet::Append()
{
    BeginInsertAppend();
    ClearBuffers();
    RecordBuffer& b = buffers_[0];
    InitRecord(b);
    // This flag sends the cursor to the end of the table, from where GetPriorRecords fills the
    // rows above and leaves the new one at the bottom.
    SetBookmarkFlag(b, BookmarkFlag::Eof);
    recordCount_ = 1;
    bof_ = false;
    GetPriorRecords();
    InternalInsert();
    EndInsertAppend();
}

void DataSet::Edit()
{
    if (isEditState(state_)) return;
    CheckActive();
    // There is no record to edit in an empty dataset, so editing starts a new one.
    if (recordCount_ == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    GetCalcFields(ActiveBuffer());
    SetState(DataSetState::Edit);
    SendDataEvent(DataEvent::RecordChange);
    DoAfterEdit();
}

void DataSet::UpdateRecord()
{
    if (!isEditState(state_) && state_ != DataSetState::SetKey) DatabaseError(kNotEditing);
    SendDataEvent(DataEvent::UpdateRecord);
}

void DataSet::Post()
{
    // Controls hand over their pending text first, so the hook and the required-field check below
    // see what the user typed.
    UpdateRecord();
    if (!isEditState(state_)) return;
    SendDataEvent(DataEvent::CheckBrowseMode);
    DoBeforePost();  // the silent abort leaves the record as it is, in its state
    CheckRequiredFields();
    CheckOperation([this] { InternalPost(); }, OnPostError);
    SetState(DataSetState::Browse);
    // Not exact, because the record just posted may no longer be found where it was; a neighbour
    // is then taken.
    Resync(ResyncMode::None);
    DoAfterPost();
}

void DataSet::AddRecordWith(const std::vector<Variant>& values, bool append)
{
    append ? Append() : Insert();
    // Values go to fields in order. Surplus values are ignored, and fields without one keep what
    // the new record started with.
    for (std::size_t i = 0; i < values.size() && i < fields_.size(); ++i) fields_[i]->SetValue(values[i]);
    UpdateRecord();
    SendDataEvent(DataEvent::CheckBrowseMode);
    DoBeforePost();
    CheckRequiredFields();
    CheckOperation([this, append] { InternalAddRecord(ActiveBuffer(), append); }, OnPostError);
    SetState(DataSetState::Browse);
    Resync(ResyncMode::None);
    DoAfterPost();
}

void DataSet::Cancel()
{
    if (!isEditState(state_)) return;
    SendDataEvent(DataEvent::CheckBrowseMode);
    DoBeforeCancel();
    // Remembered before the state changes: giving up an insert moves to another record and so
    // needs the scroll hooks, while giving up an edit does not.
    bool wasInsert = state_ == DataSetState::Insert;
    if (wasInsert) DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    SetState(DataSetState::Browse);
    Resync(ResyncMode::None);
    DoAfterCancel();
    if (wasInsert) DoAfterScroll();
}

void DataSet::Delete()
{
    CheckActive();
    // A new record is not in the table yet, so deleting it means cancelling the insert.
    if (state_ == DataSetState::Insert || state_ == DataSetState::SetKey) {
        Cancel();
        return;
    }
    if (recordCount_ == 0) DatabaseError(fmt(kEmpty, {name_}));
    // A dataset that cannot be modified refuses a delete as it refuses an edit, rather
    // than reporting a delete that its table would not make.
    CheckCanModify();
    SendDataEvent(DataEvent::CheckBrowseMode);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    SetState(DataSetState::Browse);
    Resync(ResyncMode::None);
    DoAfterDelete();
    DoAfterScroll();
}

void DataSet::Refresh()
{
    CheckBrowseMode();
    UpdateCursorPos();
    InternalRefresh();
    Resync(ResyncMode::None);
}

void DataSet::CheckBrowseMode()
{
    CheckActive();
    SendDataEvent(DataEvent::CheckBrowseMode);
    if (isEditState(state_)) {
        // Pending text is collected first because storing it is what may set modified_; a record
        // still unchanged afterwards is cancelled instead of posted.
        UpdateRecord();
        if (modified_) Post();
        else Cancel();
    }
}

// --- Notifications -----------------------------------------------------------------------

void DataSet::DisableControls()
{
    // Calls nest, and only the outermost one notes the state that EnableControls compares with at
    // the end.
    if (disableCount_ == 0) {
        disableState_ = state_;
        pendingChange_ = false;
        pendingLayout_ = false;
    }
    ++disableCount_;
}

void DataSet::EnableControls()
{
    if (disableCount_ == 0) return;
    if (--disableCount_ != 0) return;
    if (disableState_ != state_) NotifyDataSources(DataEvent::UpdateState);
    // However many changes were held back, followers get one event. A layout change stands for a
    // data change too, so the second is not sent.
    if (disableState_ != DataSetState::Inactive && state_ != DataSetState::Inactive) {
        if (pendingLayout_) NotifyDataSources(DataEvent::LayoutChange);
        else if (pendingChange_) NotifyDataSources(DataEvent::DataSetChange);
    }
}

void DataSet::SendDataEvent(DataEvent event, Field* field, int distance)
{
    if (event == DataEvent::FieldChange && field) {
        // Calculated and lookup fields are not stored, so setting one gives no reason to post the
        // record.
        if (field->kind_ == FieldKind::Data || field->kind_ == FieldKind::InternalCalc) modified_ = true;
        // Recalculated before followers are told, so they read calculated values that match the
        // changed field.
        if (state_ != DataSetState::SetKey && autoCalcFields_ && isEditState(state_)) GetCalcFields(ActiveBuffer());
    }
    if (disableCount_ == 0 && state_ != DataSetState::BlockRead) {
        NotifyDataSources(event, field, distance);
    } else if (event == DataEvent::LayoutChange) {
        // State, update and browse-check requests are not remembered here: EnableControls compares
        // the state itself, and the other two concern only the moment they are sent.
        pendingLayout_ = true;
    } else if (event != DataEvent::UpdateState && event != DataEvent::UpdateRecord && event != DataEvent::CheckBrowseMode) {
        pendingChange_ = true;
    }
    // The field's own change event comes after the followers, and also while controls are
    // disabled.
    if (event == DataEvent::FieldChange && field) field->Change();
}

void DataSet::NotifyDataSources(DataEvent event, Field* field, int distance)
{
    // A follower may leave the list during the round, so the loop walks a copy and tells only
    // those still registered.
    auto sources = dataSources_;
    for (DataSetFollower* s : sources)
        if (std::find(dataSources_.begin(), dataSources_.end(), s) != dataSources_.end())
            s->FollowDataEvent(event, field, distance);
}

}  // namespace platform
