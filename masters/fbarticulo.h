#pragma once
// TFB_Articulo: the price check opened over another document. A reference or bar code is
// sought in the references and its article shown with its price (with or without tax as
// the settings price), the offer running on the work date, the price sent to the pole
// display on the window's own serial line, and the article's line printed on the ticket
// port (F11) or the paper fed (F12). The tables are the second views of references and
// articles, opened here and closed on leaving; the window writes no table.
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/formbase.h"
#include "platform/qt/lineaserie.h"

namespace shell {
struct TMenuState;
}

namespace masters::forms {

class TFB_Articulo : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TFB_Articulo(QWidget* parent = nullptr);
    ~TFB_Articulo() override;

    // Whether both tables were opened at creation.
    bool TablasAbiertas() const { return abiertas_; }
    // The price the last lookup sent (or would send) to the display.
    double PrecioVisor() const { return precioVisor_; }

    static constexpr int kAltoSinOferta = 238;
    static constexpr int kAltoConOferta = 348;

    QLineEdit* ED_REFERENCIA;
    QLabel* LB_DESCRIPCION;
    QLabel* LB_PRECIO;
    QLabel* LB_OFERTA;
    QLabel* LB_PRECIO_OFERTA;
    QLabel* LB_AYUDA;

protected:
    void onPrint() override;   // F11: the article's line on the ticket printer
    void onDrawer() override;  // F12: five empty lines
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    bool abrirTablas();
    void cerrarTablas();

    void Buscar();
    void sinOferta();
    void EnviarVisor();
    // The ticket port checked, opened and written; false after its message was shown.
    bool EscribirTicket(const std::string& bytes);
    bool PrecioConImpuesto() const;

    const shell::TMenuState& menu_;
    platform::qt::TLineaSerie visor_;
    bool abiertas_ = false;
    bool cerradas_ = false;
    double precioVisor_ = 0;
};

}  // namespace masters::forms
