/*
 * Turns the choices for one printing into a sheet design for a quote or a pro-forma invoice, which
 * the shared sale sheet then builds. The pro-forma flag selects titles and affects the discount
 * column; the pricing flag governs the price and amount columns. The tax breakdown choice bypasses
 * the design and goes straight to the base constructor.
 */
#include "documents/prn_pre.h"

namespace documents::forms {

namespace {

// The field tables are static, so they outlive the call. On the right the columns meet exactly:
// the discount runs from 156 to 168 mm and the total from 168 to 190, so widening one means moving
// the other.
DisenoHoja Diseno(const PartesPresupuesto& partes)
{
    static const FilaDatos tienda[] = {
        {"EMPRESA"},         {"CIF"},    {"DOMICILIO"}, {"POBLACION"}, {"COD_POSTAL", "PROVINCIA"},
        {"TELEFONO", "FAX"}, {"FACT_1"}, {"FACT_2"}};
    static const FilaDatos cliente[] = {{"NOMBRE"}, {"NIF"}, {"DOMICILIO"}, {"LOCALIDAD"}, {"CODPOSTAL", "PROVINCIA"}};
    // mm from the left margin.
    constexpr double kArticulo = 50, kAnchoArticulo = 80, kPrecio = 128, kDto = 156, kTotal = 168;
    const bool conPrecios = !partes.sinValorar;
    // The quote without prices drops its discount column too; the pro-forma keeps it.
    const bool conDto = conPrecios || partes.proforma;
    // Matched by position with the members of DisenoHoja, so the order matters. Each optional
    // heading shares its flag with the field below it; changing only one would leave a heading
    // without values or values without a heading.
    return {QStringLiteral("Presupuestos"),
            {partes.proforma ? QStringLiteral("Fact. Proforma") : QStringLiteral("Presupuesto"),
             "QRNumero",
             partes.proforma ? QStringLiteral("Fac.Proforma Nº : ") : QStringLiteral("Presupuesto Nº :"),
             38,
             "QRN_ALBARAN",
             QStringLiteral("N_ALBARAN"),
             20,
             60,
             100,
             25,
             190,
             {{"QRUds", 0, 18, QStringLiteral("Uds."), true, true},
              {"QRReferencia", 20, 28, QStringLiteral("Referencia")},
              {"QRArticulo", kArticulo, kAnchoArticulo, QStringLiteral("Artículo")},
              {"QRPrecioVenta", kPrecio, 26, QStringLiteral("Precio Venta"), conPrecios, true},
              {"QRDtoTitulo", kDto, 12, QStringLiteral("% Dto."), conDto, true},
              {"QRTotal", kTotal, 22, QStringLiteral("Total"), conPrecios, true}}},
            82,
            66,
            74,
            tienda,
            66,
            cliente,
            kAnchoArticulo,
            {{"QRPrecio", kPrecio, 26, "PVP", "PVPN", "#,##0.00", conPrecios},
             {"QRDto", kDto, 12, "DTO", "DTO", "##0", conDto},
             {"QRImporte", kTotal, 22, "IMPORTE", "IMPORTEN", "#,##0.00", conPrecios}},
            false,
            50,
            "#,##0.00",
            QStringLiteral("Importe Base"),
            {150, 14, 14, QStringLiteral("TOTAL "), 164, 14, 26, 0},
            true,
            partes.proforma ? QStringLiteral("Total Proforma :") : QStringLiteral("Total Presupuesto :"),
            true};
}

}  // namespace

// The base builds the sheet before these lookups run. They go by name, so the price, discount and
// amount names must stay equal to those in the design; the remaining names are not in it and have
// to come from the base.
Tprn_presupuesto::Tprn_presupuesto(report::RecordSource* lineas, report::RecordSource* cabecera,
                                   report::RecordSource* control, report::RecordSource* cliente,
                                   const PartesPresupuesto& partes, const shell::TMenuState& estado)
    : HojaVenta(Diseno(partes), lineas, cabecera, control, cliente, partes.desglose, estado),
      QRImagePie(element<report::ImageElement>(QStringLiteral("QRImagePie"))),
      QRPrecio(element<report::DataField>(QStringLiteral("QRPrecio"))),
      QRDto(element<report::DataField>(QStringLiteral("QRDto"))),
      QRImporte(element<report::DataField>(QStringLiteral("QRImporte"))),
      lb_dto(element<report::Label>(QStringLiteral("lb_dto"))),
      lb_dto1(element<report::Label>(QStringLiteral("lb_dto1")))
{
}

}  // namespace documents::forms
