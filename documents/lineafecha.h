#pragma once
// The date line of the sale documents: the company's town followed at once by the sale's
// date, "MADRID a lunes, 7  de marzo   de  2022 " (the spacing is the documents' own).
#include <QString>

#include "platform/qt/reportsource.h"

namespace documents {

// `control`: TB_CONTROL on the work year; `cabecera`: the sale's header with FECHA.
QString LineaFecha(const report::RecordSource* control, const report::RecordSource* cabecera);

}  // namespace documents
