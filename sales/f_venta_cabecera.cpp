// A new sale's header: F2, the operator (typed, or given by the operator's key on a
// restricted login), the client of a credit sale, and the client form opened from the
// screen. After the header the sale goes on to its lines (f_venta_linea.cpp).
//
// Between desktops a new sale goes: number taken (the data module writes the year's
// counter under the control record's lock as the header is made) -> header stored once
// the operator (cash) or the client (credit) is left -> header kept in edit while its
// lines are typed, until the sale is finished. A desktop that dies, or a cashier who gives
// the sale up, before the header is stored leaves its number unused and no header; the
// counter never goes back, so no other desktop can take that number. One that dies later
// leaves the header as last stored and the lines posted so far, each line with its stock.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/money.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/messagebox.h"
#include "sales/f_venta.h"
#include "sales/ventaguardada.h"
#include "shell/formregistry.h"
#include "shell/menustate.h"

namespace sales::forms {

using platform::qt::MD;
using shell::Opcion;

namespace {

constexpr int kSeccionClientes = 3;
constexpr int kMantenimientoClientes = 1;
// The points dialog of a sale has no button of the main window: it is registered past the
// section's eight sub-buttons.
constexpr int kPuntosVenta = 9;

const QString kOperadorIncorrecto = QStringLiteral("Valor Incorrecto ::\rEl operador debe ser (1-20).");
const QString kClienteNoEncontrado = QStringLiteral("Cliente no encontrado : \rNo existe ese Cliente en la Base de Datos.");
const QString kClientesVacia = QStringLiteral("Tabla de Clientes Vacia : \rNo hay registros que buscar.");

}  // namespace

void TfVenta::btn_insertarClick()
{
    if (!Navegando()) return;
    ventaCancelada_ = false;
    int operador = -1;
    if (PideClaveOperador(menu_.Restringido, menu_.NivelSeguridad)) {
        operador = OperadorTecleado(tipo_.tituloClaveNueva, QStringLiteral("Clave Usuario que realiza la Venta"));
        // An empty key, or one of no operator, ends F2 without a word.
        if (operador <= 0) return;
    }
    estado(QStringLiteral(" Añadiendo una Venta."));
    cobro_->PonerImporteCambio(0);
    // Before the new header exists: the notice shows the sale that was on the screen.
    VisorOperacion(1);
    ModoEdicion();
    dm_.SiguienteLinea = 0;
    // The data module numbers the header as it is made; a sale given up later keeps its
    // number used.
    try {
        cab_.Append();
    } catch (...) {
        // No number could be taken (the control record held by another desktop): the
        // screen goes back to browsing.
        ModoConsulta();
        estado(textos::ModoConsulta());
        throw;
    }
    ventaEnCurso_ = cab_.FieldByName("N_ALBARAN").AsInteger();
    if (operador < 0) operador = QString::fromStdString(menu_.OpcionesGenerales.OperadorActual()).toInt();
    cab_.FieldByName("OPERADOR").SetAsInteger(operador);
    cab_.FieldByName("FECHA").SetValue(menu_.FechaTrabajo);
    const bool operadorFijo = menu_.OpcionesGenerales.Si(Opcion::OperadorFijo);
    if (!tipo_.operadorFijoAlEntrar && operadorFijo) {
        OPERADORExit();
        return;
    }
    // On the cash screen a fixed operator is passed over as the field is entered.
    operador_->setFocus();
}

void TfVenta::OPERADOREnter()
{
    if (!tipo_.operadorFijoAlEntrar || !menu_.OpcionesGenerales.Si(Opcion::OperadorFijo)) return;
    // The field is left at once: what follows is this leaving, not another one.
    enfocado_ = nullptr;
    OPERADORExit();
}

void TfVenta::OPERADORExit()
{
    if (modoVenta_ == Modo::Consulta || !CabeceraEditando()) return;
    if (numeroRehusado("OPERADOR", 20, kOperadorIncorrecto, platform::qt::mtWarning, false)) return;
    if (tipo_.conCliente) {
        cliente_->setFocus();
        return;
    }
    EmpezarLineas();
}

void TfVenta::EmpezarLineas()
{
    if (CabeceraEditando()) cab_.Post();
    cab_.SetScrollLink([this] { FiltroDetalles(); });
    cab_.Edit();
    // A sale being changed goes on from its current line; a new one starts a line.
    if (det_.GetFilteredCount() > 0 && !det_.IsEmpty()) det_.Edit();
    else det_.Append();
    seguirEstadoLinea();
    if (!ventaCancelada_) cantidad_->setFocus();
}

bool TfVenta::CLIENTEKeyDown(QKeyEvent* e)
{
    if (!CabeceraEditando()) return false;
    if (e->key() == Qt::Key_Insert) {
        Insertar_cli();
        return true;
    }
    if (e->key() == Qt::Key_F10) {
        Busca_cli();
        return true;
    }
    // Digits only, as in the operator.
    return SoloCifras(e, false);
}

void TfVenta::CLIENTEExit()
{
    if (modoVenta_ == Modo::Consulta || !CabeceraEditando()) return;
    if (!documento().codigoConocido("CLIENTE", "D_NOMBRE")) {
        rehusarNumero("CLIENTE", kClienteNoEncontrado, platform::qt::mtWarning, false);
        return;
    }
    // Client 0 with no name is a delivery note without a client.
    EmpezarLineas();
}

void TfVenta::Busca_cli()
{
    engine::TDvDbf& clientes = dm_.TB_CLIENTES;
    if (!clientes.Active() || clientes.IsEmpty()) {
        MD()->Inform(kClientesVacia);
        return;
    }
    const QString codigo = ElegirCliente(QStringLiteral("Búsqueda en el Fichero de Clientes"));
    if (codigo.isEmpty()) return;
    cab_.FieldByName("CLIENTE").SetText(codigo.toStdString());
}

bool TfVenta::AbrirFormulario(int seccion, int boton, const QString& nombre, bool contexto)
{
    const shell::FormOpener* abrir = shell::FormFor(seccion, boton);
    if (!abrir) {
        MD()->Inform(QStringLiteral("Aviso : \rEl ") + nombre + QStringLiteral(" no está disponible en este programa."));
        return false;
    }
    // The form leaves the shared tables open for the sale when called from here, as when it
    // is nested in any other form.
    platform::guarded([&] { contexto ? masters::forms::ComoAnidado(*abrir) : (*abrir)(); });
    return true;
}

void TfVenta::Insertar_cli()
{
    if (!AbrirFormulario(kSeccionClientes, kMantenimientoClientes, QStringLiteral("Mantenimiento de Clientes"))) return;
    // The form leaves the client it showed last as the current client record.
    engine::TDvDbf& clientes = dm_.TB_CLIENTES;
    if (!clientes.Active() || clientes.IsEmpty() || !CabeceraEditando()) return;
    cab_.FieldByName("CLIENTE").SetText(clientes.FieldByName("CODIGO").AsString());
}

void TfVenta::btn_clienteClick()
{
    AbrirFormulario(kSeccionClientes, kMantenimientoClientes, QStringLiteral("Mantenimiento de Clientes"));
}

void TfVenta::btn_puntos()
{
    // The dialog reads the points per step and the euros per step from the settings itself.
    menu_.ImportePuntos = platform::Money::fromDouble(cab_.FieldByName("TOTAL_EU").AsFloat()).raw();
    AbrirFormulario(kSeccionClientes, kPuntosVenta, QStringLiteral("Control de Puntos"), false);
}

void TfVenta::btnMinimizarClick()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->showMinimized();
}

}  // namespace sales::forms
