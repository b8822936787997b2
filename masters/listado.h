#pragma once
// What the master files' list reports share: the page header (logo, title, issue date and
// page number) and the settings read at every run (the logo "vendaro.jpg" beside the
// program when it is there, the page printer unless it is the default one).
#include <QString>

#include "platform/qt/report.h"

namespace masters::forms {

// Builds the page header of a list report titled `titulo` (no title label when empty) and
// sets the report's start hook. The header is `alto` mm high, so column titles fit under
// the title.
void CabeceraListado(report::Report& r, const QString& titulo, double alto = 32);

// A label or a data field of a list report in Arial `size`.
report::Label& Rotulo(report::Band& band, const QString& name, double left, double top, double width, const QString& caption,
                      bool bold = false, double size = 9);
report::DataField& Campo(report::Band& band, report::RecordSource* source, const QString& field, double left, double top,
                         double width, const QString& mask = {});

}  // namespace masters::forms
