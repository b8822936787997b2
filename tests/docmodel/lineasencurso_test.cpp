// The lines in progress over a real work table alone, made by the engine, with no header and
// no range: the rows in the order typed, as a transfer's or a count's table holds them. The
// data module's rules are stood in for by the table's own events: a row without a reference
// is refused, a row held elsewhere is told. Another desktop is the engine's probe program.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "docmodel/lineasencurso.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "tests/support/testsupport.h"

using docmodel::Borrado;
using docmodel::Hallazgo;
using docmodel::LineaPendiente;
using docmodel::LineasEnCurso;

namespace {

std::string trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

void setUpTrabajo(engine::TDvDbf& t, const std::string& file, const char* alias = "TRABAJO")
{
    t.SetName(alias);
    t.DbfFields = {"REFERENCIA, C, 13, 0", "DESCRIPCIO, C, 20, 0", "CANTIDAD, N, 7, 2"};
    t.ShowProgress = false;
    t.SetDbfFileName(file);
}

class lineas : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        platform::setExceptionReporter([this](const std::string& m) { reported.push_back(m); });
        setUpTrabajo(tb, dir.file("trabajo.dbf"));
        tb.SetHideDeletedRecs(true);
        tb.Open();
        tb.BeforePost = [](platform::DataSet& d) {
            if (trim(d.FieldByName("REFERENCIA").AsString()).empty()) platform::Abort();
        };
        docmodel::GanchosLineas g;
        g.rellenarLinea = [this](const std::string& ref) {
            const auto a = articulos.find(ref);
            if (a == articulos.end()) return Hallazgo::NoReferencia;
            tb.FieldByName("REFERENCIA").SetAsString(ref);
            tb.FieldByName("DESCRIPCIO").SetAsString(a->second);
            return Hallazgo::Hallado;
        };
        g.totales = [this] { ++vecesTotales; };
        lin = std::make_unique<LineasEnCurso>(tb, std::move(g));
    }
    void TearDown() override
    {
        lin.reset();
        tb.Close();
        engine::CloseAllAreas();
        platform::setExceptionReporter(nullptr);
    }

    // A row typed: quantity, reference, passed.
    void fila(double cantidad, const std::string& referencia)
    {
        tb.FieldByName("CANTIDAD").SetAsFloat(cantidad);
        lin->entrarReferencia(true);
        ASSERT_EQ(lin->salirReferencia(referencia).hallazgo, Hallazgo::Hallado);
        ASSERT_TRUE(lin->pasarLinea());
    }
    // Every stored row, read by a second handle on the file: "ref description qty".
    std::string almacenadas()
    {
        engine::TDvDbf otra;
        setUpTrabajo(otra, dir.file("trabajo.dbf"), "GUARDADAS");
        otra.SetHideDeletedRecs(true);
        otra.Open();
        std::string s;
        for (otra.First(); !otra.Eof(); otra.Next())
            s += trim(otra.FieldByName("REFERENCIA").AsString()) + " " + trim(otra.FieldByName("DESCRIPCIO").AsString()) +
                 " " + otra.FieldByName("CANTIDAD").AsString() + "\n";
        otra.Close();
        return s;
    }

    testsupport::ScratchDir dir;
    engine::TDvDbf tb;
    std::unique_ptr<LineasEnCurso> lin;
    std::map<std::string, std::string> articulos{{"A1", "TORNILLO"}, {"A2", "TUERCA"}};
    std::vector<std::string> reported;
    int vecesTotales = 0;
};

TEST_F(lineas, rowsTypedOnATableWithoutHeaderAreStoredAndAnEmptyLastRowIsGivenUp)
{
    // Not typing: the reference's acts do nothing.
    lin->empezarLinea();
    lin->entrarReferencia(true);
    EXPECT_DOUBLE_EQ(tb.FieldByName("CANTIDAD").AsFloat(), 0);
    lin->descartarLinea();

    lin->escribir(true);
    lin->empezarLinea();
    EXPECT_TRUE(lin->lineaNueva());  // an empty table starts a row
    fila(3, "A1");
    fila(0, "A2");  // an empty quantity becomes 1 on entering the reference
    EXPECT_EQ(vecesTotales, 2);
    EXPECT_TRUE(lin->lineaNueva());
    EXPECT_TRUE(lin->hayLineas());  // no range to wait for
    lin->cerrarLinea();
    lin->escribir(false);
    EXPECT_FALSE(lin->lineaEditando());
    EXPECT_EQ(almacenadas(), "A1 TORNILLO 3\nA2 TUERCA 1\n");
    EXPECT_TRUE(reported.empty());

    // Typing again: the shown row is typed over, not a new one.
    lin->escribir(true);
    lin->navegar(2);
    lin->empezarLinea();
    EXPECT_FALSE(lin->lineaNueva());
    EXPECT_EQ(trim(tb.FieldByName("REFERENCIA").AsString()), "A2");
    tb.FieldByName("CANTIDAD").SetAsFloat(7);
    lin->cerrarLinea();  // a row with a reference is stored
    EXPECT_EQ(almacenadas(), "A1 TORNILLO 3\nA2 TUERCA 7\n");
}

TEST_F(lineas, refusalsLeaveTheRowsAsTheyWere)
{
    lin->escribir(true);
    lin->empezarLinea();
    fila(2, "A1");
    struct Case {
        const char* caso;
        const char* typed;  // the reference typed, or nullptr: none
    } const cases[] = {
        // No reference: the post is refused and the row stays as typed; given up, it was
        // never stored and nothing is deleted.
        {"no reference", nullptr},
        // Not found: the reference is cleared, the same refusal follows.
        {"reference not found", "ZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        tb.FieldByName("CANTIDAD").SetAsFloat(5);
        if (c.typed) EXPECT_EQ(lin->salirReferencia(c.typed).hallazgo, Hallazgo::NoReferencia);
        const int antes = vecesTotales;
        EXPECT_FALSE(lin->pasarLinea());
        EXPECT_TRUE(lin->lineaNueva());
        EXPECT_DOUBLE_EQ(tb.FieldByName("CANTIDAD").AsFloat(), 5);
        EXPECT_EQ(trim(tb.FieldByName("REFERENCIA").AsString()), "");
        EXPECT_EQ(vecesTotales, antes);
        EXPECT_EQ(lin->borrarLinea(LineaPendiente::Descartar), Borrado::NoHay);
        EXPECT_EQ(almacenadas(), "A1 TORNILLO 2\n");
        lin->empezarLinea();
        EXPECT_FALSE(lin->lineaNueva());  // the stored row typed over
        lin->descartarLinea();
        tb.Append();
    }
    lin->descartarLinea();
    // A stored row deleted: gone from the file, the totals worked out.
    const int antes = vecesTotales;
    EXPECT_EQ(lin->borrarLinea(LineaPendiente::Descartar), Borrado::Hecho);
    EXPECT_EQ(vecesTotales, antes + 1);
    EXPECT_EQ(almacenadas(), "");
    EXPECT_FALSE(lin->hayLineas());
    EXPECT_FALSE(lin->mover(1));
}

TEST_F(lineas, aRowHeldByAnotherDesktopIsNotDeleted)
{
    lin->escribir(true);
    lin->empezarLinea();
    fila(2, "A1");
    lin->descartarLinea();
    lin->navegar(-2);
    testsupport::ProgramSession otra({VENDARO_ENGINEPROBE});  // another desktop on the row
    ASSERT_EQ(otra.ask("use " + dir.file("trabajo.dbf")), "0");
    ASSERT_EQ(otra.ask("rlock 1"), "1");
    // As the data module's: the person is told, and asked no retry here.
    int avisos = 0;
    tb.OnRLockFailedOnDelete = [&avisos](engine::TDvFileDataSet&, bool& retry) {
        ++avisos;
        retry = false;
    };
    EXPECT_EQ(lin->borrarLinea(LineaPendiente::Descartar), Borrado::Rehusado);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(almacenadas(), "A1 TORNILLO 2\n");
    ASSERT_EQ(otra.ask("unlock"), "ok");
    EXPECT_EQ(lin->borrarLinea(LineaPendiente::Descartar), Borrado::Hecho);
    EXPECT_EQ(almacenadas(), "");
}

}  // namespace

namespace {

// A new row whose write fails after the table took it, and that the table gave up again: put
// back as typed, once, and stored by the next post. A refusal that never took the row, or a
// taken row the table kept, puts nothing back.
TEST_F(lineas, aNewRowTakenOutAfterAFailedWriteIsPutBackAsTyped)
{
    struct Case {
        const char* caso;
        bool tomada;    // the table took the row before the write failed
        bool retirada;  // and gave it up again
        const char* guardadas;
        bool enInsert;  // the row in insert after the failure
    } const cases[] = {
        {"taken and given up", true, true, "A1 TORNILLO 2\n", true},
        {"refused before the table took it", false, false, "A1 TORNILLO 2\n", true},
        {"taken and kept", true, false, "A1 TORNILLO 2\nA2 TUERCA 4\n", false},
    };
    // A new row typed with these values.
    auto tecleada = [this](const char* referencia, double cantidad) {
        tb.Append();
        tb.FieldByName("REFERENCIA").SetAsString(referencia);
        tb.FieldByName("DESCRIPCIO").SetAsString(articulos.at(referencia));
        tb.FieldByName("CANTIDAD").SetAsFloat(cantidad);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        tecleada("A1", 2);
        tb.Post();
        tecleada("A2", 4);
        int retiradas = 0;
        EXPECT_THROW(docmodel::PasarReponiendo(
                         tb,
                         [&] {
                             if (c.tomada) tb.Post();
                             if (c.retirada) tb.Delete();
                             throw platform::Exception("no cabe");
                         },
                         [&] {
                             ++retiradas;
                             return c.retirada;
                         }),
                     platform::Exception);
        EXPECT_EQ(almacenadas(), c.guardadas);
        EXPECT_EQ(tb.State() == platform::DataSetState::Insert, c.enInsert);
        if (c.enInsert) {
            EXPECT_EQ(trim(tb.FieldByName("REFERENCIA").AsString()), "A2");
            EXPECT_EQ(trim(tb.FieldByName("DESCRIPCIO").AsString()), "TUERCA");
            EXPECT_DOUBLE_EQ(tb.FieldByName("CANTIDAD").AsFloat(), 4);
            // The next post stores it once.
            docmodel::PasarReponiendo(
                tb, [&] { tb.Post(); }, [] { return false; });
            EXPECT_EQ(almacenadas(), "A1 TORNILLO 2\nA2 TUERCA 4\n");
        }
        EXPECT_EQ(retiradas, c.tomada ? 1 : 0);
        EXPECT_TRUE(reported.empty());
        // The next case starts on an empty table.
        for (tb.First(); !tb.IsEmpty(); tb.First()) tb.Delete();
    }
}

}  // namespace

TEST_F(lineas, aTableIsWalkedByItsStepsWhetherLinesAreTypedOrNot)
{
    lin->escribir(true);
    lin->empezarLinea();
    fila(1, "A1");
    fila(2, "A2");
    fila(3, "A1");
    lin->cerrarLinea();
    lin->escribir(false);
    auto cantidad = [this] { return tb.FieldByName("CANTIDAD").AsFloat(); };
    // A header's table is walked the same way: the steps need no lines model.
    docmodel::Navegar(tb, -2);
    EXPECT_DOUBLE_EQ(cantidad(), 1);
    docmodel::Navegar(tb, 1);
    EXPECT_DOUBLE_EQ(cantidad(), 2);
    docmodel::Navegar(tb, 2);
    EXPECT_DOUBLE_EQ(cantidad(), 3);
    docmodel::Navegar(tb, -1);
    EXPECT_DOUBLE_EQ(cantidad(), 2);
    // Past either end the table stays on its end row.
    docmodel::Navegar(tb, -2);
    docmodel::Navegar(tb, -1);
    EXPECT_DOUBLE_EQ(cantidad(), 1);
    EXPECT_TRUE(reported.empty());
}
