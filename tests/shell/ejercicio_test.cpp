// The work year's record: loading it into the main window's state, a year made from
// defaults or from the previous year, a control table that cannot be read, the network
// check, and two desktops creating one missing year.
#include <chrono>
#include <map>
#include <memory>

#include "datamodel/udatos_campos.h"
#include "shell/ejercicio.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/escalatiempo.h"

using namespace shell;
using platform::Variant;

using shelltest::settings;

TEST_F(settings, FirstStartOnAnEmptyDataFolderMakesTheDefaultYear)
{
    // Rates that are not 0 beforehand, so the zeros checked below must have been written by the
    // load and cannot be what was there at the start.
    state.TiposReq = {1, 2, 3, 4};
    CargarParametros(state, program());
    // The load closes the control table again when it has finished with it.
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    const auto all = records({"IVA1", "IVA2", "IVA3", "IVA4", "REQ1", "N_CONTADO", "N_PRESUP", "EMPRESA", "ACCESO", "NIVEL",
                              "MODO", "PUNTOS", "SERIE_FS", "SERIE_FA", "CIF"});
    // Stops the test if there is no record, because the next line dereferences begin().
    ASSERT_EQ(all.size(), 1u);
    const auto& [year, r] = *all.begin();
    EXPECT_EQ(year, "2026");
    // Both series are stored blank, yet the state below holds FS and FA: those defaults are
    // applied when the record is loaded and are not written into it.
    const std::map<std::string, std::string> expected = {
        {"IVA1", "21.00"}, {"IVA2", "10.00"},  {"IVA3", "4.00"},  {"IVA4", "0.00"},
        {"REQ1", "0.00"},  {"N_CONTADO", "0"}, {"N_PRESUP", "0"}, {"EMPRESA", kEmpresaPorDefecto},
        {"ACCESO", ""},    {"NIVEL", "0"},     {"MODO", "C"},     {"PUNTOS", "N"},
        {"SERIE_FS", ""},  {"SERIE_FA", ""},   {"CIF", ""}};
    EXPECT_EQ(r, expected);
    // Rates are kept as integers with four decimals, so the stored 21.00 becomes 210000.
    EXPECT_EQ(state.TiposIva, (std::array<std::int64_t, 4>{210000, 100000, 40000, 0}));
    EXPECT_EQ(state.TiposReq, (std::array<std::int64_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(state.ClaveAcceso, "");
    EXPECT_EQ(state.ModoPrecios, "C");
    EXPECT_EQ(state.ModoPuntos, "N");
    EXPECT_EQ(state.NivelSeguridad, 0);
    EXPECT_EQ(state.SerieFS, "FS");
    EXPECT_EQ(state.SerieFA, "FA");
    EXPECT_EQ(state.Empresa, kEmpresaPorDefecto);
    EXPECT_EQ(TextoOperador(state), "Operador Actual : 00-S");
    EXPECT_TRUE(boxes.empty());

    // The next start finds the year and makes nothing more.
    CargarParametros(state, program());
    EXPECT_EQ(records({"IVA1"}).size(), 1u);
}

TEST_F(settings, ANewYearIsMadeFromThePreviousOneWithDocumentCountersAt0)
{
    // Each counter has a value other than 0, so both a reset and a copy can be seen in the new
    // record. The first and last of the numbered fields, such as EMP1 and EMP20, stand for the
    // whole range.
    Values previous = {{"IVA1", 21.0},
                       {"IVA2", 10.0},
                       {"IVA3", 5.5},
                       {"IVA4", 0.0},
                       {"REQ1", 5.2},
                       {"REQ2", 1.4},
                       {"REQ3", 0.5},
                       {"REQ4", 0.0},
                       {"N_CONTADO", 812},
                       {"N_CREDITO", 95},
                       {"N_PRESUP", 7},
                       {"N_PEDIDO", 3},
                       {"N_PEDIDOC", 11},
                       {"N_FACT_CO", 40},
                       {"N_FACT_CR", 22},
                       {"N_FAMILIAS", 12},
                       {"N_CLIENTES", 340},
                       {"N_PROVEEDO", 28},
                       {"N_FPAGO", 4},
                       {"N_ARTICULO", 1520},
                       {"EMPRESA", "ULTRAMARINOS PEPA"},
                       {"DOMICILIO", "C/ MAYOR 1"},
                       {"POBLACION", "SORIA"},
                       {"COD_POSTAL", 42001},
                       {"PROVINCIA", "SORIA"},
                       {"TELEFONO", 975000000},
                       {"FAX", 975000001},
                       {"CIF", "B42000000"},
                       {"ACCESO", "JEFE"},
                       {"NIVEL", 3},
                       {"MODO", "S"},
                       {"PUNTOS", "P"},
                       {"C_PUNTOS", 5},
                       {"C_EUROS", 12.5},
                       {"FACT_1", "Inscrita en el registro"},
                       {"FACT_2", "Tomo 1"},
                       {"EMP1", "ANA"},
                       {"EMP20", "LUIS"},
                       {"ACCESO01", "ANA1"},
                       {"ACCESO10", "DIEZ"},
                       {"ACCESO20", "VEINTE"},
                       {"SERIE_FS", "TS"},
                       {"SERIE_FA", "TA"}};
    controlRecord("2025", previous);
    CargarParametros(state, program());

    // The names come from the record itself, so a field added to it above is compared too. One
    // that should restart at 0 must also be added to documentCounter.
    std::vector<std::string> fields;
    for (const auto& [name, value] : previous) fields.push_back(name);
    const auto all = records(fields);
    // Checked with ASSERT because the two find() calls below are dereferenced without a test of
    // their own.
    ASSERT_EQ(all.size(), 2u);
    const auto made = all.find("2026")->second;
    const auto old = all.find("2025")->second;
    for (const auto& [name, value] : made) {
        SCOPED_TRACE(name);
        // The rule for a new year: these seven counters start again at 0 and the other listed
        // fields are copied. Counters such as N_CLIENTES are among those copied, so it keeps its
        // 340.
        const bool documentCounter = name == "N_CONTADO" || name == "N_CREDITO" || name == "N_PRESUP" ||
                                     name == "N_PEDIDO" || name == "N_PEDIDOC" || name == "N_FACT_CO" || name == "N_FACT_CR";
        EXPECT_EQ(value, documentCounter ? "0" : old.at(name));
    }
    // Fixed values beside the loop's comparison, which would also pass if a field were blank in
    // both records.
    EXPECT_EQ(made.at("N_CLIENTES"), "340");
    EXPECT_EQ(made.at("REQ1"), "5.20");
    EXPECT_EQ(made.at("C_EUROS"), "12.50");
    EXPECT_EQ(state.TiposIva, (std::array<std::int64_t, 4>{210000, 100000, 55000, 0}));
    EXPECT_EQ(state.TiposReq, (std::array<std::int64_t, 4>{52000, 14000, 5000, 0}));
    EXPECT_EQ(state.ClaveAcceso, "JEFE");
    EXPECT_EQ(state.ModoPrecios, "S");
    EXPECT_EQ(state.ModoPuntos, "P");
    // The points settings use the same four decimals as the rates: 5 becomes 50000 and 12.5
    // becomes 125000.
    EXPECT_EQ(state.PuntosPorTramo, 50000);
    EXPECT_EQ(state.EurosPorTramo, 125000);
    EXPECT_EQ(state.NivelSeguridad, 3);
    EXPECT_EQ(state.SerieFS, "TS");
    EXPECT_EQ(state.SerieFA, "TA");
    EXPECT_EQ(state.Empresa, "ULTRAMARINOS PEPA");
}

// The load that makes the year from the previous one passes its blank modes on to the state as
// they are. The second load finds the 2026 record already there and gives C and N in place of the
// blanks.
TEST_F(settings, ANewYearTakesNoModeDefaultsAndTheNextStartDoes)
{
    controlRecord("2025", {{"IVA1", 21.0}});  // no price or points mode stored
    CargarParametros(state, program());
    EXPECT_EQ(state.ModoPrecios, "");
    EXPECT_EQ(state.ModoPuntos, "");
    CargarParametros(state, program());
    EXPECT_EQ(state.ModoPrecios, "C");
    EXPECT_EQ(state.ModoPuntos, "N");
}

TEST_F(settings, TheYearsRecordMapsOntoTheSettings)
{
    // One record to store and the check to run on the state loaded from it. A field missing from
    // values is simply not set in the record.
    struct Case {
        const char* name;
        Values values;
        std::function<void(const TMenuState&)> check;
    };
    // Worked values: 7.25 gives 72500 and 0.05 gives 500. In the second case SERIE_FS holds only
    // spaces and SERIE_FA is not set at all, and both count as blank.
    const std::vector<Case> cases = {
        {"rates in fixed point, halves to even",
         {{"IVA1", 21.0}, {"IVA2", 7.25}, {"REQ1", 5.2}, {"C_EUROS", 0.05}},
         [](const TMenuState& s) {
             EXPECT_EQ(s.TiposIva, (std::array<std::int64_t, 4>{210000, 72500, 0, 0}));
             EXPECT_EQ(s.TiposReq[0], 52000);
             EXPECT_EQ(s.EurosPorTramo, 500);
         }},
        {"blank series give FS and FA",
         {{"SERIE_FS", "  "}},
         [](const TMenuState& s) {
             EXPECT_EQ(s.SerieFS, "FS");
             EXPECT_EQ(s.SerieFA, "FA");
         }},
        {"stored series, key, level and company",
         {{"SERIE_FS", "B"},
          {"SERIE_FA", "C1"},
          {"ACCESO", "JEFE"},
          {"NIVEL", 5},
          {"EMPRESA", "  TIENDA  "},
          {"C_PUNTOS", 10}},
         [](const TMenuState& s) {
             EXPECT_EQ(s.SerieFS, "B");
             EXPECT_EQ(s.SerieFA, "C1");
             EXPECT_EQ(s.ClaveAcceso, "JEFE");
             EXPECT_EQ(s.NivelSeguridad, 5);
             EXPECT_EQ(s.Empresa, "TIENDA");
             EXPECT_EQ(s.PuntosPorTramo, 100000);
         }},
        {"empty modes at start-up",
         {{"MODO", ""}, {"PUNTOS", ""}},
         [](const TMenuState& s) {
             EXPECT_EQ(s.ModoPrecios, "C");
             EXPECT_EQ(s.ModoPuntos, "N");
         }},
        {"empty record",
         {},
         [](const TMenuState& s) {
             EXPECT_EQ(s.TiposIva, (std::array<std::int64_t, 4>{0, 0, 0, 0}));
             EXPECT_EQ(s.ClaveAcceso, "");
             EXPECT_EQ(s.NivelSeguridad, 0);
         }},
    };
    // Raised before each use, so the cases take the years from 2031 on and each has a record of
    // its own in the same table.
    int year = 2030;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controlRecord(std::to_string(++year), c.values);
        // The data folder is the one setting carried over the reset below; without it the reload
        // would not find the table.
        const std::string datos = state.DirDatos;
        state = TMenuState{};  // the settings the module reads are these
        state.DirDatos = datos;
        state.AnoTrabajo = year;
        // Reloads the year in the state without CargarParametros, and so without the network
        // check; the defaults for blank modes and series still apply.
        RecargarEjercicio(state);
        c.check(state);
    }
    EXPECT_EQ(records({"IVA1"}).size(), cases.size());  // each year was there: none made
}

TEST_F(settings, AControlTableThatCannotBeReadFailsTheLoadWithItsMessage)
{
    dir.write("Datos/control.dbf", std::string(40, '\x7F'));  // no table
    // Rates that are already loaded, to show that a failed load leaves them alone and does not
    // clear them to 0.
    state.TiposIva = {210000, 100000, 40000, 0};
    try {
        CargarParametros(state, program());
        // FAIL records the failure and returns from the test, so the handler below does not take
        // it for the expected exception.
        FAIL() << "nothing raised";
    } catch (const platform::Exception& e) {
        // rfind with position 0 tests for a prefix: the message must begin with this text and a
        // CR, while what follows is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Se ha producido un Error: No se puede abrir el Fichero de Control\r", 0), 0u)
            << e.what();
    }
    EXPECT_FALSE(dm->TB_CONTROL.Active());
    EXPECT_EQ(state.TiposIva, (std::array<std::int64_t, 4>{210000, 100000, 40000, 0}));  // never silently 0
    EXPECT_THROW(RecargarEjercicio(state), platform::Exception);
}

TEST_F(settings, ANetworkDesktopWhoseFoldersHoldNoControlTableFailsTheLoad)
{
    // A network desktop never creates a table: with neither folder holding one, the load
    // fails after the network notice instead of running without rates.
    state.DirRed = "/no/such/server/";
    // All three folders point to the server that does not exist, as they would on a desktop set up
    // for the network.
    state.DirAplicacion = state.DirRed;
    state.DirDatos = state.DirRed + "Datos";
    EXPECT_THROW(CargarParametros(state, program()), platform::Exception);
    // The one box is the network notice, shown before the exception leaves CargarParametros.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(state.TiposIva, (std::array<std::int64_t, 4>{0, 0, 0, 0}));  // never loaded
    EXPECT_FALSE(std::filesystem::exists(controlFile()));
}

TEST_F(settings, AMissingNetworkFolderIsReportedOnceAndTheLocalOneIsUsed)
{
    controlRecord("2026", {{"IVA1", 10.0}});  // the desktop's own data folder
    state.DirRed = "/no/such/server/";
    state.DirAplicacion = state.DirRed;
    state.DirDatos = state.DirRed + "Datos";
    CargarParametros(state, program());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "La ubicación especificada en parámetros de Red no existe.\r"
              "Ejecute de nuevo la aplicación y reconfigure la conexión a red.");
    EXPECT_EQ(boxes[0].title, "Error de Conexión a la red.");
    // Both folders now come from the program folder passed to the load, and the rate of 10.0
    // stored there arrives as 100000.
    EXPECT_EQ(state.DirAplicacion, program());
    EXPECT_EQ(state.DirDatos, program() + "Datos");
    EXPECT_EQ(state.TiposIva[0], 100000);  // the year of the local data folder

    // A network folder that holds the control table is used as it is.
    boxes.clear();
    state.DirRed = program();
    // The program folder passed here is a different one, so a fallback would have set the data
    // folder to "/elsewhere/Datos" and shown the notice again.
    CargarParametros(state, "/elsewhere/");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(state.DirDatos, program() + "Datos");
}

namespace {

using testsupport::ProgramSession;

// Starts the probe as a process of its own, with the folder and the year as arguments, so the
// table lock is tried between processes, as between two real desktops. VENDARO_YEARPROBE, the
// program's path, is a macro that the build has to define.
std::unique_ptr<ProgramSession> desktop(const std::string& program, int year)
{
    return std::make_unique<ProgramSession>(std::vector<std::string>{VENDARO_YEARPROBE, program, std::to_string(year)});
}

}  // namespace

TEST_F(settings, TwoDesktopsCreatingOneMissingYearLeaveOneRecord)
{
    controlRecord("2025", {{"IVA1", 21.0}, {"N_CLIENTES", 340}, {"N_CONTADO", 99}});
    // Both look for the year before either makes it.
    auto one = desktop(dir.path(), 2026), two = desktop(dir.path(), 2026);
    // ask() waits for the answer, so both have surely found only the previous year before either
    // makes the new one. That fixes the order that would otherwise depend on timing.
    ASSERT_EQ(one->ask("seek"), "previous");
    ASSERT_EQ(two->ask("seek"), "previous");
    // The answer gives the first rate, 21.0 as 210000, and the customer counter copied from 2025.
    EXPECT_EQ(one->ask("new"), "loaded 210000 340");
    // The second finds it once it holds the lock, and loads it as the first made it.
    EXPECT_EQ(two->ask("new"), "loaded 210000 340");
    EXPECT_EQ(one->finish(), 0);
    EXPECT_EQ(two->finish(), 0);
    const auto all = records({"N_CONTADO", "N_CLIENTES"});
    EXPECT_EQ(all.count("2026"), 1u);
    // The stored 99 is back to 0, so the one record left was made by the rule for new years and is
    // not a plain copy.
    EXPECT_EQ(all.find("2026")->second.at("N_CONTADO"), "0");
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(settings, TwoDesktopsMakingOneDefaultYearLeaveOneRecord)
{
    dm->TB_CONTROL.Open();  // the table exists, empty
    dm->TB_CONTROL.Close();
    auto one = desktop(dir.path(), 2026), two = desktop(dir.path(), 2026);
    // "none" means that there is no previous year to copy from either, so the record has to come
    // from the defaults.
    ASSERT_EQ(one->ask("seek"), "none");
    ASSERT_EQ(two->ask("seek"), "none");
    // Here the desktop that looked second makes the year first, the other way round from the test
    // above, and the result must be the same.
    EXPECT_EQ(two->ask("default"), "loaded 210000");
    EXPECT_EQ(one->ask("default"), "loaded 210000");
    EXPECT_EQ(one->finish(), 0);
    EXPECT_EQ(two->finish(), 0);
    EXPECT_EQ(records({"IVA1"}).size(), 1u);
}

TEST_F(settings, TwoDesktopsStartingTogetherOnANewYearLeaveOneRecord)
{
    controlRecord("2025", {{"IVA1", 10.0}});
    auto one = desktop(dir.path(), 2026), two = desktop(dir.path(), 2026);
    // tell() does not wait for an answer, unlike ask(), so both loads can run at the same time and
    // either may reach the lock first.
    one->tell("load");
    two->tell("load");
    // One deadline covers both answers, so the second wait gets only what the first has left of
    // the 60 seconds, which Scaled can adjust.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60));
    // The previous year's 10.0 gives 100000, while a year made from defaults would give 210000, so
    // both desktops ended up with the copied year.
    EXPECT_EQ(one->next(deadline), "loaded 100000");
    EXPECT_EQ(two->next(deadline), "loaded 100000");
    EXPECT_EQ(one->finish(), 0);
    EXPECT_EQ(two->finish(), 0);
    const auto all = records({"IVA1"});
    EXPECT_EQ(all.count("2026"), 1u);
}
