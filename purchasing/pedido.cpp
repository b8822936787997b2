#include "purchasing/pedido.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/ffproveedores.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "purchasing/articulocompra.h"
#include "purchasing/lineapedido.h"
#include "purchasing/prn_ped.h"

namespace purchasing::forms {

using documents::forms::AccionBoton;
using documents::forms::PiezaCabecera;
using documents::forms::RolLinea;
using documents::forms::Tecla;
using documents::forms::TeclaActo;
using masters::Menu;
using platform::qt::MD;
using Caja = PiezaCabecera::Tipo;

namespace {

bool precioConImpuesto() { return Menu().ModoPrecios == "C"; }
const char* campoCosto() { return precioConImpuesto() ? "COSTO" : "COSTON"; }
const char* campoImporte() { return precioConImpuesto() ? "IMPORTE" : "IMPORTEN"; }

// A state label of the header strip, framed.
QLabel* etiquetaEstado(const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setFrameShape(QFrame::Panel);
    return l;
}

}  // namespace

documents::forms::DescripcionEditor Tf_pedido::describir()
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // The header's state labels, found again by their names once the strip holds them.
    auto* marcaNotas = new QLabel(QStringLiteral("[Notas]"));
    marcaNotas->setObjectName(QStringLiteral("im_notas"));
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
        {{&dm.TB_CONTROL, nullptr, "Parametros"},
         {&dm.TB_FPAGOS, nullptr, "Formas de Pago"},
         {&dm.TB_PROVEEDORES, nullptr, "Proveedores"},
         {&dm.TB_FAMILIAS, nullptr, "Familias de Artículos"},
         {&dm.TB_REFERENCIA, "Datos_2", "Referencias"},
         {&dm.TB_ARTICULOS, "Datos_a1", "Artículos"},
         {&dm.TB_PED_DET, nullptr, "Pedidos Detalles"},
         {&dm.TB_PED_CAB, nullptr, "Pedidos Cabeceras"}},
        {&dm.TB_PROVEEDORES, &dm.TB_FPAGOS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS},
        {{"btn_insertar", QStringLiteral("F2 Nuevo"), AccionBoton::Nuevo, {}, true},
         {"Btn_borrar", QStringLiteral("F3 Borrar"), AccionBoton::Borrar, {}, true},
         {"Btn_modificar", QStringLiteral("F4 Modificar"), AccionBoton::Modificar, {}, true},
         {"btn_notas", QStringLiteral("F7 Notas"), AccionBoton::Otra, {}, true, [this] { btn_notasClick(); }},
         {"btn_articulos", QStringLiteral("F8 Artículos"), AccionBoton::Articulos},
         {"btn_completo", QStringLiteral("F9"), AccionBoton::Otra, QStringLiteral("[Recibido / Pendiente]"), true,
          [this] { alternarCompleto(); }},
         {"Btn_Busca", QStringLiteral("F10 Buscar"), AccionBoton::Buscar, {}, true},
         {"Btn_Imprimir_A", QStringLiteral("F11 Imprimir"), AccionBoton::Imprimir, {}, true},
         {"btn_cajon", QStringLiteral("F12 Cajón"), AccionBoton::Cajon},
         {"Btn_salir", QStringLiteral("Esc Salir"), AccionBoton::Salir}},
        {{QStringLiteral("Fecha :"),
          {{Caja::Caja, "FECHA", "FECHA", {}, 90, 0, true},
           {Caja::Etiqueta, nullptr, nullptr, QStringLiteral("Nº Pedido :")},
           {Caja::Caja, "N_PEDIDO", "N_PEDIDO", {}, 80, 0, true},
           {Caja::Widget, nullptr, nullptr, {}, 0, 0, false, {}, etiquetaEstado("lb_cobrada", QStringLiteral(" Cobrada  "))},
           {Caja::Widget,
            nullptr,
            nullptr,
            {},
            0,
            0,
            false,
            {},
            etiquetaEstado("lb_pendiente", QStringLiteral(" Pendiente"))},
           {Caja::Widget, nullptr, nullptr, {}, 0, 0, false, {}, marcaNotas}}},
         {QStringLiteral("Proveedor :"),
          {{Caja::Caja, "PROVEEDOR", "PROVEEDOR", QStringLiteral("[F10] Buscar Proveedor / [Ins] Añadir un Proveedor Nuevo"),
            70, 6},
           {Caja::Boton, "btn_proveedor", nullptr, QStringLiteral("..."), 0, 0, false, [this] { Busca_prv(); }},
           {Caja::Caja, "D_PROVEEDO", "d_proveedor", {}, -380, 0, true}}},
         {QStringLiteral("F. Pago :"),
          {{Caja::Caja, "FPAGO", "FPAGO", QStringLiteral("[F10] Buscar Forma de Pago"), 50, 3},
           {Caja::Boton, "btn_fpago", nullptr, QStringLiteral("..."), 0, 0, false, [this] { Busca_fpago(); }},
           {Caja::Caja, "D_FAGO", "D_FAGO", {}, -300, 0, true}}}},
        "PROVEEDOR",
        "FPAGO",
        {{"CDBEdit1", RolLinea::Cantidad, "CANTIDAD", 60},
         {"CDBEdit2", RolLinea::Referencia, "REFERENCIA", 110},
         {"btn_referencia", RolLinea::Referencia, nullptr, 0, QStringLiteral("..."), [this] { buscarArticulo(); }},
         {"CDBEdit3", RolLinea::Descripcion, "DESCRIPCIO", 0},
         {"CDBEdit4", RolLinea::Precio, campoCosto(), 90},
         {"btn_calculadora", RolLinea::Precio, nullptr, 0, QStringLiteral("..."), [this] { calculadoraPrecio(); }},
         {"CDBEdit5", RolLinea::Importe, campoImporte(), 90}},
        "DBGrid1",
        {{"CANTIDAD", QStringLiteral("Uds."), 60},
         {"REFERENCIA", QStringLiteral("Referencia"), 110},
         {"DESCRIPCIO", QStringLiteral("Artículo"), 380},
         {campoCosto(), precioConImpuesto() ? QStringLiteral("Costo") : QStringLiteral("Costo(Neto)"), 90},
         {campoImporte(), precioConImpuesto() ? QStringLiteral("Total") : QStringLiteral("Total(Neto)"), 90}},
        QStringLiteral("Imp. Neto Previsto :")};
    d.salirAlPerderFoco = true;
    d.notas = true;
    d.busqueda = {QStringLiteral("Busqueda en el Fichero de Pedidos a Proveedores"),
                  QStringLiteral("DATOS_PDC.DBF"),
                  {{QStringLiteral("Nº Pedido"), QStringLiteral("N_PEDIDO"), QStringLiteral("DATOS_1"), QStringLiteral("N"),
                    QStringLiteral("70")},
                   {QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DATOS_2"), QStringLiteral("D"),
                    QStringLiteral("60")},
                   {QStringLiteral("Proveedor"), QStringLiteral("D_PROVEEDO"), QStringLiteral("DATOS_3"),
                    QStringLiteral("C"), QStringLiteral("432")},
                   {QStringLiteral("Importe"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N"), QStringLiteral("70")},
                   {QStringLiteral("Recib."), QStringLiteral("COMPLETO"), {}, QStringLiteral("C"), QStringLiteral("60")}}};
    d.teclas = {TeclaActo("PROVEEDOR", Qt::Key_F10, [this] { Busca_prv(); }),
                TeclaActo("PROVEEDOR", Qt::Key_Insert, [this] { Insertar_PRV(); }),
                TeclaActo("FPAGO", Qt::Key_F10, [this] { Busca_fpago(); }),
                TeclaActo("FPAGO", Tecla::kEnterTab, [this] { cabeceraLista(); })};
    d.ganchos.cabeceraNueva = [](engine::TDvDbf& c) { c.FieldByName("FECHA").SetAsDateTime(Menu().FechaTrabajo); };
    d.ganchos.totales = [this] {
        if (CabeceraEditando()) datamodel::DM_TABLAS->RecalcularTotalesPedido();
    };
    d.llenarLinea = [this] { llenarLinea(false); };
    return d;
}

Tf_pedido::Tf_pedido(QWidget* parent) : EditorDocumento(describir(), parent)
{
    construir();
    lb_cobrada_ = findChild<QLabel*>(QStringLiteral("lb_cobrada"));
    lb_pendiente_ = findChild<QLabel*>(QStringLiteral("lb_pendiente"));
    im_notas_ = findChild<QLabel*>(QStringLiteral("im_notas"));
    mostrarCabecera();
}

Tf_pedido::~Tf_pedido() = default;

void Tf_pedido::modoConsulta() { cerrarNotas(); }

void Tf_pedido::modoEdicion() { cerrarNotas(); }

void Tf_pedido::mostrarCabecera()
{
    barra().izquierda->setText(barra().posicion->text() + QStringLiteral(" "));
    if (!lb_cobrada_) return;  // still being built
    bool completo = false, notas = false;
    platform::guarded([&] {
        if (!cab_.Active() || cab_.IsEmpty()) return;
        completo = cab_.FieldByName("COMPLETO").AsString() == "S";
        notas = !::AllTrim(cab_.FieldByName("NOTAS").AsString()).empty();
    });
    lb_cobrada_->setVisible(completo);
    lb_pendiente_->setVisible(!completo);
    im_notas_->setVisible(notas);
}

void Tf_pedido::btn_notasClick()
{
    if (alternarNotas()) boton("btn_insertar")->setFocus();
}

void Tf_pedido::imprimir()
{
    FiltroDetalles();
    platform::guarded([&] {
        if (cab_.IsEmpty() || det_.RecCount() == 0 || det_.WhileText().empty() || det_.IsEmpty()) return;
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        dm.TB_CONTROL.FindExact(std::to_string(Menu().AnoTrabajo));
        det_.First();
        report::DataSetSource lineas(det_, QStringLiteral("TB_PED_DET"));
        report::DataSetSource cabecera(cab_, QStringLiteral("TB_PED_CAB"));
        report::DataSetSource control(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"));
        report::DataSetSource proveedor(dm.TB_PROVEEDORES, QStringLiteral("TB_PROVEEDORES"));
        Tprn_pedido pedido(&lineas, &cabecera, &control, &proveedor, Menu());
        datamodel::forms::TQRStandardPreview::ShowModal(pedido, this);
    });
}

void Tf_pedido::Busca_prv()
{
    buscarCodigo("PROVEEDOR", datamodel::DM_TABLAS->TB_PROVEEDORES,
                 QStringLiteral("Tabla de Proveedores Vacia : \rNo hay registros que buscar."),
                 [this] { return purchasing::BuscarProveedor(*busca()); });
}

void Tf_pedido::Busca_fpago()
{
    buscarCodigo("FPAGO", datamodel::DM_TABLAS->TB_FPAGOS,
                 QStringLiteral("Tabla de Formas de Pago Vacia : \rNo hay registros que buscar."), [this] {
                     return documents::Buscar(*busca(), Menu().DirDatos,
                                              QStringLiteral("Busqueda en el Fichero de Formas de Pago"),
                                              QStringLiteral("DATOS_FP.DBF"), {},
                                              {{QStringLiteral("Forma de Pago"), QStringLiteral("Fpago"),
                                                QStringLiteral("Datos_fp2"), QStringLiteral("C"), QStringLiteral("617")},
                                               {QStringLiteral("Código"), QStringLiteral("CODIGO"),
                                                QStringLiteral("Datos_fp1"), QStringLiteral("N"), QStringLiteral("75")}})
                         .toInt();
                 });
}

void Tf_pedido::Insertar_PRV()
{
    anidarCodigo("PROVEEDOR", [this] { return new masters::forms::TF_Proveedores(this); });
}

QString Tf_pedido::elegirReferencia() { return purchasing::BuscarReferencia(*busca()); }

void Tf_pedido::llenarLinea(bool referenciaPrincipal)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    engine::TDvDbf& origen = referenciaPrincipal ? dm.TB_ARTICULOS : dm.TB_REFERENCIA;
    LlenarLineaPedido(det_, cab_, dm.TB_ARTICULOS, origen.FieldByName("REFERENCIA").AsString(), Menu().TiposIva);
}

void Tf_pedido::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: e->accept(); return;  // only the button switches the order's state
    case Qt::Key_F7:
        if (boton("btn_notas")->isVisible()) btn_notasClick();
        return;
    case Qt::Key_F10:
        if (mode() == Mode::Consulta) onSearch();
        return;
    default: EditorDocumento::keyPressEvent(e);
    }
}

void Tf_pedido::closeEvent(QCloseEvent* e)
{
    cerrarNotas();
    EditorDocumento::closeEvent(e);
}

}  // namespace purchasing::forms
