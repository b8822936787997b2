/*
 * Wraps the credit or cash sale tables picked by `credito`, plus clients and control, in record
 * sources owned by this object, so the pointers from `fuentes()` last only as long as it does.
 */
#include "documents/fuentestablas.h"

namespace documents {

TFuentesTablas::TFuentesTablas(datamodel::TDM_TABLAS& dm, bool credito)
    : credito_(credito),
      lineas_(credito ? dm.TB_CDTO_DET : dm.TB_CTDO_DET,
              credito ? QStringLiteral("TB_CDTO_DET") : QStringLiteral("TB_CTDO_DET")),
      cabecera_(credito ? dm.TB_CDTO_CAB : dm.TB_CTDO_CAB,
                credito ? QStringLiteral("TB_CDTO_CAB") : QStringLiteral("TB_CTDO_CAB")),
      clientes_(dm.TB_CLIENTES, QStringLiteral("TB_CLIENTES")),
      control_(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"))
{
}

}  // namespace documents
