#pragma once
// The pair of small pictures beside a reference box of the article form that says whether
// the EAN check is applied to it: a green check when it is, a red cross when it is not.
// Both are drawn here, so no picture file has to lie beside the program.
#include <QPixmap>

class QLabel;
class QWidget;

namespace masters::forms {

struct MarcasEan {
    QLabel* si = nullptr;  // shown when the check is applied
    QLabel* no = nullptr;  // shown when it is not
};

// The two pictures, named `si` and `no`, with their hints; the one that tells `aplicada` shows.
MarcasEan CrearMarcasEan(QWidget* parent, const char* si, const char* no, bool aplicada);

// The check (`aplicada`) or the cross, `lado` pixels square.
QPixmap DibujoMarcaEan(bool aplicada, int lado);

}  // namespace masters::forms
