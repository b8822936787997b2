// The writing scope of a bulk command: what its confirm puts on disk, and what an end
// without it (or an exception through it) leaves in the tables and their files.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "datamodel/diarioexistencias.h"
#include "datamodel/escrituradocumento.h"
#include "platform/core/exceptions.h"
#include "platform/core/faults.h"
#include "tests/datamodel/dmtablas_fixture.h"

namespace {

using datamodel::EscrituraDocumento;
using Commits = EscrituraDocumento::Commits;

class documentwrite : public dmtest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        control({{"N_CONTADO", 0}, {"N_CREDITO", 0}, {"N_PRESUP", 0}, {"N_PEDIDO", 0}, {"N_PEDIDOC", 0}});
        code = article({{"REFERENCIA", "A"}, {"DESCRIPCIO", "AGUA"}, {"PVP_EU", 2.5}, {"EXISTENCIA", 10.0}});
    }
    void TearDown() override
    {
        platform::faults::disarm();
        ShopTest::TearDown();
    }

    // The record count the file's header holds.
    static std::uint32_t headerCount(engine::TDvDbf& t)
    {
        std::ifstream in(t.DbfFileName(), std::ios::binary);
        unsigned char b[8] = {};
        in.read(reinterpret_cast<char*>(b), sizeof b);
        return b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
    }
    // A purchase of one line of the article: its stock moves through the stock journal.
    void purchase()
    {
        dm->SiguienteLinea = 0;
        add(dm->TB_COMPRAS_CAB, {{"N_ALBARAN", "ALB-1"}, {"PROVEEDOR", 1}, {"FECHA", date(5, 2, 2014)}});
        add(dm->TB_COMPRAS_DET, {{"N_ALBARAN", "ALB-1"},
                                 {"CODIGO", static_cast<long long>(code)},
                                 {"REFERENCIA", "A"},
                                 {"CANTIDAD", 2.0},
                                 {"COSTO_EU", 1.0}});
    }
    // The text of what `f` raised, or empty.
    static std::string raised(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    std::int64_t code = 0;
};

TEST_F(documentwrite, ConfirmPutsTheNamedTablesOnDiskAndTheJournalOfADocumentWrittenWhole)
{
    for (const Commits commits : {Commits::PorDocumento, Commits::PorLote}) {
        SCOPED_TRACE(commits == Commits::PorDocumento ? "per document" : "per batch");
        engine::TDvDbf& cab = dm->TB_COMPRAS_CAB;
        if (!cab.Active()) cab.Open();
        const std::uint32_t before = headerCount(cab);
        {
            EscrituraDocumento escritura(*dm, commits, {&dm->TB_ARTICULOS, &cab, &dm->TB_COMPRAS_DET});
            purchase();
            // Written, but the header does not count the record before the confirm.
            EXPECT_EQ(headerCount(cab), before);
            escritura.Confirmar({&cab});
            EXPECT_EQ(headerCount(cab), before + 1);

            // What the confirm commits, seen through a disk that refuses every commit: the
            // tables named first, then the journal when the document is written whole.
            platform::faults::arm(platform::faults::Kind::Commit, 1, platform::winerr::kWriteError, true);
            EXPECT_EQ(raised([&] { escritura.Confirmar({&dm->TB_COMPRAS_DET}); }),
                      "No se ha podido guardar en el disco el fichero " + dm->TB_COMPRAS_DET.DbfFileName());
            const std::string journal = raised([&] { escritura.Confirmar({}); });
            if (commits == Commits::PorDocumento) {
                EXPECT_EQ(journal, "No se puede escribir el diario de existencias " + dataFolder() + "/" +
                                       datamodel::kDiarioExistencias);
            } else {
                EXPECT_EQ(journal, "");  // its slots were committed as they were written
            }
            platform::faults::disarm();
            escritura.Confirmar({&dm->TB_COMPRAS_DET});
        }
        EXPECT_TRUE(engine::FlushOnWrite());
        EXPECT_EQ(articleField(code, "EXISTENCIA"), commits == Commits::PorDocumento ? "12.00" : "14.00");
    }
}

TEST_F(documentwrite, AnEndWithoutConfirmOrAnExceptionCancelsTheEditsLeftOpen)
{
    struct Case {
        Commits commits;
        bool throws;
    };
    const bool indexFlush = engine::IndexFlush();
    for (const Case c : {Case{Commits::PorDocumento, false}, Case{Commits::PorDocumento, true},
                         Case{Commits::PorLote, false}, Case{Commits::PorLote, true}}) {
        SCOPED_TRACE(std::string(c.commits == Commits::PorDocumento ? "per document" : "per batch") +
                     (c.throws ? ", an exception" : ", a plain end"));
        engine::TDvDbf& articulos = dm->TB_ARTICULOS;
        engine::TDvDbf& clientes = dm->TB_CLIENTES;
        if (!clientes.Active()) clientes.Open();
        const std::uint32_t clients = headerCount(clientes);
        try {
            EscrituraDocumento escritura(*dm, c.commits, {&articulos, &clientes});
            ASSERT_TRUE(articulos.FindExact(std::to_string(code)));
            articulos.Edit();
            articulos.FieldByName("DESCRIPCIO").SetAsString("PAN");
            clientes.Append();
            clientes.FieldByName("NOMBRE").SetAsString("ACME");
            if (c.throws) throw std::runtime_error("stop");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(articulos.State(), platform::DataSetState::Browse);
        EXPECT_EQ(clientes.State(), platform::DataSetState::Browse);
        EXPECT_EQ(articleField(code, "DESCRIPCIO"), "AGUA");
        EXPECT_EQ(articulos.FieldByName("DESCRIPCIO").AsString().substr(0, 4), "AGUA");
        EXPECT_EQ(clientes.RecordCount(), 0);
        EXPECT_EQ(headerCount(clientes), clients);
        // The engine's switches are as they were.
        EXPECT_TRUE(engine::FlushOnWrite());
        EXPECT_EQ(engine::IndexFlush(), indexFlush);
    }
}

}  // namespace
