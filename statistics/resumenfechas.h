#pragma once
// TResumenFechas: the frame of every summary between two dates. The pickers "del " and
// "al" start on the work date and are disabled for a restricted login above level 0; Enter
// computes (a last date before the first is refused and the focus goes back to the first),
// Esc leaves, F11 and F12 print; the print buttons stay hidden until a computation left
// something to print, and the keys do nothing before one. A summary grid's title click
// sorts its work table on that column through a one-tag index file.
#include <initializer_list>
#include <string>

#include "platform/core/values.h"
#include "platform/qt/formbase.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace engine {
class TDvDbf;
}
namespace platform::qt {
class TDBGrid;
}

namespace statistics::forms {

class TitulosResumen;

class TResumenFechas : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TResumenFechas(const QString& caption, QWidget* parent = nullptr);

    QLabel* lb_del;
    QDateEdit* Fecha_i;
    QLabel* lb_al;
    QDateEdit* Fecha_f;
    QLabel* pn_proceso;
    QPushButton* btn_imprimir;   // "F11"
    QPushButton* btn_imprimirt;  // "F12"
    QPushButton* Btn_aceptar;    // "Enter"
    QPushButton* Btn_cancelar;   // "Esc"

    // The computation (Enter).
    void Btn_aceptarClick();
    // A computation stands: its work table is open and the print keys act.
    bool Calculado() const { return calculado_; }

    static QString TextoFechaMal();
    static QString TextoSinParametros();

protected:
    // Where a summary puts its own controls, between the dates and the buttons.
    QVBoxLayout* Cuerpo() const { return cuerpo_; }
    // The checks of what was typed, before anything changes; false refuses the computation,
    // the form having said why.
    virtual bool Comprobar() { return true; }
    // Runs before the dates are checked (options read, the old work files removed); false
    // stops the computation, the form having said why.
    virtual bool Preparar() { return true; }
    // The computation itself; true when it left something to print.
    virtual bool Calcular(platform::DateTime desde, platform::DateTime hasta) = 0;
    virtual void Ticket() {}
    virtual void Listado() {}
    // Whether the form has the F11 print button (the per-article summaries) beside F12.
    virtual bool ConF11() const { return true; }
    // The totals forms keep "Enter" and keep the print buttons as they stand when the dates
    // are refused or a computation fails; the per-article summaries hide them.
    virtual bool ConservaBotones() const { return false; }
    // Whether "Enter" shows again when a computation ends, however it ended.
    virtual bool VuelveAceptar() const { return false; }
    // The text of the box that refuses a last date before the first.
    virtual QString MensajeFechaMal() const { return TextoFechaMal(); }
    // Whether the keys F11 and F12 print (a form may print from its button only).
    virtual bool ConTeclasImpresion() const { return true; }

    // The data module's tables a summary keeps open beside its lines (suppliers, families,
    // payment methods, clients), deleted records hidden; with `control` the parameters'
    // table too, its failure told and the form going on.
    static void AbrirTablasAuxiliares(bool control);
    // Closes those, the two line tables and the summary's own work tables.
    static void CerrarTablasResumen(std::initializer_list<engine::TDvDbf*> trabajo, bool control);

    // A title click on a summary grid: every title back to its colour and the clicked one
    // white; the work table re-sorted on the column's field into the one-tag index file
    // `indice` of the year folder. A calculated column is only recoloured; with the work
    // table closed (before a computation, or after one that failed) nothing happens.
    static void OrdenarPorTitulo(platform::qt::TDBGrid& grid, TitulosResumen& titulos, engine::TDvDbf& tabla, int columna,
                                 const char* indice);

    // Closes the form's tables when it closes (and from its destructor).
    virtual void CerrarTrabajo() {}
    void closeEvent(QCloseEvent* e) override;

    void onPrint() override;
    void onDrawer() override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Every control of the form hands Enter, F11, F12 and Esc to the form first.
    void VigilarTeclas();

private:
    void MostrarImpresion(bool visible);
    QVBoxLayout* cuerpo_;
    bool calculado_ = false;
};

}  // namespace statistics::forms
