// The parameters form's counters recount ("Actualizar"): each counter of the year's record
// buffer becomes the highest number its table holds, never less than it already is, so a
// number once given is never given again. A table read out of number order, or whose last
// record in its order is not its highest, still gives its highest number. The buffer is
// stored by Aceptar like any other change.
#include <algorithm>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "shell/fconta.h"

namespace shell::forms {

using namespace datamodel::campos;

namespace {

struct Contador {
    const char* campo;
    engine::TDvDbf datamodel::TDM_TABLAS::*tabla;
    const char* numero;
    const char* fichero;  // for the message
};

const Contador kContadores[] = {
    {"N_FAMILIAS", &datamodel::TDM_TABLAS::TB_FAMILIAS, "CODIGO_F", "Familias"},
    {"N_CLIENTES", &datamodel::TDM_TABLAS::TB_CLIENTES, "CODIGO", "Clientes"},
    {"N_PROVEEDO", &datamodel::TDM_TABLAS::TB_PROVEEDORES, "CODIGO", "Proveedores"},
    {"N_FPAGO", &datamodel::TDM_TABLAS::TB_FPAGOS, "CODIGO", "Formas de Pago"},
    {"N_ARTICULO", &datamodel::TDM_TABLAS::TB_ARTICULOS, "CODIGO", "Artículos"},
    {"N_CONTADO", &datamodel::TDM_TABLAS::TB_CTDO_CAB, "N_ALBARAN", "Ventas Ctdo"},
    {"N_CREDITO", &datamodel::TDM_TABLAS::TB_CDTO_CAB, "N_ALBARAN", "Ventas Cdto"},
    {"N_FACT_CO", &datamodel::TDM_TABLAS::TB_FAC_CTDO, "FACTURA", "Fact.Ctdo"},
    {"N_FACT_CR", &datamodel::TDM_TABLAS::TB_FAC_CDTO, "FACTURA", "Fact.Cdto"},
    {"N_PRESUP", &datamodel::TDM_TABLAS::TB_PRE_CAB, "N_ALBARAN", "Presupuestos"},
    {"N_PEDIDO", &datamodel::TDM_TABLAS::TB_PED_CAB, "N_PEDIDO", "Pedidos a Proveedores"},
    {"N_PEDIDOC", &datamodel::TDM_TABLAS::TB_PEDC_CAB, "N_PEDIDO", "Pedidos a Clientes"},
};

// The highest number of the table, every record read whatever its order. Opens the table
// when closed and closes it again; raises when it cannot be opened or read.
std::int64_t mayorNumero(engine::TDvDbf& t, const char* campo)
{
    const bool abierta = t.Active();
    if (!abierta) {
        t.SetHideDeletedRecs(true);
        t.Open();
        if (!t.Active()) {
            t.Close();
            throw platform::Exception("not open");
        }
    }
    std::int64_t mayor = 0;
    try {
        for (t.First(); !t.Eof(); t.Next()) mayor = std::max(mayor, I(t, campo));
    } catch (...) {
        if (!abierta) t.Close();
        throw;
    }
    if (!abierta) t.Close();
    return mayor;
}

}  // namespace

void TFConta::Actualizar()
{
    engine::TDvDbf& control = datamodel::DM_TABLAS->TB_CONTROL;
    if (!control.Active() ||
        (control.State() != platform::DataSetState::Edit && control.State() != platform::DataSetState::Insert))
        return;
    for (const Contador& c : kContadores) {
        engine::TDvDbf& t = datamodel::DM_TABLAS->*c.tabla;
        std::int64_t mayor = 0;
        try {
            mayor = mayorNumero(t, c.numero);
        } catch (const std::exception&) {
            platform::qt::MD()->Inform(QStringLiteral("Se ha producido un Error : \rNo se puede abrir el fichero de %1.")
                                           .arg(QString::fromUtf8(c.fichero)));
            continue;
        }
        SetI(control, c.campo, std::max(mayor, I(control, c.campo)));
    }
}

}  // namespace shell::forms
