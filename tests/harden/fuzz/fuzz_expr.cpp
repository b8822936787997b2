// Fuzz target: an expression text of any bytes, compiled against the sample table (area 1,
// with memos) and a second table (area 2, alias OTRA), evaluated on several records and
// past the end, checked as a condition and set as a filter for a short walk.
#include "engine/dvparser.h"
#include "tests/harden/fuzz/fuzzsupport.h"
#include "tests/harden/fuzz/walk.h"

using namespace fuzzsupport;

namespace {

void openTables()
{
    engine::Select(2);
    engine::UseRequest o;
    o.path = PathOf("otra.dbf");
    o.exclusive = true;
    engine::Use(o);
    engine::Select(1);
    engine::UseRequest m;
    m.path = PathOf("muestra.dbf");
    m.exclusive = true;
    engine::Use(m);
    engine::SetErrorCode(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngine();
    MakeSampleTable(Folder());
    MakeOtherTable(Folder());
    openTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!engine::WorkAreaAt(1) || !engine::WorkAreaAt(2)) {
        EndInput();
        openTables();
    }
    engine::Select(1);
    Step([&] {
        struct Compiled {
            engine::CompiledExpr* e;
            ~Compiled()
            {
                if (e) engine::FreeExpr(e);
            }
        } compiled{engine::AssignExpr(text)};
        engine::CompiledExpr* e = compiled.e;
        if (!e) return;
        for (std::int32_t r : {1, 3, 10, kSampleRecords, kSampleRecords + 1}) {
            engine::Select(2);
            engine::Go(r % 4);
            engine::Select(1);
            engine::Go(r);
            engine::SetErrorCode(0);
            engine::Evaluate(e);
            engine::SetErrorCode(0);
        }
        (void)engine::ExpressionText(e);
    });
    engine::SetErrorCode(0);
    Step([&] { (void)engine::CheckCondition(text); });
    engine::SetErrorCode(0);
    Step([&] {
        engine::Set_Filter_To(text);
        if (engine::ErrorCode() == 0) {
            engine::GoTop();
            for (int i = 0; i < 5 && !engine::dEOF() && engine::ErrorCode() == 0; ++i) engine::Skip(1);
        }
    });
    engine::SetErrorCode(0);
    Step([] { engine::Set_Filter_To(""); });
    engine::SetErrorCode(0);
    engine::TakeErrorDetail();
    return 0;
}
