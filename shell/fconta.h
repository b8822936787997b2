#pragma once
// The parameters form: the work year's control record (rates, counters, company, keys,
// level) edited under the record's lock, and this terminal's settings (option string,
// ports, printers, ticket texts and switches, printer codes, network folder) read from
// and written to "Vendaro.INI".
//
// The year's record between desktops. States, and what a desktop dying in each leaves:
//   opened      the year sought; nothing held.
//   editing     the record lock held (an existing year) or the append lock held with the
//               new record pending (a missing year) from the moment the form shows until
//               Aceptar or leaving. Other desktops opening the form are turned away, and
//               their numbering waits. A desktop that dies here loses its lock with its
//               process; nothing was written, the record is as it was (or not there).
//   posted      Aceptar wrote the record under the lock it holds, then released it.
//   released    leaving cancels the pending change and releases the lock.
// Every wait for a lock is bounded (the data module's lock wait); when it runs out the
// form says the record is being edited elsewhere and changes nothing.
//
// The code is split by concern: the frame, keys and life cycle in fconta.cpp, the tabs in
// fconta_pestanas.cpp, the year side in
// fconta_ejercicio.cpp, the terminal side in fconta_terminal.cpp, the recount in
// fconta_recuento.cpp, and Aceptar's order in fconta_aceptar.cpp.
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace platform {
class IniFile;
}
namespace platform::qt {
class TDBEdit;
}

namespace shell {

class TPreferencias;

namespace forms {

class TFConta : public platform::qt::TFormBase {
    Q_OBJECT
public:
    // `carpeta` is the program's folder (with its trailing "/"), where "Vendaro.INI" is.
    TFConta(TMenuState& state, TPreferencias& prefs, std::string carpeta, QWidget* parent = nullptr);
    ~TFConta() override;

    void Aceptar();
    void Cancelar();
    void Actualizar();  // the counters recount

    // The form found the record locked elsewhere (or could not take a lock) and closes.
    bool Bloqueado() const { return bloqueado_; }

    static QString RegistroBloqueadoText();
    static QString TextoNivel(int nivel);  // the level's description lines

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onLeave() override { Cancelar(); }
    bool recordBeingEdited() const override { return false; }

private:
    // Building (fconta.cpp, the tabs in fconta_pestanas.cpp).
    void crearControles();
    void crearEmpresa(QWidget* tab);
    void crearOpciones(QWidget* tab);
    void crearImpuestos(QWidget* tab);
    void crearContadores(QWidget* tab);
    void crearTicketsImpresos(QWidget* tab);
    void crearTickets1(QWidget* tab);
    void crearTickets2(QWidget* tab);
    void crearPuertos(QWidget* tab);
    void crearEan(QWidget* tab);
    void crearRed(QWidget* tab);
    void crearEmpleados(QWidget* tab, int primero);
    void crearSeguridad(QWidget* tab);
    void conectarControles();
    // A data-aware box bound to `field` of the year's record, in column `columna` of the row
    // with its caption before it (no caption: no label).
    platform::qt::TDBEdit* campo(QGridLayout* g, int fila, const QString& caption, const char* nombre, const char* field,
                                 int columna = 1);
    QLineEdit* edicion(QGridLayout* g, int fila, const QString& caption, const char* nombre);
    QComboBox* lista(QGridLayout* g, int fila, const QString& caption, const char* nombre, const QStringList& entradas);
    QCheckBox* casilla(QWidget* padre, const QString& caption, const char* nombre);
    // Runs `paso` each time the box loses the focus.
    void alSalir(QWidget* w, std::function<void()> paso);

    // Year side (fconta_ejercicio.cpp).
    void abrirControl();
    void activarEjercicio();
    bool tomarBloqueo(bool ano);
    void salirPuntos();
    void salirDescuentos();
    void salirClave();
    void nivelElegido(int nivel);
    void guardarEjercicio();
    void soltarControl();
    void ajustesDelEjercicio();

    // Terminal side (fconta_terminal.cpp).
    void activarTerminal();
    void leerFichero();
    void salirSiNo(QLineEdit* e, const QString& porDefecto);
    void salirOperador();
    void cambiarAyuda();
    void cambiarCopia();
    void recargoPulsado();
    void elegirImpresora(int modo);
    void quitarImpresora(int modo);
    void buscarCarpeta();
    void opcionesDeControles();
    std::string interruptoresTicket() const;
    void escribirFichero(const std::string& interruptores, const std::string& red);
    void ajustesTerminal(const std::string& interruptores, const std::string& red);

    // The device file behind each port name (fconta_dispositivos.cpp): a box beside each
    // port list shows the device of the port chosen there and takes another one; [Puertos]
    // keeps those set apart from their usual device.
    void crearDispositivos(QGridLayout* g);
    void leerDispositivos(const platform::IniFile& ini);
    void mostrarDispositivos(const QLineEdit* salvo = nullptr);
    void dispositivoTecleado(int cual);
    void dispositivoTerminado(int cual);
    void escribirDispositivos(platform::IniFile& ini) const;
    std::map<std::string, std::string> dispositivosApartados() const;
    QComboBox* listaDePuerto(std::size_t cual) const;  // imp_port, visor_port, pbascula_port

    TMenuState& state_;
    TPreferencias& prefs_;
    std::string carpeta_;
    platform::DataSource DT_CONTROL;
    bool activado_ = false;
    bool bloqueado_ = false;
    bool controlAbierto_ = false;
    bool bloqueoRegistro_ = false;  // this desktop holds the record lock
    bool bloqueoTabla_ = false;     // this desktop holds the append lock
    std::map<QObject*, std::function<void()>> salidas_;
    std::string opciones_;      // the form's copy of the option string, 30 characters
    std::string configTicket_;  // the form's copy of the ticket switches

    QTabWidget* tabs_ = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
    QPushButton* BitBtn1 = nullptr;                         // Actualizar
    std::map<std::string, platform::qt::TDBEdit*> campos_;  // by control name

    // Year side's own controls.
    QLineEdit* PUNTOS = nullptr;
    QLineEdit* DTOS = nullptr;
    QWidget* PN_PUNTOS = nullptr;
    QWidget* PN_DTO = nullptr;
    QLineEdit* ACCESO = nullptr;
    QComboBox* bloqueo = nullptr;
    QLabel* descripcionNivel_ = nullptr;

    // Terminal side.
    std::map<int, QLineEdit*> siNo_;            // option position -> yes/no edit (and busqueda)
    std::map<int, QCheckBox*> casillasOpcion_;  // option position -> check box
    QLineEdit* OPERADOR = nullptr;
    QComboBox* c_barcode = nullptr;
    QLineEdit* pantalla = nullptr;
    QLineEdit* dto = nullptr;
    QLineEdit* dias = nullptr;
    QLineEdit* Bascula = nullptr;
    QLineEdit* Fcobrov = nullptr;
    QCheckBox* recargo_ = nullptr;
    QButtonGroup* bs_impuesto = nullptr;
    QButtonGroup* bs_moneda = nullptr;
    QLabel* lb_ayuda = nullptr;
    QLabel* lb_copia = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    std::array<QLineEdit*, 4> cabecera_{};
    std::array<QLineEdit*, 5> final_{};
    std::array<QLineEdit*, 6> vale_{};
    QComboBox* DIS = nullptr;
    std::array<QCheckBox*, 18> TK_{};
    QLineEdit* tk_ln = nullptr;
    QCheckBox* tk_r = nullptr;
    QCheckBox* TK_N = nullptr;
    QCheckBox* TK_D = nullptr;
    QCheckBox* desglose1 = nullptr;
    std::array<QComboBox*, 7> codigos_{};
    QComboBox* imp_port = nullptr;
    QComboBox* visor_port = nullptr;
    QComboBox* pbascula_port = nullptr;
    QComboBox* papel = nullptr;
    std::array<QLineEdit*, 3> disp_{};                 // beside imp_port, visor_port, pbascula_port
    std::map<std::string, std::string> dispositivos_;  // port name -> device, as edited
    std::array<QLineEdit*, 6> visor_{};
    QLabel* pre_ticket = nullptr;
    QLabel* pre_ticket1 = nullptr;
    QLabel* pre_facturas = nullptr;
    QLabel* pre_facturas1 = nullptr;
    QCheckBox* membrete = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Btn_Busca = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

}  // namespace forms

// UTILIDADES "Parámetros": the form shown modally on the main window's settings.
void AbrirParametros(TMenuState& state, TPreferencias& prefs, const std::string& carpeta, QWidget* parent);

}  // namespace shell
