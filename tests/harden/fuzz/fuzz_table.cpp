// Fuzz target: a table file of any bytes, opened through the work areas exclusively and
// shared, its records walked and read, one rewritten, one appended and one deleted, an
// index built on its first and last fields, the table packed; then the same file appended
// as an import into a sound table.
#include <cstdio>

#include "engine/dbf4.h"
#include "engine/dvdbflow.h"
#include "engine/dvndx.h"
#include "engine/reclocks.h"
#include "engine/tablecmds.h"
#include "tests/harden/fuzz/fuzzsupport.h"
#include "tests/harden/fuzz/walk.h"

using namespace fuzzsupport;

namespace {

std::string gOther;  // the sound import target's bytes

void use(const std::string& path, bool exclusive)
{
    engine::Select(1);
    engine::UseRequest r;
    r.path = path;
    r.exclusive = exclusive;
    engine::Use(r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngine();
    MakeOtherTable(Folder());
    gOther = ReadBytes(PathOf("otra.dbf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Tables of up to some thousands of records: enough for any header, and an import of
    // every record stays quick.
    if (size > 16384) return 0;
    const std::string path = PathOf("tabla.dbf");
    // Each step starts from the input again: an append at a damaged header's count may
    // leave a file of millions of zero records behind it, a pack a new memo file.
    auto fresh = [&] {
        WriteBytes(path, data, size);
        std::remove(PathOf("tabla.dbt").c_str());
        std::remove(PathOf("tabla.fpt").c_str());
        std::remove(PathOf("tabla.mdx").c_str());
        // A memo file of the kind the version byte asks for, so the open goes on to the records.
        if (size > 0 && (data[0] & 0x80))
            Step([&] {
                engine::CreateMemoFile(PathOf("tabla." + engine::MemoFileExtension(data[0])), data[0], 512, "fuzz");
            });
        engine::SetErrorCode(0);
    };

    fresh();
    Step([&] {
        use(path, true);
        if (engine::ErrorCode()) return;
        WalkBothWays(64, true);
        (void)engine::RecCount();
        // An index built over the damaged records, on the first and the last field.
        if (engine::FieldCount() > 0) {
            engine::MakeIndexAndOpen({{"PRIMERO", engine::Field(1), "", false, false},
                                      {"ULTIMO", engine::Field(engine::FieldCount()), "", true, false}},
                                     "");
            engine::SetErrorCode(0);
            if (engine::TagCount() > 0) WalkBothWays(16, false);
            engine::SetErrorCode(0);
        }
        engine::Pack();
        engine::SetErrorCode(0);
        WalkBothWays(16, true);
    });
    EndInput();

    fresh();
    Step([&] {
        use(path, true);
        if (engine::ErrorCode()) return;
        engine::Go(1);
        if (engine::ErrorCode() == 0 && !engine::dEOF()) engine::Replace();
        engine::SetErrorCode(0);
        engine::ClearRecord();
        if (engine::FieldCount() > 0 && engine::FieldType(1) == 'C') SetField(1, "NUEVO");
        engine::Append();
        engine::SetErrorCode(0);
        engine::DeleteRec();
        engine::SetErrorCode(0);
        engine::Go(engine::RecCount());
        ReadFields();
    });
    EndInput();

    fresh();
    Step([&] {
        use(path, false);
        if (engine::ErrorCode()) return;
        WalkBothWays(16, false);
        if (engine::ALock()) {
            engine::ClearRecord();
            engine::Append();
            engine::Unlock();
        }
    });
    EndInput();

    fresh();
    Step([&] {
        const std::string target = PathOf("otra.dbf");
        WriteBytes(target, gOther);
        use(target, true);
        if (engine::ErrorCode()) return;
        engine::AppendFrom(path);
    });
    EndInput();
    return 0;
}
