#pragma once
// The main window: alive for the whole run, holder of the settings every form reads, and the
// way into every function through its section buttons and sub-buttons. Building the window
// runs no start-up step; the program entry runs them (startup.h).
//
// Its code is split by concern: widgets and sections here and in fmenu.cpp, the dispatch
// with its access and network rules in fmenu_despacho.cpp, timers and status bar in
// fmenu_estado.cpp, keys and closing in fmenu_cierre.cpp.
#include <QMainWindow>
#include <array>
#include <string>

#include "shell/menustate.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QFrame;

namespace shell {

struct FuncionMenu;

class TfMenu : public QMainWindow, public TMenuState {
    Q_OBJECT
public:
    explicit TfMenu(QWidget* parent = nullptr);
    ~TfMenu() override;

    // The executable's folder with its trailing "/" (the labels speed button's program).
    std::string CarpetaPrograma;
    // Shown full screen: the 800x600 setting, or a screen of that size.
    bool PantallaCompleta = false;
    void Mostrar();

    // Sections.
    void BTN_1Click(int seccion);  // BTN_1 .. BTN_10
    void BTN_ENTRA(int seccion);
    void FormActivate();
    void BTN_11Click();  // drawer
    void BTN_12Click();  // work date

    // Sub-button n (1-8) pressed while Seccion is the current section.
    void SBTN_Click(int boton);
    // The labels speed button, the cash-count panel, the information panel, the import.
    void btn_etiClick();
    void BTN_CAJAClick();
    void InformacionClick();
    void Image2Click();
    void CP_SIClick();
    void BTN_NOVEDADESClick();
    void ImportacionXLS();

    // Timers and status bar.
    void Timer1Timer();
    void Timer2Timer();
    void EscribirFecha(const platform::DateTime& fecha);
    void EscribirOperador();
    void MostrarRed();
    void MostrarCopias(bool red, bool copiaDelDia);
    void LeerVersion();
    void MostrarEmpresa();
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return timer2_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void crearWidgets();
    void crearDisposicion();
    void conectar();
    QPushButton* seccionBoton(int n) const { return btn_[n - 1]; }
    QPushButton* subBoton(int n) const { return sbtn_[n - 1]; }
    void aplicarSubBotones(int seccion);

    void ejecutar(const FuncionMenu& f);
    void abrir(const FuncionMenu& f);
    void rechazar();
    bool teclaPrevia(QKeyEvent* k);
    bool subBotonConFoco() const;

    std::array<QPushButton*, 12> btn_{};
    std::array<QPushButton*, 8> sbtn_{};
    QLabel* torre_ = nullptr;          // LB_TORRE
    QLabel* panelNo_ = nullptr;        // Panel_no
    QLabel* sol_ = nullptr;            // imagen_sol
    QLabel* sol1_ = nullptr;           // Imagen_sol1
    QLabel* empresa_ = nullptr;        // LB_EMPRESA
    QLabel* version_ = nullptr;        // lb_version
    QFrame* informacion_ = nullptr;    // pn_informacion
    QFrame* caja_ = nullptr;           // pn_caja
    std::array<QLabel*, 4> status_{};  // statusp_0, 1, 2 and 4
    QToolButton* cpRed_ = nullptr;
    QToolButton* cpNo_ = nullptr;
    QToolButton* cpSi_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
};

extern TfMenu* fMenu;

}  // namespace shell
