#pragma once
// The kill sweep of a bulk command over a scratch shop: a probe desktop (sondatienda.h)
// runs the command once to its end to count its file calls, then once per point stopped
// just before call n of a kind and killed there with SIGKILL; before each run the shop's
// files are put back as they were. After each death the test's `despues` plays the next
// start and the obvious retry and checks what they leave. Every point of every kind that
// the command calls is visited on the main build, a seeded sample sanitized
// (tests/support/sweep.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/diskfull.h"
#include "tests/masters/sondatienda.h"
#include "tests/support/sweep.h"
#include "tests/support/testsupport.h"

namespace masterstest {

// Every file below a folder, by its path inside it, with its bytes.
using FicherosTienda = std::map<std::string, std::string>;

inline FicherosTienda TomarTienda(const std::string& carpeta)
{
    namespace fs = std::filesystem;
    FicherosTienda f;
    for (const auto& e : fs::recursive_directory_iterator(carpeta))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            f[fs::relative(e.path(), carpeta).generic_string()] = std::string(std::istreambuf_iterator<char>(in),
                                                                              std::istreambuf_iterator<char>());
        }
    return f;
}

// The folder made to hold exactly `f`: a file that differs written again, one too many
// (a journal, a progress record, a semaphore the run left) removed.
inline void PonerTienda(const std::string& carpeta, const FicherosTienda& f)
{
    namespace fs = std::filesystem;
    const FicherosTienda ahora = TomarTienda(carpeta);
    for (const auto& kv : ahora)
        if (!f.count(kv.first)) fs::remove(carpeta + "/" + kv.first);
    for (const auto& [nombre, bytes] : f) {
        const auto hay = ahora.find(nombre);
        if (hay != ahora.end() && hay->second == bytes) continue;
        std::ofstream(carpeta + "/" + nombre, std::ios::binary | std::ios::trunc) << bytes;
    }
}

// The next start of the test's own desktop: a fresh data module over the shop as a death
// left it, every table of the one before closed.
inline void Rearrancar(std::unique_ptr<datamodel::TDM_TABLAS>& dm)
{
    datamodel::DM_TABLAS = nullptr;
    dm.reset();
    engine::ShutdownAreas();
    dm = std::make_unique<datamodel::TDM_TABLAS>();
    datamodel::DM_TABLAS = dm.get();
}

struct ResultadoBarrido {
    std::map<std::string, long> llamadas;  // the calls of each kind of a whole run
    std::map<std::string, long> muertes;   // the deaths visited of each kind
    long ciclos = 0;                       // the deaths visited, each with its retry
};

// `sonda(kind, n)`: the probe's command line stopped at call n of `kind` ("count", 0: run
// to the end counting). `despues(punto)`: the next start, the retry and the checks, with
// the test's own tables closed again at its end. `presupuesto`: points per kind sanitized.
// `holgura`: how many calls of a kind fewer than the counted run a run may make (a command
// whose calls vary by a few from run to run); a probe that gets to its end before its
// point within them ends the sweep of that kind.
inline ResultadoBarrido BarrerMuertes(const std::string& datos,
                                      const std::function<std::vector<std::string>(const std::string&, long)>& sonda,
                                      const std::function<void(const std::string&)>& despues, long presupuesto,
                                      long holgura = 0)
{
    ResultadoBarrido r;
    const FicherosTienda tienda = TomarTienda(datos);
    {
        testsupport::ProgramSession entera(sonda("count", 0));
        std::istringstream fin(entera.next());
        std::string done;
        int ok = 0;
        fin >> done >> ok;
        EXPECT_EQ(done, "done");
        EXPECT_EQ(ok, 1) << "the command runs to its end when nothing stops it";
        for (const pf::Kind k : kTiposLlamada) fin >> r.llamadas[NombreLlamada(k)];
        EXPECT_EQ(entera.finish(), 0);
    }
    despues("run to its end");
    EXPECT_GT(r.llamadas["write"], 0);
    for (const pf::Kind k : kTiposLlamada) {
        const std::string kind = NombreLlamada(k);
        if (r.llamadas[kind] == 0) continue;
        const testsupport::Sweep sweep(r.llamadas[kind], presupuesto);
        SCOPED_TRACE(kind + ": " + sweep.text());
        for (const long n : sweep.points()) {
            PonerTienda(datos, tienda);
            const std::string punto = "killed before " + kind + " " + std::to_string(n);
            SCOPED_TRACE(punto);
            {
                testsupport::ProgramSession sonda_(sonda(kind, n));
                const std::string linea = sonda_.next();
                if (holgura > 0 && linea.rfind("done ", 0) == 0) {
                    EXPECT_EQ(linea.rfind("done 1 ", 0), 0u) << "a run that ends early ends its work: " << linea;
                    EXPECT_EQ(sonda_.finish(), 0);
                    EXPECT_GT(n, r.llamadas[kind] - holgura) << kind << ": the run ended at " << linea;
                    break;
                }
                EXPECT_EQ(linea.rfind("stop " + kind + " " + std::to_string(n) + " ", 0), 0u) << linea;
                sonda_.kill();
            }
            despues(punto);
            ++r.ciclos;
            ++r.muertes[kind];
            if (::testing::Test::HasFatalFailure()) return r;
        }
    }
    PonerTienda(datos, tienda);
    return r;
}

// The disk-full sweep of a bulk command whose whole run made `escrituras` writes: before
// each run the shop's files put back as `tienda`, with `rearrancar` closing the test's
// tables first; `correr(n)` runs the command with the disk full from write n on, then with
// room again its retry and the checks, and says whether the command stopped; whatever
// error the run reported (`errores`, taken after each run) is the disk-full message. Every
// write and one past the last on the main build, a seeded sample sanitized. The runs, and
// those that stopped.
inline std::pair<long, long> BarrerDiscoLleno(const std::string& datos, const FicherosTienda& tienda, long escrituras,
                                              const std::function<void()>& rearrancar,
                                              const std::function<bool(long)>& correr, std::vector<std::string>& errores,
                                              long presupuesto)
{
    const testsupport::Sweep barrido(escrituras + 1, presupuesto);
    SCOPED_TRACE(barrido.text());
    long detenidas = 0;
    for (const long n : barrido.points()) {
        SCOPED_TRACE("the disk full from write " + std::to_string(n) + " of " + std::to_string(escrituras));
        rearrancar();
        PonerTienda(datos, tienda);
        detenidas += correr(n) ? 1 : 0;
        for (const std::string& e : errores) EXPECT_EQ(e, platform::kDiskFullText);
        errores.clear();
        if (::testing::Test::HasFailure()) break;
    }
    const long runs = static_cast<long>(barrido.points().size());
    EXPECT_GT(detenidas, runs / 2) << "most of the writes stop the command";
    rearrancar();
    PonerTienda(datos, tienda);
    return {runs, detenidas};
}

}  // namespace masterstest
