// A bar code read into the quantity box. A scanner types its code and an Enter as if typed
// by hand; read while the cursor waits in the quantity, the box keeps the first digits it
// has room for and the line would be sold in thousands. A reader with its prefix (option
// 27) sends the code on to the reference by itself; without it, a run of digits far longer
// than any quantity a shop sells is the sign, and the cashier is asked before the line is
// sold with it.
#include <QApplication>
#include <QKeyEvent>

#include "datamodel/cdbedit.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "sales/f_venta.h"
#include "sales/preguntano.h"

namespace sales::forms {

namespace {

// Digits typed into the quantity that are a code, not a count: the shortest bar codes in
// use (EAN-8) have eight, and no quantity a counter types comes near.
constexpr int kCifrasDeCodigo = 8;

int cifras(const QString& texto)
{
    int n = 0;
    for (QChar c : texto)
        if (c.isDigit()) ++n;
    return n;
}

}  // namespace

void TfVenta::TeclaEnCantidad(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        lecturaCantidad_.chop(1);
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isDigit() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        lecturaCantidad_ += t;
}

void TfVenta::ComprobarCantidadLeida()
{
    const QString leido = lecturaCantidad_;
    lecturaCantidad_.clear();
    if (cifras(leido) < kCifrasDeCodigo || !platform::isEditState(DT_DET.State())) return;
    const QString cantidad = cantidad_->text().trimmed();
    const QString pregunta =
        QStringLiteral(
            "En la casilla de cantidad se han leído %1 cifras (%2):\rparece un código de barras, no una "
            "cantidad.\r\r¿Vende %3 unidades?")
            .arg(cifras(leido))
            .arg(leido, cantidad);
    // A scanner read again while the question is up ends with Enter: that must not sell.
    if (PreguntaNo(this, pregunta)) return;
    // Not meant: the line keeps no quantity (the reference makes it 1) and the cashier types
    // it, or reads the code again into the reference.
    det_.FieldByName("CANTIDAD").SetAsFloat(0);
    cantidad_->setFocus();
    cantidad_->selectAll();
}

}  // namespace sales::forms
