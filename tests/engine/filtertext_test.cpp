// Typed values written into filters: whatever the user types, the filter keeps exactly
// the records whose field holds that text, and nothing typed can change the expression.
#include "engine/filtertext.h"
#include "engine/startup.h"
#include "tests/engine/areafixture.h"

using namespace engine;

namespace {
class filtertext : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real expression language
        SetImmediateErrors(false);
    }
    std::vector<std::string> matching(const std::string& typed)
    {
        std::vector<std::string> codes;
        auto literal = FilterTextLiteral(typed);
        if (!literal) return {"refused"};
        Set_Filter_To("AT(" + *literal + ",CODIGO)<>0");
        if (ErrorCode() != 0) return {"error: " + LastErrorText()};
        GoTop();
        while (!dEOF()) {
            codes.push_back(text(1));
            Skip(1);
        }
        Set_Filter_To("");
        return codes;
    }
};
}  // namespace

TEST_F(filtertext, TypedTextsSelectExactlyWhatTheyContain)
{
    open(1, createTable("t.dbf"), true);
    for (const char* code : {"O'NEIL", "PAN", "DI\"AZ", "X')+1", "PANES"}) add(code, 1);
    struct {
        std::string typed;
        std::vector<std::string> codes;
    } cases[] = {
        {"PAN", {"PAN", "PANES"}},
        {"O'NE", {"O'NEIL"}},  // an apostrophe: written in double quotes
        {"I\"A", {"DI\"AZ"}},  // a double quote: written in single quotes
        {"')+1", {"X')+1"}},   // text that looks like expression is only text
        {"'\"", {"refused"}},  // both quote characters: refused, never pasted
        {"ZZZ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(matching(c.typed), c.codes) << c.typed;
}

TEST(filterliterals, DatesAndNumbersFromTheirValues)
{
    EXPECT_EQ(FilterDateLiteral(platform::encodeDate(2024, 3, 7)), "ctod('07/03/2024')");
    EXPECT_EQ(FilterDateLiteral(platform::DateTime{}), "ctod('  /  /    ')");
    EXPECT_EQ(FilterNumberLiteral(1234.5, 2), "1234.50");
    EXPECT_EQ(FilterNumberLiteral(-0.005, 2), "-0.01");
    EXPECT_FALSE(FilterTextLiteral(std::string(256, 'A')));
}
