#pragma once
// TF_resultado: the days' cash records. A grid of every day (only the opening change and
// the closed mark are typed there), the current day's figures with the counted cash, the
// day's cash and credit sales after a recomputation, and a page left for the coin and
// note count. The figures come from TCajaDiaria; the form shows them and their split.
#include <QList>
#include <functional>
#include <memory>

#include "cash/cajadiaria.h"
#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform::qt {
class TDBEdit;
class TDBGrid;
class TDBText;
}  // namespace platform::qt

namespace cash::forms {

class TCuadreCajon;

class TF_resultado : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_resultado(QWidget* parent = nullptr);
    ~TF_resultado() override;

    // Grid columns, in the order they show.
    enum Columna { cFecha, cContado, cCredito, cPteCobro, cCobrado, cPagos, cCambio, cCaja, cCerrada };

    QTabWidget* paginas;
    QWidget* TabResumen;
    QWidget* TabDiaActual;
    QWidget* TabCuadre;
    TCuadreCajon* Cuadre;  // the coin and note count on TabCuadre
    QWidget* TabCobrosFact;
    QWidget* TabCobrosAlb;
    platform::qt::TDBGrid* dbg_cajas;
    platform::qt::TDBGrid* dbg_contado;
    platform::qt::TDBGrid* dbg_credito;
    QWidget* Navegador1;  // first, prior, next and last of each sales grid
    QWidget* Navegador2;
    platform::qt::TDBEdit* ed_recuento;    // REAL
    QLabel* LB_DEVOLUCIONES;               // caption of the returns line
    QLabel* LB_NOTA;                       // the note on return vouchers
    QLabel* lb_cont1;
    QLabel* lb_cont2;
    // The split values and their "Efectivo :" / "Otros :" captions, hidden until a
    // recomputation shows them.
    QLabel *lb_ventas_fs_e, *lb_ventas_fs_o, *lb_ventas_fa_e, *lb_ventas_fa_o, *lb_pendc_e, *lb_pendc_o;
    QLabel *LB_PAGOS_E, *LB_PAGOS_O, *DEV_EFE, *DEV_OTRO;
    QPushButton* btn_caja;
    QPushButton* BOTON_RESUMEN;
    QPushButton* BOTON_TICKET;
    QPushButton* btn_actualiza_mes;  // "Actualiza Mes"
    QPushButton* Btn_salir;
    QPushButton* btn_actualizar;  // "  &Actualizar"

    // While raised, any insertion into the cash records is refused.
    bool InsercionBloqueada = true;
    // The form's own computation, for the pages that complete it.
    TCajaDiaria& Caja() { return caja_; }

    static const QString& lockedText();
    static const QString& openFailureText();
    static QString textoCajasVacia();

protected:
    // The coin and note count page came to the front: its count is computed again there.
    virtual void CuadreMostrado();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void FormCreate();

    void btn_cajaClick();
    void btn_actualizarClick();
    void btn_actualiza_mesClick();
    void IniciarCaja();
    void RecalcularCaja();
    void MostrarRecalculo(const Recalculo& r);
    void MostrarParticion(bool visible);

    bool dbg_cajasKey(QKeyEvent* e);
    void EscribirEnCelda(const QString& texto);
    void CalculadoraCambio();
    bool ed_recuentoKey(QKeyEvent* e);
    void ed_recuentoExit();
    void PostCaja();

    // The count page and the two tickets.
    void btn_guardar_recuentoClick();
    void BOTON_TICKETClick();
    void btn_imprimir_recuentoClick();
    // The current day computed again; its date text as the tickets print it.
    QString RecalcularParaTicket();
    // The report of the cash records of a range of days.
    void BOTON_PREVIEWClick();
    // A write of the cash records with its refusal shown: the locked message when another
    // desktop holds the record, the error otherwise; the edit is given up either way.
    bool Escribir(const std::function<void()>& write);

    TCajaDiaria caja_;
    platform::DataSource DT_CAJA;
    platform::DataSource DT_CTDO;
    platform::DataSource DT_CDTO;
    platform::DataSet::NotifyEvent previousBeforeInsert_;
    QList<QWidget*> particion_;
    QString celda_;  // the text typed into the current cell since its editing began
};

}  // namespace cash::forms
