// The day's cash record computed from a shop's files: the figures stored, the per-method
// work table, closed days, repeated runs, runs over several days and a record another
// desktop holds.
#include <algorithm>
#include <string>

#include "cash/cajadiaria.h"
#include "tests/cash/cajafixture.h"

namespace cashtest {
namespace {

using cash::Recalculo;

// Every figure of the day as the file holds it after a recomputation.
TEST_F(record, day_figures_stored)
{
    diaCompleto();
    const std::string real = cajas().at(disco(0)).at("REAL");
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    const Recalculo r = c.RecalcularCaja();
    EXPECT_EQ(r.escritura, Recalculo::Escritura::Escrita) << r.error;
    const Row day = cajas().at(disco(0));
    EXPECT_EQ(day.at("REAL"), real);
    const std::map<std::string, std::string> expected = {
        {"CONTADO_EU", "57.80"}, {"CREDITO_EU", "101.00"}, {"CAJA_EU", "158.80"},   {"P_COBRO_EU", "57.50"},
        {"COBRADO_EU", "50.00"}, {"PAGOS_EU", "14.00"},    {"CAMBIO_EU", "100.00"}, {"CERRADA", "N"},
        {"OTROS_EU", "40.00"},   {"CONTA_EU", "62.80"},    {"DEV_ENT", "12.00"},    {"DEV_SAL", "-29.00"},
        {"EFECTIVO", "172.80"},  {"REQ_F", "0.62"},        {"REQ_A", "1.45"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(day.at(field), value) << field;
    // The split the form shows beside the lines.
    EXPECT_EQ(r.sumas.recibidoContado.toText(), "30.8000");
    EXPECT_EQ(r.sumas.recibidoCredito.toText(), "32.0000");
    EXPECT_EQ(r.sumas.otrosContado.toText(), "15.0000");
    EXPECT_EQ(r.sumas.otrosCredito.toText(), "25.0000");
    EXPECT_EQ(r.sumas.pagosEfectivo.toText(), "10.0000");
    EXPECT_EQ(r.sumas.pagosOtros.toText(), "4.0000");
    EXPECT_EQ(r.sumas.cobradoEfectivo.toText(), "20.0000");
    EXPECT_EQ(r.sumas.cobradoOtros.toText(), "30.0000");
    EXPECT_EQ(r.sumas.devolucionesEfectivo.toText(), "-18.0000");
    EXPECT_EQ(r.sumas.devolucionesOtros.toText(), "-5.0000");
    EXPECT_EQ(r.operacionesContado, 6);
    EXPECT_EQ(r.operacionesCredito, 5);
    // The days around it keep what they held.
    EXPECT_EQ(cajas().at(disco(-1)).at("CONTADO_EU"), "1.00");
    EXPECT_EQ(cajas().at(disco(1)).at("CONTADO_EU"), "0.00");
    c.Cerrar();
}

// One record per method used that day, with both sale kinds.
TEST_F(record, methods_work_table)
{
    diaCompleto();
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    c.RecalcularCaja();
    const std::vector<std::vector<std::string>> expected = {{"0", "", "30.00"},      {"1", "TARJETA", "15.00"},
                                                            {"2", "VALE", "12.00"},  {"3", "METALICO", "52.00"},
                                                            {"4", "TALON", "25.00"}, {"9", "", "-6.00"}};
    auto all = formas();
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return std::stoi(a[0]) < std::stoi(b[0]); });
    EXPECT_EQ(all, expected);
    c.Cerrar();
}

// The day's sales stay open on the day, each with its method's name looked up again.
TEST_F(record, sales_left_on_day_with_names)
{
    diaCompleto();
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    c.RecalcularCaja();
    const std::map<int, std::string> names = {{1, "TARJETA"}, {2, "VALE"}, {3, "METALICO"}, {4, "TALON"}};
    for (engine::TDvDbf* t : {&dm->TB_CTDO_CAB, &dm->TB_CDTO_CAB}) {
        ASSERT_TRUE(t->Active());
        int seen = 0;
        for (t->First(); !t->Eof(); t->Next(), ++seen) {
            EXPECT_EQ(platform::dateToStr(t->FieldByName("FECHA").AsDateTime()), texto(0));
            const auto it = names.find(static_cast<int>(t->FieldByName("FCOBRO").AsInteger()));
            const std::string name = it == names.end() ? "F.PAGO SIN REGISTRAR/EFECTIVO" : it->second;
            EXPECT_EQ(platform::trimBlanks(t->FieldByName("D_FPAGO").AsString()), name);
        }
        EXPECT_EQ(seen, t == &dm->TB_CTDO_CAB ? 6 : 5);
    }
    c.Cerrar();
}

// Two runs over the same open day give the same record; the work table starts again.
TEST_F(record, recomputed_twice_same_record)
{
    diaCompleto();
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    c.RecalcularCaja();
    const Row first = cajas().at(disco(0));
    const auto firstMethods = formas();
    sobre(0);
    EXPECT_EQ(c.RecalcularCaja().escritura, Recalculo::Escritura::Escrita);
    EXPECT_EQ(cajas().at(disco(0)), first);
    EXPECT_EQ(formas(), firstMethods);
    c.Cerrar();
}

// A closed day's record is not touched; the sums are still computed for the screen.
TEST_F(record, closed_day_not_written)
{
    diaCompleto();
    escribir(dm->TB_CTDO_CAB, {venta(-1, 3.00, 3.00, 0)});
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(-1);
    const Recalculo r = c.RecalcularCaja();
    EXPECT_EQ(r.escritura, Recalculo::Escritura::Cerrada);
    EXPECT_EQ(r.sumas.contado.toText(), "3.0000");
    EXPECT_EQ(r.sumas.credito.toText(), "70.0000");
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
    c.Cerrar();
}

// With no cash record at all nothing is read and nothing written.
TEST_F(record, empty_cash_table_reads_nothing)
{
    diaCompleto(false);
    escribir(dm->TB_CAJA, {});
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    const Recalculo r = c.RecalcularCaja();
    EXPECT_EQ(r.escritura, Recalculo::Escritura::SinFecha);
    EXPECT_EQ(r.sumas.contado.toText(), "0.0000");
    EXPECT_TRUE(formas().empty());
    EXPECT_TRUE(cajas().empty());
    c.Cerrar();
}

// The work date's record is made once, open and empty.
TEST_F(record, start_creates_once)
{
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    EXPECT_TRUE(c.IniciarCaja(dia(0)));
    EXPECT_FALSE(c.IniciarCaja(dia(0)));
    const auto all = cajas();
    ASSERT_EQ(all.size(), 1u);
    const Row& r = all.at(disco(0));
    EXPECT_EQ(r.at("CERRADA"), "N");
    for (const char* f : {"CONTADO_EU", "CREDITO_EU", "P_COBRO_EU", "PAGOS_EU", "CAJA_EU", "CAMBIO_EU"})
        EXPECT_EQ(r.at(f), "0.00") << f;
    c.Cerrar();
}

// Three days: from a chosen day that one and the later ones; from the last, that one only.
TEST_F(record, month_from_chosen_day)
{
    formasDePago();
    escribir(dm->TB_CTDO_CAB, {venta(0, 1.00, 1.00, 0), venta(1, 2.00, 2.00, 0), venta(2, 3.00, 3.00, 0)});
    struct Case {
        int from;
        std::vector<std::string> contado;  // days 0, 1, 2 afterwards
    } cases[] = {{1, {"0.00", "2.00", "3.00"}}, {2, {"0.00", "0.00", "3.00"}}, {0, {"1.00", "2.00", "3.00"}}};
    for (const Case& k : cases) {
        std::filesystem::remove(yearFile("datos_cd.dbf"));
        std::filesystem::remove(yearFile("datos_cd.mdx"));
        escribir(dm->TB_CAJA, {caja(0, 0, "N"), caja(1, 0, "N"), caja(2, 0, "N")});
        cash::TCajaDiaria c(*dm);
        c.Abrir();
        sobre(k.from);
        EXPECT_TRUE(c.RecalcularMesCaja());
        const auto all = cajas();
        for (int d = 0; d < 3; ++d) EXPECT_EQ(all.at(disco(d)).at("CONTADO_EU"), k.contado[d]) << k.from << " day " << d;
        c.Cerrar();
    }
}

// A day another desktop holds ends the run over the days there: the days before it are
// written, it and the later ones are not.
TEST_F(record, month_stops_at_held_day)
{
    formasDePago();
    escribir(dm->TB_CTDO_CAB, {venta(0, 1.00, 1.00, 0), venta(1, 2.00, 2.00, 0), venta(2, 3.00, 3.00, 0)});
    escribir(dm->TB_CAJA, {caja(0, 0, "N"), caja(1, 0, "N"), caja(2, 0, "N")});
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_CAJA " + texto(1)), "locked");
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    EXPECT_FALSE(c.RecalcularMesCaja());
    EXPECT_EQ(platform::dateToStr(dm->TB_CAJA.FieldByName("FECHA").AsDateTime()), texto(1));
    const auto all = cajas();
    EXPECT_EQ(all.at(disco(0)).at("CONTADO_EU"), "1.00");
    EXPECT_EQ(all.at(disco(1)).at("CONTADO_EU"), "0.00");
    EXPECT_EQ(all.at(disco(2)).at("CONTADO_EU"), "0.00");
    c.Cerrar();
}

// Another desktop holding the day's record: the run says so and the file keeps its bytes.
TEST_F(record, held_record_not_written)
{
    diaCompleto();
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_CAJA " + texto(0)), "locked");
    const std::string before = bytes(yearFile("datos_cd.dbf"));
    cash::TCajaDiaria c(*dm);
    c.Abrir();
    sobre(0);
    EXPECT_EQ(c.RecalcularCaja().escritura, Recalculo::Escritura::Bloqueada);
    EXPECT_EQ(bytes(yearFile("datos_cd.dbf")), before);
    EXPECT_EQ(dm->TB_CAJA.State(), platform::DataSetState::Browse);
    // Once it lets go, the next run writes the day.
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    sobre(0);
    EXPECT_EQ(c.RecalcularCaja().escritura, Recalculo::Escritura::Escrita);
    EXPECT_EQ(cajas().at(disco(0)).at("CONTADO_EU"), "57.80");
    c.Cerrar();
}

}  // namespace
}  // namespace cashtest
