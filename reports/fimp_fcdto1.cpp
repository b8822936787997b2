/*
 * Sets up the shared form ListadoFacturas for TB_FAC_CDTO: the constructor only hands over a
 * description of table, files, search and captions.
 */
#include "reports/fimp_fcdto1.h"

#include "datamodel/udatos.h"
#include "reports/prn_fcdto.h"

namespace reports::forms {

// `layout` builds a new Tprn_ft_Cdto on the table passed at each call. Designated initializers
// must keep the member order of the base's struct.
TF_IMP_FCDTO::TF_IMP_FCDTO(QWidget* parent)
    : ListadoFacturas({.nombre = "TF_IMP_FCDTO",
                       .titulo = "Resumen de Operaciones : Facturas Ventas - Facturas Albaranes",
                       .principal = &datamodel::TDM_TABLAS::TB_FAC_CDTO,
                       .busqueda = "FBusca_facT",
                       .tabla = "DATOS_FD.DBF",
                       .indice = "DATOS_FD.MDX",
                       .tituloBusqueda = "Busqueda en el Fichero de Facturas de Crédito",
                       .teclasFecha = QStringLiteral("0-9/"),
                       .layout = [](engine::TDvDbf& t) { return std::make_unique<Tprn_ft_Cdto>(t); }},
                      parent)
{
}

}  // namespace reports::forms
