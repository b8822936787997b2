/*
 * Carries a sale's lines from their table into the totals arithmetic and the results back into
 * header fields. SumarLineasVenta feeds each line to Acumular, Totales turns the sums into header
 * values, and the Poner functions set them without posting. Those functions therefore need a
 * header already in insert or edit state, which RecalcularVentaGuardada arranges for itself.
 */
#include "datamodel/totalesventa.h"

#include "engine/udvfds.h"
#include "platform/core/dataset.h"

namespace datamodel {

LineaTotal LeerLineaTotal(platform::DataSet& l, bool descuento)
{
    // Without the discount, DTO_EU and CANTIDAD are not even looked up; their zeros make Acumular
    // add nothing to the discount sum.
    return LineaTotal{l.FieldByName("T_IVA").AsInteger(), l.FieldByName("IMPORTE").AsFloat(),
                      l.FieldByName("IMPORTEN").AsFloat(), descuento ? l.FieldByName("DTO_EU").AsFloat() : 0.0,
                      descuento ? l.FieldByName("CANTIDAD").AsFloat() : 0.0};
}

bool CabeceraExenta(platform::DataSet& cabecera) { return cabecera.FieldByName("exento").AsString() == "S"; }

SumasVenta SumarLineasVenta(engine::TDvDbf& lineas)
{
    SumasVenta sumas;
    lineas.DisableControls();
    try {
        for (lineas.First(); !lineas.Eof(); lineas.Next()) Acumular(sumas, LeerLineaTotal(lineas, true));
    } catch (...) {
        // Controls are enabled again on this path too, otherwise a failed read would leave the
        // table's grid frozen.
        lineas.EnableControls();
        throw;
    }
    lineas.EnableControls();
    return sumas;
}

TotalesVenta TotalesDeLineas(engine::TDvDbf& lineas, const std::array<std::int64_t, 4>& tipos, const std::string& modo,
                             bool exento)
{
    return Totales(SumarLineasVenta(lineas), tipos, modo, exento);
}

void PonerImportesVenta(platform::DataSet& cab, const TotalesVenta& t)
{
    // Writing without this check would replace the stored amounts with the zeros TotalesVenta
    // starts with.
    if (!t.importes) return;
    static const char* const kCuota[] = {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"};
    static const char* const kBase[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU"};
    for (std::size_t k = 0; k < 4; ++k) {
        cab.FieldByName(kCuota[k]).SetAsFloat(t.cuota[k]);
        cab.FieldByName(kBase[k]).SetAsFloat(t.base[k]);
    }
    cab.FieldByName("TTBASE_EU").SetAsFloat(t.ttBase);
    cab.FieldByName("TOTAL_EU").SetAsFloat(t.total);
}

void PonerTotalesVenta(platform::DataSet& cab, const TotalesVenta& t, bool descuento)
{
    static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
    for (std::size_t k = 0; k < 4; ++k) cab.FieldByName(kIva[k]).SetAsFloat(t.iva[k]);
    if (descuento) cab.FieldByName("IMP_DTO").SetAsFloat(t.impDto);
    PonerImportesVenta(cab, t);
}

void RecalcularVentaGuardada(engine::TDvDbf& cabecera, engine::TDvDbf& lineas, const std::array<std::int64_t, 4>& tipos,
                             const std::string& modo, bool exento)
{
    // The lines are walked before Edit, so a failure while reading them leaves the header
    // untouched and needs no Cancel.
    const TotalesVenta t = TotalesDeLineas(lineas, tipos, modo, exento);
    cabecera.Edit();
    try {
        PonerTotalesVenta(cabecera, t, true);
        cabecera.Post();
    } catch (...) {
        // A refused write (a full disk) must not leave a browsing screen's header in edit:
        // the screen could then neither move nor close.
        cabecera.Cancel();
        throw;
    }
}

}  // namespace datamodel
