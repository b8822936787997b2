/*
 * Two constant records let one form and one set of operations serve both kinds of invoice. The
 * table entries are pointers to members of TDM_TABLAS, so a record names its tables without
 * holding them, and TFacturacion reaches the real ones by applying the pointers to its own data
 * module. TFacturacion keeps only a reference to its record, so each is a function-local static,
 * built on first use and alive until the program ends.
 */
#include "documents/ffactura_clase.h"

#include "datamodel/udatos.h"

namespace documents {

const TClaseFactura& ClaseAlbaranes()
{
    // Both tags belong to the table in notas: PorNumero switches to ordenNumero to find a
    // document, then back to ordenLista, under which FiltroAlbaranes seeks the invoice's key. The
    // initialisers must keep the order of the struct's fields.
    static const TClaseFactura clase{
        .clase = ClaseFactura::Albaranes,
        .facturas = &datamodel::TDM_TABLAS::TB_FAC_CDTO,
        .notas = &datamodel::TDM_TABLAS::TB_CDTO_CAB,
        .lineas = &datamodel::TDM_TABLAS::TB_CDTO_DET,
        .ordenLista = "Datos_5",
        .ordenNumero = "Datos_1",
        .contador = "N_FACT_CR",
        .archivoNotas = "datos_dc.dbf",
        .nombreForma = "F_FCDTO",
        .tituloNetos = "Facturación de Ventas - Albaranes (Importes Netos)",
        .tituloIncluidos = "Facturación de Ventas - Albaranes (Importes Imp.Incluidos)",
        .etiquetaNota = "Nº Albaran a Facturar :",
        .tituloColumnaNumero = "Nº Albarán",
        .etiquetaPago = "Forma de Pago :",
        .errorApertura = "Se ha producido un Error : \rNo se puede abrir el Fichero de Facturas - Albaranes",
        .cierreRehusado = "No se puede cerrar la ventana : \rSe está insertando/editando un registro.",
        .buscaTabla = "DATOS_FD.DBF",
        .buscaIndice = "DATOS_FD.MDX",
        .buscaTitulo = "Busqueda en el Fichero de Facturas - Albaranes",
        .anulaSinNotas = true,
        .conSelector = true,
        .numeroVacioNoHaceNada = false,
        .vaciaSiempreNumero = false,
        .clicQuitaNota = false,
        .botonLotes = true,
    };
    return clase;
}

const TClaseFactura& ClaseTickets()
{
    // The list tag is Datos_4 here but Datos_5 for delivery notes, so the two are not
    // interchangeable. With anulaSinNotas false, Aceptar on an empty selection answers SinNotas
    // and leaves the invoice being inserted.
    static const TClaseFactura clase{
        .clase = ClaseFactura::Tickets,
        .facturas = &datamodel::TDM_TABLAS::TB_FAC_CTDO,
        .notas = &datamodel::TDM_TABLAS::TB_CTDO_CAB,
        .lineas = &datamodel::TDM_TABLAS::TB_CTDO_DET,
        .ordenLista = "Datos_4",
        .ordenNumero = "Datos_1",
        .contador = "N_FACT_CO",
        .archivoNotas = "datos_cc.dbf",
        .nombreForma = "F_FCTO",
        .tituloNetos = " Facturación de  Ventas - Facturas Simplificadas (Importes Netos)",
        .tituloIncluidos = " Facturación de  Ventas - Facturas Simplificadas (Importes Imp.Incluidos)",
        .etiquetaNota = "Factura Simplificada a Facturar :",
        .tituloColumnaNumero = "Fact.Simp.",
        .etiquetaPago = "Forma de Cobro :",
        .errorApertura = "Se ha producido un Error :\rNo se puede abrir el Fichero de Facturas - Tickets",
        .cierreRehusado = "No se puede cerrar la ventana :\rSe está insertando/editando un registro.",
        .buscaTabla = "DATOS_FC.DBF",
        .buscaIndice = "DATOS_FC.MDX",
        .buscaTitulo = "Busqueda en el Fichero de Facturas - Tickets",
        .anulaSinNotas = false,
        .conSelector = false,
        .numeroVacioNoHaceNada = true,
        .vaciaSiempreNumero = true,
        .clicQuitaNota = true,
        .botonLotes = false,
    };
    return clase;
}

const TClaseFactura& Clase(ClaseFactura clase)
{
    // Every value other than Albaranes gets the ticket record.
    return clase == ClaseFactura::Albaranes ? ClaseAlbaranes() : ClaseTickets();
}

}  // namespace documents
