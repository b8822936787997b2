#include "sales/ventaguardada.h"

#include "platform/core/dataset.h"

namespace sales {

AlcanceCambio AlcanceModificacion(std::optional<std::int64_t> mostrada, std::int64_t ultima)
{
    const bool misma = mostrada ? (ultima != 0 && *mostrada == ultima) : ultima == 0;
    return misma ? AlcanceCambio::Entera : AlcanceCambio::SoloCobro;
}

bool PerfilSinModificar(char perfil) { return perfil == 'B'; }

FacturaVenta EstadoFactura(const std::string& factura)
{
    const std::size_t a = factura.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return FacturaVenta::Ninguna;
    const std::string numero = factura.substr(a, factura.find_last_not_of(" \t\r\n") - a + 1);
    return numero == "00000000" ? FacturaVenta::NoFacturable : FacturaVenta::Facturada;
}

bool PideClaveOperador(bool restringido, int nivelSeguridad) { return restringido && nivelSeguridad == 4; }

bool VentaSinCobro(platform::DataSet& cabecera)
{
    const double total = cabecera.FieldByName("TOTAL_EU").AsFloat();
    const double entregado = cabecera.FieldByName("ENTREGA").AsFloat() + cabecera.FieldByName("ENTREGA1").AsFloat();
    return total != 0 && entregado == 0;
}

}  // namespace sales
