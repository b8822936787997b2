// Packing and reindexing as a user runs it: records marked deleted in every one of the 26
// tables, the form started with Enter, then the table files read back byte for byte and
// every tag walked against a fresh build of the same file. A second desktop (a real
// process) holding one table makes the run touch no file at all; a run killed at its
// index deletions leaves nothing the next open does not mend.
#include <QLabel>
#include <QProgressBar>

#include "engine/ucommon.h"
#include "shell/fsort.h"
#include "shell/ordenacion.h"
#include "tests/shell/maintfixture.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/testsupport.h"

using namespace shelltest;
using shell::forms::Tf_sort;

namespace {

constexpr int kRegistros = 5;
const std::vector<int> kBorrados = {2, 4};

// The bytes of each record of a table file, and whether it is marked deleted.
struct Registro {
    std::string bytes;
    bool borrado;
};
std::vector<Registro> registros(const std::string& ruta)
{
    std::ifstream f(platform::findExisting(ruta), std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(f), {}};
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b.at(at)) |
                                        (static_cast<unsigned char>(b.at(at + 1)) << 8));
    };
    const std::size_t cuenta = u16(4) | (u16(6) << 16), cabecera = u16(8), largo = u16(10);
    std::vector<Registro> v;
    for (std::size_t r = 0; r < cuenta; ++r) {
        const std::string bytes = b.substr(cabecera + r * largo, largo);
        v.push_back({bytes, bytes.at(0) == '*'});
    }
    return v;
}

// A value for column `c` of record i (0-based): texts alternate between words and
// numbers (so FOR conditions on VAL() keep some), numbers and dates differ per record.
platform::Variant valor(const datamodel::DbfColumn& c, int i)
{
    static const char* const kPalabras[] = {"PERA", "ACEITE", "MANZANA", "ZUMO", "BREVA"};
    static const int kNumeros[] = {5, 2, 9, 1, 7};
    switch (c.type) {
    case 'C': {
        std::string t = i % 2 ? std::to_string(kNumeros[i] * 11) : kPalabras[i];
        return t.substr(0, static_cast<std::size_t>(c.width));
    }
    case 'N': return kNumeros[i];
    case 'D': return platform::encodeDate(2026, 1 + i, 10 - i);
    case 'L': return i % 2 == 1;
    default: return {};
    }
}

}  // namespace

class pack : public maint {
protected:
    // Five records in each of the 26 tables, the second and fourth marked deleted; the
    // kept records' bytes by table.
    std::map<std::string, std::vector<std::string>> tienda()
    {
        std::map<std::string, std::vector<std::string>> guardados;
        for (const std::string& nombre : shell::TablasOrdenacion()) {
            const datamodel::TableDecl& d = decl(nombre);
            {
                auto t = propia(nombre);
                for (int i = 0; i < kRegistros; ++i) {
                    Propia::Values v;
                    for (const auto& c : d.columns) {
                        const datamodel::FieldObject* f = d.Field(c.name);
                        if (!f || f->fieldClass == datamodel::FieldClass::None || f->kind != datamodel::FieldKind::Data)
                            continue;
                        if (c.type == 'M') continue;
                        v.emplace_back(c.name, valor(c, i));
                    }
                    t->add(v);
                }
                for (int r : kBorrados) {
                    t->t.Go(r);
                    t->t.Delete();
                }
            }
            for (const Registro& r : registros(ruta(nombre)))
                if (!r.borrado) guardados[nombre].push_back(r.bytes);
        }
        return guardados;
    }

    // Each tag of the table walked in its order, against the same walk over a copy of the
    // file whose index is built afresh; the deleted records count too.
    void tagsComoNuevos(const std::string& nombre)
    {
        const fs::path original = platform::findExisting(ruta(nombre));
        const fs::path carpeta = dir.file("nuevo/" + nombre);
        fs::create_directories(carpeta);
        const std::string copia = (carpeta / original.filename()).string();
        for (const char* ext : {".dbf", ".dbt", ".DBF", ".DBT"}) {
            fs::path f = original;
            f.replace_extension(ext);
            if (fs::exists(f)) fs::copy_file(f, carpeta / f.filename(), fs::copy_options::overwrite_existing);
        }
        Propia hecho(nombre, ruta(nombre), false), nuevo(nombre, copia, false, "NUEVA_");
        for (const datamodel::TagDecl& tag : decl(nombre).tags) {
            std::vector<std::vector<int>> recorridos;
            for (Propia* p : {&hecho, &nuevo}) {
                EXPECT_TRUE(p->t.SetOrderToTag(tag.name)) << nombre << " " << tag.name;
                std::vector<int> r;
                for (p->t.First(); !p->t.Eof(); p->t.Next()) r.push_back(p->t.RecNo());
                recorridos.push_back(r);
            }
            EXPECT_EQ(recorridos[0], recorridos[1]) << nombre << " tag " << tag.name;
        }
    }

    // Runs the form as the user does: shown, Enter.
    void ordenar(Tf_sort& form)
    {
        form.show();
        QTest::keyClick(&form, Qt::Key_Return);
    }

    void datosSinAbrir()
    {
        for (const std::string& nombre : shell::TablasOrdenacion()) {
            EXPECT_FALSE(dm->Table(nombre)->Active()) << nombre;
            EXPECT_FALSE(dm->Table(nombre)->Exclusive()) << nombre;
        }
    }
};

TEST_F(pack, packRemovesTheDeletedRecordsOfEveryTableAndRebuildsEveryTag)
{
    const auto guardados = tienda();
    // Leftovers of other days: a stray semaphore, the index of no table, a damaged index.
    dir.write("Datos/DATOS_C.@S@", std::string("\x02\x00\x07\x00", 4));
    dir.write("Datos/2026/DATOS_AE.MDX", "viejo");
    dir.write("Datos/2026/datos_ae.@S@", std::string(4, '\0'));
    dir.write("Datos/datos_f.mdx", std::string(3000, 'x'));

    Cajas cajas;
    Tf_sort form(state);
    ordenar(form);

    EXPECT_EQ(cajas.vistas(), 0) << cajas.textos.join(" | ").toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    datosSinAbrir();
    for (const std::string& nombre : shell::TablasOrdenacion()) {
        std::vector<std::string> ahora;
        for (const Registro& r : registros(ruta(nombre))) {
            EXPECT_FALSE(r.borrado) << nombre;
            ahora.push_back(r.bytes);
        }
        EXPECT_EQ(ahora, guardados.at(nombre)) << nombre;
        tagsComoNuevos(nombre);
    }
    EXPECT_FALSE(fs::exists(dir.file("Datos/DATOS_C.@S@")));
    EXPECT_FALSE(fs::exists(dir.file("Datos/2026/DATOS_AE.MDX")));
    EXPECT_FALSE(fs::exists(dir.file("Datos/2026/datos_ae.@S@")));
    EXPECT_TRUE(ficheros({".@S@"}).empty());

    EXPECT_EQ(hijo<QLabel>(form, "Label4")->text(), QStringLiteral("Borrando Ficheros de Indices : *** COMPLETO ***"));
    EXPECT_EQ(hijo<QLabel>(form, "Label3")->text(), QStringLiteral("Borrando Ficheros de Bloqueos : *** COMPLETADO ***"));
    EXPECT_EQ(hijo<QLabel>(form, "Label1")->text(),
              QStringLiteral("Borrado definitivo de registros eliminados : *** COMPLETO ***"));
    EXPECT_EQ(hijo<QLabel>(form, "Label2")->text(), QStringLiteral("Reorganización de ficheros de Indices : TB_PEDC_DET"));
    const std::pair<const char*, int> gauges[] = {
        {"ProgressBar4", 28}, {"ProgressBar3", 27}, {"ProgressBar2", 26}, {"ProgressBar1", 26}};
    for (const auto& [nombre, valor] : gauges) {
        EXPECT_EQ(hijo<QProgressBar>(form, nombre)->value(), valor) << nombre;
        EXPECT_EQ(hijo<QProgressBar>(form, nombre)->maximum(), valor) << nombre;
    }
    // A successful run leaves the engine's raising of errors off, as the start-up set it.
    EXPECT_FALSE(engine::EngineExceptionsOff());
}

TEST_F(pack, aRestrictedLoginPacksNothingAndStillRebuildsTheTags)
{
    const auto guardados = tienda();
    state.Restringido = true;
    Cajas cajas;
    Tf_sort form(state);
    ordenar(form);

    EXPECT_EQ(cajas.vistas(), 0);
    datosSinAbrir();
    for (const std::string& nombre : shell::TablasOrdenacion()) {
        const std::vector<Registro> r = registros(ruta(nombre));
        ASSERT_EQ(r.size(), static_cast<std::size_t>(kRegistros)) << nombre;
        for (int b : kBorrados) EXPECT_TRUE(r[static_cast<std::size_t>(b - 1)].borrado) << nombre;
        tagsComoNuevos(nombre);
    }
    EXPECT_EQ(hijo<QLabel>(form, "Label1")->text(),
              QStringLiteral("Borrado definitivo de registros eliminados : * NO AUTORIZADO *"));
    EXPECT_EQ(hijo<QProgressBar>(form, "ProgressBar2")->value(), 0);
    EXPECT_EQ(hijo<QProgressBar>(form, "ProgressBar1")->value(), 26);
}

// Another desktop has a table open (the first of the run's tables to be held, or the
// last): the run ends with the locking message before it deletes or changes any file.
TEST_F(pack, aTableHeldByAnotherDesktopLeavesEveryFileAsItWas)
{
    tienda();
    for (const char* ocupada : {"TB_ARTICULOS", "TB_PEDC_DET"}) {
        SCOPED_TRACE(ocupada);
        testsupport::ProgramSession otro({VENDARO_MAINTPROBE, dir.path(), "2026", ocupada});
        ASSERT_EQ(otro.next(std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60))), "ready");
        const auto antes = ficheros({".MDX", ".@S@", ".DBF"});
        ASSERT_FALSE(antes.empty());

        Cajas cajas;
        {
            Tf_sort form(state);
            ordenar(form);
            EXPECT_FALSE(form.isVisible());
        }
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], caja(Tf_sort::ErrorBloqueoText()));
        EXPECT_TRUE(ficheros({".MDX", ".@S@", ".DBF"}) == antes);
        datosSinAbrir();
        // A failed run leaves the raising of errors on.
        EXPECT_TRUE(engine::EngineExceptionsOff());
        EXPECT_EQ(otro.finish(), 0);
    }
    // With the other desktop gone the same shop packs.
    Cajas cajas;
    Tf_sort form(state);
    ordenar(form);
    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_EQ(registros(ruta("TB_ARTICULOS")).size(), static_cast<std::size_t>(kRegistros - 2));
}

// A stand-alone desktop whose year folder lacks its tables: opening each creates it empty,
// with its index, and the run ends as usual.
TEST_F(pack, missingTablesOfAStandAloneDesktopAreCreatedEmpty)
{
    propia("TB_ARTICULOS")->add({{"CODIGO", 1}, {"DESCRIPCIO", "PERA"}});
    Cajas cajas;
    Tf_sort form(state);
    ordenar(form);
    EXPECT_EQ(cajas.vistas(), 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    for (const std::string& nombre : shell::TablasOrdenacion()) {
        EXPECT_TRUE(platform::fileExists(ruta(nombre))) << nombre;
        tagsComoNuevos(nombre);
    }
    EXPECT_EQ(registros(ruta("TB_ARTICULOS")).size(), 1u);
}

// A run killed just before one of its index deletions (vendaro_restoreprobe says where it
// stands, then the test kills it with SIGKILL): the first, the second, the last of the
// data folder, the first and another of the year folder, the last. The next open of each
// table builds what is missing: every record as it was, every tag equal to a fresh build.
TEST_F(pack, killedAtItsIndexDeletionsTheNextOpenLeavesEveryTagAsAFreshBuild)
{
    tienda();
    std::map<std::string, std::vector<std::string>> antes;
    for (const std::string& nombre : shell::TablasOrdenacion())
        for (const Registro& r : registros(ruta(nombre))) antes[nombre].push_back(r.bytes);
    const std::string guardada = dir.path() + "/guardada";
    fs::copy(state.DirDatos, guardada, fs::copy_options::recursive);

    for (const long n : {1L, 2L, 9L, 10L, 16L, 24L}) {
        SCOPED_TRACE("killed before index deletion " + std::to_string(n));
        fs::remove_all(state.DirDatos);
        fs::remove_all(dir.file("nuevo"));
        fs::copy(guardada, state.DirDatos, fs::copy_options::recursive);
        {
            testsupport::ProgramSession probe(
                {VENDARO_RESTOREPROBE, "sort", dir.path(), "2026", "remove", std::to_string(n)});
            const std::string linea = probe.next();
            ASSERT_EQ(linea.rfind("stop remove", 0), 0u) << linea;
            EXPECT_EQ(platform::ansiUpper(linea.substr(linea.size() - 4)), ".MDX") << linea;
            probe.kill();
        }
        for (const std::string& nombre : shell::TablasOrdenacion()) {
            std::vector<std::string> ahora;
            for (const Registro& r : registros(ruta(nombre))) ahora.push_back(r.bytes);
            EXPECT_EQ(ahora, antes.at(nombre)) << nombre;
            tagsComoNuevos(nombre);
        }
    }
}
