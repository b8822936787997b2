#include "engine/udvfds.h"

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/enginelinks.h"
#include "engine/memoblob.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/semaphore.h"
#include "engine/workarea.h"
#include "platform/core/clock.h"
#include "platform/core/dataset.h"
#include "platform/core/events.h"
#include "platform/core/files.h"
#include "platform/core/progress.h"

namespace engine {

namespace {

// The progress window of the index build under way; the index builder steps it through
// a plain routine.
platform::ProgressWindow* gProgressWindow = nullptr;
void stepProgressWindow()
{
    if (gProgressWindow) gProgressWindow->Step();
}

// Opens the index file for the open sequence: a file that cannot be opened leaves the
// table without index and its error in the slot, even where the index layer raises.
bool openIndexForOpen(const std::string& indexFile)
{
    try {
        return engine::SetIndexTo(indexFile);
    } catch (const EDorvoError&) {
        return false;
    }
}

bool sameIgnoringCase(const std::string& a, const std::string& b) { return UpperText(a) == UpperText(b); }

std::string cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

std::vector<TagDefinition> IndexListTags(const std::vector<std::string>& lines)
{
    std::vector<TagDefinition> tags;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& line = lines[i];
        const std::size_t comma = line.find(',');
        auto at = [&line](std::size_t n) { return n < line.size() ? line[n] : '\0'; };
        TagDefinition t;
        t.name = cut(line.substr(0, comma), 10);
        if (comma != std::string::npos) {
            t.descending = at(comma + 1) == 'T';
            t.unique = at(comma + 3) == 'T';
            if (comma + 5 < line.size()) t.key = cut(line.substr(comma + 5), 220);
        }
        t.forExpr = cut(lines[i + 1], 220);
        tags.push_back(t);
    }
    return tags;
}

// --- Life and opening ---------------------------------------------------------------------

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
    kept_.valid = false;
    if (CreateIfNotFound && !platform::fileExists(name)) {
        if (!CreateTableFromFields()) EngineWarningFmt("Could not create \"%s\"", {DbfFileName()});
    }
    UseRequest request;
    request.path = name;
    request.exclusive = exclusive_;
    request.alias = TrimBoth(Name());

    const int previousMode = OpenModeOverride();
    const bool previousRecount = SetRecountOnOpen(AutoFixRecCount);
    if (ReadOnly()) SetOpenModeOverride(exclusive_ ? platform::fmode::kExclusiveRead : platform::fmode::kSharedRead);
    SetErrorCode(0);
    try {
        Use(request);
    } catch (...) {
        SetOpenModeOverride(previousMode);
        SetRecountOnOpen(previousRecount);
        throw;
    }
    SetOpenModeOverride(previousMode);
    SetRecountOnOpen(previousRecount);
    if (ErrorCode() != 0) return false;
    if (TDbfWorkArea* area = CurrentWorkArea()) area->table.validated.setCarriesOver(CarriesReadsOver);
    ApplyIndexPolicy();
    return true;
}

void TDvFileDataSet::ApplyIndexPolicy()
{
    TDbfWorkArea* area = CurrentWorkArea();
    if (!area) return;
    const std::string tablePath = area->table.fileName;
    const std::string indexFile = IndexFileName(area->table, "");
    if (IndexList.size() < 2) {
        if (ProductionFlag()) {
            ErrorsKept quiet;
            openIndexForOpen(indexFile);
        }
        return;
    }
    MarkProductionIndex(true);
    if (CreateIndex == TCreateIndexType::ciNever) {
        ErrorsKept quiet;
        openIndexForOpen(indexFile);
        return;
    }

    ErrorsKept quiet;
    TCreateIndexType policy = CreateIndex;
    if (!platform::fileExists(indexFile)) {
        BuildIndex(indexFile);
        return;
    }
    // Another desktop (or area) has the index open today: it is used as it is.
    if (policy != TCreateIndexType::ciNotFound && SemaphoreFileInUse(tablePath)) policy = TCreateIndexType::ciNotFound;
    SetErrorCode(0);
    if (policy == TCreateIndexType::ciAlways) {
        BuildIndex(indexFile);
        return;
    }
    if (policy == TCreateIndexType::ciVerifyHeader) {
        std::vector<std::string> found;
        ReadTagList(found, indexFile);
        bool same = found.size() == IndexList.size();
        for (std::size_t i = 0; same && i < found.size(); ++i) same = sameIgnoringCase(found[i], IndexList[i]);
        if (!same) {
            BuildIndex(indexFile);
            return;
        }
    }
    if (openIndexForOpen(indexFile)) return;
    const std::uint16_t code = ErrorCode();
    if (code == errcode::kFileNotFound || code == errcode::kCorruptedIndex || code == 223) {
        SetErrorCode(0);
        BuildIndex(indexFile);
    }
}

void TDvFileDataSet::MarkProductionIndex(bool on)
{
    // The header is written again at close only for a real change, and never into a file
    // opened for reading.
    if (ReadOnly() || ProductionFlag() == on) return;
    SetProductionFlag(on);
}

void TDvFileDataSet::BuildIndex(const std::string& indexFile)
{
    const std::vector<TagDefinition> tags = IndexListTags(IndexList);
    bool canMake = true;
    if (OnBeforeMakeIndex) OnBeforeMakeIndex(indexFile, canMake);
    if (!canMake) {
        MarkProductionIndex(false);
        return;
    }
    std::unique_ptr<platform::ProgressWindow> window;
    if (ShowProgress) window = platform::makeProgressWindow("Indexing " + indexFile + "...");
    platform::ProgressWindow* outer = gProgressWindow;
    gProgressWindow = window.get();
    if (window) SetIndexProgress(stepProgressWindow, 100);
    // The window of an enclosing build (if any) takes the steps again.
    auto restoreProgress = [&] {
        gProgressWindow = outer;
        if (window) SetIndexProgress(outer ? stepProgressWindow : nullptr, outer ? 100 : 0);
    };
    try {
        MakeIndex(tags, indexFile);
    } catch (const EDorvoError&) {
        // The build's error stays in the slot: the table opens without index.
    } catch (...) {
        restoreProgress();
        throw;
    }
    restoreProgress();
    window.reset();
    if (OnAfterMakeIndex) OnAfterMakeIndex(indexFile);
    if (ErrorCode() == 0) openIndexForOpen(indexFile);
}

bool TDvFileDataSet::KeepsTableOpen() { return true; }

// --- Writing under locks ------------------------------------------------------------------

void TDvFileDataSet::AppendWithLock() { WriteWithLock(Write::Append); }
void TDvFileDataSet::DeleteWithLock() { WriteWithLock(Write::Delete); }
void TDvFileDataSet::RestoreWithLock() { WriteWithLock(Write::Restore); }
void TDvFileDataSet::ReplaceWithLock() { WriteWithLock(Write::Replace); }

void TDvFileDataSet::WriteWithLock(Write write)
{
    if (!CanModify()) return;
    static const char* const kTags[] = {"s_AppendWithLock", "s_DeleteWithLock", "s_RestoreWithLock", "s_ReplaceWithLock"};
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
            // The write's own outcome stays in the slot whatever the release does, its text
            // with it: a refused append leaves a withdrawn record the area moves off, and
            // that move may fail on the keys the record never got (error 212), which is not
            // what the cashier is to be told.
            const std::uint16_t code = ErrorCode();
            const std::uint16_t reported = LastReportedCode();
            const std::string detail = code != 0 ? TakeErrorDetail() : std::string();
            if (write == Write::Restore || !MoveOffHidden()) engine::Unlock();
            if (code != 0) {
                const ErrorsKept kept;
                if (reported != 0) SetError(reported, detail);
                SetErrorCode(code);
            }
            return;
        }
        const LockFailedEvent& event = write == Write::Append    ? OnALockFailedOnInsert
                                       : write == Write::Delete  ? OnRLockFailedOnDelete
                                       : write == Write::Restore ? OnRLockFailedOnRestore
                                                                 : OnRLockFailedOnPost;
        if (event) event(*this, retry);
        else EngineWarningFmt("Lock failed [%s]", {kWhat[k]});
        if (retry) {
            SelectWorkArea(kTags[k]);  // the event may have used other tables
            continue;
        }
        // Refused for good: nothing was written, so the operation must not go on as if it
        // had been. The silent abort keeps the dataset in its state with the user's values.
        platform::Abort();
    }
}

// --- Seeks, order and index files ---------------------------------------------------------

bool TDvFileDataSet::ShowSeek(bool found)
{
    if (engine::dEOF()) Last();
    else ResyncFromEngine();
    FoundFlag() = found;  // the scroll links run meanwhile may have sought elsewhere
    return found;
}

bool TDvFileDataSet::Find(const std::string& key)
{
    if (!SelectWorkArea("Find")) return false;
    return ShowSeek(engine::Find(cut(key, 100)));
}

bool TDvFileDataSet::FindExact(const std::string& key)
{
    if (!SelectWorkArea("FindExact")) return false;
    if (KeepsLookUps && KeptLookUpStands(key)) return FoundFlag() = kept_.found;
    kept_.valid = false;
    const bool wasExact = ExactOn();
    bool found = false;
    try {
        found = engine::Find(cut(key, 100));
    } catch (...) {
        if (!wasExact) ExactOff();
        throw;
    }
    if (!wasExact) ExactOff();
    // The seek's closing read of the semaphore record: the result stands as of it.
    std::uint16_t counter = 0;
    const bool quiet = KeepsLookUps && LastQuietCounter(counter);
    ShowSeek(found);
    // Kept only when the record shown was read under the same counter (a write that
    // ended between the seek and the record's read would make them disagree).
    std::uint16_t after = 0;
    if (quiet && SelectWorkArea("FindExact") && LastQuietCounter(after) && after == counter) KeepLookUp(key, found, counter);
    return found;
}

TDvFileDataSet::ChangeMark TDvFileDataSet::CurrentChangeMark(bool read)
{
    ChangeMark m;
    if (!Active() || !SelectWorkArea("ChangeMark")) return m;
    m.quiet = read ? ReadQuietCounter(m.counter) : LastQuietCounter(m.counter);
    m.ownWrites = OwnWriteSections();
    return m;
}

namespace {
// How long a kept look-up may be confirmed by its counter alone before it is read again:
// the counter cannot go round 65,535 write sections back to the same value meanwhile.
constexpr std::uint64_t kKeptLookUpMs = 10000;
}  // namespace

bool TDvFileDataSet::KeptLookUpStands(const std::string& key)
{
    KeptLookUp& k = kept_;
    if (!k.valid || k.key != key || State() != platform::DataSetState::Browse || Filtered()) return false;
    if (k.ownWrites != OwnWriteSections() || k.tag != CurrentTagName()) return false;
    if (RecNo() != k.recNo || Eof() != k.eof || Bof() != k.bof) return false;
    const std::uint64_t operation = platform::currentOperation();
    if (operation != 0 && operation == k.operation) return true;
    const std::uint64_t now = platform::tickCountMs();
    if (now < k.readTick || now - k.readTick > kKeptLookUpMs) return false;
    std::uint16_t counter = 0;
    if (!ReadQuietCounter(counter) || counter != k.counter) return false;
    k.operation = operation;
    return true;
}

void TDvFileDataSet::KeepLookUp(const std::string& key, bool found, std::uint16_t counter)
{
    if (State() != platform::DataSetState::Browse || Filtered()) return;
    kept_ = KeptLookUp{true,
                       key,
                       CurrentTagName(),
                       found,
                       RecNo(),
                       Eof(),
                       Bof(),
                       counter,
                       OwnWriteSections(),
                       platform::currentOperation(),
                       platform::tickCountMs()};
}

bool TDvFileDataSet::FindNear(const std::string& key)
{
    if (!SelectWorkArea("FindNear")) return false;
    return ShowSeek(engine::FindNear(cut(key, 100)));
}

bool TDvFileDataSet::SetOrderToTag(const std::string& tag)
{
    kept_.valid = false;
    if (!SelectWorkArea("SetOrderToTag")) return false;
    UpdateCursorPos();
    const bool done = engine::SetOrderToTag(cut(tag, 10));
    ResyncFromEngine();
    return done;
}

bool TDvFileDataSet::SetIndexTo(const std::string& fileName)
{
    kept_.valid = false;
    if (!SelectWorkArea("SetIndexTo")) return false;
    UpdateCursorPos();
    const bool done = engine::SetIndexTo(fileName);
    ResyncFromEngine();
    return done;
}

void TDvFileDataSet::CloseIndexes()
{
    kept_.valid = false;
    if (SelectWorkArea("CloseIndexes")) engine::CloseIndexes();
}

std::string TDvFileDataSet::CurrentTag()
{
    if (!SelectWorkArea("CurrentTag")) return {};
    return cut(CurrentTagName(), 10);
}

void TDvFileDataSet::Reindex()
{
    if (!SelectWorkArea("Reindex")) return;
    UpdateCursorPos();
    engine::Reindex();
    ResyncFromEngine();
}

bool TDvFileDataSet::Recall(std::int32_t recNo)
{
    if (!CanModify() || !SelectWorkArea("Recall")) return false;
    engine::SetErrorCode(0);
    if (!engine::GoIfValid(recNo)) return false;
    RestoreWithLock();
    if (engine::ErrorCode() != 0) return false;
    ResyncFromEngine();
    return true;
}

bool TDvFileDataSet::IndexOnOne(const std::string& expression, const std::string& fileName)
{
    if (!SelectWorkArea("IndexOnOne")) return false;
    UpdateCursorPos();
    const bool done = engine::IndexOnOne(expression, fileName);
    ResyncFromEngine();
    return done;
}

// --- Locks --------------------------------------------------------------------------------

bool TDvFileDataSet::ALock() { return SelectWorkArea("ALock") && engine::ALock(); }

bool TDvFileDataSet::RLock()
{
    if (!SelectWorkArea("RLock")) return false;
    UpdateCursorPos();
    return engine::RLock();
}

void TDvFileDataSet::UnLock()
{
    if (SelectWorkArea("UnLock")) engine::Unlock();
}

// --- Dataset overrides --------------------------------------------------------------------

bool TDvFileDataSet::Locate(const std::string& keyFields, const std::vector<platform::Variant>& keyValues,
                            platform::LocateOptions options)
{
    if (!SelectWorkArea("Locate")) return false;
    if (CurrentOrder() == 0) return TDvCDataSet::Locate(keyFields, keyValues, options);
    // The controlling tag decides what is compared: the field names play no part.
    std::string key;
    for (const platform::Variant& v : keyValues) key += v.toString();
    return options.partialKey ? Find(key) : FindExact(key);
}

bool TDvFileDataSet::IsSequenced()
{
    if (!SelectWorkArea("IsSequenced")) return false;
    return !Filtered() && CurrentOrder() == 0;
}

std::unique_ptr<platform::Stream> TDvFileDataSet::CreateBlobStream(platform::Field& field, platform::BlobStreamMode mode)
{
    if (!Active()) return nullptr;
    return std::make_unique<TDvBlobStream>(TableLanguage == TDvTableLanguage::tlOem, mode, field);
}

// --- Memo fields as streams ---------------------------------------------------------------

TDvBlobStream::TDvBlobStream(bool convert, platform::BlobStreamMode mode, platform::Field& field)
    : field_(field), dataSet_(dynamic_cast<TDvFileDataSet&>(*field.GetDataSet()))
{
    dataSet_.DirectOpenClose(true);
    if (!dataSet_.SelectWorkArea("CreateBlobStream") || field.FieldNo() <= 0) return;
    TDbfWorkArea* area = CurrentWorkArea();
    if (!area) return;
    platform::Variant value;
    writing_ = mode != platform::BlobStreamMode::Read;
    std::int32_t block = 0;
    if (dataSet_.GetFieldData(field, value) && !value.isNull()) block = static_cast<std::int32_t>(value.toInt());
    oldBlock_ = block;
    if (!writing_ && dataSet_.IsEmptyDbf()) block = 0;
    memo_ = std::make_unique<MemoBlobStream>(area->table, CurrentMemoFile(), block,
                                             writing_ ? BlobMode::Write : BlobMode::Read, convert);
    active_ = true;
}

TDvBlobStream::~TDvBlobStream()
{
    try {
        Close();
    } catch (...) {
        platform::handleException(std::current_exception());
    }
}

void TDvBlobStream::Close()
{
    if (!active_) return;
    active_ = false;
    dataSet_.SelectWorkArea("DestroyBlobStream");
    memo_->Finish();
    if (writing_) {
        const std::int32_t block = memo_->Block();
        const bool modified = memo_->Written() || block != oldBlock_;
        // Editing starts from the record in the file; the new memo's block goes in after.
        if (dataSet_.State() != platform::DataSetState::Edit && dataSet_.State() != platform::DataSetState::Insert)
            dataSet_.Edit();
        platform::RecordBuffer& buffer = dataSet_.ActiveBuffer();
        const std::size_t n = static_cast<std::size_t>(field_.FieldNo());
        dataSet_.DecodeBuffer(buffer);  // the other values as read, the block written over them
        if (buffer.data.size() <= n) buffer.data.resize(n + 1);
        buffer.data[n] = platform::Variant(static_cast<long long>(block));
        dataSet_.EditWithFieldValues();
        if (modified) dataSet_.SendDataEvent(platform::DataEvent::FieldChange, &field_);
    }
    dataSet_.DirectOpenClose(false);
}

std::size_t TDvBlobStream::Read(void* buffer, std::size_t count)
{
    if (!active_ || !dataSet_.SelectWorkArea("ReadBlobStream")) return 0;
    return memo_->Read(buffer, count);
}

std::size_t TDvBlobStream::Write(const void* buffer, std::size_t count)
{
    if (!active_ || !writing_ || !dataSet_.SelectWorkArea("WriteBlobStream")) return 0;
    return memo_->Write(buffer, count);
}

std::int64_t TDvBlobStream::Seek(std::int64_t offset, platform::SeekOrigin origin)
{
    if (!active_ || !dataSet_.SelectWorkArea("SeekBlobStream")) return 0;
    return memo_->Seek(offset, origin);
}

}  // namespace engine
