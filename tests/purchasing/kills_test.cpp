// Bulk stock work killed at every file call of its kinds (a probe desktop stopped just
// before call n of a kind, then SIGKILL): the inventory count accepted or thrown away, an
// incoming transfer read and applied. After the next start and the obvious retry every
// document is whole or absent, every tag walks as its rows, and the stock equals what the
// stored rows and lines make it, counted independently.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numeric>

#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "purchasing/inventario.h"
#include "tests/masters/barridomuertes.h"
#include "tests/purchasing/transfersfixture.h"

namespace {

namespace fs = std::filesystem;

// Points of each kind a sanitized run visits.
constexpr long kPuntosSaneados = 12;
// The calls of a kind vary by a few from run to run: a run may end that many before the
// calls the counted run made.
constexpr long kHolgura = 3;

}  // namespace

// --- the inventory count ----------------------------------------------------------------

namespace {

struct Fila {
    long long codigo;
    double contado;
};
// Article 3 counted on two rows keeps the first; code 99 is no article.
const Fila kFilas[] = {{1, 5}, {2, 0}, {3, 3}, {3, 4}, {99, 8}, {4, 6}};
const double kInicial[] = {7, 3, 10, 2};

}  // namespace

class kills : public purchasingtest::transfers {
protected:
    // The kill sweep of `trabajo` run by the probe desktop over the shop in `programa`, its
    // folder `carpeta` put back before each death, `revisar` after each; its figures
    // printed as `que`.
    void barrer(const std::vector<std::string>& trabajo, const std::string& programa, const std::string& carpeta,
                const std::function<void(const std::string& donde)>& revisar, const std::string& que)
    {
        const std::string ano = std::to_string(menu->AnoTrabajo);
        const masterstest::ResultadoBarrido r = masterstest::BarrerMuertes(
            carpeta,
            [&](const std::string& kind, long n) {
                std::vector<std::string> args{VENDARO_KILLPROBE, programa, ano, kind, std::to_string(n)};
                args.insert(args.end(), trabajo.begin(), trabajo.end());
                return args;
            },
            revisar, kPuntosSaneados, kHolgura);
        std::cout << "[  KILLS   ] " << que << ": " << r.ciclos << " kill points (";
        for (const auto& [kind, n] : r.muertes) std::cout << kind << " " << n << " ";
        std::cout << ")" << std::endl;
    }

    // --- the inventory count: four articles and the rows of a count left in its table.
    void prepararRecuento()
    {
        // Articles 1-4, each with its reference "R<code>".
        for (std::size_t i = 0; i < std::size(kInicial); ++i) {
            purchasingtest::Articulo x;
            x.referencia = "R" + std::to_string(i + 1);
            x.descripcion = "ARTICULO";
            x.existencia = kInicial[i];
            ASSERT_EQ(articulo(x), static_cast<long long>(i) + 1);
        }
        engine::TDvDbf temp;
        abrirRecuento(temp);
        for (const Fila& f : kFilas) {
            temp.Append();
            temp.FieldByName("CODIGO").SetAsInteger(f.codigo);
            temp.FieldByName("REFERENCIA").SetAsString("R" + std::to_string(f.codigo));
            temp.FieldByName("EXISTENCIA").SetAsFloat(f.contado);
            temp.Post();
        }
        temp.Close();
    }

    void abrirRecuento(engine::TDvDbf& temp)
    {
        purchasing::PrepararTablaInventario(temp, menu->DirDatos);
        temp.Open();
        ASSERT_TRUE(temp.Active()) << engine::LastErrorText();
    }

    // The rows the count's table holds now, by record number, and the records its tag
    // walks through, in the order it walks them (every record once, lines ascending).
    static std::vector<Fila> filas(engine::TDvDbf& temp, std::vector<std::int32_t>& porIndice)
    {
        std::vector<Fila> out;
        const std::int32_t total = temp.RecCount();
        for (std::int32_t n = 1; n <= total; ++n) {
            engine::SetErrorCode(0);
            temp.Go(n);
            EXPECT_EQ(engine::ErrorCode(), 0) << "row " << n << " of " << total << ": " << engine::LastErrorText();
            if (engine::ErrorCode() != 0) return out;
            if (!temp.Deleted())
                out.push_back({temp.FieldByName("CODIGO").AsInteger(), temp.FieldByName("EXISTENCIA").AsFloat()});
        }
        porIndice.clear();
        long long antes = -1;
        for (temp.First(); !temp.Eof() && porIndice.size() <= static_cast<std::size_t>(total); temp.Next()) {
            porIndice.push_back(temp.RecNo());
            const long long linea = temp.FieldByName("LINEA").AsInteger();
            EXPECT_GE(linea, antes) << "the tag out of order";
            antes = linea;
        }
        return out;
    }

    // The next start: the count whole or gone, its tag as its rows; then the obvious
    // retry (F5 or F6 again when rows are left) and a new count of one row.
    void revisar(const std::string& donde, bool aplicar)
    {
        SCOPED_TRACE(donde);
        try {
            revisarRecuento(aplicar);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            // A table a failed open left in its area would fail the next point's open too.
            engine::CloseAllAreas();
        }
    }
    void revisarRecuento(bool aplicar)
    {
        engine::TDvDbf temp;
        abrirRecuento(temp);
        std::vector<std::int32_t> porIndice;
        const std::vector<Fila> quedan = filas(temp, porIndice);
        const bool entero = quedan.size() == std::size(kFilas);
        EXPECT_TRUE(entero || quedan.empty()) << quedan.size() << " rows of " << std::size(kFilas);
        if (entero)
            for (std::size_t i = 0; i < quedan.size(); ++i) {
                EXPECT_EQ(quedan[i].codigo, kFilas[i].codigo) << "row " << i + 1;
                EXPECT_DOUBLE_EQ(quedan[i].contado, kFilas[i].contado) << "row " << i + 1;
            }
        std::vector<std::int32_t> vivas(quedan.size());
        std::iota(vivas.begin(), vivas.end(), 1);
        std::sort(porIndice.begin(), porIndice.end());
        EXPECT_EQ(porIndice, vivas) << "the tag does not walk the rows";

        if (!quedan.empty()) {
            std::string error;
            if (aplicar) {
                dm->TB_ARTICULOS.SetHideDeletedRecs(true);
                dm->TB_ARTICULOS.Open();
                dm->TB_ARTICULOS.SetOrderToTag("Datos_a1");
                const purchasing::ResultadoRecuento r = purchasing::AplicarRecuento(temp, dm->TB_ARTICULOS);
                EXPECT_TRUE(r.hecho) << r.error;
                dm->TB_ARTICULOS.Close();
            }
            EXPECT_TRUE(purchasing::VaciarRecuento(temp, &error)) << error;
        }
        // Started again, as many rows as before: its tag walks each once (entries a tag
        // kept from the rows thrown away would name the new rows' numbers a second time).
        for (std::size_t i = 0; i < std::size(kFilas); ++i) {
            temp.Append();
            temp.FieldByName("CODIGO").SetAsInteger(1);
            temp.FieldByName("EXISTENCIA").SetAsFloat(1);
            temp.Post();
        }
        EXPECT_EQ(filas(temp, porIndice).size(), std::size(kFilas));
        vivas.resize(std::size(kFilas));
        std::iota(vivas.begin(), vivas.end(), 1);
        EXPECT_EQ(porIndice, vivas) << "the new count's tag";
        temp.Close();

        // Each article's stock as the stored rows make it: the first count of it, or
        // what it had when the count was thrown away.
        for (const auto& row : table("datos_a.dbf")) {
            const long long codigo = std::stoll(row.at("CODIGO"));
            double esperado = kInicial[codigo - 1];
            if (aplicar)
                esperado = std::find_if(std::begin(kFilas), std::end(kFilas), [&](const Fila& f) {
                               return f.codigo == codigo;
                           })->contado;
            EXPECT_DOUBLE_EQ(std::stod(row.at("EXISTENCIA")), esperado) << "article " << codigo;
        }
    }
};

TEST_F(kills, aCountKilledAtAnyFileCallIsWholeOrGoneAndFinishes)
{
    prepararRecuento();
    const masterstest::FicherosTienda foto = masterstest::TomarTienda(menu->DirDatos);
    const std::string programa = fs::path(menu->DirDatos).parent_path().string();
    for (const bool aplicar : {true, false}) {
        masterstest::PonerTienda(menu->DirDatos, foto);
        barrer(
            {aplicar ? "count-apply" : "count-cancel"}, programa, menu->DirDatos,
            [&](const std::string& donde) { revisar(donde, aplicar); },
            std::string("count ") + (aplicar ? "accepted" : "thrown away"));
    }
}

TEST_F(kills, aCountTableCutShortBeforeItsHeaderOpensEmptyAndStartsAgain)
{
    prepararRecuento();
    // What an older Zap killed between its cut and its header left: the header still
    // counting the six rows, none of them in the file.
    const std::string path = file(purchasing::kFicheroInventario);
    std::string bytes = dir.read("Datos/inventario.dbf");
    const std::size_t cabecera = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    fs::resize_file(path, cabecera);
    engine::TDvDbf temp;
    abrirRecuento(temp);
    EXPECT_EQ(temp.RecCount(), 0);
    std::string error;
    EXPECT_TRUE(purchasing::VaciarRecuento(temp, &error)) << error;
    temp.Append();
    temp.FieldByName("CODIGO").SetAsInteger(2);
    temp.FieldByName("EXISTENCIA").SetAsFloat(4);
    temp.Post();
    temp.Close();
    const auto filas = table("inventario.dbf");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].at("CODIGO"), "2");
}

// --- the transfers --------------------------------------------------------------------------

namespace {

// The quantities a set's lines carry, by reference.
std::map<std::string, double> PorReferencia(const std::string& lineas)
{
    std::map<std::string, double> q;
    for (const auto& row : masterstest::records(lineas)) q[row.at("REFERENCIA")] += std::stod(row.at("CANTIDAD"));
    return q;
}

}  // namespace

// After a kill and the next start (the form opened again), the set is read whole or not
// at all; read again when it is not there, and applied (again, when lines are left), it
// lands once: each article's stock is its stock before plus the quantities the set's lines
// carry for it, read from the set's own file; no article twice, no reference on two.
TEST_F(kills, aTransferKilledWhileReadOrAppliedLandsWholeAndOnce)
{
    enviar();
    const std::size_t enElConjunto = masterstest::records(unidad + "/datos_tz.dbf").size();
    const std::map<std::string, double> recibido = PorReferencia(unidad + "/datos_tz.dbf");
    ASSERT_EQ(recibido.size(), 3u);
    // Before: R1 stock 1, R2 as the secondary reference of an article of stock 4, R3 new.
    const std::map<std::string, double> antes = {{"R1", 1}, {"R2", 4}, {"R3", 0}};
    cerrar();
    const masterstest::FicherosTienda sinLeer = masterstest::TomarTienda(raizB);
    abrir();
    ASSERT_TRUE(purchasing::LeerDisco(*dm, entrada()).hecho);
    cerrar();
    const masterstest::FicherosTienda leido = masterstest::TomarTienda(raizB);

    // The obvious retry: a set not there after a reading is read again; lines left by an
    // application are applied (none left: it was applied whole).
    auto revisar = [&](const std::string& donde, bool leer) {
        SCOPED_TRACE(donde);
        try {
            tienda(raizB);  // the next start: the data module made again on the shop's files
            abrir();
            purchasing::DescartarLecturaCortada(*dm);  // as the form does when it opens
            const std::vector<std::int32_t> lineas = purchasing::LineasDelTraspaso(dm->TB_TRASPASO);
            const bool referencias = fs::exists(purchasing::ReferenciasRecibidas(*dm));
            if (lineas.empty() && leer) {
                const purchasing::ResultadoLectura l = purchasing::LeerDisco(*dm, entrada());
                EXPECT_TRUE(l.hecho) << l.error;
            } else if (!lineas.empty()) {
                // Lines left: the set read whole, or an application of it stopped part-way.
                EXPECT_TRUE(referencias) << "lines without the set's references";
                if (purchasing::SentidoDeLineas(dm->TB_TRASPASO) == purchasing::SentidoLineas::Entrada &&
                    lineas.size() == enElConjunto)
                    for (const std::int32_t n : lineas) {
                        dm->TB_TRASPASO.Go(n);
                        const std::string marca = purchasing::MarcaDe(dm->TB_TRASPASO);
                        EXPECT_TRUE(marca == purchasing::kMarcaEntrada || marca == purchasing::kMarcaArticulo) << marca;
                    }
                EXPECT_LE(lineas.size(), enElConjunto);
            }
            if (!purchasing::LineasDelTraspaso(dm->TB_TRASPASO).empty()) {
                const purchasing::ResultadoAplicacion r = purchasing::AplicarTraspaso(*dm, menu->AnoTrabajo);
                EXPECT_TRUE(r.hecho) << r.error;
            }
            cerrar();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            engine::CloseAllAreas();
            return;
        }
        EXPECT_TRUE(lineasTrabajo().empty());
        const auto a = articulos();
        EXPECT_EQ(a.size(), 3u) << "an article made twice";
        std::multimap<std::string, std::string> esperadas;
        for (const auto& [ref, q] : recibido) {
            ASSERT_TRUE(a.count(ref)) << ref;
            EXPECT_DOUBLE_EQ(std::stod(a.at(ref).at("EXISTENCIA")), antes.at(ref) + q) << ref;
        }
        const std::string c1 = a.at("R1").at("CODIGO"), c2 = a.at("R2").at("CODIGO"), c3 = a.at("R3").at("CODIGO");
        esperadas = {{"R1", c1}, {"S1", c1}, {"X1", c1}, {"Z2", c2}, {"R2", c2}, {"R3", c3}, {"S3", c3}, {"X3", c3}};
        EXPECT_EQ(referencias(), esperadas);
    };

    for (const bool leer : {true, false}) {
        masterstest::PonerTienda(raizB, leer ? sinLeer : leido);
        barrer(
            {leer ? "transfer-read" : "transfer-apply", unidad, raizB + "/"}, raizB, raizB,
            [&](const std::string& donde) { revisar(donde, leer); }, std::string("transfer ") + (leer ? "read" : "applied"));
    }
}
