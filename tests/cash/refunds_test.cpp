// Returns handed back over the counter, as the day's cash sees them: a return finished
// with nothing tendered (the screen's "DEVOLUCIÓN" paid from the drawer, or a voucher), one
// paid with a negative amount, one left owed as a pending collection, beside card sales and
// a sale paid in cash with two methods. The day's record, its split, the month run and the
// closing ticket are checked against the drawer as this test counts it from the stored
// sales, and that count is keyed into the count page as the cashier would.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cash/cuadrecajon.h"
#include "cash/resultado.h"
#include "cash/sumascaja.h"
#include "tests/cash/closingfixture.h"
#include "tests/support/ptypair.h"

namespace cashtest {
namespace {

using cash::forms::TF_resultado;
using platform::Money;

class refunds : public closing {
protected:
    // The day: each sale with what the cashier put into the drawer (+) or took out (-).
    void diaConDevoluciones()
    {
        formasDePago();
        escribir(dm->TB_CTDO_CAB, {venta(0, 12.00, 20.00, 0),            // +12.00, change 8
                                   venta(0, 25.00, 25.00, 1),            // card
                                   venta(0, -3.50, 0, 0),                // -3.50 handed back
                                   venta(0, -6.00, 0, 0),                // -6.00 handed back
                                   venta(0, -4.20, -4.20, 0),            // -4.20 keyed as paid out
                                   venta(0, 30.00, 10.00, 0, 25.00, 3),  // +30.00, two cash payments
                                   venta(0, 18.00, 8.00, 1, 20.00, 0),   // +10.00, card and cash
                                   venta(0, -7.00, 0, 1),                // back on the card
                                   venta(0, -2.00, 0, 0),                // owed: pending record
                                   venta(0, -5.00, 0, 3),                // -5.00 handed back
                                   venta(1, -9.00, 0, 0)});              // another day
        escribir(dm->TB_CDTO_CAB, {venta(0, 40.00, 50.00, 3),            // +40.00, change 10
                                   venta(0, -8.00, 0, 0),                // owed: pending record
                                   venta(0, 60.00, 0, 0)});              // on account: pending record
        auto pendiente = [&](const char* tipo, int numero, double pte) {
            return Values{{"TIPO", std::string(tipo)},
                          {"N_ALBARAN", std::to_string(numero)},
                          {"ANO", std::to_string(menu->AnoTrabajo)},
                          {"FECHA", dia(0)},
                          {"CLIENTE", std::string("ANA")},
                          {"PTE_EU", pte},
                          {"TOTAL_EU", pte}};
        };
        // Numbers as venta() gave them: the cash sales 1..11, the credit sales 12..14.
        escribir(dm->TB_IMPAGADOS, {pendiente("CT ", 9, -2.00), pendiente("CR ", 13, -8.00), pendiente("CR ", 14, 60.00)});
        escribir(dm->TB_PAGADOS, {{{"TIPO", std::string("CT")},
                                   {"FECHA", dia(-2)},
                                   {"FECHA_C", dia(0)},
                                   {"TOTAL_EU", 20.00},
                                   {"INCREMENTA", std::string("S")}}});
        escribir(dm->TB_PAGOS,
                 {{{"FECHA", dia(0)}, {"IMPORTE_EU", 10.00}, {"PAGADO", std::string("S")}, {"EFECTIVO", std::string("S")}}});
        escribir(dm->TB_CAJA, {caja(0, 100.00, "N")});
    }

    // What the test counts from the stored rows, in cents.
    struct Cuenta {
        std::int64_t cajon = 0;       // the drawer at the end of the day
        std::int64_t devueltas = 0;   // returns issued, negative
        std::int64_t enEfectivo = 0;  // of those, paid from the drawer
        std::int64_t otras = 0;       // of those, by other means (card, voucher)
    };

    static std::int64_t centimos(const std::string& texto)
    {
        return static_cast<std::int64_t>(std::llround(std::strtod(texto.c_str(), nullptr) * 100));
    }

    // The drawer from the files, by the counter's arithmetic: what each sale took in cash
    // less the change given, the change of a return with nothing tendered handed out of
    // the drawer (a voucher instead when the shop gives them) unless the return was left
    // owed, cash collections in, cash till payments out, over the opening change.
    Cuenta contar(bool vales) const
    {
        std::map<std::string, std::string> kinds;
        for (const Row& r : masterstest::records(fileOf(dm->TB_FPAGOS))) kinds[r.at("CODIGO")] = r.at("INCREMENTA");
        auto efectivo = [&](const std::string& codigo) {
            // A blank numeric field reads 0, the cash code.
            return codigo == "0" || codigo.empty() || (kinds.count(codigo) && kinds.at(codigo) == "S");
        };
        std::set<std::string> owed;
        for (const Row& r : masterstest::records(fileOf(dm->TB_IMPAGADOS)))
            if (r.at("FECHA") == disco(0)) owed.insert(r.at("TIPO") + "/" + r.at("N_ALBARAN"));
        Cuenta c;
        c.cajon = centimos(cajas().at(disco(0)).at("CAMBIO_EU"));
        for (const auto& [component, tipo] : {std::pair{&dm->TB_CTDO_CAB, "CT"}, {&dm->TB_CDTO_CAB, "CR"}}) {
            for (const Row& r : masterstest::records(fileOf(*component))) {
                if (r.at("FECHA") != disco(0)) continue;
                const std::int64_t total = centimos(r.at("TOTAL_EU"));
                const std::int64_t pagos[2] = {centimos(r.at("ENTREGA")), centimos(r.at("ENTREGA1"))};
                const std::string metodos[2] = {r.at("FCOBRO"), r.at("FCOBRO1")};
                const std::int64_t cambio = std::max<std::int64_t>(0, pagos[0] + pagos[1] - total);
                std::int64_t enMano = 0;
                bool mano = false;
                for (int i = 0; i < 2; ++i)
                    if (pagos[i] != 0 && efectivo(metodos[i])) {
                        enMano += pagos[i];
                        mano = true;
                    }
                const bool nada = pagos[0] == 0 && pagos[1] == 0;
                const bool debida = owed.count(std::string(tipo) + "/" + r.at("N_ALBARAN")) != 0;
                if (total >= 0 || debida || !(nada || pagos[0] < 0 || pagos[1] < 0)) {
                    if (mano) c.cajon += enMano - cambio;
                    continue;
                }
                // A return handed back.
                c.devueltas += total;
                const bool delCajon = nada ? efectivo(metodos[0]) && !vales : mano;
                if (delCajon) c.cajon += nada ? total : enMano - cambio;
                (nada ? delCajon : efectivo(metodos[0])) ? c.enEfectivo += total : c.otras += total;
            }
        }
        for (const Row& r : masterstest::records(fileOf(dm->TB_PAGADOS)))
            if (r.at("FECHA_C") == disco(0) && r.at("INCREMENTA") == "S") c.cajon += centimos(r.at("TOTAL_EU"));
        for (const Row& r : masterstest::records(fileOf(dm->TB_PAGOS)))
            if (r.at("FECHA") == disco(0) && r.at("PAGADO") != "N" && r.at("EFECTIVO") == "S")
                c.cajon -= centimos(r.at("IMPORTE_EU"));
        return c;
    }

    // Cents as the file holds them ("-25.70") and as the tickets and labels print them.
    static std::string disco2(std::int64_t c)
    {
        const std::int64_t a = c < 0 ? -c : c;
        return (c < 0 ? "-" : "") + std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    }
    static std::string impreso(std::int64_t c)
    {
        std::string t = disco2(c);
        t.replace(t.find('.'), 1, ",");
        return std::string(t.size() < 8 ? 8 - t.size() : 0, ' ') + t;
    }

    // The counted drawer keyed into the count page, notes first, and stored as the day's.
    void recontar(TF_resultado& f, std::int64_t cents)
    {
        cash::forms::TCuadreCajon& c = cuadre(f);
        for (QLineEdit* e : c.Cajas) e->clear();
        std::int64_t resto = cents * 100;  // in money units
        for (int i = 14; i >= 0; --i) {
            const std::int64_t v = cash::forms::TCuadreCajon::Valores()[static_cast<std::size_t>(i)];
            if (resto / v > 0) teclear(c.Cajas[static_cast<std::size_t>(i)], QString::number(resto / v));
            resto %= v;
        }
        pulsar(c.btn_guardar_recuento);
    }

    static void pulsar(QPushButton* b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
};

struct Caso {
    const char* what;
    cash::TipoVenta tipo;
    double total, entrega;
    int fcobro;
    double entrega1;
    int fcobro1;
    bool pendiente;
    cash::Reembolso reembolso;
    // the drawer (empty: untouched), returns, returns in cash, returns otherwise
    const char *cajon, *dev, *devEfe, *devOtro;
};

std::string kind(int code) { return code == 1 ? "N" : code == 2 ? "V" : code == 3 ? "S" : ""; }

constexpr auto E = cash::Reembolso::Efectivo;
constexpr auto V = cash::Reembolso::Vale;
constexpr auto CT = cash::TipoVenta::Contado;
constexpr auto CR = cash::TipoVenta::Credito;

const Caso kCasos[] = {
    {"nothing tendered, cash", CT, -3.50, 0, 0, 0, 0, false, E, "-3.5000", "-3.5000", "-3.5000", "0.0000"},
    {"nothing tendered, cash method with a record", CT, -5, 0, 3, 0, 0, false, E, "-5.0000", "-5.0000", "-5.0000", "0.0000"},
    {"nothing tendered by card (the unused second method reads 0)", CT, -7, 0, 1, 0, 0, false, E, "", "-7.0000", "0.0000",
     "-7.0000"},
    {"nothing tendered, a method without record", CT, -4, 0, 9, 0, 0, false, E, "", "-4.0000", "0.0000", "0.0000"},
    {"nothing tendered, left owed", CT, -2, 0, 0, 0, 0, true, E, "", "0.0000", "0.0000", "0.0000"},
    {"nothing tendered, the shop gives vouchers", CT, -3.50, 0, 0, 0, 0, false, V, "", "-3.5000", "0.0000", "-3.5000"},
    {"nothing tendered on a credit sale", CR, -8, 0, 0, 0, 0, false, E, "-8.0000", "-8.0000", "-8.0000", "0.0000"},
    {"negative amount tendered", CT, -4.20, -4.20, 0, 0, 0, false, E, "-4.2000", "-4.2000", "-4.2000", "0.0000"},
    {"negative amount tendered, the shop gives vouchers", CT, -4.20, -4.20, 0, 0, 0, false, V, "-4.2000", "-4.2000",
     "-4.2000", "0.0000"},
    {"part tendered negative, the rest as change", CT, -10, -4, 0, 0, 0, false, E, "-10.0000", "-10.0000", "-10.0000",
     "0.0000"},
    {"a sale with nothing tendered is no return", CT, 12, 0, 0, 0, 0, false, E, "", "0.0000", "0.0000", "0.0000"},
    {"two cash payments, change once", CT, 30, 10, 0, 25, 3, false, E, "30.0000", "0.0000", "0.0000", "0.0000"},
    {"card and cash, change from the cash", CT, 18, 8, 1, 20, 0, false, E, "10.0000", "0.0000", "0.0000", "0.0000"},
};

// How each kind of sale moves the drawer and the returns, by the one rule.
TEST_F(refunds, sale_cases)
{
    for (const Caso& c : kCasos) {
        cash::Venta v{Money::fromDouble(c.total), Money::fromDouble(c.entrega), Money::fromDouble(c.entrega1), c.fcobro,
                      c.fcobro1};
        v.pendiente = c.pendiente;
        const cash::Movimiento m = cash::MovimientoDeVenta(v, kind, c.reembolso);
        EXPECT_EQ(m.enCaja ? m.caja.toText() : "", c.cajon) << c.what;
        cash::SumasCaja s;
        cash::SumarVenta(s, c.tipo, v, kind, c.reembolso, nullptr);
        const bool contado = c.tipo == CT;
        EXPECT_EQ((contado ? s.recibidoContado : s.recibidoCredito).toText(), *c.cajon ? c.cajon : "0.0000") << c.what;
        EXPECT_EQ(s.devoluciones.toText(), c.dev) << c.what;
        EXPECT_EQ(s.devolucionesEfectivo.toText(), c.devEfe) << c.what;
        EXPECT_EQ(s.devolucionesOtros.toText(), c.devOtro) << c.what;
    }
}

// The day's record, its split, the month run and the closing ticket all say what the
// drawer holds: the cashier counts it, stores the count and prints the summary, and
// "Efectivo en Caja" stands beside "Recuento Cuadre Caja" with no gap.
TEST_F(refunds, day_matches_the_drawer)
{
    diaConDevoluciones();
    testsupport::PtyPair pty(dir.path());
    menu->DispositivosPuerto["LPT1"] = pty.device();
    menu->PtoTicket = "LPT1";
    menu->CodigosImpresora[5] = "7";
    struct Tienda {
        char vales;
        const char* cajon;  // the drawer as the day's story tells it
        const char* devueltas;
    };
    for (const Tienda t : {Tienda{'N', "183.30", "-25.70"}, Tienda{'S', "197.80", "-25.70"}}) {
        std::string options(30, 'N');
        options[16] = t.vales;
        menu->OpcionesGenerales.Asignar(options);
        const Cuenta cuenta = contar(t.vales == 'S');
        ASSERT_EQ(disco2(cuenta.cajon), t.cajon) << t.vales;
        ASSERT_EQ(disco2(cuenta.devueltas), t.devueltas) << t.vales;

        auto f = abrir();
        sobre(0);
        // "Actualiza Mes" from the day writes it with the same rule.
        pulsar(f->btn_actualiza_mes);
        Row r = cajas().at(disco(0));
        EXPECT_EQ(r.at("EFECTIVO"), disco2(cuenta.cajon)) << t.vales;
        EXPECT_EQ(r.at("DEV_SAL"), disco2(cuenta.devueltas)) << t.vales;

        sobre(0);
        f->paginas->setCurrentWidget(f->TabDiaActual);
        pulsar(f->btn_actualizar);
        EXPECT_EQ(f->DEV_EFE->text().toStdString(), impreso(cuenta.enEfectivo)) << t.vales;
        EXPECT_EQ(f->DEV_OTRO->text().toStdString(), impreso(cuenta.otras)) << t.vales;

        recontar(*f, cuenta.cajon);
        pty.take();
        sobre(0);
        pulsar(f->BOTON_TICKET);
        const std::string ticket = pty.take();
        r = cajas().at(disco(0));
        EXPECT_EQ(r.at("REAL"), disco2(cuenta.cajon)) << t.vales;
        EXPECT_EQ(r.at("EFECTIVO"), r.at("REAL")) << t.vales;
        EXPECT_EQ(r.at("DEV_SAL"), disco2(cuenta.devueltas)) << t.vales;
        auto linea = [](const char* label, std::int64_t c) { return std::string(label) + impreso(c) + " \x80\r\n"; };
        EXPECT_NE(ticket.find(linea("Efectivo en Caja      :", cuenta.cajon)), std::string::npos) << ticket;
        EXPECT_NE(
            ticket.find(linea(t.vales == 'S' ? "Vales Dev. Emitidos   :" : "Devoluciones Emitidas :", cuenta.devueltas)),
            std::string::npos)
            << ticket;
        EXPECT_NE(ticket.find(linea("Recuento Cuadre Caja  :", cuenta.cajon)), std::string::npos) << ticket;
        f.reset();
    }
}

}  // namespace
}  // namespace cashtest
