// The annual closing as a user runs it: "&Cerrar Año" on articles with weighed, negative
// and whole stock under families that exist or not; then with another desktop (a real
// process) in the articles file; then a closing killed part-way (vendaro_restoreprobe,
// SIGKILL where it says it stands), reported at the next start and finished by a new run.
#include <QPushButton>

#include <filesystem>

#include "engine/ucommon.h"
#include "shell/fcierre.h"
#include "shell/marcacierre.h"
#include "shell/recuperacion.h"
#include "tests/shell/maintfixture.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/testsupport.h"

using namespace shelltest;
using shell::forms::TF_Cierre;

// Checks that the annual closing carries each article's EXISTENCIA into STOCK_I and sets its
// family name, and what remains when it is blocked or cut short. SetUp plants one family and four
// articles, the tests press the button of TF_Cierre, and articulos() reads the outcome back from
// the file. Interrupted closings run in a process of their own, since the kill would otherwise end
// the test too. They may leave a mark in the data folder, which RevisarCarpetaDatos reports until
// a complete run removes it.
class closing : public maint {
protected:
    void SetUp() override
    {
        maint::SetUp();
        propia("TB_FAMILIAS")->add({{"CODIGO_F", 1}, {"FAMILIA", "FRUTA Y VERDURA"}});
        auto a = propia("TB_ARTICULOS");
        // In all four articles STOCK_I differs from EXISTENCIA, so one that the closing skipped
        // would show.
        a->add({{"CODIGO", 1}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", 12.5}, {"STOCK_I", 1.0}});
        a->add({{"CODIGO", 2}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", -3.0}, {"STOCK_I", 4.0}});
        a->add({{"CODIGO", 3}, {"FAMILIA", 1}, {"D_FAM", "FRUTA Y VERDURA"}, {"EXISTENCIA", 7.25}, {"STOCK_I", 0.0}});
        // Family 9 does not exist, so the closing must replace "BORRADA" with "SIN DEFINIR".
        a->add({{"CODIGO", 4}, {"FAMILIA", 9}, {"D_FAM", "BORRADA"}, {"EXISTENCIA", 2.5}, {"STOCK_I", 0.0}});
    }
    // Code -> (STOCK_I x 100, D_FAM) as the file holds them.
    std::map<int, std::pair<int, std::string>> articulos()
    {
        std::map<int, std::pair<int, std::string>> m;
        auto p = propia("TB_ARTICULOS");
        for (p->t.First(); !p->t.Eof(); p->t.Next()) {
            std::string fam = p->t.FieldByName("D_FAM").AsString();
            // Strips the blanks that pad the field. If nothing else is there, the search gives
            // npos, adding 1 wraps it to 0 and the whole text goes.
            fam.erase(fam.find_last_not_of(' ') + 1);
            // Stock is kept as rounded hundredths so that maps compare exactly: 12.5 becomes 1250
            // and -3.0 becomes -300.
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
    const std::map<int, std::pair<int, std::string>> esperado = {{1, {1250, "FRUTA Y VERDURA"}},
                                                                 {2, {-300, "FRUTA Y VERDURA"}},
                                                                 {3, {725, "FRUTA Y VERDURA"}},
                                                                 {4, {250, "SIN DEFINIR"}}};
    EXPECT_EQ(articulos(), esperado);
    // The gauge advances one step per article, four in all.
    EXPECT_EQ(hijo<QProgressBar>(form, "grealizado")->value(), 4);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    EXPECT_FALSE(dm->TB_ARTICULOS.Exclusive());
    EXPECT_FALSE(dm->TB_FAMILIAS.Active());
    EXPECT_FALSE(engine::EngineExceptionsOff());
}

TEST_F(closing, anotherDesktopInTheArticlesFileLeavesEveryFileAsItWas)
{
    testsupport::ProgramSession otro({VENDARO_MAINTPROBE, dir.path(), "2026", "TB_ARTICULOS"});
    // Waits until the other process says it holds the table; pressing the button sooner could let
    // the closing through.
    ASSERT_EQ(otro.next(std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))), "ready");
    // Taken once the other desktop is in, so files that its opening creates or changes do not
    // count as a difference.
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
    // Still the planted 1.0, in hundredths.
    EXPECT_EQ(articulos()[1].first, 100);
}

TEST_F(closing, killedPartWayIsReportedAtEachStartUntilARunFinishesIt)
{
    const std::string guardada = dir.path() + "/guardada";
    fs::copy(state.DirDatos, guardada, fs::copy_options::recursive);
    // Removes the whole folder before copying, so a mark or other file left by a killed run does
    // not reach the next round.
    auto volver = [&] {
        fs::remove_all(state.DirDatos);
        fs::copy(guardada, state.DirDatos, fs::copy_options::recursive);
    };
    auto cierre = [&](long escritura) {
        return testsupport::ProgramSession(
            {VENDARO_RESTOREPROBE, "closing", dir.path(), "2026", "write", std::to_string(escritura)});
    };
    // The writes of a whole run, to stop before each of them.
    std::string fin;
    {
        // The stop is set far beyond the writes of a closing, so this run reaches its end and
        // reports how many it made.
        auto entera = cierre(1000000);
        fin = entera.next();
    }
    ASSERT_EQ(fin.rfind("done 1 ", 0), 0u) << fin;
    // "done 1 " takes seven characters and the count follows: "done 1 30" would give 30.
    const long escrituras = std::stol(fin.substr(7));
    ASSERT_GT(escrituras, 4);
    const std::map<int, std::pair<int, std::string>> esperado = {{1, {1250, "FRUTA Y VERDURA"}},
                                                                 {2, {-300, "FRUTA Y VERDURA"}},
                                                                 {3, {725, "FRUTA Y VERDURA"}},
                                                                 {4, {250, "SIN DEFINIR"}}};

    // Killed before every write it makes: before its mark nothing has changed and nothing
    // is said; after it, each start says so until a run gets to the end.
    int marcados = 0;
    // The counting run has already closed the year in these files, so the starting values must be
    // read from the restored copy.
    volver();
    const std::map<int, std::pair<int, std::string>> inicial = articulos();
    for (long punto = 1; punto <= escrituras; ++punto) {
        SCOPED_TRACE("killed at write " + std::to_string(punto) + " of " + std::to_string(escrituras));
        volver();
        {
            auto probe = cierre(punto);
            const std::string linea = probe.next();
            ASSERT_EQ(linea.rfind("stop write", 0), 0u) << linea;
            // The process stands before write number punto: the earlier writes are done, this one
            // is not, and SIGKILL lets no cleanup run.
            probe.kill();
        }
        const bool marcado = fs::exists(state.DirDatos + "/" + shell::kMarcaCierre);
        marcados += marcado;
        if (!marcado) {
            EXPECT_EQ(articulos(), inicial);
        }
        // Two starts in a row show that giving the warning does not itself remove the mark.
        for (int inicio = 0; inicio < 2; ++inicio) {
            Cajas cajas;
            shell::RevisarCarpetaDatos(state);
            ASSERT_EQ(cajas.vistas(), marcado ? 1 : 0);
            if (marcado) {
                EXPECT_EQ(cajas.textos[0], caja(QString::fromStdString(shell::AvisoCierreInterrumpido())));
            }
        }
        {
            // A run over half-changed articles must end with the same values as one over untouched
            // data, and without any message.
            Cajas cajas;
            TF_Cierre form(state);
            form.show();
            hijo<QPushButton>(form, "btn_aceptar")->click();
            EXPECT_EQ(cajas.vistas(), 0);
        }
        EXPECT_EQ(articulos(), esperado);
        // After the complete run a further start has nothing to report.
        Cajas cajas;
        shell::RevisarCarpetaDatos(state);
        EXPECT_EQ(cajas.vistas(), 0);
        EXPECT_FALSE(fs::exists(state.DirDatos + "/" + shell::kMarcaCierre));
    }
    EXPECT_GE(marcados, 3) << "the first, a middle and the last article's writes";
}
