/*
 * Keeps a table as a vector of rows and answers the dataset base's calls on it. A test gives the
 * columns, fills rows and opens the dataset; the base then moves the cursor through GetRecord(),
 * which copies a row into a record buffer, and InternalPost() copies the active buffer back.
 * Deleted rows keep their slot and are only marked, so a record number never shifts and serves as
 * the bookmark too. The cursor is cur_ with the two flags atBof_ and atEof_, shared by the
 * navigation, posting and deleting methods.
 */
#pragma once
// An in-memory dataset for the tests of the dataset base: rows in physical order with a
// record number each, a cursor with its own before-first and after-last positions (as
// the table engine keeps them), new records added at the end, and a switch that makes
// writes fail as a refused record lock does.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/dataset.h"

namespace testsupport {

class MemDataSet : public platform::DataSet {
public:
    struct Column {
        std::string name;
        platform::FieldType type;
        int size = 0;
    };
    struct Row {
        std::vector<platform::Variant> values;
        bool deleted = false;
    };

    std::vector<Column> columns;
    std::vector<Row> rows;    // record number = index + 1
    bool refuseLock = false;  // posts and deletes fail
    int writes = 0;           // records written (posted, added or deleted)

    MemDataSet(std::string name, std::vector<Column> cols) : columns(std::move(cols)) { SetName(std::move(name)); }
    // Closes here because, once this destructor is done, a virtual call from the base no longer
    // reaches this class's InternalClose().
    ~MemDataSet() override { CloseDestroying(); }

    // Fills the table directly: neither the cursor nor `writes` changes. Give a value for each
    // column, as find() indexes the row by column.
    void AddRow(std::vector<platform::Variant> values) { rows.push_back({std::move(values), false}); }
    // `recNo` counts from 1 and `column` from 0. Deleted rows can still be read; a number out of
    // range throws std::out_of_range.
    const platform::Variant& Cell(int recNo, int column) const { return rows.at(recNo - 1).values.at(column); }

    using DataSet::Resync;

    // The record number the cursor stands on (0 before the first / after the last).
    int CursorRecNo() const { return atBof_ || atEof_ ? 0 : cur_ + 1; }

    // A miss returns before cur_ or the flags are touched, so the cursor stays where it was. On a
    // hit the flags must be cleared before Resync(), or GetRecord() would still answer Bof or Eof
    // for the current record.
    bool Locate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                platform::LocateOptions options) override
    {
        CheckBrowseMode();
        DoBeforeScroll();
        int i = find(keyFields, keyValues, options);
        if (i < 0) return false;
        cur_ = i;
        atBof_ = atEof_ = false;
        Resync(platform::ResyncMode::Exact | platform::ResyncMode::Center);
        DoAfterScroll();
        return true;
    }

    // Reads another row without moving the cursor: the row goes into the temporary buffer, and the
    // CalcFields state is on while the field's value is taken. The result holds one value, or none
    // when no row matches.
    std::vector<platform::Variant> Lookup(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                                          const std::string& resultFields) override
    {
        int i = find(keyFields, keyValues, {});
        if (i < 0) return {};
        platform::RecordBuffer& temp = TempBuffer();
        temp.data = rows[i].values;
        temp.recNo = i + 1;
        GetCalcFields(temp);
        platform::DataSetState old = SetTempState(platform::DataSetState::CalcFields);
        std::vector<platform::Variant> out;
        try {
            out.push_back(FieldByName(resultFields).Value());
        } catch (...) {
            // The old state comes back on the failing path too, or the dataset would stay in
            // CalcFields after an unknown field name.
            RestoreState(old);
            throw;
        }
        RestoreState(old);
        return out;
    }

    // A bookmark is a record number, good while the dataset is open and that row exists undeleted.
    bool BookmarkValid(const platform::Bookmark& b) override
    {
        if (b.empty() || !IsCursorOpen()) return false;
        int n = b.toInt32();
        return n >= 1 && n <= static_cast<int>(rows.size()) && !rows[n - 1].deleted;
    }

    int CompareBookmarks(const platform::Bookmark& a, const platform::Bookmark& b) override
    {
        if (a.empty() || b.empty()) return DataSet::CompareBookmarks(a, b);
        return a.toInt32() < b.toInt32() ? -1 : a.toInt32() > b.toInt32() ? 1 : 0;
    }

    // Defined after MemBlobStream, whose complete type it needs.
    std::unique_ptr<platform::Stream> CreateBlobStream(platform::Field& field, platform::BlobStreamMode mode) override;

protected:
    bool IsCursorOpen() const override { return open_; }
    // The order matters: definitions come from the columns, default fields from the definitions,
    // and only then can fields be bound. The cursor ends before the first row.
    void InternalOpen() override
    {
        open_ = true;
        GetFieldDefs().Update();
        if (DefaultFields()) CreateFields();
        BindFields(true);
        InternalFirst();
    }
    // Undoes InternalOpen() in reverse. The rows stay, so opening again finds the same data.
    void InternalClose() override
    {
        BindFields(false);
        if (DefaultFields()) DestroyFields();
        open_ = false;
    }
    void InternalInitFieldDefs() override
    {
        // Field numbers start at 1: the second column is field 2 and its value is values[1], hence
        // the "- 1" wherever a field number becomes an index.
        for (std::size_t i = 0; i < columns.size(); ++i)
            GetFieldDefs().Add(columns[i].name, columns[i].type, columns[i].size, false, static_cast<int>(i + 1));
    }
    // Sets only the flags; cur_ keeps its old value, which GetRecord() ignores while atBof_ holds.
    void InternalFirst() override
    {
        atBof_ = true;
        atEof_ = false;
    }
    void InternalLast() override
    {
        atEof_ = true;
        atBof_ = false;
    }
    // An empty bookmark counts as 0, so it ends after the last row, like one that is out of range
    // or whose row is deleted.
    void InternalGotoBookmark(const platform::Bookmark& b) override
    {
        int n = b.empty() ? 0 : b.toInt32();
        if (n >= 1 && n <= static_cast<int>(rows.size()) && !rows[n - 1].deleted) {
            cur_ = n - 1;
            atBof_ = atEof_ = false;
        } else {
            InternalLast();
        }
    }
    void InternalInitRecord(platform::RecordBuffer& buffer) override
    {
        buffer.data.assign(columns.size(), platform::Variant());
        buffer.recNo = 0;
        buffer.bookmark = {};
    }
    // `append` makes no difference, since an inserted record also goes to the end.
    void InternalAddRecord(platform::RecordBuffer& buffer, bool append) override { addRow(buffer); }
    void InternalPost() override
    {
        // Thrown before anything changes, so a refused post leaves the rows and `writes` as they
        // were.
        if (refuseLock) throw platform::Exception("Lock failed [Post]");
        if (State() == platform::DataSetState::Edit) {
            rows[cur_].values = ActiveBuffer().data;
            ++writes;
        } else {
            addRow(ActiveBuffer());
        }
    }
    void InternalDelete() override
    {
        if (refuseLock) throw platform::Exception("Lock failed [Delete]");
        rows[cur_].deleted = true;
        ++writes;
        // With rows 1, 2 and 3, deleting 2 moves to 3, deleting 3 then falls back to 1, and
        // deleting 1 sets both flags, as no row is left.
        int next = nextVisible(cur_);
        int prior = priorVisible(cur_);
        if (next >= 0) cur_ = next;
        else if (prior >= 0) cur_ = prior;
        else atBof_ = atEof_ = true;
    }
    void InternalRefresh() override {}
    // Moves the cursor as `mode` asks, skipping deleted rows, and fills `buffer` only when it
    // lands on one. With row 2 of 3 deleted, Next from before the first gives 1, then 3, then Eof;
    // Prior after that gives 3 again, because it starts from past the end.
    platform::GetResult GetRecord(platform::RecordBuffer& buffer, platform::GetMode mode, bool doCheck) override
    {
        using platform::GetResult;
        switch (mode) {
        case platform::GetMode::Current:
            if (atBof_) return GetResult::Bof;
            if (atEof_) return GetResult::Eof;
            if (cur_ < 0 || rows[cur_].deleted) return GetResult::Error;
            break;
        case platform::GetMode::Next: {
            if (atEof_) return GetResult::Eof;
            int i = atBof_ ? nextVisible(-1) : nextVisible(cur_);
            // cur_ stays on the last row found; on an empty table atBof_ stays set beside atEof_.
            if (i < 0) {
                atEof_ = true;
                return GetResult::Eof;
            }
            cur_ = i;
            atBof_ = false;
            break;
        }
        case platform::GetMode::Prior: {
            if (atBof_) return GetResult::Bof;
            int i = atEof_ ? priorVisible(static_cast<int>(rows.size())) : priorVisible(cur_);
            if (i < 0) {
                atBof_ = true;
                return GetResult::Bof;
            }
            cur_ = i;
            atEof_ = false;
            break;
        }
        }
        buffer.data = rows[cur_].values;
        buffer.recNo = cur_ + 1;
        buffer.flag = platform::BookmarkFlag::Current;
        buffer.bookmark = platform::Bookmark::fromInt32(cur_ + 1);
        // Calculated fields come last, once the row's values and record number are in the buffer.
        GetCalcFields(buffer);
        return GetResult::Ok;
    }
    int GetRecordCount() override
    {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return !r.deleted; }));
    }
    // The number is the physical one, so it has gaps after a delete. During a calculation it comes
    // from the record being calculated, not the active one.
    int GetRecNo() override
    {
        if (State() == platform::DataSetState::CalcFields) return CalcBuffer() ? CalcBuffer()->recNo : 0;
        return IsEmpty() ? 0 : ActiveBuffer().recNo;
    }
    // A number outside the rows returns before the scroll events, so nothing moves or fires.
    void SetRecNoValue(int value) override
    {
        // Moves to a physical record number, as the table engine does.
        if (value < 1 || value > static_cast<int>(rows.size())) return;
        CheckBrowseMode();
        DoBeforeScroll();
        cur_ = value - 1;
        atBof_ = atEof_ = false;
        Resync(platform::ResyncMode::Exact | platform::ResyncMode::Center);
        DoAfterScroll();
    }
    bool GetRecordFieldData(const platform::RecordBuffer& buffer, const platform::Field& field,
                            platform::Variant& value) override
    {
        // Field number 0 wraps round to a huge index, so it fails the range check and reads as
        // having no data.
        std::size_t i = static_cast<std::size_t>(field.FieldNo() - 1);
        if (i >= buffer.data.size()) return false;
        value = buffer.data[i];
        return !value.isNull();
    }
    void SetRecordFieldData(platform::RecordBuffer& buffer, const platform::Field& field,
                            const platform::Variant& value) override
    {
        std::size_t i = static_cast<std::size_t>(field.FieldNo() - 1);
        if (buffer.data.size() < columns.size()) buffer.data.resize(columns.size());
        // at() throws for a field that has no column here.
        buffer.data.at(i) = value;
    }

private:
    friend class MemBlobStream;
    void addRow(const platform::RecordBuffer& buffer)
    {
        rows.push_back({buffer.data, false});
        // Pads a short buffer to one value per column, which find() relies on.
        rows.back().values.resize(columns.size());
        cur_ = static_cast<int>(rows.size()) - 1;
        atBof_ = atEof_ = false;
        ++writes;
    }
    // `from` itself is left out, so -1 starts at the first row; priorVisible() likewise takes
    // rows.size() to start at the last.
    int nextVisible(int from) const
    {
        for (int i = from + 1; i < static_cast<int>(rows.size()); ++i)
            if (!rows[i].deleted) return i;
        return -1;
    }
    int priorVisible(int from) const
    {
        for (int i = from - 1; i >= 0; --i)
            if (!rows[i].deleted) return i;
        return -1;
    }
    // Scans in physical order for the first undeleted match, comparing as text and by case. Only
    // the first value is used, and `keyField` is one field's name. With partialKey, "Gar" finds
    // "Garcia", as the stored text is cut to three characters.
    int find(const std::string& keyField, const std::vector<platform::Variant>& values, platform::LocateOptions options)
    {
        const platform::FieldDef* def = GetFieldDefs().Find(keyField);
        if (!def || values.empty()) return -1;
        std::string wanted = values[0].toString();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (rows[i].deleted) continue;
            std::string have = rows[i].values[def->fieldNo - 1].toString();
            if (options.partialKey) have = have.substr(0, wanted.size());
            if (have == wanted) return i;
        }
        return -1;
    }

    bool open_ = false;
    // An index into `rows`, meaningful only while neither flag is set.
    int cur_ = -1;
    bool atBof_ = true, atEof_ = false;
};

// The memo of the active buffer. A writer starts empty and, when done, stores what was
// written into the buffer (which sends the field's change), as the table engine's does.
class MemBlobStream : public platform::MemoryStream {
public:
    // Keeps references, so the dataset and the field must outlive the stream.
    MemBlobStream(MemDataSet& ds, platform::Field& field, std::string bytes, bool writing)
        : MemoryStream(writing ? std::string() : std::move(bytes)), ds_(ds), field_(field), writing_(writing)
    {
    }
    // Storing happens only here, so a writer must be destroyed before the record is posted, or the
    // post misses its text. An exception is reported instead of leaving the destructor, which
    // would end the program.
    ~MemBlobStream() override
    {
        if (!writing_) return;
        try {
            ds_.SetFieldData(field_, platform::Variant(Bytes()));
        } catch (...) {
            platform::handleException(std::current_exception());
        }
    }

private:
    MemDataSet& ds_;
    platform::Field& field_;
    bool writing_;
};

inline std::unique_ptr<platform::Stream> MemDataSet::CreateBlobStream(platform::Field& field, platform::BlobStreamMode mode)
{
    platform::Variant v;
    GetFieldData(field, v);
    return std::make_unique<MemBlobStream>(*this, field, v.toString(), mode != platform::BlobStreamMode::Read);
}

}  // namespace testsupport
