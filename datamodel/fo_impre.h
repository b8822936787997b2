#pragma once
// TO_IMPRE: the print options asked before a document is printed. Enter or "&Imprimir"
// accept them; Esc, Alt+F4 and the title bar's close button leave without printing, and the
// caller prints only when exec() returned Accepted.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace datamodel::forms {

class TO_IMPRE : public QDialog {
    Q_OBJECT
public:
    explicit TO_IMPRE(QWidget* parent = nullptr);

    // The radio group "Opción de Impresión": items may be replaced by the caller.
    void setItems(const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);

    QGroupBox* OpcionesImpresion;
    QCheckBox* Desglosar;
    QCheckBox* I_Netos;
    QPushButton* Btn_Imprimir;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QButtonGroup* group_;
    QVBoxLayout* groupLayout_;
};

}  // namespace datamodel::forms
