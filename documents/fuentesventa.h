#pragma once
// The tables one sale document prints from, as record sources (the data module's datasets
// behind report::DataSetSource in the program). A layout reads them and never moves any but
// the lines, which it walks.
#include "platform/qt/reportsource.h"

namespace documents {

struct TFuentesVenta {
    // The sale's lines (TB_CDTO_DET or TB_CTDO_DET), following the current sale.
    report::RecordSource* lineas = nullptr;
    // The sale's header (TB_CDTO_CAB or TB_CTDO_CAB), on the sale printed.
    report::RecordSource* cabecera = nullptr;
    // TB_CLIENTES on the sale's client (credit documents); none for cash documents.
    report::RecordSource* clientes = nullptr;
    // TB_CONTROL on the work year.
    report::RecordSource* control = nullptr;
};

}  // namespace documents
