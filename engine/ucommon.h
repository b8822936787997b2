#pragma once
// The dataset over one engine work area: the cursor primitives mapped onto the engine's
// navigation and writing commands, the record buffer's values exchanged with the work
// area's typed value buffer, the field definitions taken from the table, the field list
// text (DbfFields) and table creation from it, the engine's date, integer and float field
// classes, and the unit's start-up settings.
//
// Each record buffer holds typed values: data[0] is the deleted flag (Boolean), data[n]
// the value of table field n (text untrimmed, dates as date-times with 0 for none,
// numbers as integers or doubles, logicals as Booleans, memos as block numbers). A null
// value counts as that type's zero. A move copies the record's bytes into the buffer and
// a value is decoded from them the first time it is read, or before the buffer is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/decoderapido.h"
#include "engine/dvdbflow.h"
#include "engine/dvprimds.h"
#include "engine/navigate.h"
#include "platform/core/fields.h"

namespace engine {

enum class TDvTableLanguage { tlOem = 0, tlAnsi = 1 };

// One field of the open table.
struct TDTField {
    std::string name;  // up to 10 characters
    char type = 'C';
    std::uint16_t length = 0;
    std::uint16_t decimals = 0;
    std::uint16_t offset = 0;  // in the field-value area; the deleted flag is at 0
};

// The fields of the open table and where their values are: the work area's own value
// area, so the dataset reads and writes the engine's current record in place.
struct TDbfFieldProps {
    std::vector<TDTField> fields;
    std::uint8_t* values = nullptr;
    std::uint16_t copySize = 0;  // 0: the area is the engine's own
    // The table's own descriptors (place and size in the record's bytes), by field, from
    // which a record buffer's values are decoded when first asked for; empty when the
    // values are taken from the value area at once (a virtual table).
    std::vector<TDbfField> columns;
    // By field: the last date a date column decoded (see DateMemo).
    std::vector<DateMemo> dates;
};

// --- Field classes --------------------------------------------------------------------------
// The integer and float fields accept the field's dBase length (0 to 20) as their size.
class TDvIntegerField : public platform::IntegerField {
protected:
    void CheckTypeSize(int size) const override;
};

class TDvFloatField : public platform::FloatField {
protected:
    void CheckTypeSize(int size) const override;
};

// Dates shown and typed in the engine's date style; the style's blank text clears.
class TDvDateField : public platform::DateField {
public:
    void SetAsString(const std::string& value) override;

protected:
    void GetText(std::string& text, bool displayText) const override;
};

// A date text of the engine's style as a date-time (0 for a blank or, unless strict,
// an invalid text; strict converts any other non-empty text with the platform's
// conversion, which raises EConvertError).
double DateTextToDate(const std::string& text, bool strict);

// --- DbfFields lines -----------------------------------------------------------------------
// Parses "name, T, length, decimals"; false for a line of type X (dropped). The definition
// is checked and corrected (with a warning naming `owner`).
bool ParseFieldLine(const std::string& line, bool memoAsNumber, const std::string& owner, TDbfField& field);
// Corrects a definition the engine cannot create, with a warning when it changes.
void CheckFieldDef(TDbfField& field, const std::string& owner);

// --- The dataset ----------------------------------------------------------------------------
class TDvDataSet : public TDvPrimDataset {
public:
    ~TDvDataSet() override;

    // The table's field list, one "name, T, length, decimals" line per field.
    std::vector<std::string> DbfFields;
    const std::string& DbfFileName() const { return dbfFileName_; }
    void SetDbfFileName(const std::string& name);
    bool ShowProgress = true;
    TDvTableLanguage TableLanguage = TDvTableLanguage::tlOem;
    bool HideDeletedRecs() const { return hideDeletedRecs_; }
    void SetHideDeletedRecs(bool on);
    NotifyEvent BeforeRestore, AfterRestore;  // kept for the table component; never fired here

    int WorkArea() const { return workArea_; }
    const TDbfFieldProps* FieldProps() const { return fieldProps_.get(); }
    // Start of each named field's slot in the record image (by field number - 1).
    const std::vector<int>& FieldOffsets() const { return fieldOffsets_; }

    void Post() override;

    // Selects this dataset's work area (every command does so first); on a closed table it
    // records error 1103, asks the program to end and answers false: the caller then
    // leaves the engine alone, as the current area belongs to some other table.
    virtual bool SelectWorkArea(const std::string& routineTag);
    virtual void SyncCursor();
    virtual bool MemoAsNumber() { return false; }
    virtual void AfterStructureChange() {}
    virtual void DetachLinks() {}
    virtual bool KeepsTableOpen() { return true; }

    // The engine shows neither end of file nor beginning of file.
    bool IsEmptyDbf();
    // Goes to a record number; an invalid one leaves the dataset after its last record.
    int SafeGo(std::int32_t recNo);
    // Shows the record the engine now stands on (after a command moved the engine).
    void ResyncFromEngine();
    void DirectOpenClose(bool open);
    // Into Edit (unless editing already) and every field value to the engine.
    void EditWithFieldValues();
    // Every value of a record buffer still waiting for its record's bytes decoded now:
    // before a caller writes into the buffer's values itself.
    void DecodeBuffer(const platform::RecordBuffer& buffer);
    bool CreateTableFromFields();
    void FillDbfFieldsFromTable();

    // Reads held together as one unlocked read of the table's index (engine::ReadRun),
    // run again in a read section when another desktop wrote meanwhile.
    void RunReads(const std::function<void()>& work) override;

protected:
    TDvDataSet() = default;

    virtual void DoBeforeRestore()
    {
        if (BeforeRestore) BeforeRestore(*this);
    }
    virtual void DoAfterRestore()
    {
        if (AfterRestore) AfterRestore(*this);
    }
    virtual bool OpenTable(const std::string& name) = 0;
    virtual void AppendWithLock() = 0;
    virtual void DeleteWithLock() = 0;
    virtual void RestoreWithLock() = 0;
    virtual void ReplaceWithLock() = 0;

    std::unique_ptr<platform::Field> CreateFieldOfType(platform::FieldType type) override;
    void InternalCancel() override;
    void InternalInitFieldDefs() override;

    std::string DviErrorText(int code) override;
    bool DviIsEmpty() override { return IsEmptyDbf(); }
    int DviSetToBegin() override;
    int DviSetToEnd() override;
    int DviOpen() override;
    int DviClose() override;
    int DviGetRecordCount() override;
    int DviForceReread() override;
    int DviAppend(platform::RecordBuffer& buffer) override;
    int DviInsert(platform::RecordBuffer& buffer) override;
    int DviDelete() override;
    int DviInitRecord(platform::RecordBuffer& buffer) override;
    int DviPost(platform::RecordBuffer& buffer) override;
    int DviGetRecordSize() override;
    int DviGetRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override;
    int DviGetNextRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override;
    int DviGetPriorRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) override;
    int DviGetFieldData(const platform::Field& field, const platform::RecordBuffer& buffer, bool& blank,
                        platform::Variant* destination) override;
    int DviSetFieldData(const platform::Field& field, platform::RecordBuffer& buffer,
                        const platform::Variant* value) override;
    int DviGo(std::int32_t recNo) override { return SafeGo(recNo); }
    bool DviLocate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                   platform::LocateOptions options) override;
    std::vector<platform::Variant> DviLookup(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                                             const std::string& resultFields) override;
    int DviGetBookmarkSize() override { return 4; }
    int DviGotoBookmark(const platform::Bookmark& bookmark) override;
    int DviSetToBookmark(platform::Bookmark& destination) override;
    int DviCompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b, int& result) override;

    // The code a write left in the engine's error slot (0 when it was done).
    int WriteResult();
    // A run of record reads in one read section of the table's index.
    void BeginReadRun() override;
    void EndReadRun() noexcept override;
    bool ReadsMayRunTwice() override;

private:
    // Engine value area -> buffer, and buffer -> engine value area (all fields, or one).
    void ReadFieldValues(platform::RecordBuffer& buffer);
    // The value of field n (1-based) of the buffer, decoded from its record's bytes when it
    // still waits for them.
    void DecodeWaiting(const platform::RecordBuffer& buffer, std::size_t n);
    void WriteFieldValues(const platform::RecordBuffer& buffer, int fieldNo = 0);
    void ClearFlags() { atBegin_ = atEnd_ = false; }
    void ShowEmptyIfNoRecord();
    void ResetFieldProps();

    int workArea_ = 0;
    int recordSize_ = 0;
    bool atBegin_ = false, atEnd_ = false;
    std::string dbfFileName_;
    bool hideDeletedRecs_ = false;
    std::unique_ptr<TDbfFieldProps> fieldProps_;
    std::vector<int> fieldOffsets_;
    int readRuns_ = 0;
    std::unique_ptr<ReadBatch> readBatch_;
};

// --- Unit routines --------------------------------------------------------------------------
// Immediate handling of engine errors off (recorded only) or on; each answers the
// previous setting.
bool EngineExceptionsOff();
bool EngineExceptionsOn();
// An engine warning (OEM text) in the platform's plain message box.
void EngineWarning(const std::string& text);
// "%s" and "%d" are replaced in order by the arguments.
void EngineWarningFmt(const std::string& format, const std::vector<std::string>& arguments);
// The engine's separators, century switch and date style taken from the platform's
// format settings (part of the engine's start-up).
void DatasetStartup();

}  // namespace engine
