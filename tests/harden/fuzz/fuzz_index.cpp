// Fuzz target: an index file of any bytes beside the sound sample table, opened as the
// table's production index on a shared table; every tag is walked both ways and sought,
// a record is appended and one rewritten (key upkeep on the damaged trees). Then the same
// on the table opened exclusively (nodes kept in memory), and the index is rebuilt from
// its own tag definitions.
#include <cstdio>

#include "engine/dvndx.h"
#include "engine/reclocks.h"
#include "tests/harden/fuzz/fuzzsupport.h"
#include "tests/harden/fuzz/walk.h"

using namespace fuzzsupport;

namespace {
std::string gTable, gMemo;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngine();
    MakeSampleTable(Folder());
    gTable = ReadBytes(PathOf("muestra.dbf"));
    gMemo = ReadBytes(PathOf("muestra.dbt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteBytes(PathOf("muestra.dbf"), gTable);
    WriteBytes(PathOf("muestra.dbt"), gMemo);
    WriteBytes(PathOf("muestra.mdx"), data, size);
    std::remove(PathOf("muestra.@S@").c_str());
    engine::SetErrorCode(0);

    Step([&] {
        engine::Select(1);
        engine::UseRequest r;
        r.path = PathOf("muestra.dbf");
        engine::Use(r);
        if (engine::ErrorCode() || !engine::SetIndexTo("")) return;
        const int tags = engine::TagCount();
        for (int i = 1; i <= tags; ++i) {
            Step([&] {
                engine::Set_Order_To(i);
                (void)engine::TagDescription();
                WalkBothWays(kSampleRecords + 8, false);
                for (const char* key : {"MANGO", "K", "", "ZZZZZZZZZZ", "       5", "20210304"}) {
                    engine::Find(key);
                    engine::SetErrorCode(0);
                    engine::FindNear(key);
                    engine::SetErrorCode(0);
                }
                engine::Skip(1);
                engine::SetErrorCode(0);
            });
        }
        if (tags == 0) return;
        engine::Set_Order_To(1);
        if (!engine::ALock()) return;
        engine::ClearRecord();
        SetField(1, "NUEVO");
        SetField(2, "7");
        engine::Append();
        engine::SetErrorCode(0);
        engine::Go(2);
        SetField(1, "AAAA");
        SetField(2, "-3");
        engine::Replace();
        engine::SetErrorCode(0);
        engine::Unlock();
        WalkBothWays(kSampleRecords + 8, false);
    });
    EndInput();

    Step([&] {
        engine::Select(1);
        engine::UseRequest r;
        r.path = PathOf("muestra.dbf");
        r.exclusive = true;
        engine::Use(r);
        if (engine::ErrorCode() || !engine::SetIndexTo("")) return;
        // Alone on the table the index layer keeps the nodes it read: the same walks
        // and an append through that cache.
        for (int i = 1; i <= engine::TagCount(); ++i) {
            Step([&] {
                engine::Set_Order_To(i);
                WalkBothWays(kSampleRecords + 8, false);
            });
        }
        engine::ClearRecord();
        SetField(1, "OTRO");
        engine::Append();
        engine::SetErrorCode(0);
        engine::Reindex();
        if (engine::ErrorCode() == 0 && engine::TagCount() > 0) WalkBothWays(kSampleRecords + 8, false);
    });
    EndInput();
    return 0;
}
