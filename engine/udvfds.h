#pragma once
// The file dataset: opens its table file (creating it from DbfFields when it is missing),
// shared or exclusive, read-only when asked, and writes every new, changed, deleted or
// recalled record under the engine's append or record lock.
//
// A lock that cannot be taken is first offered to the lock-failed event of the write
// (which may ask for another try); without an event the engine's notice "Lock failed
// [Post]" (or Insert, Delete, Restore) is shown once. When the lock is finally refused the
// write is not made and the dataset operation ends in the silent abort: Post and Delete
// raise platform::EAbort, the dataset keeps its state and the user's values, and nothing
// after them runs.
//
// Opening applies the index policy: the production index file (the table's name with
// MDX) is opened, or built from IndexList first, as CreateIndex says; index problems
// never fail the open and stay in the engine's error slot.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/dvndx.h"
#include "engine/udvcds.h"
#include "platform/core/stream.h"

namespace engine {

class MemoBlobStream;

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
    // For a small table other desktops seldom change (payment methods, families): a
    // FindExact of the key it looked up last, while the table still stands where that
    // look-up left it, answers without reading the index or the record, once the table's
    // change counter shows that no desktop has written it since. The counter is read once
    // per operation of the application (platform::currentOperation), at the first such
    // look-up in it, so a change another desktop made before an operation began is seen
    // by that operation; this process's own writes are seen at once.
    bool KeepsLookUps = false;
    // For a table whose same records an operation reads again at each of its turns (the
    // sale's lines, whose grid window every scan shows): records read and validated in one
    // operation of the application serve the next ones while the change counter has moved
    // only by this table's own write sections (engine/validatedstate.h). Taken at Open.
    bool CarriesReadsOver = false;
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool on);

    // What a result worked out from this table and kept is checked against (semaphore.h):
    // the table's change counter with nobody inside, and the write sections this process
    // began or ended on the table. While the counter has moved only by this process's own
    // sections, nobody else wrote the table. `read`: the semaphore record read now (one
    // call); otherwise as this dataset's area last read or wrote it (no call). `quiet` is
    // false when the counter cannot tell (an exclusive or closed table, a section open).
    struct ChangeMark {
        bool quiet = false;
        std::uint16_t counter = 0;
        std::uint64_t ownWrites = 0;
    };
    ChangeMark CurrentChangeMark(bool read);  // reopens an open table so that the sharing applies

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
    // Takes back the delete of record `recNo`: its mark cleared under its record lock (the
    // delete rules are not run again), and the table stands on it. False, with the engine's
    // error in the slot, when the record is not there or its write fails.
    bool Recall(std::int32_t recNo);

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
    void ApplyIndexPolicy();
    void BuildIndex(const std::string& indexFile);
    void MarkProductionIndex(bool on);
    // Shows where a seek left the engine and answers `found`.
    bool ShowSeek(bool found);

    bool exclusive_ = false;

    // The last look-up of a table that keeps them, and what it is checked against.
    struct KeptLookUp {
        bool valid = false;
        std::string key, tag;
        bool found = false;
        int recNo = 0;
        bool eof = false, bof = false;
        std::uint16_t counter = 0;    // the change counter it was read under
        std::uint64_t ownWrites = 0;  // engine::OwnWriteSections() then
        std::uint64_t operation = 0;  // the operation whose counter read last confirmed it
        std::uint64_t readTick = 0;   // when the index and the record were read
    };
    bool KeptLookUpStands(const std::string& key);
    void KeepLookUp(const std::string& key, bool found, std::uint16_t counter);
    KeptLookUp kept_;
};

// The tag definitions of IndexList lines: one tag per complete pair of lines.
std::vector<TagDefinition> IndexListTags(const std::vector<std::string>& lines);

// A memo field's text as a stream: reading the memo of the active record, or writing a
// new memo whose block goes into the field when the stream is destroyed (the dataset is
// then in edit state and hears of the field's change; Post writes the record).
class TDvBlobStream : public platform::Stream {
public:
    TDvBlobStream(bool convert, platform::BlobStreamMode mode, platform::Field& field);
    ~TDvBlobStream() override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, platform::SeekOrigin origin) override;

private:
    void Close();

    platform::Field& field_;
    TDvFileDataSet& dataSet_;
    bool writing_ = false;
    bool active_ = false;  // a table field: reads and writes reach the memo file
    std::int32_t oldBlock_ = 0;
    std::unique_ptr<MemoBlobStream> memo_;
};

// The table component the forms and the data module place: the file dataset as it is.
class TDvDbf : public TDvFileDataSet {};

}  // namespace engine
