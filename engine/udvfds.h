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
#include <memory>
#include <string>
#include <vector>

#include "engine/udvcds.h"

namespace engine {

class TDvFileDataSet : public TDvCDataSet {
public:
    // The write that met a refused lock; set retry to try the lock again.
    using LockFailedEvent = std::function<void(TDvFileDataSet& sender, bool& retry)>;

    TDvFileDataSet() = default;
    ~TDvFileDataSet() override;

    enum class TCreateIndexType { ciNotFound = 0, ciAlways = 1, ciVerifyHeader = 2, ciNever = 3 };
    using BeforeMakeIndexEvent = std::function<void(const std::string& name, bool& canMake)>;
    using AfterMakeIndexEvent = std::function<void(const std::string& name)>;

    TCreateIndexType CreateIndex = TCreateIndexType::ciNotFound;
    bool AutoFixRecCount = false;
    // Tag definitions in pairs of lines: "NAME,D,U,key expression", then the FOR line.
    std::vector<std::string> IndexList;
    BeforeMakeIndexEvent OnBeforeMakeIndex;
    AfterMakeIndexEvent OnAfterMakeIndex;

    bool CreateIfNotFound = true;
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool on);  // reopens an open table so that the sharing applies

    LockFailedEvent OnALockFailedOnInsert, OnRLockFailedOnDelete, OnRLockFailedOnPost, OnRLockFailedOnRestore;

    // --- Index, seek and lock operations ----------------------------------------------
    bool Find(const std::string& key);
    bool FindExact(const std::string& key);
    bool FindNear(const std::string& key);
    bool SetOrderToTag(const std::string& tag);
    bool SetIndexTo(const std::string& fileName);
    void CloseIndexes();
    std::string CurrentTag();
    void Reindex();
    bool IndexOnOne(const std::string& expression, const std::string& fileName);
    bool ALock();
    bool RLock();
    void UnLock();

    bool Locate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                platform::LocateOptions options) override;
    std::unique_ptr<platform::Stream> CreateBlobStream(platform::Field& field, platform::BlobStreamMode mode) override;

protected:
    bool IsSequenced() override;
    bool KeepsTableOpen() override;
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

// The table component the forms and the data module place: the file dataset as it is.
class TDvDbf : public TDvFileDataSet {};

}  // namespace engine
