// A table the editors need open, opened only when it is closed: with its deleted records
// hidden, or left as it stands when some form already has it open.
#include "documents/tablasformulario.h"

#include <cstdint>
#include <vector>

#include "tests/datamodel/dmtablas_fixture.h"

using documents::forms::AbrirOculta;

namespace {

class formtables : public dmtest::ShopTest {
protected:
    // Three clients, 1 to 3, the second deleted; the table left open on the third, its
    // deleted records shown.
    engine::TDvDbf& clientes()
    {
        engine::TDvDbf& t = dm->TB_CLIENTES;
        for (int codigo : {1, 2, 3}) add(t, {{"CODIGO", codigo}, {"NOMBRE", "CLIENTE " + std::to_string(codigo)}});
        t.SetHideDeletedRecs(false);
        t.Go(2);
        t.Delete();
        t.Go(3);
        return t;
    }
    static std::vector<std::int64_t> codigos(engine::TDvDbf& t)
    {
        std::vector<std::int64_t> c;
        for (t.First(); !t.Eof(); t.Next()) c.push_back(t.FieldByName("CODIGO").AsInteger());
        return c;
    }
};

}  // namespace

TEST_F(formtables, AClosedTableOpensWithoutItsDeletedRecords)
{
    engine::TDvDbf& t = clientes();
    t.Close();
    ASSERT_FALSE(t.HideDeletedRecs());
    AbrirOculta(t);
    ASSERT_TRUE(t.Active());
    EXPECT_TRUE(t.HideDeletedRecs());
    EXPECT_EQ(codigos(t), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(formtables, AnOpenTableIsLeftAsItStands)
{
    engine::TDvDbf& t = clientes();
    AbrirOculta(t);
    // Not opened again: still on its record, its deleted records still shown as its form had them.
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_FALSE(t.HideDeletedRecs());
    EXPECT_EQ(codigos(t), (std::vector<std::int64_t>{1, 2, 3}));
}
