#pragma once
// The command dataset: a dataset over a work area that can be made read-only and that
// carries the scroll link, the parameterless routine a form sets on a master table to
// follow its moves (called after every scroll and after a cancel, before the handlers).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ucommon.h"

namespace engine {

class TDvCDataSet : public TDvDataSet {
public:
    using ScrollLink = std::function<void()>;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    // Stores the link (an empty one detaches) and calls it at once when set.
    void SetScrollLink(ScrollLink link);
    bool HasScrollLink() const { return static_cast<bool>(scrollLink_); }

    void SyncCursor() override;
    void DetachLinks() override { scrollLink_ = nullptr; }

    // --- dBase commands on the open table ---------------------------------------------
    // Each selects the table's work area first: on a closed table that records error 1103
    // and asks the program to end.
    //
    // An empty expression clears the filter (or the WHILE range). A text that does not
    // compile leaves none and raises the dataset error with the engine's text. A current
    // record outside the new filter or range gives way to the last record that passes
    // (none at all for an empty range).
    void SetFilterTo(const std::string& expression);
    // SetFilterTo followed by GoTop, for a caller that starts from the first record that
    // passes anyway: the filter is set as SetFilterTo sets it, and the dataset goes
    // straight to the top, without first looking for the last record that passes (on a
    // filter that lets nothing through that look alone reads the whole table).
    void SetFilterToAndGoTop(const std::string& expression);
    void SetWhileTo(const std::string& expression);
    bool IsWhileOn();
    // The WHILE range as SetWhileTo last set it ("" for none).
    const std::string& WhileText() const { return whileText_; }
    // Records the current order, filter, WHILE range and deleted setting let through; the
    // engine is back on the dataset's record afterwards.
    int GetFilteredCount();
    void Go(std::int32_t recNo);
    // 0 re-reads the current record as the file holds it (one this area holds locked and
    // has read under the lock comes from memory: nobody else can change it meanwhile).
    void Skip(int n);
    void GoTop();
    void GoBottom();
    int RecCount();
    bool IsEof();
    bool Deleted();
    bool Pack();
    bool Zap();
    // On a shared table the caller holds the append lock. A failure stays in the engine's
    // error slot after the dataset is back on its record.
    void AppendFrom(const std::string& fileName);
    std::string FieldAsKey(const std::string& fieldName);
    int FieldAsInteger(const std::string& fieldName);

protected:
    TDvCDataSet() = default;
    bool GetCanModify() override { return !readOnly_; }
    void DoAfterScroll() override;
    void DoAfterCancel() override;

private:
    // Sets the engine's filter and the dataset's own record of it; a text that does not
    // compile raises the dataset error.
    void applyFilter(const std::string& expression);

    bool readOnly_ = false;
    std::string whileText_;
    ScrollLink scrollLink_;
};

}  // namespace engine
