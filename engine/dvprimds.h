#pragma once
// The primitive dataset: the dataset contract (record buffers, bookmarks, cursor, field
// data, calculated fields) expressed once in terms of cursor primitives that a subclass
// implements over its storage. Every primitive answers a result code: 0 for success,
// 1402 before the first record, 1403 after the last, anything else an error; one check
// turns the codes into exceptions. The bookmark of a record is its physical number.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/dataset.h"

namespace engine {

namespace dvi {
constexpr int kOk = 0;
constexpr int kOpenFailed = 1401;  // the table could not be opened, no better code known
constexpr int kBof = 1402;         // before the first record
constexpr int kEof = 1403;         // after the last record
constexpr int kNoFileName = 1404;  // the table file's name is empty
}  // namespace dvi

class TDvPrimDataset : public platform::DataSet {
public:
    ~TDvPrimDataset() override;

    bool BookmarkValid(const platform::Bookmark& bookmark) override;
    int CompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b) override;
    bool Locate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                platform::LocateOptions options) override;
    std::vector<platform::Variant> Lookup(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                                          const std::string& resultFields) override;
    bool GetCurrentRecord(platform::RecordBuffer& buffer) override;

    int RecordSize() const { return recordSize_; }
    int BookmarkSize() const { return bookmarkSize_; }

protected:
    TDvPrimDataset() = default;

    // The error check: 0 passes, anything else raises the dataset error of its code.
    void Check(int code);

    // --- Cursor primitives --------------------------------------------------------------
    virtual std::string DviErrorText(int code) { return std::to_string(code); }
    virtual bool DviIsEmpty() { return IsEmpty(); }
    virtual int DviSetToBegin() = 0;
    virtual int DviSetToEnd() = 0;
    virtual int DviOpen() = 0;
    virtual int DviClose() = 0;
    virtual int DviGetRecordCount() = 0;
    virtual int DviForceReread() = 0;
    virtual int DviAppend(platform::RecordBuffer& buffer) = 0;
    virtual int DviInsert(platform::RecordBuffer& buffer) = 0;
    virtual int DviDelete() = 0;
    virtual int DviInitRecord(platform::RecordBuffer& buffer) = 0;
    virtual int DviPost(platform::RecordBuffer& buffer) = 0;
    virtual int DviGetRecordSize() = 0;
    virtual int DviGetRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) = 0;
    virtual int DviGetNextRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) = 0;
    virtual int DviGetPriorRecord(platform::RecordBuffer* buffer, std::int32_t& recNo) = 0;
    // One field's value out of a record buffer; blank is set when the field is null.
    virtual int DviGetFieldData(const platform::Field& field, const platform::RecordBuffer& buffer, bool& blank,
                                platform::Variant* destination) = 0;
    // One field's value into a record buffer; none clears the field.
    virtual int DviSetFieldData(const platform::Field& field, platform::RecordBuffer& buffer,
                                const platform::Variant* value) = 0;
    virtual int DviGo(std::int32_t recNo) = 0;
    virtual bool DviLocate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                           platform::LocateOptions options) = 0;
    virtual std::vector<platform::Variant> DviLookup(const std::string& keyFields,
                                                     const std::vector<platform::Variant>& keyValues,
                                                     const std::string& resultFields) = 0;
    virtual int DviGetBookmarkSize() = 0;
    virtual int DviGotoBookmark(const platform::Bookmark& bookmark) = 0;
    virtual int DviSetToBookmark(platform::Bookmark& destination) = 0;
    virtual int DviCompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b, int& result) = 0;

    // --- The dataset contract -------------------------------------------------------------
    void OpenCursor(bool infoQuery) override;
    void CloseCursor() override;
    bool IsCursorOpen() const override { return cursorOpen_; }
    void InternalOpen() override;
    void InternalClose() override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalGotoBookmark(const platform::Bookmark& bookmark) override;
    void InternalInitRecord(platform::RecordBuffer& buffer) override;
    void InternalAddRecord(platform::RecordBuffer& buffer, bool append) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalEdit() override;
    void InternalRefresh() override;
    platform::GetResult GetRecord(platform::RecordBuffer& buffer, platform::GetMode mode, bool doCheck) override;
    int GetRecordSize() const override { return recordSize_; }
    int GetRecordCount() override;
    int GetRecNo() override;
    void SetRecNoValue(int value) override;
    bool IsSequenced() override { return !Filtered(); }
    bool FindRecord(bool restart, bool goForward) override;
    void DoOnNewRecord() override;
    bool GetRecordFieldData(const platform::RecordBuffer& buffer, const platform::Field& field,
                            platform::Variant& value) override;
    void SetRecordFieldData(platform::RecordBuffer& buffer, const platform::Field& field,
                            const platform::Variant& value) override;
    platform::RecordBuffer* FieldAccessBuffer() override;

    // A buffer with no record in it: no values, no calculated values, no bookmark.
    static void ZeroBuffer(platform::RecordBuffer& buffer);

private:
    bool cursorOpen_ = false;
    int recordSize_ = 0;
    int bookmarkSize_ = 0;
};

}  // namespace engine
