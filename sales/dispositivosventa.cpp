#include "sales/dispositivosventa.h"

#include <QKeyEvent>
#include <QWidget>
#include <cstdio>

#include "datamodel/_func3.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "sales/bascula.h"
#include "sales/cajonventa.h"
#include "sales/preguntano.h"
#include "sales/visorventa.h"
#include "shell/cajon.h"
#include "shell/menustate.h"
#include "shell/preferencias.h"

namespace sales::forms {

namespace {

// Digits typed into the quantity that are a code, not a count: the shortest bar codes in
// use (EAN-8) have eight, and no quantity a counter types comes near. A reader with its
// prefix (option 27) sends the code on to the reference by itself; without it, such a run
// of digits is the sign, and the cashier is asked before the line is sold with it.
constexpr int kCifrasDeCodigo = 8;

int cifras(const QString& texto)
{
    int n = 0;
    for (QChar c : texto)
        if (c.isDigit()) ++n;
    return n;
}

}  // namespace

DispositivosVenta::DispositivosVenta(shell::TMenuState& menu, bool contado, engine::TDvDbf& cabecera,
                                     std::function<std::string()> numero, QWidget* pantalla)
    : QObject(pantalla),
      menu_(menu),
      contado_(contado),
      cab_(cabecera),
      numero_(std::move(numero)),
      pantalla_(pantalla),
      visor_(std::make_unique<TVisorVenta>(menu)),
      bascula_(new TBascula(menu, pantalla))
{
    connect(bascula_, &TBascula::Peso, this, &DispositivosVenta::Leido);
}

DispositivosVenta::~DispositivosVenta() = default;

// --- Pole display ---------------------------------------------------------------------

std::string DispositivosVenta::TotalVisor() const
{
    double total = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty()) total = cab_.FieldByName("TOTAL_EU").AsFloat();
    });
    return visor::TextoTotal(total);
}

void DispositivosVenta::Saludo()
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(menu_.FechaTrabajo, y, m, d);
    char fecha[16];
    std::snprintf(fecha, sizeof fecha, "%02d/%02d/%04d", d, m, y);
    visor_->Escribir(visor::Saludo(fecha));
}

void DispositivosVenta::Borrar() { visor_->Escribir(visor::Borrado()); }

void DispositivosVenta::Importe()
{
    if (!visor_->Activo()) return;
    visor_->Escribir(visor::Importe(contado_, numero_(), TotalVisor()));
}

void DispositivosVenta::Cobro(const QString& cambioMostrado, std::int64_t importeCambio)
{
    if (!visor_->Activo()) return;
    double entregado = 0;
    platform::guarded([&] {
        if (cab_.Active() && !cab_.IsEmpty())
            entregado = cab_.FieldByName("ENTREGA").AsFloat() + cab_.FieldByName("ENTREGA1").AsFloat();
    });
    const std::string cambio = !cambioMostrado.trimmed().isEmpty()
                                   ? platform::utf8ToAnsi(cambioMostrado.trimmed().toStdString())
                                   : ::AllTrim(visor::TextoTotal(static_cast<double>(importeCambio) / 10000.0));
    visor_->Escribir(visor::Cobro(contado_, numero_(), TotalVisor(), Str(entregado, 7, 2), cambio));
}

void DispositivosVenta::Operacion(int tipo)
{
    if (!visor_->Activo()) return;
    visor_->Escribir(visor::Operacion(contado_, tipo, numero_(), TotalVisor()));
}

// --- Weighing scale -------------------------------------------------------------------

void DispositivosVenta::PedirPeso() { bascula_->Pedir(); }

bool DispositivosVenta::Lectura(const QString& cantidad, const QString& linea, bool lineaNueva)
{
    // A reading that comes once the new line is gone (posted, given up, the sale ended) has
    // no line to fill.
    if (!lineaNueva) return false;
    if (cantidad.isEmpty()) {
        platform::qt::MD()->MessageDlg(QStringLiteral("La báscula no ha dado un peso válido.\rRespuesta de la báscula : ") +
                                           linea.trimmed() +
                                           QStringLiteral("\r\rLa cantidad no se ha cambiado: vuelva a pesar con F9 o "
                                                          "teclee la cantidad."),
                                       platform::qt::mtWarning, platform::qt::mbOK);
        // The notice came by itself, not from a key: the screen takes the keyboard back.
        pantalla_->activateWindow();
        return false;
    }
    return true;
}

void DispositivosVenta::EscribirPeso(platform::qt::TDBEdit& caja, const QString& cantidad)
{
    platform::guarded([&] {
        const bool editable = caja.Link().CanModify() && caja.Link().Edit();
        // A weight keeps all its decimals, whatever the box takes when typed into.
        if (cantidad.size() > caja.maxLength()) caja.setMaxLength(static_cast<int>(cantidad.size()));
        caja.setText(cantidad);
        if (editable) caja.Link().Modify();
    });
}

// --- Drawer ---------------------------------------------------------------------------

void DispositivosVenta::AbrirCajon() { CajonVenta(menu_, contado_); }

void DispositivosVenta::CajonAlFinalizar(const std::function<bool()>& hayLineas)
{
    const shell::TOpciones& op = menu_.OpcionesGenerales;
    if (!op.Si(shell::Opcion::AperturaCajon)) return;
    if (contado_) {
        if (!hayLineas()) return;
    } else if (op.Si(shell::Opcion::FacturacionDirecta)) {
        return;
    }
    if (menu_.PtoTicket.substr(0, 3) != "USB") {
        const std::string codigo = shell::Preferencias ? shell::Preferencias->CodigoCajon : std::string();
        shell::AbrirCajon(menu_.PtoTicket, codigo, platform::qt::TablaPuertos(menu_.DispositivosPuerto),
                          menu_.IdxImpresoraTicket);
    } else if (::AllTrim(menu_.PtoTicket) == "USB") {
        shell::ImprimirApertura(menu_.IdxImpresoraTicket);
    }
}

// --- A bar code read into the quantity box --------------------------------------------

void DispositivosVenta::TeclaEnCantidad(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        lecturaCantidad_.chop(1);
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isDigit() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        lecturaCantidad_ += t;
}

bool DispositivosVenta::CantidadRechazada(const QString& cantidad, bool lineaEnEdicion)
{
    const QString leido = lecturaCantidad_;
    lecturaCantidad_.clear();
    if (cifras(leido) < kCifrasDeCodigo || !lineaEnEdicion) return false;
    const QString pregunta =
        QStringLiteral(
            "En la casilla de cantidad se han leído %1 cifras (%2):\rparece un código de barras, no una "
            "cantidad.\r\r¿Vende %3 unidades?")
            .arg(cifras(leido))
            .arg(leido, cantidad);
    // A scanner read again while the question is up ends with Enter: that must not sell.
    return !PreguntaNo(pantalla_, pregunta);
}

}  // namespace sales::forms
