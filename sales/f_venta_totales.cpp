// The sale's totals on the screen: the header worked out again from the lines (after a
// line is deleted, and from the keyboard while browsing).
#include <array>

#include "datamodel/totalesdocumento.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "sales/f_venta.h"
#include "shell/menustate.h"

namespace sales::forms {

using datamodel::Acumular;
using datamodel::LineaTotal;
using datamodel::SumasVenta;
using datamodel::Totales;
using datamodel::TotalesVenta;

namespace {

void PonerTotales(engine::TDvDbf& cab, const TotalesVenta& t)
{
    static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
    static const char* const kCuota[] = {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"};
    static const char* const kBase[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU"};
    for (std::size_t k = 0; k < 4; ++k) cab.FieldByName(kIva[k]).SetAsFloat(t.iva[k]);
    cab.FieldByName("IMP_DTO").SetAsFloat(t.impDto);
    if (!t.importes) return;
    for (std::size_t k = 0; k < 4; ++k) {
        cab.FieldByName(kCuota[k]).SetAsFloat(t.cuota[k]);
        cab.FieldByName(kBase[k]).SetAsFloat(t.base[k]);
    }
    cab.FieldByName("TTBASE_EU").SetAsFloat(t.ttBase);
    cab.FieldByName("TOTAL_EU").SetAsFloat(t.total);
}

}  // namespace

bool TfVenta::ClienteExento() const
{
    // The client's own switch, as the header shows it: a sale of an exempt client never
    // carries a tax, whichever routine adds it up.
    return tipo_.conCliente && cab_.FieldByName("exento").AsString() == "S";
}

TotalesVenta TfVenta::SumarLineas()
{
    SumasVenta sumas;
    // The grid is drawn once, after the walk.
    det_.DisableControls();
    try {
        det_.First();
        while (!det_.Eof()) {
            Acumular(sumas, LineaTotal{det_.FieldByName("T_IVA").AsInteger(), det_.FieldByName("IMPORTE").AsFloat(),
                                       det_.FieldByName("IMPORTEN").AsFloat(), det_.FieldByName("DTO_EU").AsFloat(),
                                       det_.FieldByName("CANTIDAD").AsFloat()});
            det_.Next();
        }
    } catch (...) {
        det_.EnableControls();
        throw;
    }
    det_.EnableControls();
    return Totales(sumas, menu_.TiposIva, menu_.ModoPrecios, ClienteExento());
}

void TfVenta::TotalizarLineas() { PonerTotales(cab_, SumarLineas()); }

void TfVenta::RecalcularVenta()
{
    const TotalesVenta t = SumarLineas();
    cab_.Edit();
    PonerTotales(cab_, t);
    cab_.Post();
}

}  // namespace sales::forms
