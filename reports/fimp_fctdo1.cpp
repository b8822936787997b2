/*
 * Sets up the shared form ListadoFacturas for TB_FAC_CTDO, and the constructor adds nothing beyond
 * the description it passes.
 */
#include "reports/fimp_fctdo1.h"

#include "datamodel/udatos.h"
#include "reports/prn_fctdo.h"

namespace reports::forms {

// The table, search form, DATOS_FC file pair and layout describe one listing, so change them
// together; `layout` returns a new report owned by its caller.
TF_IMP_FCTDO::TF_IMP_FCTDO(QWidget* parent)
    : ListadoFacturas({.nombre = "TF_IMP_FCTDO",
                       .titulo = "Resumen de Operaciones : Facturas Ventas - Facturas Simplificadas",
                       .principal = &datamodel::TDM_TABLAS::TB_FAC_CTDO,
                       .busqueda = "FBusca_fact",
                       .tabla = "DATOS_FC.DBF",
                       .indice = "DATOS_FC.MDX",
                       .tituloBusqueda = "Busqueda en el Fichero de Facturas de Contado",
                       .teclasFecha = QString(),
                       .layout = [](engine::TDvDbf& t) { return std::make_unique<Tprn_ft_Ctdo>(t); }},
                      parent)
{
}

}  // namespace reports::forms
