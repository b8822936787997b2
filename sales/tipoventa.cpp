/*
 * Describes the credit and the cash sale screens as two constant profiles, so that shared screen
 * code can ask the profile instead of holding two versions. Each profile is filled by one builder
 * and carries texts, table opening and closing lists, search columns, behaviour switches and
 * pointers to the settings field and totals methods to use. Profiles hold no tables: Cabecera,
 * Detalle and TablaDe pick the table from the data module passed in. The messages common to both
 * screens are at the end, and one of them varies with the profile.
 */
#include "sales/tipoventa.h"

#include "datamodel/udatos.h"

namespace sales {

namespace {

// The credit and cash versions differ in the wording of the first line, so they are kept apart.
// The file name is decoded as UTF-8 because names such as "Artículos" have accents.
QString errorCredito(const char* fichero)
{
    return QStringLiteral("Se ha producido un error : \rNo se puede abrir el Fichero de ") + QString::fromUtf8(fichero) +
           QLatin1Char('.');
}
QString errorContado(const char* fichero)
{
    return QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de ") + QString::fromUtf8(fichero) +
           QLatin1Char('.');
}

// Used in both collection questions and returned by AvisoBorrado, so an edit shows in all three.
// It is built during static initialisation: a profile must not be asked for from another file's
// static initialiser, where this text might still be empty.
const QString kAvisoLey = QStringLiteral(
    "Aviso : \r\rDesde el pasado 11/10/2021, \"La Ley General Tributaria\",\ren sus medidas de prevención y lucha "
    "contra el fraude fiscal,\rno permite el borrado o modificación de transacciones ya registradas.\r\rEsta "
    "operación ya ha sido contabilizada.");

const QString kSoloCobro = QStringLiteral("\r\rLo unico que permitimos es modificar la forma de cobro de dicha operación.");

// Sets the fields one by one on a default profile. A field added to TipoVenta needs a value here
// and in contado(), or the screen concerned runs on its default.
TipoVenta credito()
{
    TipoVenta t;
    t.clase = ClaseVenta::Credito;
    t.nombreFormulario = QStringLiteral("f_vtdo");
    t.titulo = QStringLiteral("Ventas - Albaranes");
    t.etiquetaNumero = QStringLiteral("Albarán :");
    t.clientesSiempre = true;
    // A failure of the first three leaves the screen open without its sales; any later
    // one closes it.
    t.aperturas = {
        {Tabla::Impagados, true, false, errorCredito("Impagados")},
        {Tabla::Control, false, false, errorCredito("Parametros")},
        {Tabla::FPagos, false, false, errorCredito("Formas de Pago"), "DATOS_FP1"},
        {Tabla::Clientes, false, true, errorCredito("Clientes")},
        {Tabla::Familias, false, true, errorCredito("Familias de Artículos")},
        {Tabla::Articulos, false, true, errorCredito("Artículos"), "Datos_a1"},
        {Tabla::Referencia, false, true, errorCredito("Referencias"), "Datos_2"},
        {Tabla::Detalle, false, true, errorCredito("Ventas Detalles")},
        {Tabla::Cabecera, false, true, errorCredito("Ventas Cabecera")},
    };
    // Six of the nine tables opened above, in another order. Control, Detalle and Cabecera are not
    // in this list, nor in the cash one.
    t.cierres = {Tabla::Impagados, Tabla::Articulos, Tabla::Referencia, Tabla::Familias, Tabla::Clientes, Tabla::FPagos};
    t.enlaceAlCrear = false;
    t.cobroPendienteSiempre = true;
    t.prefijoPosicion = QStringLiteral("Registros :");
    t.ficheroBusqueda = QStringLiteral("DATOS_DC.DBF");
    t.tituloBusqueda = QStringLiteral("Búsqueda en el Fichero de Ventas - Albaranes");
    // Each row gives the heading, the field, a DATOS_ name that may be blank, and a type letter: N
    // for numbers, D for the date, C for text. The letter has to agree with the field's type.
    // NOMBRE appears in this profile; the cash list has OPERADOR instead.
    t.columnasBusqueda = {
        {QStringLiteral("Nº Albaran"), QStringLiteral("N_ALBARAN"), QStringLiteral("DATOS_1"), QStringLiteral("N")},
        {QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DATOS_2"), QStringLiteral("D")},
        {QStringLiteral("Hora"), QStringLiteral("HORA"), {}, QStringLiteral("C")},
        {QStringLiteral("Cliente"), QStringLiteral("NOMBRE"), QStringLiteral("DATOS_6"), QStringLiteral("C")},
        {QStringLiteral("F.Pag"), QStringLiteral("FCOBRO"), {}, QStringLiteral("N")},
        {QStringLiteral("Fact."), QStringLiteral("FACTURA"), {}, QStringLiteral("N")},
        {QStringLiteral("Importe"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N")},
    };
    // A pointer to a member, not a value: it is read through a TMenuState object, so the profile
    // stays constant while the last sale's number changes.
    t.ultimaVenta = &shell::TMenuState::UltimaVentaCredito;
    // Three parts in order: the legal notice, what may still be changed, and the question. The
    // credit text leaves a blank line before the question and the cash text does not.
    t.preguntaCobro = kAvisoLey + kSoloCobro + QStringLiteral("\r\rModificamos la forma de cobro?");
    t.noHayVentas = QStringLiteral("No se puede Modificar : \rNo hay ninguna venta en la tabla.");
    // Read by VentaFacturada below, which adds its reminder sentence when this is true.
    t.recordarFactura = true;
    t.visorAntesDeFactura = false;
    t.ceroCambio = false;
    t.tituloClave = QStringLiteral("Modificación de Venta [Albarán]");
    t.tituloClaveNueva = QStringLiteral("Creación de Ventas [Albarán]");
    t.conCliente = true;
    t.operadorFijoAlEntrar = false;
    // The cash profile writes this name with a capital I. Keep each spelling as it is, since a
    // lookup that minds case would miss the other.
    t.lamparaEdicion = "imagen_r";
    t.botonBuscar = "bsSkinSpeedButton2";
    t.ayudaBuscar = QStringLiteral("[F10] Búsqueda de Artículos / [Alt+F7] Ficha de Artículos");
    t.recorteSoloFinal = false;
    t.preciosLibresSalvoS = false;
    t.izquierdaACantidad = true;
    t.borradoGuardaLinea = false;
    t.referenciaDejaSoloNueva = false;
    t.articuloAlBorrar = QStringLiteral("Articulo");
    // The key combination is also written out in the help texts ayudaBuscar and ayudaCopia, so a
    // change here has to be made there too.
    t.teclaFicha = Qt::AltModifier;
    t.teclaCopia = Qt::AltModifier;
    t.ticketConAlt = false;
    t.ayudaRegalo = QStringLiteral("Impresión de Albarán (Modo Regalo)");
    t.ayudaCopia = QStringLiteral("Copia del Ticket de la Operación actual [Alt+F9]");
    t.dobleClicBusca = false;
    t.netoDeTarifaConTecla = true;
    t.buscarSoloTecleando = false;
    t.fichaConOferta = true;
    t.descuentoDelCliente = true;
    t.ticketAlDescuento = false;
    // Pointers to methods of the data module, called on the instance the screen works with. Both
    // must belong to the same kind of sale: a mixed pair would recalculate one kind's totals and
    // correct the other's.
    t.recalcularTotales = &datamodel::TDM_TABLAS::RecalcularTotalesCredito;
    t.corregirTotales = &datamodel::TDM_TABLAS::CorregirTotalesCredito;
    t.cierreRechazado = QStringLiteral(
        "No se puede cerrar la ventana : \rSe está insertando/editando una Venta.\rPara finalizar la venta pulse la "
        "tecla ESCAPE de su teclado en cantidad.");
    return t;
}

// The counterpart of credito(). The yes/no switches set directly on the profile all have the
// opposite value there, so copying one across without turning it round brings in the other
// screen's behaviour.
TipoVenta contado()
{
    TipoVenta t;
    t.clase = ClaseVenta::Contado;
    t.nombreFormulario = QStringLiteral("f_vcdo");
    t.titulo = QStringLiteral("Ventas - Fact. Simplificada");
    t.etiquetaNumero = QStringLiteral("Fact. Simplif.:");
    t.clientesSiempre = false;
    // Every failure closes the screen: a cash screen left open on the tables opened so
    // far would take keys that reach closed tables.
    t.aperturas = {
        {Tabla::Control, false, true, errorContado("Parametros")},
        {Tabla::FPagos, false, true, errorContado("Formas de Pago"), "DATOS_FP1"},
        {Tabla::Clientes, true, true, errorContado("Clientes")},
        {Tabla::Impagados, true, true, errorContado("Ventas Impagados")},
        {Tabla::Familias, false, true, errorContado("Familias")},
        {Tabla::Referencia, false, true, errorContado("Referencias"), "Datos_2"},
        {Tabla::Articulos, false, true, errorContado("Artículos"), "Datos_a1"},
        {Tabla::Detalle, false, true, errorContado("Ventas Detalles")},
        {Tabla::Cabecera, false, true, errorContado("Ventas Cabecera")},
    };
    // The same six tables as in the credit profile, but with another order between them; the order
    // belongs to each screen and is not shared.
    t.cierres = {Tabla::Impagados, Tabla::FPagos, Tabla::Clientes, Tabla::Articulos, Tabla::Referencia, Tabla::Familias};
    t.enlaceAlCrear = true;
    t.cobroPendienteSiempre = false;
    t.prefijoPosicion = QStringLiteral("Registro : ");
    t.ficheroBusqueda = QStringLiteral("DATOS_CC.DBF");
    t.tituloBusqueda = QStringLiteral("Busqueda en el Fichero de Ventas -Facturas Simplificadas");
    // Has the same number of columns as the credit search, with the operator in fourth place where
    // credit shows the client.
    t.columnasBusqueda = {
        {QStringLiteral("Fact.Simp."), QStringLiteral("N_ALBARAN"), QStringLiteral("DATOS_1"), QStringLiteral("N")},
        {QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DATOS_2"), QStringLiteral("D")},
        {QStringLiteral("Hora"), QStringLiteral("HORA"), {}, QStringLiteral("C")},
        {QStringLiteral("Oper."), QStringLiteral("OPERADOR"), {}, QStringLiteral("N")},
        {QStringLiteral("F.Pago"), QStringLiteral("FCOBRO"), {}, QStringLiteral("N")},
        {QStringLiteral("Nº Factura"), QStringLiteral("FACTURA"), {}, QStringLiteral("N")},
        {QStringLiteral("Importe"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N")},
    };
    t.ultimaVenta = &shell::TMenuState::UltimaVentaContado;
    t.preguntaCobro = kAvisoLey + kSoloCobro + QStringLiteral("\rModificamos la forma de cobro?");
    t.noHayVentas = QStringLiteral("No se puede Modificar :\rNo hay ninguna venta en la tabla.");
    t.recordarFactura = false;
    t.visorAntesDeFactura = true;
    t.ceroCambio = true;
    t.tituloClave = QStringLiteral("Modificación de Venta [Factura Simplificada]");
    t.tituloClaveNueva = QStringLiteral("Creación de Venta [Factura Simplificada]");
    t.conCliente = false;
    t.operadorFijoAlEntrar = true;
    t.lamparaEdicion = "Imagen_r";
    t.botonBuscar = "bsSkinSpeedButton1";
    t.ayudaBuscar = QStringLiteral("[F10] Búsqueda de Artículos / [Ctrl+Alt+F7 o Ctrl+Shift+F7] Ficha de Artículos");
    t.recorteSoloFinal = true;
    t.preciosLibresSalvoS = true;
    t.izquierdaACantidad = false;
    t.borradoGuardaLinea = true;
    t.referenciaDejaSoloNueva = true;
    t.articuloAlBorrar = QStringLiteral("Artículo");
    // Two modifiers joined in one value, so a test for it must find both bits; Alt alone is the
    // credit screen's combination.
    t.teclaFicha = Qt::ControlModifier | Qt::AltModifier;
    t.teclaCopia = Qt::ControlModifier | Qt::AltModifier;
    t.ticketConAlt = true;
    t.ayudaRegalo = QStringLiteral("Impresión de Ticket (Modo Regalo)");
    t.ayudaCopia = QStringLiteral("Copia del Ticket de la Operación actual [Ctrl+Alt+F9 o Ctrl+Shift+F9]");
    t.dobleClicBusca = true;
    t.netoDeTarifaConTecla = false;
    t.buscarSoloTecleando = true;
    t.fichaConOferta = false;
    t.descuentoDelCliente = false;
    // Goes with the cash ticket's two passes: the head can be printed at the discount step and the
    // totals when the sale is finished. Credit has one pass, and its switch is off.
    t.ticketAlDescuento = true;
    t.recalcularTotales = &datamodel::TDM_TABLAS::RecalcularTotalesContado;
    t.corregirTotales = &datamodel::TDM_TABLAS::CorregirTotalesContado;
    t.cierreRechazado = QStringLiteral(
        "No se puede cerrar la ventana : \rSe está insertando/editando una Venta.\rPara fnalizar la venta pulse la "
        "tecla ESCAPE de su teclado en cantidad.");
    return t;
}

}  // namespace

const TipoVenta& TipoVenta::Credito()
{
    // Built on the first call and kept until the program ends, so the reference may be stored. C++
    // guarantees that the initialisation runs once, even with several threads.
    static const TipoVenta t = credito();
    return t;
}

const TipoVenta& TipoVenta::Contado()
{
    static const TipoVenta t = contado();
    return t;
}

engine::TDvDbf& TipoVenta::Cabecera(datamodel::TDM_TABLAS& dm) const
{
    // The two names differ by the order of two letters: CTDO is the cash table and CDTO the credit
    // one. Swapping them still compiles and would send one screen's sales to the other's table.
    return EsContado() ? dm.TB_CTDO_CAB : dm.TB_CDTO_CAB;
}

engine::TDvDbf& TipoVenta::Detalle(datamodel::TDM_TABLAS& dm) const { return EsContado() ? dm.TB_CTDO_DET : dm.TB_CDTO_DET; }

// Turns an entry of the opening or closing lists into the table itself. Seven tables are common to
// both screens; Detalle and Cabecera depend on the profile, so the same list entry leads to
// different tables.
engine::TDvDbf& TablaDe(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, Tabla tabla)
{
    switch (tabla) {
    case Tabla::Impagados: return dm.TB_IMPAGADOS;
    case Tabla::Control: return dm.TB_CONTROL;
    case Tabla::FPagos: return dm.TB_FPAGOS;
    case Tabla::Clientes: return dm.TB_CLIENTES;
    case Tabla::Familias: return dm.TB_FAMILIAS;
    case Tabla::Articulos: return dm.TB_ARTICULOS;
    case Tabla::Referencia: return dm.TB_REFERENCIA;
    case Tabla::Detalle: return tipo.Detalle(dm);
    case Tabla::Cabecera: return tipo.Cabecera(dm);
    }
    // Reached by a value outside the enumeration. The switch has no default branch, which lets a
    // compiler warn when a new enumerator lacks its case.
    return tipo.Cabecera(dm);
}

namespace textos {

// Returns the shared constant itself, so this text and the start of the collection question stay
// equal.
const QString& AvisoBorrado() { return kAvisoLey; }

const QString& TituloAvisoBorrado()
{
    // As in the constant texts below, the string is created at the first call and lives on, which
    // makes returning a reference valid.
    static const QString t = QStringLiteral("VENDARO_LOCAL");
    return t;
}

QString VentaFacturada(const TipoVenta& tipo, const QString& factura)
{
    // For invoice 125 the text ends in "nº 125". The credit profile adds a further line asking to
    // amend the invoice afterwards; the cash profile stops at the number. It is returned by value
    // because it is put together on each call.
    QString t = QStringLiteral("Información : \rEsta venta ha sido facturada.\rEsta contabilizada en la factura nº ") +
                factura;
    if (tipo.recordarFactura) t += QStringLiteral("\rRecuerde modificar la factura posteriormente");
    return t;
}

const QString& NoFacturable()
{
    static const QString t = QStringLiteral("Información : \rEsta venta esta marcada como no facturable.");
    return t;
}

const QString& PermisoDenegado()
{
    static const QString t = QStringLiteral("Permiso Denegado : \rEste Usuario no esta autorizado para Modificar Ventas.");
    return t;
}

const QString& PromptClave()
{
    static const QString t = QStringLiteral("Clave Usuario que realizó la Venta");
    return t;
}

const QString& ModoConsulta()
{
    static const QString t = QStringLiteral(" Fichero en Modo Consulta");
    return t;
}

const QString& Modificando()
{
    static const QString t = QStringLiteral(" Modificando una Venta.");
    return t;
}

const QString& TablaCerrada()
{
    static const QString t = QStringLiteral(" Error: Tabla cerrada");
    return t;
}

}  // namespace textos

}  // namespace sales
