/*
 * Builds the numeric masks and applies them to the fields of an open table, column by column.
 */
#include "reports/formatotienda.h"

#include "engine/ucommon.h"
#include "platform/core/fields.h"

namespace reports {

std::string MascaraCifra(int decimales)
{
    // Three decimals give "#,##0.000"; zero or a negative count takes the whole-number mask, so
    // the cast never sees a negative.
    return decimales > 0 ? "#,##0." + std::string(static_cast<std::size_t>(decimales), '0') : std::string("#,##0");
}

void FormatoTienda(engine::TDvDataSet& tabla)
{
    const engine::TDbfFieldProps* props = tabla.FieldProps();
    if (!tabla.Active() || !props) return;
    for (const engine::TDTField& columna : props->fields) {
        platform::Field* f = tabla.FindField(columna.name);
        if (!f) continue;
        // A format already set is kept, so a second call changes nothing.
        if (auto* n = dynamic_cast<platform::NumericField*>(f); n && columna.decimals > 0 && n->DisplayFormat().empty())
            n->SetDisplayFormat(MascaraCifra(columna.decimals));
        if (auto* b = dynamic_cast<platform::BooleanField*>(f)) b->SetDisplayValues("S\xc3\xad;No");
    }
}

}  // namespace reports
