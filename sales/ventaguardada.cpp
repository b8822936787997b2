/*
 * Decides what may be done with a stored sale and words the notice for an interrupted one. The
 * functions keep no state: each answers from its arguments or, for the payment check, from the
 * current record of the header passed in, so that record must be the right one beforehand.
 */
#include "sales/ventaguardada.h"

#include "platform/core/dataset.h"
#include "platform/core/values.h"

namespace sales {

AlcanceCambio AlcanceModificacion(std::optional<std::int64_t> mostrada, std::int64_t ultima)
{
    // With a sale shown, a last number of 0 never matches, not even a shown 0; with none shown,
    // only 0 does.
    const bool misma = mostrada ? (ultima != 0 && *mostrada == ultima) : ultima == 0;
    return misma ? AlcanceCambio::Entera : AlcanceCambio::SoloCobro;
}

bool PerfilSinModificar(char perfil) { return perfil == 'B'; }

FacturaVenta EstadoFactura(const std::string& factura)
{
    const std::size_t a = factura.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return FacturaVenta::Ninguna;
    const std::string numero = factura.substr(a, factura.find_last_not_of(" \t\r\n") - a + 1);
    // Only exactly eight zeros, once trimmed, mean not to be invoiced; any other text that is not
    // blank counts as an invoice.
    return numero == "00000000" ? FacturaVenta::NoFacturable : FacturaVenta::Facturada;
}

bool PideClaveOperador(bool restringido, int nivelSeguridad) { return restringido && nivelSeguridad == 4; }

bool VentaSinCobro(platform::DataSet& cabecera)
{
    const double total = cabecera.FieldByName("TOTAL_EU").AsFloat();
    const double entregado = cabecera.FieldByName("ENTREGA").AsFloat() + cabecera.FieldByName("ENTREGA1").AsFloat();
    // A negative total counts too: a return of -15 with nothing tendered gives true.
    return total != 0 && entregado == 0;
}

QString AvisoVentaInterrumpida(std::int64_t numero, bool sinCobro, double total, bool ultima)
{
    QString aviso = QStringLiteral(
                        "La venta Nº %1 quedó sin terminar:\rSus totales se han calculado de nuevo a partir de sus "
                        "líneas y se han guardado.")
                        .arg(numero);
    if (!sinCobro) return aviso;
    aviso += QStringLiteral("\r\rNo consta ningún cobro de esta venta (total %1).")
                 .arg(QString::fromStdString(platform::formatFloat("#,##0.00", total)));
    if (!ultima)
        aviso += QStringLiteral(
            "\rPuede cobrarla más tarde con la tecla F4, respondiendo \"Sí\" a modificar la forma "
            "de cobro.");
    return aviso + QStringLiteral("\r\r¿Desea cobrarla ahora?");
}

}  // namespace sales
