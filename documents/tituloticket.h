#pragma once
// The title band of the 76 mm tickets bound to a sale (the gift ticket and the ticket copy):
// it ends after the sale's date line, and grows by one row for the first header text and by
// one more for the second, so blank header texts leave no gap before the lines.
#include <QString>

namespace documents {

// The title band's height for these two header texts: 39.6 mm with both blank, 44.1 mm with
// the first one set, 49.2 mm with both; `diseno` (the layout's own height) with only the
// second one set.
double AlturaTituloTicket(const QString& cabecera1, const QString& cabecera2, double diseno);

}  // namespace documents
