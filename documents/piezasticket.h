#pragma once
// What the 76 mm tickets bound to a sale (the ticket copy and the gift ticket) print alike:
// their type, the ticket picture over the heading and the ticket printer, and the company's
// postal and telephone rows from the control record.
#include <QString>
#include <cstdint>

#include "documents/entorno.h"
#include "platform/qt/report.h"

namespace documents::forms {

// `e` in "MS Sans Serif" at `puntos`, bold or not, at the size its layout gives it.
report::TextElement& LetraTicket(report::TextElement& e, double puntos = 8, bool negrita = false);

// As the ticket starts: the page header shows `logo` loaded from the ticket picture in the
// program's folder (without the picture the ticket starts with the company's name), and the
// ticket goes to the terminal's ticket printer.
void PrepararTicket(report::Report& r, report::ImageElement& logo, const TEntorno& entorno);

// The postal and telephone rows of the heading from the control record on the work year.
void LineasDeContacto(report::RecordSource& control, report::Label& provincia, report::Label& telefonos);

// The postal line: the company's postal code as text (a "0" before a four-digit one), " - "
// and the province.
QString LineaPostal(std::int64_t codigoPostal, const QString& provincia);
// The telephone line: telephone and fax as text, each left out when 0, "  /  " between both.
QString LineaTelefonos(std::int64_t telefono, std::int64_t fax);

}  // namespace documents::forms
