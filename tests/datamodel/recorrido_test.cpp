// The summaries' walk of a stretch of a table's order: a key sought and the WHILE range
// that ends it. Articles by family (tag DATOS_A3): each stretch gives exactly its own
// records, also when the key sought is held by no record and the seek lands past it.
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "datamodel/recorridotabla.h"
#include "tests/datamodel/dmtablas_fixture.h"

namespace {

class walk : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        control({{"N_ARTICULO", 0}});
        // Families 1, 1, 3 and 5; a deleted article of family 4.
        for (int familia : {1, 1, 3, 5, 4})
            article({{"REFERENCIA", "R" + std::to_string(familia)}, {"FAMILIA", familia}, {"PVP_EU", 1.0}});
        dm->TB_ARTICULOS.Open();
        dm->TB_ARTICULOS.SetOrderToTag("DATOS_A1");
        ASSERT_TRUE(dm->TB_ARTICULOS.FindExact("5"));
        dm->TB_ARTICULOS.Delete();
        dm->TB_ARTICULOS.SetOrderToTag("DATOS_A3");
    }

    // The codes the walk of one family's stretch visits.
    std::vector<std::int64_t> codesOfFamily(int familia)
    {
        return codesOf({std::to_string(familia), "FAMILIA=" + std::to_string(familia)});
    }
    std::vector<std::int64_t> codesOf(const datamodel::Tramo& tramo)
    {
        std::vector<std::int64_t> codes;
        datamodel::RecorrerTabla(
            dm->TB_ARTICULOS, tramo, [&] { codes.clear(); },
            [&](const datamodel::Registro& r) { codes.push_back(r.Entero(r.Campo("CODIGO"))); });
        std::sort(codes.begin(), codes.end());  // equal keys in the tag's own order
        return codes;
    }
};

}  // namespace

TEST_F(walk, aStretchGivesItsOwnRecordsAndAMissingKeyGivesNone)
{
    const std::map<int, std::vector<std::int64_t>> expected = {{1, {1, 2}}, {2, {}}, {3, {3}}, {4, {}},
                                                               {5, {4}},    {6, {}}, {0, {}}};
    for (const auto& [familia, codes] : expected) EXPECT_EQ(codesOfFamily(familia), codes) << "family " << familia;
    // From a family no article is in, up to a bound: from the next family on.
    EXPECT_EQ(codesOf({"2", "FAMILIA<=3"}), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(codesOf({"2", "FAMILIA<=5"}), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(codesOf({"0", "FAMILIA<=1"}), (std::vector<std::int64_t>{1, 2}));
}
