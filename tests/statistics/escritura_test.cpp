// The rows of a work table written in blocks: the bytes of the file the same as one
// append per row writes them, across several blocks; and a disk that fills part-way
// through: the failure told, and no work file left behind. And which sums fit a field: the
// width of the text a post writes for them.
#include <filesystem>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/faults.h"
#include "statistics/datosz.h"
#include "tests/statistics/fechasfixture.h"

namespace statstest {

namespace {

// Enough rows of the twelve-field layout to fill several blocks of the run.
constexpr int kFilas = 12000;

statistics::ArticuloZ articulo(int i)
{
    statistics::ArticuloZ a;
    a.codigo = i;
    a.referencia = "REF" + std::to_string(i);
    a.descripcion =
        "ART\xCD"
        "CULO " +
        std::to_string(i * 7);  // a Windows code page letter
    a.familia = i % 40;
    a.iva = 1 + i % 4;
    a.hayContado = i % 3 != 0;
    a.hayCredito = i % 2 == 0;
    a.importeContado = 1234 + i;
    a.importeCredito = -i;
    a.unidadesContado = 100 * (i % 9);
    a.unidadesCredito = 250;
    a.talla = i % 5 == 0 ? "XL" : "";
    a.color = "AZUL";
    return a;
}

}  // namespace

class escritura : public ResumenTest {
protected:
    std::string ruta(const char* nombre) const { return yearFile(nombre); }

    // The same rows as one engine append each into the same kind of file (opened for this
    // process alone, the engine's commits off, no index): the writes the rows took before
    // they were gathered in blocks.
    void unaAUna(const std::string& destino)
    {
        engine::TDvDbf t;
        datamodel::TableDecl decl = statistics::DeclaracionDatosZ(statistics::DisenoZ::Doce);
        decl.tags.clear();
        datamodel::ConfigureTable(t, decl);
        t.CreateIfNotFound = true;
        t.SetExclusive(true);
        t.SetDbfFileName(destino);
        datamodel::SinCommitPorRegistro sinCommits;
        t.Open();
        ASSERT_TRUE(t.SelectWorkArea("unaAUna"));
        auto texto = [](const char* campo, const std::string& v) {
            const int n = engine::FieldNo(campo);
            engine::SetSlotText(engine::FieldAddress(n), v, static_cast<std::size_t>(engine::FieldLen(n)));
        };
        auto entero = [](const char* campo, std::int64_t v) {
            engine::SetSlotInt(engine::FieldAddress(engine::FieldNo(campo)), static_cast<std::int32_t>(v));
        };
        auto centimos = [](const char* campo, std::int64_t v) {
            engine::SetSlotDouble(engine::FieldAddress(engine::FieldNo(campo)), static_cast<double>(v) / 100.0);
        };
        for (int i = 1; i <= kFilas; ++i) {
            const statistics::ArticuloZ a = articulo(i);
            engine::ClearRecord();
            entero("CODIGO", a.codigo);
            texto("R_CODIGO", std::to_string(a.codigo));
            texto("REFERENCIA", a.referencia);
            texto("DESCRIPCIO", a.descripcion);
            entero("FAMILIA", a.familia);
            entero("IVA", a.iva);
            centimos("TT_CTDO_EU", a.hayContado ? a.importeContado : 0);
            centimos("UDS_CTDO", a.hayContado ? a.unidadesContado : 0);
            centimos("TT_CDTO_EU", a.hayCredito ? a.importeCredito : 0);
            centimos("UDS_CDTO", a.hayCredito ? a.unidadesCredito : 0);
            texto("TALLA", a.talla);
            texto("COLOR", a.color);
            engine::Append();
            ASSERT_EQ(engine::ErrorCode(), 0);
        }
        t.Close();
    }

    static std::vector<statistics::ArticuloZ> articulos()
    {
        std::vector<statistics::ArticuloZ> v;
        for (int i = 1; i <= kFilas; ++i) v.push_back(articulo(i));
        return v;
    }
};

TEST_F(escritura, rows_written_in_blocks_are_the_bytes_of_one_append_each)
{
    const std::string enBloques = ruta("datos_z.dbf");
    statistics::EscribirDatosZ(enBloques, statistics::DisenoZ::Doce, articulos());
    const std::string unoAUno = ruta("uno_a_uno.dbf");
    unaAUna(unoAUno);
    const std::string a = cashtest::CajaTest::bytes(enBloques), b = cashtest::CajaTest::bytes(unoAUno);
    ASSERT_GT(a.size(), std::size_t{1} << 20);  // more than one block went out
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the files differ";
    EXPECT_FALSE(std::filesystem::exists(engine::ChangeExtension(enBloques, "mdx")));
}

TEST_F(escritura, a_disk_that_fills_part_way_leaves_no_work_file)
{
    const std::string destino = ruta("datos_z.dbf");
    // The creation's writes go through; the second block of rows finds the disk full.
    platform::faults::count();
    {
        statistics::EscrituraTrabajo prueba(ruta("prueba.dbf"), statistics::DeclaracionDatosZ(statistics::DisenoZ::Doce));
        prueba.Cerrar();
    }
    const long creacion = platform::faults::calls(platform::faults::Kind::Write);
    platform::faults::disarm();
    platform::faults::armFull(creacion + 2, platform::winerr::kDiskFull);
    bool fallo = false;
    std::string texto;
    try {
        statistics::EscribirDatosZ(destino, statistics::DisenoZ::Doce, articulos());
    } catch (const statistics::ErrorResumen& e) {
        fallo = true;
        texto = e.what();
    }
    platform::faults::disarm();
    EXPECT_TRUE(fallo);
    EXPECT_FALSE(texto.empty());
    EXPECT_FALSE(std::filesystem::exists(destino));
    EXPECT_FALSE(std::filesystem::exists(engine::ChangeExtension(destino, "mdx")));
    // The engine is usable afterwards: the same rows go in once the disk has room.
    statistics::EscribirDatosZ(destino, statistics::DisenoZ::Doce, articulos());
    EXPECT_TRUE(std::filesystem::exists(destino));
}

// A sum fits its field when the text a post writes for it (sign, units, point, two
// decimals) is no wider: on both sides of each width, below a unit, below zero and far
// beyond any field.
TEST(escrituraancho, a_sum_fits_when_its_written_text_does)
{
    struct Caso {
        std::int64_t centimos;
        int ancho;
        bool cabe;
    };
    const Caso casos[] = {
        {0, 4, true},
        {0, 3, false},
        {5, 4, true},
        {-5, 5, true},
        {-5, 4, false},
        {-99, 5, true},
        {99999999, 9, true},
        {100000000, 9, false},
        {-9999999, 9, true},
        {-10000000, 9, false},
        {9999999, 8, true},
        {10000000, 8, false},
        {9'999'999'999'999, 14, true},
        {9'999'999'999'999, 13, false},
        {-9'999'999'999'999, 15, true},
        {99'999'999'999'999, 15, true},
        {-99'999'999'999'999, 15, false},
        {1'000'000'000'000'000, 20, true},
        {-4'000'000'000'000'000'000, 25, true},
        {-4'000'000'000'000'000'000, 20, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.centimos) + " in " + std::to_string(c.ancho));
        EXPECT_EQ(statistics::CabeEnCampo(c.centimos, c.ancho), c.cabe);
        // The written text itself says the same.
        const std::string texto = ::Str(static_cast<long double>(c.centimos) / 100.0L, 0, 2);
        EXPECT_EQ(static_cast<int>(texto.size()) <= c.ancho, c.cabe) << texto;
    }
}

}  // namespace statstest
