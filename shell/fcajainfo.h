#pragma once
// The main window's cash-count panel (pn_caja): fifteen boxes for the coins and notes in
// the till, from 1 cent to 500 euros, totalled at every change in euros and in pesetas.
// The counts stay as typed while the program runs; nothing is stored.
#include <cstdint>
#include <optional>

#include <QObject>
#include <QString>

class QFrame;

namespace shell {

// Builds the panel's controls inside `pn_caja` (once; a filled panel is left alone).
void LlenarPanelCaja(QFrame* pn_caja);

// The euro label's text of a total in ten-thousandths of a euro: the shortest decimal
// with a comma and " €" ("12,5 €", "0 €").
QString TextoEuros(std::int64_t diezmilesimas);
// The peseta label's text: the total times 166.386, halves to even, and " Ptas".
QString TextoPesetas(std::int64_t diezmilesimas);

}  // namespace shell
