#pragma once
// TF_G_Esta: the door to the ten summaries between two dates. One entry of the radio list
// and Enter create the matching summary form, show it modally and free it; the chooser
// stays open for the next choice and Esc leaves it. When it is created it removes the
// per-family work files of the year folder, which the per-family summary builds again.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/qt/formbase.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace statistics::forms {

class TF_G_Esta : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TF_G_Esta(QWidget* parent = nullptr);

    QGroupBox* seleccion;
    QPushButton* btn_aceptar;
    QPushButton* btn_cancelar;

    // The entries of the list, in order.
    static QStringList Entradas();
    // The index selected (-1 when none).
    int Indice() const;
    QRadioButton* Entrada(int indice) const;

    // The chosen summary created, shown modally and freed.
    void btn_aceptarClick();
    void btn_cancelarClick();
    // The list filled again with entry 0 selected.
    void FormActivate();

    // The per-family files removed at creation, in order, relative to the year folder.
    static QStringList FicherosFamilias();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QVBoxLayout* lista_;
    std::vector<QRadioButton*> entradas_;
};

}  // namespace statistics::forms
