/*
 * Describes the supplier order form to the generic document editor and supplies the actions that
 * editor leaves open. describir() gathers tables, header boxes, texts, searches and hooks into one
 * description; the base constructor takes it, and construir() then builds the window. From there
 * the base calls back, through the stored lambdas for keys, buttons and totals, and through the
 * overridden methods for mode changes, printing and line filling. The tables belong to the shared
 * DM_TABLAS, so that module must exist before the form is created.
 */
#include "purchasing/pedido.h"

#include <QCloseEvent>
#include <QLabel>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "documents/piezasdocumento.h"
#include "engine/udvfds.h"
#include "masters/ffproveedores.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "purchasing/articulocompra.h"
#include "purchasing/lineapedido.h"
#include "purchasing/prn_ped.h"

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::BotonesDocumento;
using documents::forms::ColumnasDocumento;
using documents::forms::EtiquetaEstado;
using documents::forms::LineaDocumento;
using documents::forms::PiezaCabecera;
using documents::forms::TablasDocumento;
using documents::forms::Tecla;
using documents::forms::TeclaActo;
using documents::forms::TeclaVentana;
using masters::Menu;
using Caja = PiezaCabecera::Tipo;

// Runs as the argument of the base constructor, when im_notas_ is not yet initialised. The lambdas
// therefore just capture this and reach the form's state when they are called later; reading a
// member directly here would be too early.
documents::forms::DescripcionEditor Tf_pedido::describir()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const documents::forms::PrecioLinea costo{"COSTO", "COSTON", QStringLiteral("Costo"), 90};
    documents::forms::DescripcionEditor d{
        &dm.TB_PED_CAB,
        &dm.TB_PED_DET,
        &dm.SiguienteLineaPedido,
        "C_PEDIDO",
        "N_PEDIDO",
        "N_PEDIDO",
        "f_pedido",
        QStringLiteral("Gestión de Pedidos a Proveedores"),
        QStringLiteral("Pedido"),
        QStringLiteral("No se puede modificar :\rNo hay ningun Pedido en la tabla."),
        QStringLiteral("No se puede borrar :\rNo hay ningun Pedido en la tabla."),
        QStringLiteral("Esta seguro de Borrar el Pedido :  "),
        QStringLiteral("No se puede cerrar la ventana : \rSe está insertando/editando un Pedido.\rPara "
                       "fnalizar el Pedido pulse la tecla ESCAPE en cantidad."),
        {},  // the tables: TablasDocumento
        {},
        BotonesDocumento({{"btn_notas", QStringLiteral("F7 Notas"), AccionBoton::Otra, {}, true, [this] { pulsarNotas(); }}},
                         {{"btn_completo", QStringLiteral("F9"), AccionBoton::Otra, QStringLiteral("[Recibido / Pendiente]"),
                           true, [this] { alternarCompleto(); }}},
                         QStringLiteral("F10 Buscar"), {}),
        {{QStringLiteral("Fecha :"),
          {{Caja::Caja, "FECHA", "FECHA", {}, 90, 0, true},
           {Caja::Etiqueta, nullptr, nullptr, QStringLiteral("Nº Pedido :")},
           {Caja::Caja, "N_PEDIDO", "N_PEDIDO", {}, 80, 0, true},
           // The header's state labels, found again by their names once the strip holds them.
           EtiquetaEstado("lb_cobrada", QStringLiteral(" Cobrada  "), true),
           EtiquetaEstado("lb_pendiente", QStringLiteral(" Pendiente"), true),
           EtiquetaEstado("im_notas", QStringLiteral("[Notas]"))}},
         {QStringLiteral("Proveedor :"),
          {{Caja::Caja, "PROVEEDOR", "PROVEEDOR", QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo"),
            70, 6},
           {Caja::Boton, "btn_proveedor", nullptr, QStringLiteral("...")},
           {Caja::Caja, "D_PROVEEDO", "d_proveedor", {}, -380, 0, true}}},
         {QStringLiteral("F. Pago :"),
          {{Caja::Caja, "FPAGO", "FPAGO", QStringLiteral("[F10] Buscar Forma de Pago"), 50, 3},
           {Caja::Boton, "btn_fpago", nullptr, QStringLiteral("...")},
           {Caja::Caja, "D_FAGO", "D_FAGO", {}, -300, 0, true}}}},
        "PROVEEDOR",
        "FPAGO",
        LineaDocumento(
            "btn_referencia", [this] { buscarArticulo(); }, costo, "btn_calculadora", QStringLiteral("..."),
            [this] { calculadoraPrecio(); }),
        "DBGrid1",
        ColumnasDocumento(380, costo),
        QStringLiteral("Imp. Neto Previsto :")};
    d.salirAlPerderFoco = true;
    d.textoPosicion = QStringLiteral("%1 ");
    d.notas = true;
    d.focoTrasNotas = "btn_insertar";
    // Both names must be spelled as in the header strip above; renaming a label there means
    // renaming it here too.
    d.completo = {"lb_cobrada", "lb_pendiente"};
    TablasDocumento(d, {&dm.TB_PROVEEDORES, nullptr, "Proveedores"}, "Pedidos Detalles", "Pedidos Cabeceras");
    d.busqueda = documents::forms::BusquedaPedidos(QStringLiteral("Busqueda en el Fichero de Pedidos a Proveedores"),
                                                   QStringLiteral("DATOS_PDC.DBF"), QStringLiteral("Proveedor"),
                                                   QStringLiteral("D_PROVEEDO"));
    d.teclas = {TeclaActo("FPAGO", Tecla::kEnterTab, [this] { cabeceraLista(); })};
    // Each entry names the header box it serves and the button beside it, so both must match the
    // strip above. The supplier entry also carries a factory for the supplier form, used to add a
    // new one; the payment entry has none.
    d.codigos = {{"PROVEEDOR", &dm.TB_PROVEEDORES,
                  QStringLiteral("Tabla de Proveedores Vacia : \rNo hay registros que buscar."), purchasing::BuscarProveedor,
                  "btn_proveedor", [](QWidget* dueno) { return new masters::forms::TF_Proveedores(dueno); }},
                 {"FPAGO", &dm.TB_FPAGOS, QStringLiteral("Tabla de Formas de Pago Vacia : \rNo hay registros que buscar."),
                  documents::forms::BusquedaMaestro(QStringLiteral("Busqueda en el Fichero de Formas de Pago"),
                                                    QStringLiteral("DATOS_FP.DBF"), QStringLiteral("Forma de Pago"),
                                                    QStringLiteral("Fpago"), QStringLiteral("Datos_fp2"),
                                                    QStringLiteral("Datos_fp1")),
                  "btn_fpago"}};
    d.teclasVentana = {TeclaVentana(Qt::Key_F9, [] {})};  // only the button switches the order's state
    d.ganchos.cabeceraNueva = [](engine::TDvDbf& c) { c.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo); };
    // Totals are written into the header record, so they are recalculated while that record is in
    // edit mode and skipped otherwise, for example while an order is just being viewed.
    d.ganchos.totales = [this] {
        if (CabeceraEditando()) datamodel::DM_TABLAS->RecalcularTotalesPedido();
    };
    // This hook takes the article from TB_REFERENCIA; llenarDesdeArticulo() takes the other path,
    // with true.
    d.llenarLinea = [this] { llenarLinea(false); };
    return d;
}

Tf_pedido::Tf_pedido(QWidget* parent) : EditorDocumento(describir(), parent)
{
    // The order matters: construir() creates the label that findChild() looks up, and
    // mostrarCabecera() runs last so that the notes mark is set for the first record shown.
    construir();
    im_notas_ = findChild<QLabel*>(QStringLiteral("im_notas"));
    mostrarCabecera();
}

void Tf_pedido::modoConsulta() { cerrarNotas(); }

void Tf_pedido::modoEdicion() { cerrarNotas(); }

void Tf_pedido::cabeceraMostrada()
{
    if (!im_notas_) return;  // still being built
    // Notes made up of blanks alone are trimmed to nothing and leave the mark hidden.
    im_notas_->setVisible(!::AllTrim(textoMostrado("NOTAS")).empty());
}

void Tf_pedido::imprimir()
{
    // The supplier table is passed as a function and the report as a factory, so neither is needed
    // until imprimirDocumento() calls for it. The factory's sources come as lines, header,
    // control, supplier, the order Tprn_pedido expects.
    imprimirDocumento(
        QStringLiteral("TB_PED_DET"), QStringLiteral("TB_PED_CAB"), OpcionesImpresion::Ninguna,
        [] { return &datamodel::DM_TABLAS->TB_PROVEEDORES; }, QStringLiteral("TB_PROVEEDORES"),
        [](report::RecordSource* lineas, report::RecordSource* cabecera, report::RecordSource* control,
           report::RecordSource* proveedor) -> std::unique_ptr<report::Report> {
            return std::make_unique<Tprn_pedido>(lineas, cabecera, control, proveedor, Menu());
        });
}

QString Tf_pedido::elegirReferencia() { return purchasing::BuscarReferencia(*busca()); }

void Tf_pedido::llenarLinea(bool referenciaPrincipal)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // With true the reference is read from the current record of TB_ARTICULOS, otherwise from that
    // of TB_REFERENCIA, so the table that is read must already stand on the chosen record.
    engine::TDvDbf& origen = referenciaPrincipal ? dm.TB_ARTICULOS : dm.TB_REFERENCIA;
    LlenarLineaPedido(det_, cab_, dm.TB_ARTICULOS, origen.FieldByName("REFERENCIA").AsString(), Menu().TiposIva);
}

void Tf_pedido::closeEvent(QCloseEvent* e)
{
    // Goes first: the notes are put away before the base class handles the close.
    cerrarNotas();
    EditorDocumento::closeEvent(e);
}

}  // namespace purchasing::forms
