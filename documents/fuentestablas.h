#pragma once
// The data module's shared tables of one kind of sale as the sources of its documents: the
// lines and header of a credit sale (TB_CDTO_DET, TB_CDTO_CAB) with the client, or of a cash
// sale (TB_CTDO_DET, TB_CTDO_CAB) without one, and the control record. The tables stay as
// the sale screen left them: open, filtered to the sale and positioned.
#include "datamodel/udatos.h"
#include "documents/fuentesventa.h"
#include "platform/qt/reportdataset.h"

namespace documents {

class TFuentesTablas {
public:
    TFuentesTablas(datamodel::TDM_TABLAS& dm, bool credito);
    TFuentesVenta fuentes() { return {&lineas_, &cabecera_, credito_ ? &clientes_ : nullptr, &control_}; }

private:
    bool credito_;
    report::DataSetSource lineas_, cabecera_, clientes_, control_;
};

}  // namespace documents
