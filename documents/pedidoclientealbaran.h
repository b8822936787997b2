#pragma once
// Turning the current client order into a credit delivery note: copied as a quote is
// (documents/presupuestoalbaran.h), and before the order is posted again its notes receive
// the line "Pasado a albaran nº " + the note's number, after a line break when they hold
// text, as the whole text when they are blank. The order's complete flag is left as it was;
// the same order can be converted again.
#include "documents/presupuestoalbaran.h"

namespace documents {

// `dm`: TB_PEDC_CAB on the order, TB_PEDC_DET showing its lines (WHILE range), TB_ARTICULOS
// and TB_CLIENTES open.
ConversionPresupuesto PasarPedidoClienteAlbaran(datamodel::TDM_TABLAS& dm);

}  // namespace documents
