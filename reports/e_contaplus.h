#pragma once
// TF_Exporta (" Exportación Datos Contables"): the one record of accounting-link settings
// and the export of the work year's invoices, by dates or by invoice numbers, with every
// client, into the import files of SP Contaplus (reports/exportacontable). Tab
// "Exportación": the bounds, the kind of selection, which invoices, "&Comenzar" once per
// opening and its progress; tab "Configuración": the settings record's fields; tab
// "Ficheros": the journal and sub-account files just written, read only.
//
// The settings record between desktops. States, and what a desktop's death leaves:
//   sought     the record "1" looked up; nothing held.
//   editing    its record lock held (found) or the append lock held with the new record
//              pending (missing), from the first showing until the form closes ("&Grabar"
//              posts under it and takes the record's lock again). Another desktop opening
//              the form is told the record is being edited and the form closes there, so
//              no two desktops export into the folder at once. A desktop that dies here
//              loses its lock with its process; nothing pending was written.
//   released   "&Salir", Esc or the close cancel what was not posted and release the lock.
#include <array>
#include <memory>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QTabWidget;

namespace engine {
class TDvDbf;
}
namespace platform::qt {
class TDBEdit;
class TDBGrid;
}  // namespace platform::qt

namespace reports::forms {

class TF_Exporta : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_Exporta(QWidget* parent = nullptr);
    ~TF_Exporta() override;

    QTabWidget* PageControl1;
    // Tab "Exportación".
    QLabel* lb_1;
    QLabel* lb_2;
    QLineEdit* EDIT1;
    QLineEdit* EDIT2;
    QLineEdit* Edit1A;
    QLineEdit* Edit2A;
    QGroupBox* Seleccion;
    QGroupBox* seleccion1;
    QPushButton* btn_comenzar;
    QPushButton* BOTON_SALIR;
    QFrame* pn_op;
    QLabel* Lb_cuentas;
    QLabel* lb_apuntes;
    QLabel* lb_asientos;
    QLabel* Label18;
    // Tab "Configuración".
    platform::qt::TDBEdit* UBICACION;
    QSpinBox* DIGITOS;  // over the settings' DIGITOS, 7 to 13
    QPushButton* Btn_Busca;
    QPushButton* btn_grabar;
    QPushButton* btn_salir;
    // Tab "Ficheros".
    platform::qt::TDBGrid* GridCuentas;
    platform::qt::TDBGrid* GridAsientos;

    void Comenzar();
    void Grabar();
    void Salir();
    void BuscarCarpeta();

    // The record is held by another desktop: the form told so and closes.
    bool Bloqueado() const { return bloqueado_; }
    static QString RegistroBloqueadoText();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool recordBeingEdited() const override { return false; }

private:
    void crearExportacion(QWidget* tab);
    void crearConfiguracion(QWidget* tab);
    void crearFicheros(QWidget* tab);
    void abrirTablas();
    void editarAjustes();
    bool tomarBloqueo(bool registro);
    void mostrarDigitos();
    void soltarAjustes(bool cancelar);
    void tipoElegido(int tipo);
    void facturasElegidas(int cuales);
    void mostrarTasas();
    bool filtrar();
    void abrirFicheros(const std::string& carpeta);

    QButtonGroup* tipo_;
    QButtonGroup* cuales_;
    QLabel* tickets_;
    QLabel* albaranes_;
    std::array<QLabel*, 4> lbIva_{}, lbReq_{};
    platform::DataSource dtContable_, dtSubcta_, dtDiario_;
    std::unique_ptr<engine::TDvDbf> xdiario_, xsubcta_;
    int seleccion_ = 0;  // 0 dates, 1 invoice numbers
    bool mostrado_ = false;
    bool mostrandoDigitos_ = false;
    bool bloqueado_ = false;
    bool bloqueo_ = false;
    bool exportado_ = false;
};

}  // namespace reports::forms
