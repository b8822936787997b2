// The annual closing as a user runs it: "&Cerrar Año" on articles with weighed, negative
// and whole stock under families that exist or not; then with another desktop (a real
// process) in the articles file.
#include <QPushButton>

#include "engine/ucommon.h"
#include "shell/fcierre.h"
#include "tests/shell/maintfixture.h"
#include "tests/support/testsupport.h"

using namespace shelltest;
using shell::forms::TF_Cierre;

class closing : public maint {
protected:
    void SetUp() override
    {
        maint::SetUp();
        propia("TB_FAMILIAS")->add({{"CODIGO_F", 1}, {"FAMILIA", "FRUTA Y VERDURA"}});
        auto a = propia("TB_ARTICULOS");
        a->add({{"CODIGO", 1}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", 12.5}, {"STOCK_I", 1.0}});
        a->add({{"CODIGO", 2}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", -3.0}, {"STOCK_I", 4.0}});
        a->add({{"CODIGO", 3}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", 7.25}, {"STOCK_I", 0.0}});
        a->add({{"CODIGO", 4}, {"FAMILIA", 9}, {"D_FAM", "BORRADA"}, {"EXISTENCIA", 2.5}, {"STOCK_I", 0.0}});
    }
    // Code -> (STOCK_I x 100, D_FAM) as the file holds them.
    std::map<int, std::pair<int, std::string>> articulos()
    {
        std::map<int, std::pair<int, std::string>> m;
        auto p = propia("TB_ARTICULOS");
        for (p->t.First(); !p->t.Eof(); p->t.Next()) {
            std::string fam = p->t.FieldByName("D_FAM").AsString();
            fam.erase(fam.find_last_not_of(' ') + 1);
            m[static_cast<int>(p->t.FieldByName("CODIGO").AsInteger())] = {
                static_cast<int>(std::lround(p->t.FieldByName("STOCK_I").AsFloat() * 100)), fam};
        }
        return m;
    }
};

TEST_F(closing, theInitialStockTakesTheCurrentStockWithItsDecimalsAndFamilyNamesStay)
{
    Cajas cajas;
    TF_Cierre form(state);
    form.show();
    QTest::keyClick(&form, Qt::Key_Return);  // Enter does nothing
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(articulos()[1].first, 100);
    hijo<QPushButton>(form, "btn_aceptar")->click();

    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_FALSE(form.isVisible());
    const std::map<int, std::pair<int, std::string>> esperado = {
        {1, {1250, "FRUTA Y VERDURA"}}, {2, {-300, "FRUTA Y VERDURA"}}, {3, {725, "FRUTA Y VERDURA"}}, {4, {250, "SIN DEFINIR"}}};
    EXPECT_EQ(articulos(), esperado);
    EXPECT_EQ(hijo<QProgressBar>(form, "grealizado")->value(), 4);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.Exclusive());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
    EXPECT_FALSE(engine::EngineExceptionsOff());
}

TEST_F(closing, anotherDesktopInTheArticlesFileLeavesEveryFileAsItWas)
{
    testsupport::ProgramSession otro({VENDARO_MAINTPROBE, dir.path(), "2026", "TB_ARTICULOS"});
    ASSERT_EQ(otro.next(std::chrono::steady_clock::now() + std::chrono::seconds(60)), "ready");
    const auto antes = ficheros({".MDX", ".@S@", ".DBF"});
    {
        Cajas cajas;
        TF_Cierre form(state);
        form.show();
        hijo<QPushButton>(form, "btn_aceptar")->click();
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], caja(TF_Cierre::ErrorBloqueoText()));
    }
    EXPECT_TRUE(ficheros({".MDX", ".@S@", ".DBF"}) == antes);
    EXPECT_TRUE(engine::EngineExceptionsOff());  // switched on by the failure
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.Exclusive());
    EXPECT_EQ(otro.finish(), 0);
    EXPECT_EQ(articulos()[1].first, 100);
}
