#include "datamodel/cantidadlinea.h"

#include <cmath>

#include "engine/dvutils.h"
#include "platform/core/fields.h"
#include "platform/core/values.h"

namespace datamodel {

double CantidadDeLinea(double cantidad) { return std::stod(engine::FixedText(cantidad, 2)); }

int DecimalesCantidad(double cantidad, bool conDecimales)
{
    if (conDecimales) return 2;
    // Whole to a tenth of a gram: what the field stores of a typed whole quantity.
    return std::fabs(cantidad - std::round(cantidad)) < 0.0001 ? 0 : 3;
}

void MostrarCantidad(platform::Field& cantidad, bool conDecimales, bool activar)
{
    if (!activar || conDecimales) {
        cantidad.OnGetText = nullptr;
        return;
    }
    cantidad.OnGetText = [](platform::Field& f, std::string& texto, bool mostrar) {
        texto.clear();
        if (f.IsNull()) return;
        const double v = f.AsFloat();
        if (DecimalesCantidad(v, false) == 0) {
            // A whole quantity as the field's own formats write it.
            auto* n = dynamic_cast<platform::NumericField*>(&f);
            const std::string formato = !n                                   ? std::string()
                                        : mostrar || n->EditFormat().empty() ? n->DisplayFormat()
                                                                             : n->EditFormat();
            texto = formato.empty() ? f.AsString() : platform::formatFloat(formato, v);
            return;
        }
        texto = platform::formatFloat(mostrar ? "#,##0.000" : "###0.000", v);
    };
}

}  // namespace datamodel
