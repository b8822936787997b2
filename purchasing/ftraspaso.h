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
//
// A lines-only editor: the button row, the line panel, the grid, the notice and the status
// bar are the base's, built from its description; the shop and option pickers stand above
// the lines as the form's own strip, the drive chooser and "Datos correctos" below them.
#include <string>

#include <QString>

#include "documents/editorlineas.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

namespace purchasing::forms {

class TF_Traspaso : public documents::forms::EditorLineas {
    Q_OBJECT
public:
    explicit TF_Traspaso(QWidget* parent = nullptr);

    QString ModoTraspaso() const { return modeText(mode()); }  // "Consulta" or "Edicion"
    QString SentidoTraspaso;                                   // "S" outgoing, "E" incoming, empty until F2, F3 or F9

protected:
    void onPrior() override { lineasEnCurso().mover(-1); }
    void onNext() override { lineasEnCurso().mover(1); }
    void showEvent(QShowEvent* e) override;
    void finEntrada() override;
    void modoConsulta() override { porLineas(); }
    void modoEdicion() override;
    void salirReferencia() override;
    // The line posted (the data module prices it by the tariff option) and the next one
    // started once the reference's leave is over; a refused post leaves the line as typed.
    void trasReferencia() override { pasarLinea(true); }
    QWidget* crearCabecera() override;

private:
    QWidget* panelEnvio = nullptr;
    QComboBox *tienda_o = nullptr, *tienda_D = nullptr, *tarifa = nullptr;
    QDateEdit* FECHAOP = nullptr;
    QCheckBox* CheckOfertas = nullptr;  // "Pasar Ofertas fijadas"
    QPushButton* btn_seguir = nullptr;
    QPushButton* btn_ok = nullptr;
    QGroupBox* pn_ubicacion = nullptr;
    QComboBox* soporte = nullptr;

    documents::forms::DescripcionEditor describir();
    void crearAbajo();
    void btn_borrarClick();
    void btn_discoClick();
    void Btn_ImprimirClick();
    void btn_seguirClick();
    void empezarSentido(bool salida);
    void btn_continuarClick();
    void btn_okClick();
    void porLineas();
    bool navegando() const;
    docmodel::Hallazgo llenarDeReferencia(const std::string& referencia);
    void GenerarDisco(const std::string& carpeta);
    void LeerDisco(const std::string& carpeta);
};

}  // namespace purchasing::forms
