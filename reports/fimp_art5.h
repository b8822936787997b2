#pragma once
// TF_IMP_ART5: the labels of the import lines whose sale price changed. It prints the lines
// of the wholesaler import's work table marked VALOR4 "X", in the table's order, one label
// per line with the line's new price PVP_N_EU, in the layout chosen in `Seleccion1`. The
// table is the import form's, open while that form is; this form filters it only while it
// prints and leaves it unfiltered whichever way it closes.
#include "platform/qt/formbase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace engine {
class TDvDbf;
}

namespace reports::forms {

class CajaEtiqueta;

class TF_IMP_ART5 : public platform::qt::TFormBase {
    Q_OBJECT
public:
    // `F_Des_det`: the import form's work table, open.
    explicit TF_IMP_ART5(engine::TDvDbf& F_Des_det, QWidget* parent = nullptr);
    ~TF_IMP_ART5() override;

    CajaEtiqueta* pn_etiqueta;
    QComboBox* Seleccion1;
    QLabel* Label1;  // the note on which lines print
    QLabel* Image1;
    QPushButton* Btn_Imprimir;
    QPushButton* btn_salir;

    // Prints the changed lines (a preview when there is any) and closes the form; false when
    // an error stopped the print (told to the user; the form then stays open).
    bool Imprimir();

protected:
    void keyPressEvent(QKeyEvent* e) override;  // Enter prints
    void closeEvent(QCloseEvent* e) override;

private:
    void quitarFiltro();

    engine::TDvDbf& detalle_;
};

}  // namespace reports::forms
