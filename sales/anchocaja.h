#pragma once
// Boxes and labels of the sale screens made wide enough for the longest value they show,
// measured in the font and style they are drawn with, so that no amount is cut at 800x600.
#include <QStringList>

class QLabel;
class QLineEdit;

namespace sales::forms {

// The width `caja` needs to show each of `muestras` whole.
int AnchoParaTexto(const QLineEdit& caja, const QStringList& muestras);
int AnchoParaTexto(const QLabel& etiqueta, const QStringList& muestras);

// Sets the minimum width to that.
void AnchoMinimo(QLineEdit* caja, const QStringList& muestras);
void AnchoMinimo(QLabel* etiqueta, const QStringList& muestras);
// A box of short values: that width, and hardly more.
void AnchoJusto(QLineEdit* caja, const QStringList& muestras);

}  // namespace sales::forms
