#pragma once
// The picking panel of the article print forms: the article grid, the code box and the
// reference box that move it as they are typed (each emptied when it is entered), and the
// list of picked codes. A click on a grid row picks the article under it once; at the print
// the picked codes are copied, in list order, into the work table "datos_tmp.dbf" and the
// grid shows that table.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <string>

#include "platform/core/datalink.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace engine {
class TDvDbf;
}
namespace platform::qt {
class TDBGrid;
}

namespace reports::forms {

class PanelSeleccion : public QWidget {
    Q_OBJECT
public:
    struct Opciones {
        // The "&Ordenados" box chooses between text order and picking order; without it the
        // list is always in text order ("100" before "20").
        bool casillaOrden = true;
        // A click on an entry of the list takes it out.
        bool clicQuita = false;
    };
    PanelSeleccion(engine::TDvDbf& articulos, Opciones opciones, QWidget* parent);
    ~PanelSeleccion() override;

    platform::qt::TDBGrid* DBGrid1;
    QLineEdit* b_codigo;
    QLineEdit* b_referencia;
    QListWidget* pn_seleccionados;
    QCheckBox* Ordenado = nullptr;  // only with the box
    platform::DataSource DT_ARTICULOS;

    // The code of the article the grid stands on, added to the list unless it is there.
    void AnadirSeleccionado();
    // The picked codes in list order.
    QStringList Seleccionados() const;
    void Vaciar();
    // The panel shown, its list emptied, in place of `tapados` (the bounds it lies over)
    // when `eligiendo`; otherwise hidden and `tapados` shown.
    void Mostrar(bool eligiendo, std::initializer_list<QWidget*> tapados);
    // The list's order as the box says (text order without the box).
    void Ordenar();
    // The picked articles copied into `tabla` (the work table of `dirDatos`, opened and
    // emptied), in list order; a code the article table no longer holds is left out. The
    // grid then shows the work table, on its first row.
    void CopiarSeleccionados(engine::TDvDbf& tabla, const std::string& dirDatos);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buscarCodigo();
    void buscarReferencia();

    engine::TDvDbf& articulos_;
};

}  // namespace reports::forms
