#pragma once
// The file dataset: opens its table file (creating it from DbfFields when it is missing),
// shared or exclusive, read-only when asked, and writes every new, changed, deleted or
// recalled record under the engine's append or record lock.
//
// A lock that cannot be taken is first offered to the lock-failed event of the write
// (which may ask for another try); when it is finally refused the write is not made and
// the dataset operation fails: Post and Delete raise the dataset error, whose text ends
// in "Lock failed [Post]" (or Insert, Delete, Restore), and nothing after them runs.
#include <functional>
#include <string>

#include "engine/udvcds.h"

namespace engine {

class TDvFileDataSet : public TDvCDataSet {
public:
    // The write that met a refused lock; set retry to try the lock again.
    using LockFailedEvent = std::function<void(TDvFileDataSet& sender, bool& retry)>;

    TDvFileDataSet() = default;
    ~TDvFileDataSet() override;

    bool CreateIfNotFound = true;
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool on);  // reopens an open table so that the sharing applies

    LockFailedEvent OnALockFailedOnInsert, OnRLockFailedOnDelete, OnRLockFailedOnPost, OnRLockFailedOnRestore;

protected:
    bool OpenTable(const std::string& name) override;
    void AppendWithLock() override;
    void DeleteWithLock() override;
    void RestoreWithLock() override;
    void ReplaceWithLock() override;

private:
    enum class Write { Append, Delete, Restore, Replace };
    void WriteWithLock(Write write);

    bool exclusive_ = false;
};

}  // namespace engine
