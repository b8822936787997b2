#include <gtest/gtest.h>

#include <stdexcept>

#include "datamodel/udatos_campos.h"
#include "platform/core/datalink.h"
#include "tests/support/memdataset.h"

using datamodel::campos::SinControles;
using platform::FieldType;
using testsupport::MemDataSet;

namespace {

// The grid's side of the table: how often it was told to draw again.
struct Rejilla : platform::DataLink {
    int avisos = 0;
    void DataSetChanged() override { ++avisos; }
    void DataSetScrolled(int) override { ++avisos; }
};

}  // namespace

TEST(sincontroles, LeavesTheControlsAsFoundAndTellsTheGridOnceTheyGo)
{
    struct Caso {
        int quietasAntes;  // controls already kept still by the caller
        bool falla;        // the step throws half-way
        bool quietasDespues;
        int avisosDespues;  // the grid hears of the moves only when nobody holds it any more
    };
    const Caso casos[] = {
        {0, false, false, 1},
        {0, true, false, 1},
        {1, false, true, 0},
        {1, true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "antes " << c.quietasAntes << ", falla " << c.falla);
        MemDataSet t("TB_COMPRAS_DET", {{"LINEA", FieldType::Integer}});
        for (int i = 1; i <= 3; ++i) t.AddRow({i});
        platform::DataSource fuente(&t);
        Rejilla rejilla;
        rejilla.SetDataSource(&fuente);
        t.Open();
        rejilla.avisos = 0;
        for (int i = 0; i < c.quietasAntes; ++i) t.DisableControls();

        bool pasoFuera = false;
        bool quietasDentro = false;
        try {
            SinControles(t, [&] {
                quietasDentro = t.ControlsDisabled();
                t.Last();
                if (c.falla) throw std::runtime_error("paso");
                t.First();
            });
        } catch (const std::runtime_error&) {
            pasoFuera = true;
        }

        EXPECT_TRUE(quietasDentro);
        EXPECT_EQ(pasoFuera, c.falla);  // the failure reaches the caller
        EXPECT_EQ(t.ControlsDisabled(), c.quietasDespues);
        EXPECT_EQ(rejilla.avisos, c.avisosDespues);
        EXPECT_EQ(t.RecNo(), c.falla ? 3 : 1);
        for (int i = 0; i < c.quietasAntes; ++i) t.EnableControls();
        EXPECT_FALSE(t.ControlsDisabled());
    }
}
