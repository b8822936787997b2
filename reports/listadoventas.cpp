/*
 * Chooses one of eight sales summary layouts from the sale type and two options, and sets its
 * title, logo and taxes. When grouping by payment method, the work table is written and opened
 * before the layout is created.
 */
#include "reports/listadoventas.h"

#include "datamodel/opciones.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "reports/prn_rcdto.h"
#include "reports/prn_rcdto1.h"
#include "reports/prn_rcdto_s.h"
#include "reports/prn_rcdto_s1.h"
#include "reports/prn_rctdo.h"
#include "reports/prn_rctdo1.h"
#include "reports/prn_rctdo_s.h"
#include "reports/prn_rctdo_s1.h"

namespace reports::forms {

namespace {

// The cash layout goes first and the credit one second; swapped arguments would still compile. Any
// type other than Contado gets the second.
template <class Contado, class Credito> std::unique_ptr<ResumenVentas> crear(TipoVentas tipo, engine::TDvDbf& tabla)
{
    if (tipo == TipoVentas::Contado) return std::make_unique<Contado>(tabla);
    return std::make_unique<Credito>(tabla);
}

}  // namespace

std::unique_ptr<report::Report> ListadoVentas(TipoVentas tipo, engine::TDvDbf& cabeceras, engine::TDvDbf& temp_z,
                                              engine::TDvDbf& fpagos, const OpcionesListado& o, const QString& titulo,
                                              const std::optional<Tramo>& tramo)
{
    const auto& menu = masters::Menu();
    std::unique_ptr<ResumenVentas> r;
    // The methods' names and kinds are sought by their codes.
    if (fpagos.Active()) fpagos.SetOrderToTag("DATOS_FP1");
    if (o.fpagos) {
        const std::string ruta = RutaCopiaPagos(tipo, menu.DirDatos, menu.AnoTrabajo);
        // The copy must be complete before AbrirCopiaPagos opens the file at the same path.
        CopiarPagos(cabeceras, tipo, ruta, TipoDePago(fpagos), tramo);
        AbrirCopiaPagos(temp_z, tipo, ruta, fpagos);
        // Brings the headers back to their first record after the copy, for the layout that reads
        // them.
        cabeceras.First();
        // Only the layout with the breakdown reads `temp_z`, though the copy is made for both.
        if (o.desglose) r = crear<Tprn_r_Ctdo1, Tprn_r_Cdto1>(tipo, temp_z);
        else r = crear<Tprn_r_Ctdo_S1, Tprn_r_Cdto_S1>(tipo, cabeceras);
    } else if (o.desglose) r = crear<Tprn_r_Ctdo, Tprn_r_Cdto>(tipo, cabeceras);
    else r = crear<Tprn_r_Ctdo_S, Tprn_r_Cdto_S>(tipo, cabeceras);
    r->Titulo(titulo);
    r->ImprimirLogotipo = !o.sinLogotipo;
    r->Impuestos(menu.OpcionesGenerales.En(datamodel::Opcion::Impuesto), menu.TiposIva);
    return r;
}

}  // namespace reports::forms
