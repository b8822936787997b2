/*
 * Turns a day's cash record and a drawer count into the content of two tickets, each in two forms
 * at once: fixed-width lines for a port and rows for the 76 mm layout. The two readers pull
 * amounts and payment methods out of the tables, and the two builders work on plain values and
 * touch no table. Neither builder fills the heading lines or the free-text lines, so their titles
 * stand among the ordinary lines. Layout rows end with an empty one, because the last row is not
 * printed.
 */
#include "cash/ticketscaja.h"

#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/fields.h"

namespace cash {

namespace {

LineaTicket texto(const QString& t) { return {t, false}; }
// The flag makes the writer add a blank and the euro byte after the amount. A label of 23
// characters plus an amount of 8, such as "1.234,50", gives 31 columns, and 33 with the sign.
LineaTicket importe(const QString& etiqueta, double v) { return {etiqueta + Importe(v), true}; }
void vacias(std::vector<LineaTicket>& l, int n) { l.insert(l.end(), static_cast<std::size_t>(n), LineaTicket{}); }
// The third column stays empty on both tickets; a call without arguments gives a blank spacer row.
FilaTicket fila(const QString& a = {}, const QString& a1 = {}) { return {a, a1, QString()}; }

double d(engine::TDvDbf& t, const char* campo) { return t.FieldByName(campo).AsFloat(); }

}  // namespace

// Reads wherever the table stands and does not move it, so the caller must have placed it on the
// day's record first.
ImportesCaja LeerImportes(engine::TDvDbf& t)
{
    ImportesCaja i;
    i.contado = d(t, "CONTADO_EU");
    i.credito = d(t, "CREDITO_EU");
    i.pCobro = d(t, "P_COBRO_EU");
    i.cobrado = d(t, "COBRADO_EU");
    i.pagos = d(t, "PAGOS_EU");
    i.cambio = d(t, "CAMBIO_EU");
    i.caja = d(t, "CAJA_EU");
    i.conta = d(t, "CONTA_EU");
    i.otros = d(t, "OTROS_EU");
    i.efectivo = d(t, "EFECTIVO");
    i.devSal = d(t, "DEV_SAL");
    i.devEnt = d(t, "DEV_ENT");
    i.real = d(t, "REAL");
    return i;
}

// Walks the whole table and leaves it at its end. A closed table gives an empty list, which the
// summary accepts: its layout then has no payment rows.
std::vector<std::pair<QString, double>> LeerFormasPago(engine::TDvDbf& t)
{
    std::vector<std::pair<QString, double>> formas;
    if (!t.Active()) return formas;
    t.First();
    while (!t.Eof()) {
        // The field holds Windows code page text, so it goes through UTF-8 to keep accented names
        // intact.
        formas.emplace_back(QString::fromStdString(platform::ansiToUtf8(t.FieldByName("FPAGO").AsString())),
                            d(t, "IMPORTE"));
        t.Next();
    }
    return formas;
}

// The two forms differ in content: `conta` and `otros` appear on the port lines alone, while
// `formas` appears in the layout alone, one row for each method.
TicketDatos TicketResumenCaja(const ImportesCaja& i, const std::vector<std::pair<QString, double>>& formas, bool vales,
                              const QString& fecha)
{
    TicketDatos t;
    auto& l = t.lineas;
    // The labels are padded to 23 characters so that the amounts line up in a fixed-width font. A
    // new label, or either wording of the returns line, must keep that length.
    l = {texto(QStringLiteral("RESUMEN DE CAJA")),
         {},
         texto(QStringLiteral("FECHA  : ") + fecha),
         {},
         importe(QStringLiteral("Ventas - F.Simplicadas:"), i.contado),
         importe(QStringLiteral("Ventas - Albaranes    :"), i.credito),
         importe(QStringLiteral("Pendientes de Cobro   :"), i.pCobro),
         importe(QStringLiteral("Pendientes Cobrados   :"), i.cobrado),
         {},
         importe(QStringLiteral("Pagos por Caja        :"), i.pagos),
         importe(QStringLiteral("Cambio dia Anterior   :"), i.cambio),
         importe(QStringLiteral("Caja Total del Día    :"), i.caja),
         {},
         importe(QStringLiteral("Ventas en Efectivo    :"), i.conta),
         importe(QStringLiteral("Otras Formas de Cobro :"), i.otros),
         importe(QStringLiteral("Efectivo en Caja      :"), i.efectivo),
         {},
         importe(vales ? QStringLiteral("Vales Dev. Emitidos   :") : QStringLiteral("Devoluciones Emitidas :"), i.devSal),
         importe(QStringLiteral("Vales Dev. Recibidos  :"), i.devEnt),
         {},
         importe(QStringLiteral("Recuento Cuadre Caja  :"), i.real)};
    // Blank lines that move the paper on after the last amount, before any cut; they bring the
    // ticket to 31 lines.
    vacias(l, 10);

    t.titulo = QStringLiteral("RESUMEN CAJA");
    t.titulo1 = QStringLiteral("Dia : ") + fecha;
    auto& f = t.filas;
    f = {fila(),
         fila(QStringLiteral("Ventas - F.Simplicadas :"), Importe(i.contado)),
         fila(QStringLiteral("Ventas - Albaranes :"), Importe(i.credito)),
         fila(),
         fila(QStringLiteral("Pendientes de Cobro :"), Importe(i.pCobro)),
         fila(QStringLiteral("Pendientes Cobrados :"), Importe(i.cobrado)),
         fila(),
         fila(QStringLiteral("Pagos por Caja :"), Importe(i.pagos)),
         fila(QStringLiteral("Cambio dia Anterior :"), Importe(i.cambio)),
         fila(QStringLiteral("Caja Total del Día :"), Importe(i.caja)),
         fila()};
    // The number of rows varies with the day, so the rest of the layout is appended after these
    // instead of standing in the list above.
    for (const auto& [nombre, importeFp] : formas) f.push_back(fila(nombre, Importe(importeFp)));
    f.push_back(fila(QStringLiteral("Efectivo en Caja :"), Importe(i.efectivo)));
    f.push_back(fila(vales ? QStringLiteral("Vales Dev. Emitidos :") : QStringLiteral("Devoluciones Emitidas :"),
                     Importe(i.devSal)));
    f.push_back(fila(QStringLiteral("Vales Dev. Recibidos :"), Importe(i.devEnt)));
    f.push_back(fila());
    f.push_back(fila(QStringLiteral("Recuento Cuadre Caja :"), Importe(i.real)));
    // Gives up its place as the unprinted last row; without it the drawer count above would be
    // missing from the paper.
    f.push_back(fila());
    return t;
}

// `total` is printed as received and is not worked out from `cuentas`, so the caller must pass two
// values that agree.
TicketDatos TicketRecuento(const std::array<QString, 15>& cuentas, platform::Money total, const QString& fecha)
{
    // Both tables follow the order of `cuentas`, so index 0 is the 1 cent coin and index 14 the
    // 500 euro note in all three. Each label is 18 characters long, counting the euro sign as one.
    static const char* const puerto[15] = {
        "Monedas    1 cts :", "Monedas    2 cts :", "Monedas    5 cts :", "Monedas   10 cts :", "Monedas   20 cts :",
        "Monedas   50 cts :", "Monedas    1 €   :", "Monedas    2 €   :", "Billetes   5 €   :", "Billetes  10 €   :",
        "Billetes  20 €   :", "Billetes  50 €   :", "Billetes 100 €   :", "Billetes 200 €   :", "Billetes 500 €   :"};
    static const char* const diseno[15] = {
        "Monedas  1 cts. : ", "Monedas  2 cts. : ", "Monedas  5 cts. : ", "Monedas 10 cts. : ", "Monedas 20 cts. : ",
        "Monedas 50 cts. : ", "Monedas    1 €  : ", "Monedas    2 €  : ", "Billetes   5 €  : ", "Billetes  10 €  : ",
        "Billetes  20 €  : ", "Billetes  50 €  : ", "Billetes 100 €  : ", "Billetes 200 €  : ", "Billetes 500 €  : "};
    TicketDatos t;
    auto& l = t.lineas;
    l = {texto(QStringLiteral("Recuento Efectivo Caja")), {}, texto(QStringLiteral("FECHA  : ") + fecha), {}};
    t.titulo = QStringLiteral("Recuento Efectivo Caja");
    t.titulo1 = QStringLiteral("Dia : ") + fecha;
    t.filas.push_back(fila());
    for (int i = 0; i < 15; ++i) {
        // An empty box converts to 0 and still prints its line. Zero decimals, because these are
        // pieces and not money; for the same reason the port line below carries no euro flag.
        const QString cuenta = Importe(cuentas[static_cast<std::size_t>(i)].trimmed().toDouble(), 8, 0);
        l.push_back(texto(QString::fromUtf8(puerto[i]) + cuenta));
        t.filas.push_back(fila(QString::fromUtf8(diseno[i]), cuenta));
    }
    l.push_back({});
    // This label also has 18 characters, which puts the total under the column of counts.
    l.push_back(importe(QStringLiteral("Total efectivo   :"), total.toDouble()));
    vacias(l, 4);
    // Layout rows have no euro flag, so the sign is part of the text here.
    t.filas.push_back(fila(QStringLiteral("Efectivo Total del Día :"), Importe(total.toDouble()) + QStringLiteral(" €")));
    t.filas.push_back(fila());
    return t;
}

}  // namespace cash
