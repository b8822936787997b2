/*
 * Describes the client order as a sheet design and lets the shared sale sheet build it. The
 * constructor turns the choice of unpriced lines into the design's price flag, then looks up by
 * name the elements it exposes.
 */
#include "documents/prn_pedcli.h"

namespace documents::forms {

namespace {

// The field tables are static, so they outlive this call whatever the returned design keeps of
// them. The article column spans 50 to 160 mm and the price 164 to 190, which leaves a 4 mm gap.
DisenoHoja Diseno(bool conPrecios)
{
    static const FilaDatos tienda[] = {
        {"EMPRESA"}, {"CIF"}, {"DOMICILIO"}, {"POBLACION"}, {"COD_POSTAL", "PROVINCIA"}, {"TELEFONO", "FAX"}};
    static const FilaDatos cliente[] = {{"NOMBRE"},  {"NIF"}, {"DOMICILIO"}, {"LOCALIDAD"}, {"CODPOSTAL", "PROVINCIA"},
                                        {"TELEFONO"}};
    // mm from the left margin.
    constexpr double kArticulo = 50, kAnchoArticulo = 110, kPrecio = 164;
    // The values are matched by position, so they must follow the member order of DisenoHoja. One
    // flag governs both the price heading and its field.
    return {QStringLiteral("Pedido de Cliente"),
            {QStringLiteral("Pedido de Cliente"),
             "QRNumero",
             QStringLiteral("Pedido Nº :"),
             28,
             "QRN_PEDIDO",
             QStringLiteral("N_PEDIDO"),
             20,
             55,
             105,
             25,
             190,
             {{"QRUds", 0, 18, QStringLiteral("Uds."), true, true},
              {"QRReferencia", 20, 28, QStringLiteral("Referencia")},
              {"QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo")},
              {"QRImporteTitulo", kPrecio, 26, QStringLiteral("Importe"), conPrecios, true}}},
            72,
            56,
            64,
            tienda,
            71,
            cliente,
            kAnchoArticulo,
            {{"QRPrecio", kPrecio, 26, "PVP", "PVPN", "#,##0.00", conPrecios}},
            true,
            30,
            "##,###,##0.00",
            QStringLiteral("Importe"),
            {150, 2, 40, QStringLiteral("TOTAL  PEDIDO"), 150, 10, 40, 11},
            false,
            QStringLiteral("Total Pedido :"),
            false};
}

}  // namespace

// The base must be built first, because the lookups search for elements by name; renaming QRPrecio
// in the design means renaming it here.
Tprn_pedidocli::Tprn_pedidocli(report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                               report::RecordSource* cliente, bool sinValorar, bool desglose,
                               const shell::TMenuState& estado)
    : HojaVenta(Diseno(!sinValorar), lineas, cabecera, control, cliente, desglose, estado),
      QRPrecio(element<report::DataField>(QStringLiteral("QRPrecio"))),
      QRNotas(element<report::RichText>(QStringLiteral("QRNotas")))
{
}

}  // namespace documents::forms
