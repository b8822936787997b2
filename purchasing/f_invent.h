#pragma once
// Tf_inventario: "Inventario - Actualización Rapida". The shop counts its stock article by
// article: each row of the work table is an article chosen by reference (typed, scanned or
// searched) with the stock it had and the quantity found. F5 sets every counted article's
// stock to its count and empties the table; F6 throws the rows away. A count left
// unfinished (the program stopped) is still in the table and the next F2 resumes it; the
// table is held exclusively, so a second desktop cannot open the count meanwhile.
#include <QString>

#include "documents/barraestado.h"
#include "documents/tablateclas.h"
#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;
class QPushButton;

namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
class TRecNoLabel;
}  // namespace datamodel::forms
namespace documents::forms {
class EstadoLinea;
}
namespace platform::qt {
class TDBGrid;
}

namespace purchasing::forms {

using documents::forms::BarraEstado;
using documents::forms::CrearBarraEstado;

class Tf_inventario : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_inventario(QWidget* parent = nullptr);
    ~Tf_inventario() override;

    // "A" while a count is in progress, empty otherwise.
    QString AccionInventario;
    bool TablasAbiertas() const { return open_; }
    bool Editando() const;

    engine::TDvDbf TB_TEMP;  // the work table "inventario.dbf"

protected:
    void onAdd() override;
    void onAccept() override;
    void onCancel() override;
    void onDrawer() override;
    void onLeave() override;
    bool recordBeingEdited() const override { return false; }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPushButton *Btn_salir, *btn_insertar, *Btn_aceptar, *Btn_cancelar, *btn_cajon;
    QWidget* PN_LINEA;  // the row panel, shown while counting
    datamodel::forms::TCDBEdit *REFERENCIA, *DESCRIPCIO, *INICIAL, *EXISTENCIA;
    QPushButton* btn_busca;
    documents::forms::EstadoLinea* estadoLinea;  // the row's state
    platform::qt::TDBGrid* rejilla;
    QWidget* PN_AVISO;  // the not-found notice
    QLabel* StatusIzquierda;
    QLabel* StatusDerecha;
    datamodel::forms::TRecNoLabel* RecNoLabel;
    datamodel::forms::TFBusca1* buscaArticulo;

    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void crearTeclas();
    void abrirTablas();
    void cerrarTablas();
    void mostrarConsulta();
    void mostrarRecuento();
    void estado(const QString& text);
    void actualizarPosicion();
    bool enFormulario() const;
    void EntrarReferencia();
    void salirReferencia();
    void salirExistencia();
    void elegirReferencia(const std::string& referencia);
    void llenarFila();
    void nuevoArticulo();
    void siguienteColumna();
    void ocultarAviso();
    void BuscarArticulo();
    void moverFila(int paso);
    void borrarFila(bool cajaCantidad);

    platform::DataSource source_;
    documents::forms::TablaTeclas teclas_;
    BarraEstado barra_{};
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace purchasing::forms
