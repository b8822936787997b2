#include "engine/udvfds.h"

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/workarea.h"
#include "platform/core/files.h"

namespace engine {

TDvFileDataSet::~TDvFileDataSet() { CloseDestroying(); }

void TDvFileDataSet::SetExclusive(bool on)
{
    if (on == exclusive_) return;
    exclusive_ = on;
    if (!Active()) return;
    Close();
    Open();
}

bool TDvFileDataSet::OpenTable(const std::string& name)
{
    if (CreateIfNotFound && !platform::fileExists(name)) {
        if (!CreateTableFromFields()) EngineWarningFmt("Could not create \"%s\"", {DbfFileName()});
    }
    UseRequest request;
    request.path = name;
    request.exclusive = exclusive_;
    request.alias = TrimBoth(Name());

    const int previousMode = OpenModeOverride();
    if (ReadOnly()) SetOpenModeOverride(exclusive_ ? platform::fmode::kExclusiveRead : platform::fmode::kSharedRead);
    SetErrorCode(0);
    try {
        Use(request);
    } catch (...) {
        SetOpenModeOverride(previousMode);
        throw;
    }
    SetOpenModeOverride(previousMode);
    return ErrorCode() == 0;
}

void TDvFileDataSet::AppendWithLock() { WriteWithLock(Write::Append); }
void TDvFileDataSet::DeleteWithLock() { WriteWithLock(Write::Delete); }
void TDvFileDataSet::RestoreWithLock() { WriteWithLock(Write::Restore); }
void TDvFileDataSet::ReplaceWithLock() { WriteWithLock(Write::Replace); }

void TDvFileDataSet::WriteWithLock(Write write)
{
    if (!CanModify()) return;
    static const char* const kTags[] = {"s_AppendWithLock", "s_DeleteWithLock", "s_RestoreWithLock",
                                        "s_ReplaceWithLock"};
    static const char* const kWhat[] = {"Insert", "Delete", "Restore", "Post"};
    const int k = static_cast<int>(write);
    if (!SelectWorkArea(kTags[k])) return;
    for (;;) {
        bool retry = false;
        const bool locked = write == Write::Append ? engine::ALock() : engine::RLock();
        if (locked) {
            try {
                switch (write) {
                case Write::Append: engine::Append(); break;
                case Write::Delete: DeleteRec(); break;
                case Write::Restore: RecallRec(); break;
                case Write::Replace: engine::Replace(); break;
                }
            } catch (...) {
                engine::Unlock();  // an engine error raised at once must not leave the lock behind
                throw;
            }
            // The write's own outcome stays in the slot whatever the release does.
            const std::uint16_t code = ErrorCode();
            if (write == Write::Restore || !MoveOffHidden()) engine::Unlock();
            if (code != 0) SetErrorCode(code);
            return;
        }
        const LockFailedEvent& event = write == Write::Append   ? OnALockFailedOnInsert
                                       : write == Write::Delete  ? OnRLockFailedOnDelete
                                       : write == Write::Restore ? OnRLockFailedOnRestore
                                                                 : OnRLockFailedOnPost;
        if (event) event(*this, retry);
        if (retry) continue;
        // Refused for good: nothing was written, and the caller must hear of it. The code
        // is recorded, not handled here, so the dataset raises it as its own error.
        const bool immediate = SetImmediateErrors(false);
        SetError(errcode::kLockViolation, std::string("Lock failed [") + kWhat[k] + "]");
        SetImmediateErrors(immediate);
        return;
    }
}

// Placeholders until the index, seek and lock operations land.
bool TDvFileDataSet::Find(const std::string&) { return false; }
bool TDvFileDataSet::FindExact(const std::string&) { return false; }
bool TDvFileDataSet::FindNear(const std::string&) { return false; }
bool TDvFileDataSet::SetOrderToTag(const std::string&) { return false; }
bool TDvFileDataSet::SetIndexTo(const std::string&) { return false; }
void TDvFileDataSet::CloseIndexes() {}
std::string TDvFileDataSet::CurrentTag() { return {}; }
void TDvFileDataSet::Reindex() {}
bool TDvFileDataSet::IndexOnOne(const std::string&, const std::string&) { return false; }
bool TDvFileDataSet::ALock() { return false; }
bool TDvFileDataSet::RLock() { return false; }
void TDvFileDataSet::UnLock() {}
bool TDvFileDataSet::Locate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                            platform::LocateOptions options)
{
    return TDvCDataSet::Locate(keyFields, keyValues, options);
}
std::unique_ptr<platform::Stream> TDvFileDataSet::CreateBlobStream(platform::Field& field, platform::BlobStreamMode mode)
{
    return TDvCDataSet::CreateBlobStream(field, mode);
}
bool TDvFileDataSet::IsSequenced() { return TDvCDataSet::IsSequenced(); }
bool TDvFileDataSet::KeepsTableOpen() { return true; }

}  // namespace engine
