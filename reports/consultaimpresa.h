#pragma once
// ConsultaImpresa: the print-selection form every listing is started from. The user picks a
// way of selecting in "Selección", types a range in "Desde" and "Hasta" (or leaves them
// empty for the kind's defaults), and prints: the form filters its main table on the range,
// puts it on its first passing record, creates the member's layout on it, previews it and
// frees it. A member says what tells it apart in one `Miembro` table; its own class only
// fills that table.
//
// Keys: the form sees them first. Enter in a bound moves on (the shell's Enter as Tab),
// Enter anywhere else prints; F10 in a bound opens the search window for it; Esc closes.
// The main table keeps the last print's filter until the next print or the close, which
// clears it and closes the tables the form opened.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/formbase.h"
#include "reports/tiposeleccion.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace engine {
class TDvDbf;
}
namespace datamodel {
class TDM_TABLAS;
}
namespace datamodel::forms {
class TFBusca1;
}
namespace report {
class Report;
}

namespace reports::forms {

// A table of the data module, named by its member there (&TDM_TABLAS::TB_CLIENTES).
using TablaModulo = engine::TDvDbf datamodel::TDM_TABLAS::*;

// The columns of the search window for one way of selecting, the bound's field first; one
// line per column of each list, as TFBusca1 takes them.
struct ListasBusqueda {
    QStringList campos, columnas, indices, anchos, tipos;
};

// One item of "Selección".
struct ItemSeleccion {
    QString texto;  // caption of the item ("por &Códigos de Clientes")
    QString tag;    // index tag the main table takes: the listing's order
    TipoSeleccion tipo;
    QString campo;      // field the bounds stand for: filtered on and written back by a search
    QString invertido;  // message of a reversed range
    QString titulo;     // the form's caption while the item is chosen; empty: unchanged
    ListasBusqueda busqueda;
    // The item prints a list of its own (the member's layout knows it): no range, no filter;
    // choosing it leaves the table's order and the bounds as they are.
    bool sinRango = false;
    // The item's bounds take no value from a search: its buttons and F10 open nothing.
    bool sinBusqueda = false;
    // What an empty "Hasta" becomes when not the kind's default.
    QString hastaVacio;
};

// What a member of the family declares.
struct Miembro {
    QString nombre;  // the form's object name ("TF_IMP_CLI")
    QString titulo;  // the form's caption
    TablaModulo principal = nullptr;
    // Instead of `principal`: a table another form holds open; the form neither opens nor
    // closes it, and only clears its filter at the close.
    engine::TDvDbf* ajena = nullptr;
    std::vector<TablaModulo> tablas;  // opened in this order at creation, closed in reverse
    // The search window: table and index file in the data folder, and its title.
    QString tablaBusqueda, indiceBusqueda, tituloBusqueda;
    QString vacia;  // message of a search on an empty main table
    // The field the search window returns and what puts the main table on it; without them
    // the window returns a record number and the table goes to that record. False: the
    // table stays and the bound is left as it is.
    QString retornoBusqueda;
    std::function<bool(engine::TDvDbf& principal, const QString& valor)> situar;
    std::vector<ItemSeleccion> items;
    QString botonImprimir = QStringLiteral("Btn_Imprimir");  // object name of the print button
    QString pistaImprimir;                                   // and its hint
    bool sigueAbierta = false;                               // the form stays open after a print (labels)
    // Creates the layout on the main table, set up for the current item.
    std::function<std::unique_ptr<report::Report>(engine::TDvDbf& principal, int item)> listado;
    // Optional: the member's own conditions added behind the range's filter (ANSI); an
    // Erronea outcome is told with its message and prints nothing.
    std::function<Seleccion(const std::string& filtro)> completarFiltro;
    // Optional: called after an item has been chosen.
    std::function<void(int item)> alElegir;
    // Optional: called when a print starts, before the bounds are read.
    std::function<void()> antesDeFiltrar;
};

// The print and leave buttons of the family: "&Imprimir" named `nombre` with the hint
// `pista`, and "&Salir" (`btn_salir`); Enter on either is the form's key, not a click.
std::pair<QPushButton*, QPushButton*> BotonesConsulta(QWidget* padre, const QString& nombre, const QString& pista);

// A bound-like edit box: characters become capitals as they are typed, at most `longitud`.
QLineEdit* CajaMayusculas(QWidget* padre, const QString& nombre, int longitud);

class ConsultaImpresa : public platform::qt::TFormBase {
    Q_OBJECT
public:
    ~ConsultaImpresa() override;

    engine::TDvDbf& Principal() const;
    TipoSeleccion Tipo() const { return tipo_; }
    int Item() const { return item_; }

    QGroupBox* seleccion;
    QLineEdit* EDIT1;
    QLineEdit* EDIT2;
    QLabel* lb_1;
    QLabel* lb_2;
    QToolButton* btn_buscar_desde;
    QToolButton* btn_buscar_hasta;
    QPushButton* Btn_Imprimir;  // named as the member says
    QPushButton* btn_salir;
    datamodel::forms::TFBusca1* FBusca1;

    // The print: defaults, range check, filter, layout previewed and freed; the form closes
    // afterwards unless the member stays open. False when nothing was printed.
    bool Imprimir();

protected:
    explicit ConsultaImpresa(Miembro miembro, QWidget* parent = nullptr);

    const Miembro& Datos() const { return m_; }

    void onSearch() override;  // F10 in a bound
    void onLeave() override;   // Esc
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The search window for a bound (F10 or its button).
    void buscar(QLineEdit* cota);
    // Takes item `item` of "Selección": its order, kind and emptied bounds.
    void elegir(int item);

private:
    void construir();
    void abrirTablas();
    void cerrar();
    // Defaults, range check and the main table filtered; false after telling why not.
    bool filtrar(const ItemSeleccion& it);

    Miembro m_;
    QButtonGroup* grupo_;
    TipoSeleccion tipo_ = TipoSeleccion::Codigo;
    int item_ = -1;
    bool mostrado_ = false;
    bool cerrado_ = false;
};

}  // namespace reports::forms
