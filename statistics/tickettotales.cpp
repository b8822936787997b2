/*
 * Turns totals that are already computed into ticket data; no table is read here and nothing is
 * kept between calls. Each of the three builders writes the same figures twice into one
 * cash::TicketDatos: as port text in `lineas`, and as `filas` (cash) or fixed positions of
 * `varios` (taxes, sellers). The cash and seller tickets put their title in `cabeceras`, while the
 * tax ticket puts its own at the top of `lineas`. The small helpers at the start hold the shared
 * column widths, so a change to one moves the columns of several tickets.
 */
#include "statistics/tickettotales.h"

#include <QDate>

#include "datamodel/_func3.h"
#include "datamodel/opciones.h"
#include "platform/qt/reportformat.h"

namespace statistics {

namespace {

using cash::Importe;
using platform::Money;

// The default of 40 matches the port text; the callers that fill `filas` or `varios` ask for 30.
QString raya(int n = 40, char16_t c = u'-') { return QString(n, QChar(c)); }

QString fecha(platform::DateTime d) { return QString::fromStdString(platform::dateToStr(d)); }

// The quotes keep "de" as literal text, since a bare d in the same pattern stands for the day.
QString fechaLarga(platform::DateTime d)
{
    int a = 0, m = 0, dia = 0;
    platform::decodeDate(d, a, m, dia);
    return report::formatDate(QDate(a, m, dia), QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
}

// A rate as `Str` writes it: 5 wide, 2 decimals, "." decimal.
QString tasa(std::int64_t t) { return QString::fromStdString(::Str(static_cast<double>(t) / 10000.0, 5, 2)); }

// With a seven-character title the line fills the 40 columns of the rule: 7 for the title, 5 for
// the rate, 20 for the percent sign and dots, 8 for the amount. A rate of 210000 is divided by
// 10000 and printed as "21.00", one of 40000 as " 4.00".
QString linea(const QString& titulo, std::int64_t t, Money m)
{
    return titulo + tasa(t) + QStringLiteral(" % ...............  ") + Importe(m.toDouble());
}

}  // namespace

// `texto` is assigned after the currency word has been found, so on false the caller's string is
// untouched and can be shown as it was.
bool TextoCajaTotal(Money total, char moneda, QString& texto)
{
    std::string palabra;
    if (!datamodel::PalabraMoneda(moneda, palabra)) return false;
    texto = QStringLiteral("Caja Total : ") + Importe(total.toDouble()) + QString::fromStdString(palabra);
    return true;
}

cash::TicketDatos DatosTicketCaja(const TotalesCaja& t, platform::DateTime desde, platform::DateTime hasta)
{
    cash::TicketDatos d;
    d.cabeceras = {{QStringLiteral("           Resumen entre fechas")},
                   {QStringLiteral("           --------------------")},
                   {QStringLiteral("Inicio  : ") + fechaLarga(desde)},
                   {QStringLiteral("Final   : ") + fechaLarga(hasta)},
                   {raya()}};
    d.lineas = {{QStringLiteral(" Fact.Simp....................") + Importe(t.contado.toDouble(), 9)},
                {QStringLiteral(" Albaranes....................") + Importe(t.credito.toDouble(), 9)},
                {QStringLiteral(" Pendientes de Pago...........") + Importe(t.pendiente.toDouble(), 9)},
                {QStringLiteral(" Pagos por Caja...............") + Importe(t.pagosCaja.toDouble(), 9)}};
    // resize appends eight empty lines and keeps the four amounts, giving twelve in all.
    d.lineas.resize(d.lineas.size() + 8);
    // The till payments stand beside their own title, as on the port; the row after it
    // stays empty (the form computes no cash-sales total of its own).
    d.filas = {{QStringLiteral("Resumen entre fechas"), {}, {}},
               {QStringLiteral("===================="), {}, {}},
               {QStringLiteral("Inicio  : ") + fecha(desde), {}, {}},
               {QStringLiteral("Final   : ") + fecha(hasta), {}, {}},
               {raya(30), {}, {}},
               {},
               {QStringLiteral("Fact.Simplificadas :"), Importe(t.contado.toDouble()), {}},
               {QStringLiteral("Albaranes :"), Importe(t.credito.toDouble()), {}},
               {QStringLiteral("Pendiente de Pago :"), Importe(t.pendiente.toDouble()), {}},
               {QStringLiteral("Pagos por Caja :"), Importe(t.pagosCaja.toDouble()), {}},
               {},
               {},
               {},
               {}};
    return d;
}

// The three names are padded to seven characters, the length of " Neto  ", so that tax and net
// lines of the port text align. With any other regime the name is empty and the tax lines begin
// directly with the rate.
QString NombreImpuestoTicket(char regimen)
{
    switch (regimen) {
    case 'P': return QStringLiteral(" IVA   ");
    case 'C': return QStringLiteral(" IPSI  ");
    case 'I': return QStringLiteral(" IGIC  ");
    default: return {};
    }
}

// These names are five characters long and have no leading blank, so they cannot replace the
// ticket's names without shifting its columns.
QString NombreImpuestoGrafico(char regimen)
{
    switch (regimen) {
    case 'P': return QStringLiteral("Iva  ");
    case 'C': return QStringLiteral("IPSI ");
    case 'I': return QStringLiteral("IGIC ");
    default: return {};
    }
}

cash::TicketDatos DatosTicketImpuestos(const TotalesImpuestos& t, const std::array<std::int64_t, 4>& tasas, char regimen,
                                       platform::DateTime desde, platform::DateTime hasta)
{
    const QString nombre = NombreImpuestoTicket(regimen);
    const QString fechas = QStringLiteral("Fecha   : ") + fecha(desde) + QStringLiteral(" al ") + fecha(hasta);
    const QString total = QStringLiteral("Total Caja del Dia...........  ") + Importe(t.caja.toDouble());
    cash::TicketDatos d;
    d.lineas = {{QStringLiteral("            Resumen de Caja")},
                {QStringLiteral("            ---------------")},
                {fechas},
                {raya()}};
    // Slot k ties the three arrays together: tasas[k] is the rate printed beside both neto[k] and
    // iva[k], so they must keep the same order. The four slots are printed even when their sums
    // are zero.
    for (std::size_t k = 0; k < 4; ++k) d.lineas.push_back({linea(QStringLiteral(" Neto  "), tasas[k], t.neto[k])});
    d.lineas.push_back({raya()});
    for (std::size_t k = 0; k < 4; ++k) d.lineas.push_back({linea(nombre, tasas[k], t.iva[k])});
    d.lineas.push_back({raya()});
    // The extra blank indents the total like the net and tax lines above it; `varios` takes the
    // same text without it.
    d.lineas.push_back({u' ' + total});
    d.lineas.resize(d.lineas.size() + 8);

    d.varios[0].texto = QStringLiteral("RESUMEN DE CAJA");
    d.varios[1].texto = QStringLiteral("===============");
    d.varios[2].texto = fechas;
    // The positions are fixed, with gaps left as blank separators: net lines go to 4 to 7, tax
    // lines to 9 to 12 and the total to 14, while 3, 8 and 13 stay empty. A fifth slot would write
    // its net line into the gap at 8 and its tax line into 13.
    for (std::size_t k = 0; k < 4; ++k) {
        d.varios[4 + k].texto = linea(QStringLiteral("Neto  "), tasas[k], t.neto[k]);
        d.varios[9 + k].texto = linea(nombre, tasas[k], t.iva[k]);
    }
    d.varios[14].texto = total;
    return d;
}

QString LineaVendedor(const QString& titulo, Money contado, Money credito)
{
    // The two kinds are added as Money and converted afterwards, so the sum printed is that of the
    // stored amounts, not of the rounded figures beside it.
    return titulo + Importe(contado.toDouble()) + QStringLiteral("  ") + Importe(credito.toDouble()) +
           QStringLiteral(" = ") + Importe((contado + credito).toDouble());
}

cash::TicketDatos DatosTicketVendedores(const TotalesVendedores& t)
{
    cash::TicketDatos d;
    d.cabeceras = {{QStringLiteral("             Resumen de Caja")},
                   {QStringLiteral("               VENDEDORES")},
                   {QStringLiteral("             ---------------")}};
    std::vector<QString> vendedores;
    // Slot v belongs to operator v + 1, written with two digits: slot 0 gives "Vend. 01 :" and
    // slot 19 "Vend. 20 :". That is ten characters, as long as "Total....:", which keeps the
    // amounts in the same columns.
    for (int v = 0; v < kVendedores; ++v)
        vendedores.push_back(LineaVendedor(QStringLiteral("Vend. %1 :").arg(v + 1, 2, 10, QChar(u'0')),
                                           t.contado[std::size_t(v)], t.credito[std::size_t(v)]));
    // The grand totals are taken as they come, not added up from the seller lines. They also hold
    // documents of operators without a slot, so they can differ from the sum of the lines printed.
    const QString total = LineaVendedor(QStringLiteral("Total....:"), t.totalContado, t.totalCredito);
    for (const QString& l : vendedores) d.lineas.push_back({l});
    d.lineas.push_back({raya()});
    d.lineas.push_back({total});
    d.lineas.resize(d.lineas.size() + 4);

    // The free-text ticket has room for sellers 01 to 10; its total still counts them all.
    d.varios[0].texto = QStringLiteral("RESUMEN DE CAJA");
    d.varios[1].texto = QStringLiteral("VENDEDORES");
    d.varios[2] = {raya(30, u'='), true};
    for (std::size_t v = 0; v < 10; ++v) d.varios[5 + v].texto = vendedores[v];
    d.varios[15] = {raya(30, u'='), true};
    d.varios[16].texto = total;
    return d;
}

}  // namespace statistics
