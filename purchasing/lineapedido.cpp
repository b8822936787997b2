/*
 * Lets CopiarArticuloLinea fill the line first, then sets the description, tax and costs over it.
 * The amounts come last because they are worked from the costs just written and the quantity the
 * line holds at that moment.
 */
#include "purchasing/lineapedido.h"

#include "documents/lineapresupuesto.h"
#include "engine/udvfds.h"
#include "platform/core/redondeo.h"

namespace purchasing {

void LlenarLineaPedido(engine::TDvDbf& det, engine::TDvDbf& cab, engine::TDvDbf& a, const std::string& referencia,
                       const std::array<std::int64_t, 4>& tiposIva)
{
    documents::CopiarArticuloLinea(det, cab, a, referencia);
    det.FieldByName("DESCRIPCIO").SetValue(a.FieldByName("DESCRIPCIO").Value());
    const std::int64_t tipo = a.FieldByName("IVA").AsInteger();
    // Types count from 1 and the array from 0: type 2 with a stored 100000 gives a rate of 10.
    // Outside 1 to 4 the rate is not written here, which also keeps the index in range.
    if (tipo >= 1 && tipo <= 4)
        det.FieldByName("IVA").SetAsFloat(static_cast<double>(tiposIva[static_cast<std::size_t>(tipo - 1)]) / 10000.0);
    det.FieldByName("T_IVA").SetAsInteger(tipo);
    det.FieldByName("COSTO").SetValue(a.FieldByName("COSTOI_EU").Value());
    det.FieldByName("COSTON").SetValue(a.FieldByName("COSTO_EU").Value());
    const double cantidad = det.FieldByName("CANTIDAD").AsFloat();
    det.FieldByName("IMPORTE").SetAsFloat(platform::ProductoExacto(cantidad, det.FieldByName("COSTO").AsFloat()));
    det.FieldByName("IMPORTEN").SetAsFloat(platform::ProductoExacto(cantidad, det.FieldByName("COSTON").AsFloat()));
}

}  // namespace purchasing
