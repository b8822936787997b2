// Faults found by the fuzz targets, the sanitizer build and the stress and power-cut
// tests, each kept as a regular test: the engine must answer them with a clear error (or
// the right result) and lose nothing.
#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "tests/engine/areafixture.h"

using namespace engine;

namespace {

class order : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }
};

}  // namespace

// Choosing a FOR tag while on a record the condition leaves out sends the area to end of
// file; the other tags are then put at their ends too, instead of being sought with the
// blank end-of-file record's keys ("Key not in index" on a sound index).
TEST_F(order, aForTagThatLeavesTheRecordOutTakesOverWithoutAnError)
{
    const std::string path = createTable("ventas.dbf");
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false},
                                  {"NUMD", "NUM", "", true, false},
                                  {"ALTOS", "CODIGO", "NUM>5", false, false}},
                                 ""));
    add("PERA", 1);
    add("UVA", 9);
    add("KIWI", 7);
    Set_Order_To(1);
    Go(1);
    Set_Order_To(3);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_TRUE(dEOF());
    GoTop();
    EXPECT_EQ(RecNo(), 3);  // KIWI, the first of ALTOS
    // Rebuilding with that tag in control ends in the same place, without an error.
    Set_Order_To(1);
    Go(1);
    Set_Order_To(3);
    Reindex();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(CurrentTagName(), "ALTOS");
}
