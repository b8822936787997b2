#pragma once
// The references panel of the article form (pn_referencia, F8 while browsing): the rows of
// the references file that belong to the article shown, the article's main and secondary
// references drawn as EAN-13 bar codes, and the keys that add (Alt+F2), delete (Alt+F3),
// accept (Alt+F5) and cancel (Alt+F6) a reference or make the selected one the article's
// main or secondary reference.
//
// The references file follows the article file (its rows bounded to the article by a WHILE
// range) from the moment the form installs its link until the panel is hidden or the
// article is edited. A reference being added holds the append lock of the shared file only
// while it is posted; a desktop that dies meanwhile leaves no row and no lock behind.
#include <QObject>
#include <QPointer>
#include <string>

#include "masters/referenciasarticulo.h"
#include "platform/core/datalink.h"

class QPushButton;
class QWidget;

namespace datamodel::forms {
class TCDBEdit;
class TPrintBarcode;
}  // namespace datamodel::forms
namespace engine {
class TDvDbf;
}
namespace platform::qt {
class TDBGrid;
}

namespace masters::forms {

class TMasterForm;

class TReferenciasPanel : public QObject, public TReferenciasArticulo {
    Q_OBJECT
public:
    // The panel sits on `pagina` of the article form `form`.
    TReferenciasPanel(TMasterForm& form, QWidget* pagina);
    ~TReferenciasPanel() override;

    QPointer<QWidget> pn_referencia;
    platform::qt::TDBGrid* DBGrid_r;
    datamodel::forms::TCDBEdit* C_REFERENCIA;
    datamodel::forms::TPrintBarcode *BARCODE_P, *BARCODE_S;
    QPushButton *btn_insertar_r, *Btn_borrar_r, *btn_ref, *btn_secundaria, *Btn_aceptar_r, *Btn_cancelar_r;

    void Enlazar() override;
    void Seguir() override;
    void Soltar() override;
    void Alternar() override;
    bool Visible() const override { return mostrado_; }
    void Ocultar() override;
    bool Tecla(QKeyEvent* e) override;
    void Aceptado(const QString& kind, const QString& principal, const QString& secundaria) override;
    void CopiarDescripcion() override;
    QString CodigoInterno(long long codigo) const override;

    // The panel's handlers.
    void btn_insertar_rClick();
    void C_REFERENCIAExit();
    void Btn_aceptar_rClick();
    void Btn_cancelar_rClick();
    void Btn_borrar_rClick();
    void btn_refClick() { hacerDelArticulo("REFERENCIA"); }
    void btn_secundariaClick() { hacerDelArticulo("REF_SECUN"); }

protected:
    // The article keys (PgUp, PgDn, Home, End) reach the form from the panel's grid too.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();

    engine::TDvDbf& referencias() const;
    bool editandoReferencia() const;
    void botones(bool edicion);
    void estado(const QString& text);
    void instalar();
    void cancelarEdicion();
    void hacerDelArticulo(const char* field);
    std::string referenciaActual() const;

    TMasterForm& form_;
    QWidget* pagina_;
    platform::DataSource fuente_;  // the references file, for the grid and the box
    bool siguiendo_ = false;       // the references file follows the article file
    bool mostrado_ = false;
};

}  // namespace masters::forms
