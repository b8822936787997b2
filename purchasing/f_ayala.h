#pragma once
// Tf_ayala: " Modulo de Importación de Datos ". A wholesaler's delivery file is read into
// the work table "ayala.dbf", reviewed line by line against the shop's articles (new
// articles, lines without a reference, changed costs and prices), its margins and prices
// adjusted in the grid, and then booked; the changed prices can go to the label program.
// A review not booked outlives the form and is offered for recovery at the next opening.
#include <QString>
#include <functional>
#include <string>

#include "engine/udvfds.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "purchasing/ayala.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace datamodel::forms {
class TFBusca1;
}
namespace platform::qt {
class TDBGrid;
class TDBText;
}  // namespace platform::qt

namespace purchasing::forms {

class Tf_ayala : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit Tf_ayala(QWidget* parent = nullptr);
    ~Tf_ayala() override;

    // The file readers, one for each wholesaler's layout, by their names ("LeerAyala",
    // "LeerGDA", "LeerCsvGDA", ...). A reader appends the file's lines to F_Des_det (opened
    // by AbrirDetalle), sets FechaFichero, fills the delivery list and its text, and leaves
    // the table open in file order; any error it raises ends the reading.
    using Lector = std::function<void(Tf_ayala&)>;
    static void RegistrarLector(const std::string& nombre, Lector lector);
    // The booking of the reviewed lines ("&Importar").
    using Trasvase = std::function<void(Tf_ayala&)>;
    static void RegistrarTrasvase(Trasvase trasvase);
    // Every reader and the booking dropped (tests).
    static void OlvidarServicios();
    // How the margin panel waits while it is shown: the given milliseconds, window
    // messages processed meanwhile (tests watch it here).
    static std::function<void(int ms)>& EsperaMargen();
    // The reader the wholesaler list's entry runs for this file name; empty when none.
    static std::string NombreLector(int mayorista, const QString& fichero);

    bool TablasAbiertas() const { return open_; }
    // Opens the work table (created when missing, its index rebuilt).
    void AbrirDetalle();
    // Shows the delivery list and its count text.
    void MostrarAlbaranes(const ListaAlbaranes& lista, const QString& texto);
    // Recomputes the five counters and writes them into the legend.
    void ContarMarcas();
    // Rebuilds the labels table from the lines whose price changes. False (after telling
    // the user) when the table could not be written.
    bool EscribirEtiquetas();

    void btn_aceptarClick();
    void btn_recuperaClick();
    void btn_importarClick();
    void BOTON_PREVIEWClick();
    void btn_salirClick();

    engine::TDvDbf F_Des_det;  // the work table "ayala.dbf"
    QString FechaFichero;
    ListaAlbaranes Albaranes;
    int TotalLineas = 0, ReferenciasNuevas = 0, LineasSinReferencia = 0, CostosVariados = 0, PreciosVariados = 0;
    bool RejillaActiva = false;
    bool TrasvaseCompletado = false;

    QComboBox* ComboBox1;
    QLineEdit *editp, *Edit1, *beneficio;
    QPushButton *btn_buscar_proveedor, *Btn_Busca, *Btn_Aceptar, *btn_salir, *btn_recupera;
    QGroupBox* GroupBox1;
    QLabel *lb_recargo, *lb_progreso;
    QWidget* pn_datos;
    QLabel *lb_albaranes, *mensaje;
    platform::qt::TDBGrid* DBGrid1;
    platform::qt::TDBText* DBText1;
    QListWidget* Lalbaranes;
    QLabel *lb_total, *lb_rojo, *lb_amarillo, *lb_gris, *lb_azul;
    QPushButton *btn_importar, *BOTON_PREVIEW;
    QWidget* pn_margen;
    QLabel *Label9, *lb_pr1, *lb_pr2, *lb_pr3, *lb_costo1, *lb_costo2, *lb_costo3, *lb_costo1i, *lb_costo2i, *lb_costo3i,
        *lb_ult_compra, *lb_ult_venta;
    QLineEdit* editor;  // the cell being typed in the grid
    datamodel::forms::TFBusca1 *FBusca_art, *FBusca1;

protected:
    void onLeave() override;
    void onSearch() override;
    bool recordBeingEdited() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLegendAndPanels();
    void buildLayout();
    void buildConnections();
    void abrirTablas();
    void cerrarTablas();
    bool editando() const;
    bool eligiendoFichero() const;
    void Edit1Change();
    void buscarFichero();
    void buscarProveedor();
    bool empezarRevision();
    void mostrarRevision();
    void terminarRevision(bool bien, const QString& motivo = {});
    void formatosDetalle();
    // The grid.
    QString campoColumna(int columna) const;
    bool columnaEditable(int columna) const;
    void empezarCelda(const QString& texto);
    void confirmarCelda();
    void cancelarLinea();
    void postearLinea();
    void reabrirDetalle();
    void buscarReferencia();
    void calculadoraPrecio();
    void panelMargen();
    bool teclaRejilla(QKeyEvent* k);

    platform::DataSource source_;
    ReferenciasConocidas conocidas_;
    bool open_ = false;
    bool closed_ = false;
    bool lecturaFallida_ = false;  // the last reading was refused or failed
};

}  // namespace purchasing::forms
