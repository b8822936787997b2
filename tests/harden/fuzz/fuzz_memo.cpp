// Fuzz target: a memo file of any bytes (dBase III, dBase IV, level 7 or FoxPro, chosen by
// the input's first byte) beside a small sound table whose four memo fields hold texts
// from the input. Each record's memo is read as text, as lines and as a stream; then a
// memo is rewritten in place, one added, one written by a stream, and the memo file packed.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/memo.h"
#include "engine/memoblob.h"
#include "engine/memotext.h"
#include "tests/harden/fuzz/fuzzsupport.h"

using namespace fuzzsupport;

namespace {

// The memo block of record n as the engine reads it from the record's field.
std::int32_t blockOf(engine::TDbfTable& t, std::int32_t n)
{
    engine::GetDbfRecord(t, n);
    if (engine::ErrorCode()) return 0;
    std::vector<std::uint8_t> values(engine::ValuesSize(t));
    engine::RecordToValues(t, values.data());
    return engine::SlotInt(values.data() + engine::ValueSlotOffset(t, 2));
}

void readAll(engine::TDbfTable& t, engine::TMemoFile& memo, std::int32_t block)
{
    std::string text;
    engine::ReadMemoText(t, memo, block, text, "fuzz");
    engine::SetErrorCode(0);
    engine::GetMemo(t, memo, block);
    engine::SetErrorCode(0);
    Step([&] {
        engine::MemoBlobStream s(t, &memo, block, engine::BlobMode::Read, true);
        char buf[333];
        std::size_t total = 0;
        while (total < (1u << 20)) {
            const std::size_t got = s.Read(buf, sizeof buf);
            if (got == 0) break;
            total += got;
        }
        const std::int64_t end = s.Seek(0, platform::SeekOrigin::End);
        s.Seek(end / 2, platform::SeekOrigin::Begin);
        s.Read(buf, sizeof buf);
        s.Finish();
    });
    engine::SetErrorCode(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kMemoPrefix) return 0;
    const std::uint8_t version = MemoVersion(data[0]);
    const bool exclusive = (data[0] & 4) == 0;
    const std::string fieldTexts(reinterpret_cast<const char*>(data) + 1, 40);
    WriteBytes(PathOf("notas.dbf"), MemoTableBytes(version, fieldTexts));
    std::remove(PathOf("notas.dbt").c_str());
    std::remove(PathOf("notas.fpt").c_str());
    WriteBytes(PathOf(version == engine::kMemoFoxPro ? "notas.fpt" : "notas.dbt"), data + kMemoPrefix, size - kMemoPrefix);
    engine::SetErrorCode(0);

    engine::TDbfTable t;
    std::unique_ptr<engine::TMemoFile> memo;
    Step([&] {
        engine::SetFileSharingMode(exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite);
        t.fileName = PathOf("notas.dbf");
        engine::OpenDbf(t);
        if (engine::ErrorCode()) return;
        engine::OpenMemofile(t, memo, PathOf("notas"), exclusive);
        if (engine::ErrorCode() || !memo) return;
        for (std::int32_t n = 1; n <= 4; ++n) readAll(t, *memo, blockOf(t, n));

        const std::int32_t first = blockOf(t, 1);
        if (engine::GetMemo(t, *memo, first)) {
            engine::CurrentMemoLines().pending += " y algo mas";
            engine::EditMemo(t, *memo, first);
        }
        engine::SetErrorCode(0);
        engine::AddMemo(t, *memo, "Un texto nuevo\r\ncon dos lineas");
        engine::SetErrorCode(0);
        Step([&] {
            engine::MemoBlobStream s(t, memo.get(), 0, engine::BlobMode::Write, true);
            const std::string text(700, 'x');
            s.Write(text.data(), text.size());
            s.Finish();
        });
        engine::SetErrorCode(0);
        engine::PackMemofile(t, memo);
        engine::SetErrorCode(0);
        if (memo)
            for (std::int32_t n = 1; n <= 4; ++n) readAll(t, *memo, blockOf(t, n));
    });
    Step([&] { engine::CloseMemofile(memo); });
    Step([&] {
        if (t.state != engine::DbfState::Closed) engine::CloseDbf(t);
    });
    engine::SetErrorCode(0);
    engine::TakeErrorDetail();
    return 0;
}
