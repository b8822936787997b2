/*
 * Holds the settings that turn one shared statistics form into a clients' or a suppliers' window.
 * The tables are given as lambdas, so the data module is looked up when the form asks for a table
 * and not when these constants are initialised at program start.
 */
#include "statistics/fe_partes.h"

#include "datamodel/udatos.h"

namespace statistics::forms {

namespace {

// The data module must exist before a table lambda runs, since its pointer is dereferenced here.
datamodel::TDM_TABLAS& dm() { return *datamodel::DM_TABLAS; }

// clang-format off
const ParteEstad kClientes{
    [] () -> engine::TDvDbf& { return dm().TB_CLIENTES; }, [] { return &dm().TB_FPAGOS; },
    [] () -> engine::TDvDbf& { return dm().TB_CDTO_CAB; }, "Datos_3", "CLIENTE", "TOTAL_EU",
    " Estadisticas de Compras de Clientes", "Venta Total : ",
    "Se ha producido un Error :\rNo se puede abrir el Fichero de Clientes.", "DATOS_C.DBF", "DATOS_C.MDX",
    "Busqueda en el Fichero de Clientes", "Cliente", "Datos_c2", "Datos_c1", true};

// Every payment of the supplier counts, whether marked paid or not.
const ParteEstad kProveedores{
    [] () -> engine::TDvDbf& { return dm().TB_PROVEEDORES; }, [] () -> engine::TDvDbf* { return nullptr; },
    [] () -> engine::TDvDbf& { return dm().TB_PAGOS; }, "DATOS_2", "PROVEEDOR", "IMPORTE_EU",
    " Estadisticas de Compras de Proveedores", "Compra Total : ",
    "Se ha producido un Error :\rNo se puede abrir el Fichero de Proveedores.", "DATOS_P.DBF", "DATOS_P.MDX",
    "Busqueda en el Fichero de Proveedores", "Proveedor", "Datos_p2", "Datos_p1", false};
// clang-format on

}  // namespace

// The settings have static storage, so they outlive the form that receives them.
TFE_Clientes::TFE_Clientes(QWidget* parent) : TEstadParte(kClientes, parent)
{
    setObjectName(QStringLiteral("FE_Clientes"));
}

TFE_Proveedores::TFE_Proveedores(QWidget* parent) : TEstadParte(kProveedores, parent)
{
    setObjectName(QStringLiteral("FE_Proveedores"));
}

}  // namespace statistics::forms
