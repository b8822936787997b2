#pragma once
// The dataset base: states, a window of record buffers around the current record,
// bookmarks, navigation, editing with its events, field objects, and the notifications
// sent to data sources. A subclass supplies the cursor through the protected hooks
// (InternalOpen, GetRecord, InternalPost, ...). Pure C++, main thread only.
//
// Record buffers hold typed values: `data` is laid out by the subclass, `calc` holds the
// calculated fields (by Field::Offset), and every buffer carries its bookmark and flag.
// A GetRecord implementation computes the calculated fields of each record it reads
// (GetCalcFields), so they are right for every fetched record.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/stream.h"
#include "platform/core/values.h"

namespace platform {

class DataSource;
class DataLink;

enum class DataSetState {
    Inactive,
    Browse,
    Edit,
    Insert,
    SetKey,
    CalcFields,
    Filter,
    NewValue,
    OldValue,
    CurValue,
    BlockRead,
    InternalCalc,
    Opening
};

// Edit or Insert: a record open for changes, which Post writes and Cancel drops.
constexpr bool isEditState(DataSetState s) noexcept { return s == DataSetState::Edit || s == DataSetState::Insert; }
// The edit modes: those two and SetKey, where typed values also go into the record buffer.
constexpr bool isEditMode(DataSetState s) noexcept { return isEditState(s) || s == DataSetState::SetKey; }

enum class GetMode { Current, Next, Prior };
enum class GetResult { Ok, Bof, Eof, Error };
enum class BookmarkFlag { Current, Bof, Eof, Inserted };
enum class DataAction { Fail, Abort, Retry };
enum class DataEvent {
    FieldChange,
    RecordChange,
    DataSetChange,
    DataSetScroll,
    LayoutChange,
    UpdateRecord,
    UpdateState,
    CheckBrowseMode,
    FocusControl
};

// What the dataset asks of each data source that follows it: to hear its events and its
// end, and how many rows the widest of the source's links shows. The data sources answer
// it from the unit above, so the dataset needs nothing of theirs.
class DataSetFollower {
public:
    virtual void FollowDataEvent(DataEvent event, Field* field, int distance) = 0;
    virtual void FollowDataSetGone() = 0;
    virtual int RowsWanted() const = 0;
    virtual ~DataSetFollower() = default;
};

enum class ResyncMode : unsigned { None = 0, Exact = 1, Center = 2 };
constexpr ResyncMode operator|(ResyncMode a, ResyncMode b) { return ResyncMode(unsigned(a) | unsigned(b)); }
constexpr bool hasFlag(ResyncMode m, ResyncMode f) { return (unsigned(m) & unsigned(f)) != 0; }

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A 4-byte bookmark; an empty one stands for "no bookmark".
class Bookmark {
public:
    Bookmark() = default;
    static Bookmark fromInt32(std::int32_t value);
    std::int32_t toInt32() const;
    bool empty() const { return empty_; }
    const std::array<std::uint8_t, 4>& bytes() const { return bytes_; }
    bool operator==(const Bookmark&) const = default;

private:
    std::array<std::uint8_t, 4> bytes_{};
    bool empty_ = true;
};

// Values of a record buffer a subclass decodes on first look: the record's bytes as the
// subclass read them and, by index of RecordBuffer::data, whether that value still waits
// for them. A move then costs a copy of the bytes, not a conversion of every field.
struct UndecodedValues {
    std::vector<std::uint8_t> bytes;
    std::vector<bool> waiting;
    bool any = false;
};

struct RecordBuffer {
    // The subclass's record image. A value waiting in `undecoded` is put into data the
    // first time it is read, from a read-only buffer too: hence mutable.
    mutable std::vector<Variant> data;
    mutable UndecodedValues undecoded;
    std::vector<Variant> calc;  // calculated fields; null = no value
    std::int32_t recNo = 0;     // record info: the record's number
    BookmarkFlag flag = BookmarkFlag::Current;
    Bookmark bookmark;
};

// The general dataset error: "Dataset error: " followed by the detail.
[[noreturn]] void RaiseDatasetError(const std::string& detail);

class DataSet : public FieldOwner {
public:
    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // --- Opening and state ------------------------------------------------------------
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    DataSetState State() const { return state_; }
    bool Modified() const { return modified_; }
    bool CanModify() { return GetCanModify(); }
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool on) { autoCalcFields_ = on; }
    // Filters belong to the subclass; these only mirror them.
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool on) { filtered_ = on; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& text) { filter_ = text; }

    // --- Navigation -------------------------------------------------------------------
    // Several record reads held together (a grid's window, a walk over every record): a
    // dataset over shared files may make them all in one turn of its sharing bracket, so
    // other desktops' writes wait until it ends. Held only while records are read, never
    // across user input or writes to other tables.
    class ReadRun {
    public:
        explicit ReadRun(DataSet& dataset) : dataset_(dataset) { dataset_.BeginReadRun(); }
        ~ReadRun() { dataset_.EndReadRun(); }
        ReadRun(const ReadRun&) = delete;
        ReadRun& operator=(const ReadRun&) = delete;

    private:
        DataSet& dataset_;
    };
    // Record reads held together that may run twice: a dataset over shared files may read
    // them first without keeping other desktops out, and when another desktop wrote
    // meanwhile run `work` again inside a ReadRun. `work` therefore starts from the
    // cursor's place and from its own state each time (sums from zero), and writes
    // nothing. The cursor is put back by the subclass, the window by the window's fill.
    virtual void RunReads(const std::function<void()>& work)
    {
        ReadRun run(*this);
        work();
    }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    int RecordCount() { return Active() ? GetRecordCount() : 0; }
    int RecNo() { return GetRecNo(); }
    void SetRecNo(int value) { SetRecNoValue(value); }
    bool FindFirst() { return FindRecord(true, true); }
    bool FindLast() { return FindRecord(true, false); }
    bool FindNext() { return FindRecord(false, true); }
    bool FindPrior() { return FindRecord(false, false); }
    virtual bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, LocateOptions options);
    // The result fields' values (one per name) of the record found, without moving;
    // empty when nothing is found.
    virtual std::vector<Variant> Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                                        const std::string& resultFields);

    // --- Editing ----------------------------------------------------------------------
    void Insert();
    void Append();  // both add the new record where the subclass puts it
    void Edit();
    virtual void Post();
    virtual void Cancel();  // nothing when closed or browsing
    void Delete();
    void Refresh();
    void CheckBrowseMode();
    void UpdateRecord();  // editors push their pending text into the fields
    void InsertRecord(const std::vector<Variant>& values) { AddRecordWith(values, false); }
    void AppendRecord(const std::vector<Variant>& values) { AddRecordWith(values, true); }

    // --- Bookmarks --------------------------------------------------------------------
    Bookmark GetBookmark();
    void GotoBookmark(const Bookmark& bookmark);
    virtual bool BookmarkValid(const Bookmark& bookmark);
    virtual int CompareBookmarks(const Bookmark& a, const Bookmark& b);

    // --- Controls ---------------------------------------------------------------------
    void DisableControls();
    void EnableControls();  // at 0, sends what changed meanwhile
    bool ControlsDisabled() const { return disableCount_ != 0; }

    // --- Fields -----------------------------------------------------------------------
    FieldDefs& GetFieldDefs() { return fieldDefs_; }
    void InitFieldDefs();  // rebuilds the definitions (InternalInitFieldDefs)
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& GetField(int index) const { return *fields_.at(index); }
    Field* FindField(const std::string& fieldName) const;  // without regard to case
    Field& FieldByName(const std::string& fieldName) const;
    // A persistent field owned by the dataset; kind Calculated for calculated fields.
    template <class F> F& AddField(const std::string& fieldName, FieldKind kind = FieldKind::Data, int size = 0)
    {
        auto f = std::make_unique<F>();
        F& ref = *f;
        AdoptField(std::move(f), fieldName, kind, size);
        return ref;
    }
    void AdoptField(std::unique_ptr<Field> field, const std::string& fieldName, FieldKind kind, int size);
    bool DefaultFields() const { return defaultFields_; }

    // --- Events (in the platform's order) -----------------------------------------
    using NotifyEvent = std::function<void(DataSet&)>;
    using ErrorEvent = std::function<void(DataSet&, const Exception&, DataAction&)>;
    NotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    NotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    NotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    NotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    NotifyEvent OnNewRecord, OnCalcFields;
    ErrorEvent OnPostError, OnEditError, OnDeleteError;

    // --- Window (for data links and the subclass) ------------------------------------
    int BufferCount() const { return bufferCount_; }
    int WindowRecordCount() const { return recordCount_; }
    int ActiveRecord() const { return activeRecord_; }
    RecordBuffer& ActiveBuffer() { return buffers_[activeRecord_]; }
    RecordBuffer* CalcBuffer() const { return calcBuffer_; }
    void Resync(ResyncMode mode);
    void UpdateCursorPos();
    void CursorPosChanged() { currentRecord_ = -1; }

    // Reading a field (of the buffer the state chooses); used by Field.
    virtual bool GetFieldData(const Field& field, Variant& value);
    virtual void SetFieldData(Field& field, const Variant& value);
    // A stream on a memo field of the active record. One made for writing starts empty;
    // when it is done it sends the field's change (SendDataEvent), so the dataset is
    // modified and the controls hear of it.
    virtual std::unique_ptr<Stream> CreateBlobStream(Field& field, BlobStreamMode mode);
    // Sends a notification: a field change marks the record modified, recomputes the
    // calculated fields and runs the field's OnChange; then the data sources hear of it
    // unless the controls are disabled.
    void SendDataEvent(DataEvent event, Field* field = nullptr, int distance = 0);

protected:
    // --- Hooks of the cursor ----------------------------------------------------------
    virtual void OpenCursor(bool infoQuery);
    virtual void CloseCursor();
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalGotoBookmark(const Bookmark& bookmark) = 0;
    virtual void InternalSetToRecord(RecordBuffer& buffer);
    virtual void InternalInitRecord(RecordBuffer& buffer) = 0;
    virtual void InternalAddRecord(RecordBuffer& buffer, bool append) = 0;
    virtual void InternalPost() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalEdit() {}
    virtual void InternalCancel() {}
    virtual void InternalInsert() {}
    virtual void InternalRefresh() = 0;
    virtual void InternalHandleException();
    virtual void InternalInitFieldDefs() = 0;
    virtual GetResult GetRecord(RecordBuffer& buffer, GetMode mode, bool doCheck) = 0;
    virtual int GetRecordSize() const { return 0; }
    virtual int GetRecordCount() { return -1; }
    virtual int GetRecNo() { return -1; }
    virtual void SetRecNoValue(int value) {}
    virtual bool GetCanModify() { return true; }
    virtual bool IsSequenced() { return true; }
    virtual void ClearCalcFields(RecordBuffer& buffer);
    virtual bool GetCurrentRecord(RecordBuffer& buffer) { return false; }
    virtual bool FindRecord(bool restart, bool goForward) { return false; }
    // Begin and end a run of record reads (ReadRun); they nest. Ending never throws.
    virtual void BeginReadRun() {}
    virtual void EndReadRun() noexcept {}
    // Whether RunReads may run its work twice (the window is then kept before a fill).
    virtual bool ReadsMayRunTwice() { return false; }
    virtual std::unique_ptr<Field> CreateFieldOfType(FieldType type);
    // Bookmark data and flag of a buffer.
    virtual Bookmark GetBookmarkData(const RecordBuffer& buffer) const { return buffer.bookmark; }
    virtual void SetBookmarkData(RecordBuffer& buffer, const Bookmark& b) { buffer.bookmark = b; }
    virtual BookmarkFlag GetBookmarkFlag(const RecordBuffer& buffer) const { return buffer.flag; }
    virtual void SetBookmarkFlag(RecordBuffer& buffer, BookmarkFlag f) { buffer.flag = f; }
    // A data field's value in a record buffer; false when blank.
    virtual bool GetRecordFieldData(const RecordBuffer& buffer, const Field& field, Variant& value) = 0;
    virtual void SetRecordFieldData(RecordBuffer& buffer, const Field& field, const Variant& value) = 0;
    // The buffer a field access reads or writes in this state, or none.
    virtual RecordBuffer* FieldAccessBuffer();

    // --- Events, overridable --------------------------------------------------------
    virtual void DoBeforeOpen() { fire(BeforeOpen); }
    virtual void DoAfterOpen() { fire(AfterOpen); }
    virtual void DoBeforeClose() { fire(BeforeClose); }
    virtual void DoAfterClose() { fire(AfterClose); }
    virtual void DoBeforeInsert() { fire(BeforeInsert); }
    virtual void DoAfterInsert() { fire(AfterInsert); }
    virtual void DoBeforeEdit() { fire(BeforeEdit); }
    virtual void DoAfterEdit() { fire(AfterEdit); }
    virtual void DoBeforePost() { fire(BeforePost); }
    virtual void DoAfterPost() { fire(AfterPost); }
    virtual void DoBeforeCancel() { fire(BeforeCancel); }
    virtual void DoAfterCancel() { fire(AfterCancel); }
    virtual void DoBeforeDelete() { fire(BeforeDelete); }
    virtual void DoAfterDelete() { fire(AfterDelete); }
    virtual void DoBeforeScroll() { fire(BeforeScroll); }
    virtual void DoAfterScroll() { fire(AfterScroll); }
    virtual void DoOnNewRecord() { fire(OnNewRecord); }
    virtual void DoOnCalcFields() { fire(OnCalcFields); }

    // --- Helpers for subclasses -------------------------------------------------------
    // For the subclass's destructor: closes without the close events, as nothing that
    // handles them may still be there.
    void CloseDestroying();
    void CheckActive() const;
    void CheckInactive() const;
    void CheckCanModify();
    void SetState(DataSetState value);
    DataSetState SetTempState(DataSetState value);  // no notifications
    void RestoreState(DataSetState old);
    void ClearBuffers();
    void GetCalcFields(RecordBuffer& buffer);
    void CreateFields();
    void DestroyFields();  // the default fields
    void BindFields(bool binding);
    RecordBuffer& TempBuffer() { return tempBuffer_; }
    // The buffer that field access reads in CalcFields state (lookups read a found record there).
    void SetCalcBuffer(RecordBuffer* buffer) { calcBuffer_ = buffer; }
    void NotifyDataSources(DataEvent event, Field* field = nullptr, int distance = 0);
    void SetModified(bool on) { modified_ = on; }
    void SetBof(bool on) { bof_ = on; }
    void SetEof(bool on) { eof_ = on; }

private:
    friend class DataSource;
    friend class DataLink;
    // What a field asks of its dataset.
    bool OwnerActive() const override { return Active(); }
    bool OwnerCanModify() override { return CanModify(); }
    void OwnerInitFieldDefs() override { InitFieldDefs(); }
    bool OwnerGetFieldData(const Field& field, Variant& value) override { return GetFieldData(field, value); }
    void OwnerSetFieldData(Field& field, const Variant& value) override { SetFieldData(field, value); }
    std::unique_ptr<Stream> OwnerBlobStream(Field& field, BlobStreamMode mode) override
    {
        return CreateBlobStream(field, mode);
    }
    void fire(const NotifyEvent& e)
    {
        if (e) e(*this);
    }
    void CheckOperation(const std::function<void()>& operation, const ErrorEvent& onError);
    void GoToEnd(bool first);
    void BeginInsertAppend();
    void EndInsertAppend();
    void InitRecord(RecordBuffer& buffer);
    void CheckRequiredFields();
    void AddRecordWith(const std::vector<Variant>& values, bool append);
    void SetCurrentRecord(int index);
    bool GetNextRecord(int& shift);
    bool GetPriorRecord(int& shift);
    void GetNextRecords();
    void GetPriorRecords();
    // Fills the window by `fill` as one RunReads, the window put back before it runs again.
    void FillWindow(void (DataSet::*fill)());
    void FillNext();
    void FillPrior();
    void ActivateBuffers();
    void MoveSpareTo(int index);
    void SetBufferCount(int count);
    // Runs `fill` with the window's buffers held still: a buffer count a data link asks for
    // meanwhile (a grid laid out again while an engine wait lets the events run) is made
    // once the outermost fill has ended.
    void HoldingWindow(const std::function<void()>& fill);
    void ResyncWindow(ResyncMode mode);
    void UpdateBufferCount();
    void SetActiveRecordIndex(int index);
    void FreeBuffers();
    void AllocateBuffers();
    void CalcFieldCountChanged();

    std::string name_;
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    bool autoCalcFields_ = true;
    bool filtered_ = false;
    std::string filter_;
    bool bof_ = true, eof_ = true;
    bool defaultFields_ = false;
    bool cursorOpened_ = false;
    bool destroying_ = false;

    std::vector<RecordBuffer> buffers_;  // bufferCount_ + 1: the last is the spare
    RecordBuffer tempBuffer_;
    RecordBuffer* calcBuffer_ = nullptr;
    int bufferCount_ = 1;
    int recordCount_ = 0;
    int activeRecord_ = 0;
    int currentRecord_ = -1;
    int calcFieldCount_ = 0;
    int windowFills_ = 0;      // fills of the window under way
    int heldBufferCount_ = 0;  // a buffer count asked for during them, 0 when none

    int disableCount_ = 0;
    DataSetState disableState_ = DataSetState::Inactive;
    bool pendingChange_ = false, pendingLayout_ = false;

    FieldDefs fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<DataSetFollower*> dataSources_;
};

}  // namespace platform
