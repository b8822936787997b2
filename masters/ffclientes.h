#pragma once
// TF_Clientes: the clients, one record at a time, with their tariff, discount, surcharge
// and exemption, bank account, delivery routes (when the shop uses routes) and loyalty
// card and points (when the points programme is on); the page keys move through them.
#include "masters/ftercero.h"

class QGroupBox;
class QLabel;

namespace platform::qt {
class TDBCheckBox;
}

namespace masters::forms {

class TF_Clientes : public TTerceroForm {
    Q_OBJECT
public:
    explicit TF_Clientes(QWidget* parent = nullptr);

    datamodel::forms::TCDBEdit *TARIFA, *DTO, *RECARGO, *EXCENTO, *BANCO, *RUTA, *IDEM_PTOS, *PUNTOS;
    QGroupBox* GB_RUTAS;
    platform::qt::TDBCheckBox* RUTA_N[7];  // RUTA_1 .. RUTA_7, Monday first
    QLabel *LB_PUNTOS, *LB_IDEM_PTOS;
    QPushButton* BTN_CALENDARIO;

protected:
    void Listar() override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    void TARIFAExit();
    void SiNoExit(const char* field);
};

}  // namespace masters::forms
