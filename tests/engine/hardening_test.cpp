// Faults found by the fuzz targets, the sanitizer build and the stress and power-cut
// tests, each kept as a regular test: the engine must answer them with a clear error (or
// the right result) and lose nothing.
#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/dbfimage.h"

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

using damage = areatest::AreaTest;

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

// A header whose fields fit the record but whose typed values would outgrow the value
// buffer (255 dates of 255 characters) is refused at open, before a record is decoded.
TEST_F(damage, fieldsWhoseValuesOutgrowTheValueBufferAreRefused)
{
    testdbf::DbfImage img;
    for (int i = 0; i < 255; ++i) img.fields.push_back({"D" + std::to_string(i), 'D', 255, 0});
    img.records = {" " + std::string(255 * 255, '2')};
    dir.write("fechas.dbf", img.bytes());
    open(1, dir.file("fechas.dbf"), true);
    EXPECT_EQ(ErrorCode(), errcode::kNotDbase);
    EXPECT_EQ(detail(), dir.file("fechas.dbf") + " is not a dBASE database. (Record length is out of range) [USE/OpenDBF]");
    EXPECT_EQ(CurrentWorkArea(), nullptr);
    // A buffer that fits, however large, still opens: 251 such dates and four of 8.
    img.fields.resize(251);
    for (int i = 0; i < 4; ++i) img.fields.push_back({"E" + std::to_string(i), 'D', 8, 0});
    img.records = {" " + std::string(251 * 255, '2') + "20240229202402292024022920240229"};
    dir.write("fechas.dbf", img.bytes());
    open(1, dir.file("fechas.dbf"), true);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(text(255), "29/02/2024");
}

// A header whose record count reads as negative (above 2,147,483,647) opens as an empty
// table (and refuses appends, which would land on its records). Building an index on it
// gives empty tags instead of asking for a sort buffer of a negative size, and the index
// order shows the table empty, at both ends, as the natural order does.
TEST_F(damage, aTableWhoseCountReadsNegativeIsEmptyInIndexOrderToo)
{
    testdbf::DbfImage img;
    img.fields = {{"CODIGO", 'C', 6, 0}};
    img.records = {" PERA  "};
    img.count = 0xFFFFFFF0u;
    dir.write("roto.dbf", img.bytes());
    open(1, dir.file("roto.dbf"), true);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EngineStartup();  // the real compiler and index layer
    SetImmediateErrors(false);
    EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
    for (int order = 1; order >= 0; --order) {
        SCOPED_TRACE(order ? "index order" : "natural order");
        Set_Order_To(order);
        GoTop();
        EXPECT_TRUE(dEOF() && dBOF());
        GoBottom();
        EXPECT_TRUE(dEOF() && dBOF());
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    Append();
    EXPECT_EQ(ErrorCode(), errcode::kRequestBeyondRange);
    EXPECT_EQ(dir.read("roto.dbf"), img.bytes());
}
