/*
 * Runs the quote entry on top of EditorDocumento. A DocumentoEditor record gives the tables,
 * captions and function pointers of one kind of document; describir() expands it into the
 * description the base editor is built from, and the constructor then adds the discount boxes and
 * the profit panel. While a header is in edit, lines are priced through the LlenarLinea and
 * DescontarLinea functions and CalcularTotales writes the sums into that header, whereas printing
 * and conversion refuse to start until the edit is over. dtoLibre_ is the state shared by the line
 * steps: it decides whether leaving the reference or the price goes to the line discount.
 */
#include "documents/f_pto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "datamodel/_func3.h"
#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/avisosalbaran.h"
#include "documents/busquedaarticulo.h"
#include "documents/lineapresupuesto.h"
#include "documents/piezasdocumento.h"
#include "documents/presupuestoalbaran.h"
#include "documents/prn_pre.h"
#include "documents/totalespresupuesto.h"
#include "engine/udvfds.h"
#include "masters/ffclientes.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportformat.h"

namespace documents::forms {

using masters::Menu;
using platform::qt::MD;
using Pieza = PiezaCabecera::Tipo;

namespace {

// Reads DM_TABLAS while the record is being built, so the data module must exist before the form
// is created. The values are matched to the fields of DocumentoEditor by position: a field added
// there needs its value in the same place here.
DocumentoEditor presupuestos()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    return {{&dm.TB_PRE_CAB, &dm.TB_PRE_DET, &dm.SiguienteLinea, "C_ALBARAN", "N_albaran", "N_ALBARAN", "f_ppto",
             QStringLiteral("Confección de Presupuestos"), QStringLiteral("Presupuesto"),
             QStringLiteral("No se puede modificar :\rNo hay ningun Presupuesto en la tabla."),
             QStringLiteral("No se puede borrar :\rNo hay ningun Presupuesto en la tabla."),
             QStringLiteral("Esta seguro de Borrar el Presupuesto :  "),
             QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un Presupuesto.\r"
                            "Para fnalizar el Presupuesto pulse la tecla ESCAPE en cantidad.")},
            QStringLiteral("Nº Presupuesto :"),
            QStringLiteral("Valor Incorrecto :\rEl operador debe ser (1-10)."),
            QStringLiteral("¿Desea pasar a albaran el Presupuesto nº "),
            "Presupuesto Detalles",
            "Presupuesto Cabeceras",
            true,
            kAlbaranDelPresupuesto,
            [](engine::TDvDbf& lineas, engine::TDvDbf& cabecera) {
                // The lambda captures nothing, which is what lets it become the plain function
                // pointer totalizar. The tax rates and the price mode are read from the menu at
                // each call, so a change in them reaches the next totalling.
                TotalizarPresupuesto(lineas, cabecera, Menu().TiposIva, Menu().ModoPrecios,
                                     datamodel::DM_TABLAS->SiguienteLinea);
            },
            PasarPresupuestoAlbaran};
}

}  // namespace

// Runs inside the initializer of the base class, before palabras_ and the other members of f
// exist. That is why settings come from d, and f is only captured for later and never used here.
// The lambdas must not capture d either, since the quote passes a temporary; what they need later
// they read from f->palabras_.
DescripcionEditor Tf_ppto::describir(Tf_ppto* f, const DocumentoEditor& d,
                                     const std::function<void(DescripcionEditor&)>& ajustar)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const PrecioLinea precio{"PVP", "PVPN", QStringLiteral("PVP"), 80};
    // Starts from the tables, names and messages given by the document; the assignments below fill
    // in the layout and the behaviour.
    DescripcionEditor e = d.editor;
    TablasDocumento(e, {&dm.TB_CLIENTES, "Datos_c1", "Clientes"}, d.ficheroLineas, d.ficheroCabeceras);
    // The buttons' own keys, as their captions say; both act on a stored quote only.
    e.botones = BotonesDocumento(
        {{"btn_factura", QStringLiteral("F6"), AccionBoton::Otra, QStringLiteral("Pasar a Albaran"), false,
          [f] { f->PasarAlbaran(); }, false, Qt::Key_F6}},
        {}, QStringLiteral("F9 Buscar"),
        {{"bsSkinButton1", QStringLiteral("F10"), AccionBoton::Otra, QStringLiteral("Factura Proforma"), false,
          [f] { f->Imprimir(true); }, false, Qt::Key_F10}});
    // The number box takes its name and its field from e.numero, so a document numbered by another
    // field needs no change here.
    e.cabeceraFilas = {
        {QStringLiteral("Operador :"),
         {{Pieza::Caja, "OPERADOR", "OPERADOR", {}, 36, 2},
          {Pieza::Etiqueta, nullptr, nullptr, QStringLiteral("Fecha :")},
          {Pieza::Caja, "FECHA", "FECHA", {}, 90, 0, true},
          {Pieza::Etiqueta, nullptr, nullptr, d.etiquetaNumero},
          {Pieza::Caja, e.numero, e.numero, {}, 70, 0, true},
          EtiquetaEstado("lb_albaran", {})}},
        {QStringLiteral("Cliente :"),
         {{Pieza::Caja, "CLIENTE", "CLIENTE", QStringLiteral("[F10] Buscar Cliente / [Ins] Añadir un Cliente Nuevo"), 70, 6},
          {Pieza::Boton, "btn_cliente", nullptr, QStringLiteral("...")},
          {Pieza::Caja, "NOMBRE", "d_nombre", {}, -360, 0, true},
          {Pieza::Etiqueta, nullptr, nullptr, QStringLiteral("Tarifa :")},
          {Pieza::Caja, "TARIFA", "tarifa", {}, 30, 0, true}}}};
    e.primeraCaja = "OPERADOR";
    e.ultimaCaja = "CLIENTE";
    e.linea = LineaDocumento(
        "bsSkinSpeedButton2", [f] { f->buscarArticulo(); }, precio, "bsSkinSpeedButton3", QStringLiteral("="),
        [f] { f->calculadoraPrecio(); });
    // Documents without discounts have no discount fields to show.
    e.linea.insert(e.linea.end() - 1, {"C_DTO", RolLinea::Descuento, "DTO", 36, {}, {}, d.descuentos});
    e.rejilla = "p_datos";
    e.columnas = ColumnasDocumento(330, precio);
    e.etiquetaBase = QStringLiteral("Base Imponible :");
    e.imagenes = {"Imagen_v", "imagen_r", "imagen_g"};
    e.barra = {"statusp_0", "statusp_1"};
    e.textoPosicion = QStringLiteral("%1 ");
    // Inserting at end() - 1 puts the discount just before the last column, so the list must not
    // be empty. The line's boxes get their discount in the same position, which keeps grid and
    // boxes in the same order.
    if (d.descuentos) e.columnas.insert(e.columnas.end() - 1, {"DTO", QStringLiteral("Dto."), 40});
    e.busqueda = {QStringLiteral("Busqueda en el Fichero de Ventas de Presupuestos"),
                  QStringLiteral("DATOS_TC.DBF"),
                  {{QStringLiteral("PRESUPUESTO"), QStringLiteral("N_ALBARAN"), QStringLiteral("DATOS_1"),
                    QStringLiteral("N"), QStringLiteral("100")},
                   {QStringLiteral("FECHA"), QStringLiteral("FECHA"), {}, QStringLiteral("N"), QStringLiteral("80")},
                   {QStringLiteral("CLIENTE"), QStringLiteral("NOMBRE"), QStringLiteral("DATOS_5"), QStringLiteral("C"),
                    QStringLiteral("432")},
                   {QStringLiteral("IMPORTE"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N"), QStringLiteral("80")}}};
    e.codigos = {{"CLIENTE", &dm.TB_CLIENTES, QStringLiteral("Tabla de Clientes Vacia : \rNo hay registros que buscar."),
                  BusquedaMaestro(QStringLiteral("Busqueda en el Fichero de Clientes"), QStringLiteral("DATOS_C.DBF"),
                                  QStringLiteral("Cliente"), QStringLiteral("NOMBRE"), QStringLiteral("Datos_c2"),
                                  QStringLiteral("Datos_c1")),
                  "btn_cliente", [](QWidget* dueno) { return new masters::forms::TF_Clientes(dueno); }, true, "d_nombre",
                  QStringLiteral("Cliente no encontrado : \rNo existe ese Cliente en la Base de Datos.")}};
    e.avisoPanel = true;
    e.avisoBusqueda = true;
    e.margenesEstrechos = true;
    e.ivaNumerado = true;
    // Enter and Tab run the check of the box being left, and that check chooses where to go next.
    // Escape skips the check: in the operator it abandons the document, in the client and the
    // discount it goes through onLeave().
    e.teclas = {
        TeclaActo("OPERADOR", Qt::Key_Escape, [f] { f->abandonar(); }),  // the quote given up (its number stays used)
        TeclaActo("OPERADOR", Tecla::kEnterTab, [f] { f->SalirOperador(); }),
        TeclaActo("CLIENTE", Qt::Key_Escape, [f] { f->onLeave(); }),
        TeclaActo("CLIENTE", Tecla::kEnterTab, [f] { f->SalirCliente(); }),
        TeclaActo("DTO", Qt::Key_Escape, [f] { f->onLeave(); }),
        TeclaActo("DTO", Tecla::kEnterTab, [f] { f->terminar(); }),
        TeclaActo(nullptr, Qt::Key_D, Qt::ControlModifier,
                  [f] {
                      // Ctrl+D has no effect outside the entry of a header or in a document
                      // without discounts. The unlocking lasts until SalirDescuento() or
                      // finEntrada() locks the box again.
                      if (f->CabeceraEditando() && f->palabras_.descuentos) f->bloquearDescuento(false);
                  }),
        TeclaActo("CDBEdit2", Qt::Key_F10, [f] { f->buscarArticulo([f] { f->llenarElegida(true); }); }),
        // The amount box takes keys only where an editor lets it be clicked into (client orders).
        TeclaActo("CDBEdit3", Qt::Key_F10, [f] { f->calculadora(f->linea(RolLinea::Descripcion)); }),
        TeclaActo("CDBEdit5", Qt::Key_F10, [f] { f->calculadora(f->linea(RolLinea::Importe)); }),
        TeclaActo("C_DTO", Tecla::kEnterTab, [f] { f->SalirDescuento(); }),
    };
    // The operator is kept as text in the options, and toInt() gives 0 when that text is not a
    // number: "3" is stored as 3, an empty text as 0.
    e.ganchos.cabeceraNueva = [](engine::TDvDbf& c) {
        c.FieldByName("OPERADOR").SetAsInteger(QString::fromStdString(Menu().OpcionesGenerales.OperadorActual()).toInt());
        c.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo);
    };
    e.ganchos.totales = [f] { f->CalcularTotales(); };
    // The ordinary way of filling a line takes the net price from the article; only the F10 search
    // of the reference box, above, passes true to take it from the price.
    e.llenarLinea = [f] { f->llenarElegida(false); };
    // Comes last so that a document built on this one can replace anything set above. The quote
    // passes an empty function, which has to be tested because calling it would throw.
    if (ajustar) ajustar(e);
    return e;
}

Tf_ppto::Tf_ppto(QWidget* parent) : Tf_ppto(presupuestos(), {}, parent) {}

// palabras_ is a copy, so the record handed in may die once the constructor returns. A virtual
// method called from this body runs the version of Tf_ppto, not the one of a class built on it,
// which must therefore finish its own set-up in its own constructor.
Tf_ppto::Tf_ppto(const DocumentoEditor& documento, const std::function<void(DescripcionEditor&)>& ajustar, QWidget* parent)
    : EditorDocumento(describir(this, documento, ajustar), parent), palabras_(documento)
{
    // The boxes named in the description have to exist before findChild() and caja() look for
    // them. Until lb_albaran_ is set, cabeceraMostrada() returns at once.
    construir();
    lb_albaran_ = findChild<QLabel*>(QStringLiteral("lb_albaran"));
    if (Menu().OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        // A fixed operator is the one logged in: shown, never typed.
        datamodel::forms::SoloLectura(caja("OPERADOR"));
        caja("OPERADOR")->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    }
    // The quote's discount, beside the tax slots.
    auto* dto = datamodel::forms::CajaDato(panelTotales(), palabras_.descuentos ? &fuenteCabecera() : nullptr, "DTO", "DTO");
    cifrasCabecera(dto, 2);
    dto->setFixedWidth(40);
    // The filter lets the form see the events of this box before the box does. It is installed by
    // hand because the box is created here and not from the description.
    dto->installEventFilter(this);
    registrarCaja(dto);
    auto* tituloDto = new QLabel(QStringLiteral("% Dto. :"), panelTotales());
    rejillaTotales()->addWidget(tituloDto, 0, 4);
    rejillaTotales()->addWidget(dto, 1, 4);
    QWidget::setTabOrder(linea(RolLinea::Descuento), dto);
    beneficio_ = new QLabel(this);
    beneficio_->setObjectName(QStringLiteral("statusp_2"));
    barra().fila->addWidget(beneficio_, 1);
    // A document without discounts shows neither discount nor profit.
    if (!palabras_.descuentos)
        for (QWidget* w : {static_cast<QWidget*>(linea(RolLinea::Descuento)), static_cast<QWidget*>(dto),
                           static_cast<QWidget*>(tituloDto), static_cast<QWidget*>(beneficio_)})
            w->setVisible(false);
    // Entering the quantity renews the lock unless Ctrl+D has lifted it, so an unlocking made
    // earlier in the line survives a return to the quantity.
    connect(linea(RolLinea::Cantidad), &datamodel::forms::TCDBEdit::enter, this, [this] {
        if (!dtoLibre_) bloquearDescuento(true);
    });
    // ocupado_ keeps the totals from being worked out when the box is entered in the middle of
    // another operation of the editor.
    connect(dto, &datamodel::forms::TCDBEdit::enter, this, [this] {
        if (!ocupado_) EntrarDescuentoPresupuesto();
    });
    // Sets the flag and the look of the box together before the first header is shown.
    bloquearDescuento(true);
    mostrarCabecera();
}

// Refreshes what this form adds to the header: the notice of the delivery note already made,
// hidden when its text is empty, and the profit.
void Tf_ppto::cabeceraMostrada()
{
    if (!lb_albaran_) return;  // still being built
    lb_albaran_->setText(TextoAlbaranHecho(AlbaranHecho()));
    lb_albaran_->setVisible(!lb_albaran_->text().isEmpty());
    // beneficio_ is created later in the constructor than lb_albaran_, so it needs a test of its
    // own.
    if (!palabras_.descuentos || !beneficio_) return;  // only quotes keep a profit
    beneficio_->setText(QStringLiteral("Beneficio Actual : ") +
                        report::formatSpec(QStringLiteral("%8.2n"), cifraMostrada("BENEFICIO")) + QStringLiteral(" €"));
}

// With a fixed operator there is nothing to type, so the step that would follow the operator box
// runs directly, and neither the notice of modification nor the base method is reached.
void Tf_ppto::entrarCabecera()
{
    if (Menu().OpcionesGenerales.Si(shell::Opcion::OperadorFijo)) {
        SalirOperador();
        return;
    }
    if (documento().modo() == docmodel::Modo::Modificando) avisar(Momento::Modificando);
    EditorDocumento::entrarCabecera();
}

void Tf_ppto::SalirCliente()
{
    // The order matters: the client's code is checked only while the header is in edit, and a
    // refused code stops here before anything is stored.
    if (!CabeceraEditando() || codigoRehusado("CLIENTE")) return;
    // The header is stored as soon as its client is accepted (client 0 too).
    if (palabras_.descuentos)
        platform::guarded([&] { cab_.FieldByName("DTO").SetAsInteger(cab_.FieldByName("dto_cli").AsInteger()); });
    // Must follow the copy of the client's discount: the header is stored from here on, and it has
    // to carry that discount already.
    cabeceraLista();
}

// An unlocked discount takes the cursor straight from the reference to the discount box; otherwise
// the base editor decides the next box.
void Tf_ppto::trasReferencia()
{
    if (dtoLibre_) {
        seleccionar(linea(RolLinea::Descuento));
        return;
    }
    EditorDocumento::trasReferencia();
}

// Locks first, so the next entry does not inherit an unlocked discount. Selecting the document's
// discount box then fires its enter handler, which hides the line panel and works out the totals.
void Tf_ppto::finEntrada()
{
    bloquearDescuento(true);
    seleccionar(caja("DTO"));
}

void Tf_ppto::SalirOperador()
{
    // The limit of 10 is the one named in the quote's message, so both have to change together. A
    // refused number returns before the cursor is sent to the client.
    if (!CabeceraEditando() || numeroRehusado("OPERADOR", 10, palabras_.operadorIncorrecto, platform::qt::mtError, true))
        return;
    seleccionar(caja("CLIENTE"));
}

// Keeps dtoLibre_ and the state of the box in step. Change the lock through this method: the flag
// alone would send the cursor to a box that is still locked.
void Tf_ppto::bloquearDescuento(bool bloquear)
{
    dtoLibre_ = !bloquear;
    bloquearDescuentoLinea(bloquear, Qt::lightGray);
}

// Leaving the price has two ways on: to the discount box when it is unlocked, or to the next line.
// On the second way a discount already in the line is applied again, because the price may have
// changed under it.
void Tf_ppto::salirPrecio()
{
    if (!LineaEditando() || ocupado_) return;
    if (dtoLibre_) {
        seleccionar(linea(RolLinea::Descuento));
        return;
    }
    if (palabras_.descuentos)
        platform::guarded([&] {
            // A line with DTO 10 gets its discount and amounts worked out from the new price; a
            // line with 0 is left as it stands.
            if (det_.FieldByName("DTO").AsFloat() != 0) DescontarLineaPresupuesto(det_, Menu().ModoPrecios);
        });
    pasarLinea();
}

void Tf_ppto::SalirDescuento()
{
    if (!LineaEditando() || ocupado_) return;
    // The line rule's discount per unit, to the cent, and the amounts from it: what the
    // line is stored with.
    platform::guarded([&] { DescontarLineaPresupuesto(det_, Menu().ModoPrecios); });
    // Locked before the next line begins: with dtoLibre_ still true, trasReferencia() would send
    // that line to the discount box too.
    bloquearDescuento(true);
    pasarLinea();
}

// Takes the reference from the current record of TB_REFERENCIA and the article from the current
// one of TB_ARTICULOS, so both tables must be on the chosen item when this is called.
void Tf_ppto::llenarElegida(bool netoDelPrecio)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    LlenarLineaPresupuesto(det_, cab_, dm.TB_ARTICULOS, dm.TB_REFERENCIA.FieldByName("REFERENCIA").AsString(),
                           netoDelPrecio ? NetoLinea::DelPrecio : NetoLinea::DelArticulo, Menu().TiposIva,
                           Menu().ModoPrecios);
}

// Differs from llenarElegida() in taking the reference from its caller instead of from
// TB_REFERENCIA, and in using the article's net price in every case.
void Tf_ppto::llenarDesdeArticulo(const std::string& referencia)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    LlenarLineaPresupuesto(det_, cab_, dm.TB_ARTICULOS, referencia, NetoLinea::DelArticulo, Menu().TiposIva,
                           Menu().ModoPrecios);
}

void Tf_ppto::CalcularTotales()
{
    // The totals are written into the header record, which accepts them only while it is in edit,
    // and they are added up from the lines, whose table must be open.
    if (!CabeceraEditando() || !det_.Active()) return;
    platform::guarded([&] { palabras_.totalizar(det_, cab_); });
    mostrarCabecera();
}

// Shows the totals up to date at the moment the discount of the whole document is about to be
// typed, with the line panel out of the way.
void Tf_ppto::EntrarDescuentoPresupuesto()
{
    if (!CabeceraEditando()) return;
    panelLinea()->setVisible(false);
    CalcularTotales();
}

std::int64_t Tf_ppto::AlbaranHecho() const
{
    // The figure shown is cast to a whole number. A document that names no field for it gives 0,
    // which the callers read as not converted.
    return palabras_.albaranHecho ? static_cast<std::int64_t>(cifraMostrada(palabras_.albaranHecho)) : 0;
}

void Tf_ppto::Imprimir(bool proforma)
{
    // The lambda holds proforma by reference, so it must be used before this call returns. It
    // reads OpcionImpresion and DesgloseImpuestos when the report is built, not when printing is
    // asked for; only option 1 sets sinValorar.
    ImprimirConCliente(QStringLiteral("TB_PRE_DET"), QStringLiteral("TB_PRE_CAB"), OpcionesImpresion::ConLineas,
                       [&](report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
                           report::RecordSource* cliente) -> std::unique_ptr<report::Report> {
                           PartesPresupuesto partes;
                           partes.proforma = proforma;
                           partes.sinValorar = OpcionImpresion == 1;
                           partes.desglose = DesgloseImpuestos;
                           return std::make_unique<Tprn_presupuesto>(lineas, cabecera, control, cliente, partes, Menu());
                       });
}

void Tf_ppto::ImprimirConCliente(const QString& nombreLineas, const QString& nombreCabecera, OpcionesImpresion opciones,
                                 const Maqueta& maqueta)
{
    if (!abierto() || CabeceraEditando()) return;
    // The client block is the document's own client: none for client 0.
    imprimirDocumento(
        nombreLineas, nombreCabecera, opciones,
        [this] {
            // Moves the shared client table to the client of the header. When SobreCliente()
            // answers false the report gets a null source instead of whichever client was current.
            engine::TDvDbf& clientes = datamodel::DM_TABLAS->TB_CLIENTES;
            return datamodel::campos::SobreCliente(clientes, cab_.FieldByName("CLIENTE").AsInteger()) ? &clientes : nullptr;
        },
        QStringLiteral("TB_CLIENTES"), maqueta);
}

void Tf_ppto::PasarAlbaran()
{
    if (!abierto() || CabeceraEditando()) return;
    FiltroDetalles();
    if (!documento().hayDocumento()) return;
    // Kept before the conversion, so that the question and the final notice name the same document
    // even if the tables move in between.
    const QString numero = numeroMostrado();
    // Only Yes converts: a question closed without an answer is a No.
    const PreguntaConversion p = PreguntaDeConversion(descripcion().nombre, palabras_.preguntaAlbaran, numero,
                                                      AlbaranHecho());
    if (!(p.noPorDefecto ? MD()->ConfirmDefaultNo(p.texto) : MD()->Confirm(p.texto))) return;
    ConversionPresupuesto r;
    // A conversion that fails inside guarded() still renews the filter of the lines, since it may
    // have moved the tables, and leaves without the closing notice.
    if (!platform::guarded([&] { r = palabras_.convertir(*datamodel::DM_TABLAS); })) {
        FiltroDetalles();
        return;
    }
    FiltroDetalles();
    mostrarCabecera();
    // A conversion that ends normally can still report a problem: the notice built from its result
    // says whether it is shown as an error or as information.
    const AvisoConversion aviso = AvisoDeConversion(r, descripcion().nombre, numero);
    if (aviso.error) MD()->Error(aviso.texto);
    else MD()->Inform(aviso.texto);
}

}  // namespace documents::forms
