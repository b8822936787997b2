#pragma once
// TF_Traspaso: "Movimiento de Artículos entre tiendas". A shop sends goods to another on a
// set of files written into a folder the user chooses (F3: lines typed; F9: the set
// written and the stock taken out) and receives them from one (F2: the set read and
// shown; "Datos correctos": the articles updated or created and their stock raised). A set
// received before (its lines file the one of a dated copy in "traspasos") is asked about
// first, No by default, as receiving it again raises the stock again. F8
// empties the lines without touching the stock; F12 previews them. The writing, reading
// and applying are the routines of traspasosalida.h, traspasolectura.h and
// traspasoaplicacion.h; the form drives them and keeps its buttons by the lines it holds.
// The form's name is "F_Traspaso".
#include <QString>

#include "documents/tablateclas.h"
#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace datamodel::forms {
class TCDBEdit;
class TFBusca1;
}  // namespace datamodel::forms
namespace documents::forms {
class EstadoLinea;
}
namespace platform::qt {
class TDBGrid;
}

namespace purchasing::forms {

class TF_Traspaso : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Traspaso(QWidget* parent = nullptr);
    ~TF_Traspaso() override;

    QString ModoTraspaso() const { return modeText(mode()); }  // "Consulta" or "Edicion"
    QString SentidoTraspaso;  // "S" outgoing, "E" incoming, empty until F2, F3 or F9
    bool TablasAbiertas() const { return open_; }

protected:
    void onAdd() override { btn_entradaClick(); }
    void onDelete() override { btn_salidaClick(); }
    void onSearch() override;
    void onDrawer() override { Btn_ImprimirClick(); }
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    void onLeave() override;
    bool recordBeingEdited() const override { return false; }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPushButton *btn_entrada, *btn_salida, *btn_borrar, *btn_disco, *Btn_Imprimir, *Btn_salir;
    QWidget* panelEnvio;
    QComboBox *tienda_o, *tienda_D, *tarifa;
    QDateEdit* FECHAOP;
    QCheckBox* CheckOfertas;  // "Pasar Ofertas fijadas"
    QPushButton* btn_seguir;
    QWidget* pn_entrada;
    datamodel::forms::TCDBEdit *cantidad, *referencia, *descripcion;
    documents::forms::EstadoLinea* estadoLinea;  // new line, line being changed, browsing
    platform::qt::TDBGrid* rejilla;
    QPushButton* btn_ok;
    QWidget* pn_Ref;
    QGroupBox* pn_ubicacion;
    QComboBox* soporte;
    QPushButton* btn_continuar;
    QLabel *StatusSentido, *StatusActividad;
    datamodel::forms::TFBusca1* FBusca_Art;

    void btn_entradaClick();
    void btn_salidaClick();
    void btn_borrarClick();
    void btn_discoClick();
    void Btn_ImprimirClick();
    void btn_seguirClick();
    bool lineasPendientes(bool salida);
    void empezarSentido(const QString& sentido, const QString& texto);
    void btn_continuarClick();
    void btn_okClick();
    void btn_finClick();

    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void crearTeclas();
    void abrirTablas();
    void cerrarTablas();
    void ModoConsulta();
    void ModoEdicion();
    void porLineas();
    bool navegando() const;
    bool editando() const;
    void EntrarReferencia();
    void salirReferencia();
    void elegirReferencia(const std::string& codigo);
    void BuscarArticulo();
    void calculadora();
    void moverLinea(int paso);
    void borrarLinea();
    void GenerarDisco(const std::string& carpeta);
    void LeerDisco(const std::string& carpeta);

    platform::DataSource source_;
    documents::forms::TablaTeclas teclas_;
    bool open_ = false;
    bool closed_ = false;
};

}  // namespace purchasing::forms
