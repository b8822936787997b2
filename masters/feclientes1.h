#pragma once
// TFE_Clientes1: the clients holding at least a number of points, in a read-only grid, with
// the minimum changed by the line under it and the list printed (TprnPuntos). The clients
// table is the data module's own; the form filters it while it shows and leaves it closed
// and unfiltered.
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"

namespace platform::qt {
class TDBGrid;
}

namespace masters::forms {

class TFE_Clientes1 : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TFE_Clientes1(QWidget* parent = nullptr);
    ~TFE_Clientes1() override;

    bool TablasAbiertas() const { return abiertas_; }
    // The filter the clients table has now.
    const std::string& Filtro() const { return filtro_; }

    platform::qt::TDBGrid* DBGrid1;
    QPushButton* BTN_INICIO;
    QPushButton* BTN_REPAG;
    QPushButton* BTN_AVPAG;
    QPushButton* BTN_FIN;
    QPushButton* BTN_IMPRIMIR;
    QPushButton* BTN_SALIR;
    QSpinBox* SE_PUNTOS;
    QLabel* LB_PUNTOS;  // " puntos": a click applies the minimum

protected:
    void onPrior() override;
    void onNext() override;
    void onFirst() override;
    void onLast() override;
    bool recordBeingEdited() const override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    bool navegable() const;
    void filtrar(const std::string& filtro);
    void Aplicar();
    void Imprimir();
    void cerrarTablas();

    platform::DataSource fuente_;
    std::string filtro_;
    bool abiertas_ = false;
    bool cerradas_ = false;
};

}  // namespace masters::forms
