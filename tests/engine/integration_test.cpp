// The engine's layers together: tables opened in work areas, filters compiled and
// evaluated by the real expression language, memo files opened and read through the
// memo layer's entries.
#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/navigate.h"
#include "engine/startup.h"
#include "tests/engine/areafixture.h"

using namespace engine;

namespace {

class integration : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and memo layer, not the stand-ins
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // CODIGO C(6), NUM N(4,0), FECHA D, NOTAS M
    std::string salesTable()
    {
        std::vector<TDbfField> f = areatest::defaultFields();
        f.resize(2);
        TDbfField date;
        date.name = "FECHA", date.type = 'D', date.length = 8;
        TDbfField memo;
        memo.name = "NOTAS", memo.type = 'M', memo.length = 10;
        f.push_back(date);
        f.push_back(memo);
        return createTable("ventas.dbf", f);
    }

    static std::vector<std::int32_t> visible()
    {
        std::vector<std::int32_t> seen;
        GoTop();
        while (!dEOF()) {
            seen.push_back(RecNo());
            Skip(1);
        }
        return seen;
    }
};

}  // namespace

TEST_F(integration, theFormsDateFilterOverARealTable)
{
    open(1, salesTable(), true);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    const char* dates[] = {"31/12/2023", "01/01/2024", "15/06/2024", "31/12/2024", "01/01/2025", "  /  /    "};
    int n = 0;
    for (const char* d : dates) {
        ClearRecord();
        setText(1, "A" + std::to_string(++n));
        setInt(2, n);
        setText(3, d);
        Append();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    Set_Filter_To("Fecha>=ctod('01/01/2024') .AND. Fecha<=ctod('31/12/2024')");
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(visible(), (std::vector<std::int32_t>{2, 3, 4}));
    Set_Filter_To("");
    EXPECT_EQ(visible().size(), 6u);
    // A filter that does not compile is reported, not ignored.
    Set_Filter_To("Fecha>=ctod('01/01/2024') .AND.");
    EXPECT_NE(ErrorCode(), 0);
}

TEST_F(integration, memosThroughTheWorkAreaAndInExpressions)
{
    open(1, salesTable(), true);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    const char* notes[] = {"sin nota",
                           ("Entregar por la ma\xF1"
                            "ana"),
                           "", "pagado en efectivo"};
    int n = 0;
    for (const char* note : notes) {
        ClearRecord();
        setText(1, "B" + std::to_string(++n));
        setInt(2, n);
        SetSlotInt(FieldAddress(4), Memos().addMemo(note));
        Append();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    Go(2);
    std::string text;
    ASSERT_TRUE(Memos().readText(SlotInt(FieldAddress(4)), text));
    EXPECT_EQ(text,
              "Entregar por la ma\xF1"
              "ana");  // ANSI again after the OEM file
    // A memo field is an expression of its own (the language takes it only whole).
    CompiledExpr* memoExpr = Expressions().compile("NOTAS");
    ASSERT_NE(memoExpr, nullptr) << LastErrorText();
    EXPECT_EQ(Expressions().resultType(memoExpr), 'M');
    Go(4);
    EXPECT_EQ(std::string(static_cast<const char*>(Expressions().evaluate(memoExpr))), "pagado en efectivo");
    Expressions().release(memoExpr);
    Set_Filter_To(
        "AT('ma\xF1"
        "ana',NOTAS)<>0");  // refused, and said so
    EXPECT_EQ(ErrorCode(), 351);
    EXPECT_NE(LastErrorText().find("Type mismatch"), std::string::npos);
    CloseArea();
    // Reopened shared: the memo file opens with the table and reads the same texts.
    open(2, dir.file("ventas.dbf"), false);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    Go(4);
    ASSERT_TRUE(Memos().readText(SlotInt(FieldAddress(4)), text));
    EXPECT_EQ(text, "pagado en efectivo");
}

// An index built and opened on a work area: the area's moves follow the controlling tag,
// deleted records hidden by the area are passed over, Find moves the area.
TEST_F(integration, movesFollowTheControllingTag)
{
    const std::string path = tableWith(
        "arts.dbf", {{"PERA", 3, false}, {"MANZA", 1, false}, {"BORRA", 9, true}, {"UVA", 2, false}, {"KIWI", 5, false}});
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO"}, {"NUM", "NUM", "", true, false}}, ""));
    EXPECT_EQ(visible(), (std::vector<std::int32_t>{3, 5, 2, 1, 4}));
    SetIgnoreDel(1);
    EXPECT_EQ(visible(), (std::vector<std::int32_t>{5, 2, 1, 4}));
    ASSERT_TRUE(SetOrderToTag("NUM"));
    EXPECT_EQ(visible(), (std::vector<std::int32_t>{5, 1, 4, 2}));
    GoBottom();
    EXPECT_EQ(RecNo(), 2);
    Skip(-1);
    EXPECT_EQ(RecNo(), 4);
    Set_Order_To(1);
    EXPECT_TRUE(Find("MAN"));
    EXPECT_EQ(RecNo(), 2);
    EXPECT_EQ(text(1), "MANZA");
    Skip(1);
    EXPECT_EQ(text(1), "PERA");
    EXPECT_FALSE(Find("BORRA"));  // hidden: the area ends past the last record
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
}
