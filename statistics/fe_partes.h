#pragma once
// The monthly statistics of one party: TFE_Clientes, the credit sales (delivery notes) of
// one client in the work year, PgUp, PgDn, Home and End moving through the clients; and
// TFE_Proveedores, the till payments of one supplier, paid or not.
#include "statistics/estadparte.h"

namespace statistics::forms {

class TFE_Clientes : public TEstadParte {
    Q_OBJECT
public:
    explicit TFE_Clientes(QWidget* parent = nullptr);
};

// Its window closes the suppliers' file; the payments are closed after each computation.
class TFE_Proveedores : public TEstadParte {
    Q_OBJECT
public:
    explicit TFE_Proveedores(QWidget* parent = nullptr);
};

}  // namespace statistics::forms
