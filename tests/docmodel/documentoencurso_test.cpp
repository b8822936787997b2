// The document in progress over two real tables made by the engine: a header numbered by
// its hook and lines kept under it by a descending tag, as the editors' tables are. The
// data module's rules are stood in for by the tables' own events: a line without a
// reference is refused, a header's delete takes its lines first. Another desktop is the
// engine's probe program.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/documentoencurso.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "tests/support/testsupport.h"

using docmodel::Borrado;
using docmodel::ClaseLinea;
using docmodel::DocumentoEnCurso;
using docmodel::Hallazgo;
using docmodel::LineaPendiente;
using docmodel::Modo;

namespace {

std::string trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

void setUpCabecera(engine::TDvDbf& t, const std::string& file, const char* alias = "CAB")
{
    t.SetName(alias);
    t.DbfFields = {"N_DOC, N, 6, 0", "C_DOC, C, 6, 0", "TOTAL, N, 9, 2"};
    t.IndexList = {"DATOS_1,F,F,n_doc", ""};
    t.ShowProgress = false;
    t.SetDbfFileName(file);
}

void setUpLineas(engine::TDvDbf& t, const std::string& file, const char* alias = "DET")
{
    t.SetName(alias);
    t.DbfFields = {"N_DOC, C, 6, 0", "N_LINEA, N, 4, 0", "REFERENCIA, C, 13, 0", "CANTIDAD, N, 7, 2", "IMPORTE, N, 9, 2"};
    t.IndexList = {"DATOS_1,T,F,n_doc+str(n_linea)", "VAL(n_doc) >0"};
    t.ShowProgress = false;
    t.SetDbfFileName(file);
}

class documento : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        platform::setExceptionReporter([this](const std::string& m) { reported.push_back(m); });
        setUpCabecera(cab, dir.file("cab.dbf"));
        setUpLineas(det, dir.file("det.dbf"));
        for (engine::TDvDbf* t : {&cab, &det}) t->SetHideDeletedRecs(true);
        cab.Open();
        cab.SetOrderToTag("DATOS_1");
        det.Open();
        det.SetOrderToTag("DATOS_1");
        // The data module's rules: the line's number and key; no line without a reference;
        // a header's lines go before it.
        det.OnNewRecord = [this](platform::DataSet& d) {
            d.FieldByName("N_DOC").SetAsString(cab.FieldByName("C_DOC").AsString());
            d.FieldByName("N_LINEA").SetAsInteger(++siguienteLinea);
        };
        det.BeforePost = [](platform::DataSet& d) {
            if (trim(d.FieldByName("REFERENCIA").AsString()).empty()) platform::Abort();
        };
        cab.BeforeDelete = [this](platform::DataSet&) {
            det.First();
            while (!det.IsEmpty()) det.Delete();
        };
        doc = std::make_unique<DocumentoEnCurso>(cab, det, ganchos());
    }
    void TearDown() override
    {
        doc.reset();
        det.Close();
        cab.Close();
        engine::CloseAllAreas();
        platform::setExceptionReporter(nullptr);
    }

    docmodel::Ganchos ganchos()
    {
        docmodel::Ganchos g;
        g.filtrarLineas = [this] {
            det.SetWhileTo("");
            const std::string clave = cab.FieldAsKey("C_DOC");
            det.Find(clave);
            det.SetWhileTo("N_DOC==\"" + clave + "\"");
        };
        g.cabeceraNueva = [this](engine::TDvDbf& c) {
            if (rehusarNuevo) platform::DatabaseError("sin numero");
            ++numero;
            c.FieldByName("N_DOC").SetAsInteger(numero);
            c.FieldByName("C_DOC").SetAsString(std::to_string(numero));
            siguienteLinea = 0;
        };
        g.rellenarLinea = [this](const std::string& ref) {
            const auto a = articulos.find(ref);
            if (a == articulos.end()) return ref == "B9" ? Hallazgo::SinArticulo : Hallazgo::NoReferencia;
            det.FieldByName("REFERENCIA").SetAsString(ref);
            det.FieldByName("IMPORTE").SetAsFloat(a->second * det.FieldByName("CANTIDAD").AsFloat());
            return Hallazgo::Hallado;
        };
        g.totales = [this] {
            ++vecesTotales;
            // As the data module's: the next line's number after the highest.
            double total = 0;
            siguienteLinea = 0;
            if (!det.WhileText().empty())
                for (det.First(); !det.Eof(); det.Next()) {
                    total += det.FieldByName("IMPORTE").AsFloat();
                    siguienteLinea = std::max(siguienteLinea, static_cast<int>(det.FieldByName("N_LINEA").AsInteger()));
                }
            cab.FieldByName("TOTAL").SetAsFloat(total);
        };
        g.todasLibres = [this] { return todasLibres; };
        return g;
    }

    // A line typed: quantity, reference, passed.
    void linea(double cantidad, const std::string& referencia)
    {
        det.FieldByName("CANTIDAD").SetAsFloat(cantidad);
        doc->entrarReferencia(true);
        ASSERT_EQ(doc->salirReferencia(referencia).hallazgo, Hallazgo::Hallado);
        ASSERT_TRUE(doc->pasarLinea());
    }
    // A document of the lines given, finished.
    void documentoCon(const std::vector<std::pair<double, std::string>>& lineas)
    {
        ASSERT_TRUE(doc->nuevo());
        ASSERT_TRUE(doc->cabeceraLista());
        for (const auto& [c, r] : lineas) linea(c, r);
        doc->terminar();
    }
    // Every stored line of every document: "doc/line ref qty" in the lines' tag order.
    std::string almacenadas()
    {
        engine::TDvDbf otra;
        setUpLineas(otra, dir.file("det.dbf"), "GUARDADAS");
        otra.SetHideDeletedRecs(true);
        otra.Open();
        std::string s;
        for (otra.First(); !otra.Eof(); otra.Next())
            s += trim(otra.FieldByName("N_DOC").AsString()) + "/" + otra.FieldByName("N_LINEA").AsString() + " " +
                 trim(otra.FieldByName("REFERENCIA").AsString()) + " " + otra.FieldByName("CANTIDAD").AsString() + "\n";
        otra.Close();
        return s;
    }
    double totalGuardado()
    {
        engine::TDvDbf otra;
        setUpCabecera(otra, dir.file("cab.dbf"), "OTRA");
        otra.Open();
        otra.Last();
        const double t = otra.FieldByName("TOTAL").AsFloat();
        otra.Close();
        return t;
    }

    testsupport::ScratchDir dir;
    engine::TDvDbf cab, det;
    std::unique_ptr<DocumentoEnCurso> doc;
    std::map<std::string, double> articulos{{"A1", 1.5}, {"A2", 2.25}, {"*LIBRE", 1}};
    std::vector<std::string> reported;
    int numero = 40;
    int siguienteLinea = 0;
    int vecesTotales = 0;
    bool rehusarNuevo = false;
    bool todasLibres = false;
};

TEST_F(documento, aDocumentTypedLineByLineIsStoredWithItsTotalsAndNoEmptyLine)
{
    EXPECT_EQ(doc->modo(), Modo::Consulta);
    ASSERT_TRUE(doc->nuevo());
    EXPECT_EQ(doc->modo(), Modo::Nuevo);
    ASSERT_TRUE(doc->cabeceraLista());
    EXPECT_TRUE(doc->lineaNueva());  // a document without lines starts one
    linea(2, "A1");
    linea(0, "A2");  // an empty quantity becomes 1 on entering the reference
    EXPECT_TRUE(doc->lineaNueva());
    doc->terminar();
    EXPECT_EQ(doc->modo(), Modo::Consulta);
    EXPECT_FALSE(doc->lineaEditando());
    EXPECT_FALSE(doc->cabeceraEditando());
    EXPECT_EQ(almacenadas(), "41/2 A2 1\n41/1 A1 2\n");
    EXPECT_DOUBLE_EQ(totalGuardado(), 5.25);
    EXPECT_TRUE(reported.empty());

    // Modified: the highest line is typed over, a line added after it.
    ASSERT_TRUE(doc->modificar());
    EXPECT_EQ(doc->modo(), Modo::Modificando);
    ASSERT_TRUE(doc->cabeceraLista());
    EXPECT_FALSE(doc->lineaNueva());
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A2");
    ASSERT_TRUE(doc->pasarLinea());
    linea(4, "A1");
    doc->terminar();
    EXPECT_EQ(almacenadas(), "41/3 A1 4\n41/2 A2 1\n41/1 A1 2\n");
    EXPECT_DOUBLE_EQ(totalGuardado(), 11.25);
}

TEST_F(documento, aHeadersCodeIsKnownWhenZeroOrItsNameIsThere)
{
    ASSERT_TRUE(doc->nuevo());
    cab.FieldByName("N_DOC").SetAsInteger(0);
    cab.FieldByName("C_DOC").SetAsString("");
    EXPECT_TRUE(doc->codigoConocido("N_DOC", "C_DOC"));
    cab.FieldByName("N_DOC").SetAsInteger(7);
    EXPECT_FALSE(doc->codigoConocido("N_DOC", "C_DOC"));
    cab.FieldByName("C_DOC").SetAsString(" X");
    EXPECT_TRUE(doc->codigoConocido("N_DOC", "C_DOC"));
    doc->abandonar();
}

TEST_F(documento, aRefusedLinePostLeavesTheLineOnScreenAsTyped)
{
    ASSERT_TRUE(doc->nuevo());
    ASSERT_TRUE(doc->cabeceraLista());
    det.FieldByName("CANTIDAD").SetAsFloat(3);
    const int antes = vecesTotales;
    EXPECT_FALSE(doc->pasarLinea());  // no reference: the rule refuses it
    EXPECT_TRUE(doc->lineaNueva());
    EXPECT_DOUBLE_EQ(det.FieldByName("CANTIDAD").AsFloat(), 3);
    EXPECT_EQ(vecesTotales, antes);  // nothing after the refused post ran
    EXPECT_EQ(almacenadas(), "");
    // Finishing with that line gives it up: no line left in insert behind the browsing.
    doc->terminar();
    EXPECT_FALSE(doc->lineaEditando());
    EXPECT_EQ(almacenadas(), "");
}

TEST_F(documento, aReferenceTypedFindsFillsOrClearsAndSaysTheLinesKind)
{
    struct Case {
        std::string typed;
        bool todas;
        Hallazgo hallazgo;
        ClaseLinea clase;
        std::string referencia;  // the line's reference afterwards
    } const cases[] = {
        {"A1", false, Hallazgo::Hallado, ClaseLinea::Articulo, "A1"},
        {"  A2 ", false, Hallazgo::Hallado, ClaseLinea::Articulo, "A2"},
        {"*LIBRE", false, Hallazgo::Hallado, ClaseLinea::Libre, "*LIBRE"},
        {"A1", true, Hallazgo::Hallado, ClaseLinea::Libre, "A1"},
        {"ZZ", false, Hallazgo::NoReferencia, ClaseLinea::Articulo, ""},
        {"B9", false, Hallazgo::SinArticulo, ClaseLinea::Articulo, "B9"},
        {"   ", false, Hallazgo::Nada, ClaseLinea::Articulo, "B9"},
    };
    ASSERT_TRUE(doc->nuevo());
    ASSERT_TRUE(doc->cabeceraLista());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        todasLibres = c.todas;
        // What the box holds is the line's field before it is left.
        if (c.hallazgo == Hallazgo::SinArticulo) det.FieldByName("REFERENCIA").SetAsString(c.typed);
        const docmodel::Referencia r = doc->salirReferencia(c.typed);
        EXPECT_EQ(r.hallazgo, c.hallazgo);
        EXPECT_EQ(r.clase, c.clase);
        EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), c.referencia);
    }
    // Nothing is sought while no line is being typed.
    doc->abandonar();
    EXPECT_EQ(doc->salirReferencia("A1").hallazgo, Hallazgo::Nada);
}

TEST_F(documento, deletingALineDeletesOnlyAStoredLine)
{
    struct Case {
        const char* caso;
        LineaPendiente pendiente;
        bool nueva;  // the line being typed is a new one (else the shown line typed over)
        Borrado borrado;
        const char* quedan;
    } const cases[] = {
        // A new line given up is not there: the stored line shown before it stays.
        {"new line given up", LineaPendiente::Descartar, true, Borrado::NoHay, "41/2 A2 1\n41/1 A1 2\n"},
        {"new line stored first", LineaPendiente::Guardar, true, Borrado::Hecho, "41/2 A2 1\n41/1 A1 2\n"},
        {"shown line given up", LineaPendiente::Descartar, false, Borrado::Hecho, "41/1 A1 2\n"},
        {"shown line stored first", LineaPendiente::Guardar, false, Borrado::Hecho, "41/1 A1 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        TearDown();
        for (const char* f : {"cab.dbf", "cab.mdx", "det.dbf", "det.mdx"}) std::remove(dir.file(f).c_str());
        numero = 40;
        SetUp();
        documentoCon({{2, "A1"}, {1, "A2"}});
        ASSERT_TRUE(doc->modificar());
        ASSERT_TRUE(doc->cabeceraLista());
        if (c.nueva) {
            ASSERT_TRUE(doc->pasarLinea());
            det.FieldByName("CANTIDAD").SetAsFloat(5);
            det.FieldByName("REFERENCIA").SetAsString("A1");
        }
        EXPECT_EQ(doc->borrarLinea(c.pendiente), c.borrado);
        doc->terminar();
        EXPECT_EQ(almacenadas(), c.quedan);
    }
}

TEST_F(documento, aDocumentHeldByAnotherDesktopIsNotDeletedAndKeepsItsLines)
{
    documentoCon({{2, "A1"}, {1, "A2"}});
    testsupport::ProgramSession otra({VENDARO_ENGINEPROBE});  // another desktop on the header
    ASSERT_EQ(otra.ask("use " + dir.file("cab.dbf")), "0");
    ASSERT_EQ(otra.ask("rlock 1"), "1");
    EXPECT_EQ(doc->borrar(), Borrado::Bloqueado);
    EXPECT_EQ(almacenadas(), "41/2 A2 1\n41/1 A1 2\n");
    EXPECT_TRUE(doc->hayDocumento());
    ASSERT_EQ(otra.ask("unlock"), "ok");
    EXPECT_EQ(doc->borrar(), Borrado::Hecho);
    EXPECT_EQ(almacenadas(), "");
    EXPECT_FALSE(doc->hayDocumento());
    EXPECT_EQ(doc->borrar(), Borrado::NoHay);
}

TEST_F(documento, refusedEntriesLeaveTheEditorBrowsing)
{
    // No document to modify; a header the hook refuses is given up.
    EXPECT_FALSE(doc->modificar());
    EXPECT_EQ(doc->modo(), Modo::Consulta);
    rehusarNuevo = true;
    EXPECT_FALSE(doc->nuevo());
    EXPECT_EQ(doc->modo(), Modo::Consulta);
    EXPECT_FALSE(doc->cabeceraEditando());
    EXPECT_EQ(reported, std::vector<std::string>{"sin numero"});
    // A document given up from its header leaves no header and no line.
    rehusarNuevo = false;
    ASSERT_TRUE(doc->nuevo());
    ASSERT_TRUE(doc->cabeceraLista());
    det.FieldByName("REFERENCIA").SetAsString("A1");
    doc->abandonar();
    EXPECT_EQ(doc->modo(), Modo::Consulta);
    EXPECT_FALSE(doc->lineaEditando());
    EXPECT_EQ(almacenadas(), "");
}

TEST_F(documento, movingGivesUpTheLineTypedAndStepsThroughTheStoredOnes)
{
    ASSERT_TRUE(doc->nuevo());
    ASSERT_TRUE(doc->cabeceraLista());
    linea(2, "A1");
    linea(1, "A2");
    det.FieldByName("REFERENCIA").SetAsString("A1");
    ASSERT_TRUE(doc->mover(-1));  // given up, the highest line shown
    EXPECT_FALSE(doc->lineaEditando());
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A2");
    ASSERT_TRUE(doc->mover(1));
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A1");
    doc->terminar();
    doc->navegar(-2);
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A2");
    doc->navegar(2);
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A1");
    EXPECT_EQ(almacenadas(), "41/2 A2 1\n41/1 A1 2\n");
}

// A table of lines alone (a transfer's, a count's): no header, no range.
TEST_F(documento, aTableOfLinesAloneMovesGivingUpTheLineTyped)
{
    // In the order typed, as a work table's.
    det.SetOrderToTag("");
    EXPECT_FALSE(docmodel::MoverLinea(det, 1));  // no lines: nothing to show
    EXPECT_EQ(det.State(), platform::DataSetState::Browse);
    for (const char* ref : {"A1", "A2"}) {
        det.Append();
        det.FieldByName("N_DOC").SetAsString("7");
        det.FieldByName("REFERENCIA").SetAsString(ref);
        det.Post();
    }
    det.Append();
    det.FieldByName("REFERENCIA").SetAsString("A9");
    ASSERT_TRUE(docmodel::MoverLinea(det, -1));
    EXPECT_EQ(det.State(), platform::DataSetState::Browse);
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A1");
    ASSERT_TRUE(docmodel::MoverLinea(det, 1));
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A2");
    EXPECT_EQ(almacenadas(), "7/2 A2 0\n7/1 A1 0\n");  // the typed A9 given up
}

// A grid that shows the newest line at one end: a new line given up shows the line at that
// end, whichever way the key moves; a stored line moves by the key.
TEST_F(documento, aNewLineGivenUpShowsTheLineAtTheEndAsked)
{
    det.SetOrderToTag("");
    for (const char* ref : {"A1", "A2", "A3"}) {
        det.Append();
        det.FieldByName("N_DOC").SetAsString("7");
        det.FieldByName("REFERENCIA").SetAsString(ref);
        det.Post();
    }
    det.Last();
    det.Append();
    det.FieldByName("REFERENCIA").SetAsString("A9");
    ASSERT_TRUE(docmodel::MoverLinea(det, 1, -2));
    EXPECT_EQ(det.State(), platform::DataSetState::Browse);
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A1");
    det.Append();
    ASSERT_TRUE(docmodel::MoverLinea(det, -1, 2));
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A3");
    // A stored line in edit is given up and the key moves on from it.
    det.Edit();
    ASSERT_TRUE(docmodel::MoverLinea(det, -1, 2));
    EXPECT_EQ(trim(det.FieldByName("REFERENCIA").AsString()), "A2");
    EXPECT_EQ(almacenadas(), "7/3 A3 0\n7/2 A2 0\n7/1 A1 0\n");
}

}  // namespace
