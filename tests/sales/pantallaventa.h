/*
 * Finds the sale screen's widgets at run time by object name and class, so a test can type into
 * them or read them without the screen handing out pointers. Each role is a small constant holding
 * a name; calling it with a screen runs the search in `Control`, which the roles written as
 * functions use too. No result is kept: every call searches the widget tree again, and the widgets
 * still belong to the screen. `AccesoVenta` works apart from this, writing the form's own state
 * directly, so a test can start from a finished sale or replace what happens on invoicing.
 */
#pragma once
// The sale screen as a test reaches it: its controls by the object names the screen gives
// them (the same names the fit test and the cashier's keys go by), each under the role it
// plays on the screen; and the few pieces of a sale a test stands in for.
#include <QCalendarWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>

#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "sales/f_venta.h"

namespace salestest {

// Stands in for a sale the screen has just finished and for the invoicing its finish calls.
struct AccesoVenta {
    using TfVenta = sales::forms::TfVenta;
    // Assigns the number and nothing more: this call moves no table and refreshes no control, so
    // what the screen shows stays as it was.
    static void PonerVentaEnCurso(TfVenta& v, std::int64_t numero) { v.ventaEnCurso_ = numero; }
    // Goes through the form's payment object, which must exist by then. The amount is a whole
    // number: a double passed here is cut to an integer, so 2.42 would arrive as 2.
    static void PonerImporteCambio(TfVenta& v, std::int64_t importe) { v.cobro_->PonerImporteCambio(importe); }
    static void PonerVentaFacturada(TfVenta& v, bool facturada) { v.ventaFacturada_ = facturada; }
    // The function replaces the one held before. Whatever it captures by reference must stay alive
    // for as long as the screen may still call it.
    static void AlFacturarVenta(TfVenta& v, std::function<void()> f) { v.alFacturarVenta_ = std::move(f); }
    static void AlImprimirFacturaA4(TfVenta& v, std::function<void()> f) { v.alImprimirFacturaA4_ = std::move(f); }
};

namespace pv {

using sales::forms::TfVenta;

// The screen's own control of that name, never one of a window open over it; null when the
// screen has none (the client boxes on the cash screen).
template <class T = QWidget> T* Control(const TfVenta& v, const QString& nombre)
{
    // `findChildren` goes down through all descendants, including dialogs parented to the screen,
    // and keeps those whose class fits T and whose name matches exactly, case included.
    for (T* w : v.findChildren<T*>(nombre))
        if (w->window() == &v) return w;
    // A wrong class gives null just as a missing name does, so a null result can also mean that
    // the role's type no longer fits the control.
    return nullptr;
}

// A control by its role: pv::cantidad(v) is the screen's quantity box.
template <class T> struct Rol {
    // Not copied, only pointed to; the string literals used below last for the whole program.
    const char* nombre;
    T* operator()(const TfVenta& v) const { return Control<T>(v, QLatin1String(nombre)); }
};

// As T is plain QWidget, the name alone decides here; the roles with a narrower type also fail
// when the control's class changes.
inline constexpr Rol<QWidget> barraTeclas{"pn_botones"};
inline constexpr Rol<QPushButton> btnNueva{"btn_insertar"};
// The capital B counts: these names mix upper and lower case, and one changed letter makes the
// role return null.
inline constexpr Rol<QPushButton> btnBorrar{"Btn_borrar"};
inline constexpr Rol<QPushButton> btnModificar{"Btn_modificar"};
inline constexpr Rol<QPushButton> btnCliente{"btn_cliente"};
inline constexpr Rol<QPushButton> btnFactura{"btn_factura"};
inline constexpr Rol<QPushButton> btnRegalo{"Btn_Imprimir_tr"};
inline constexpr Rol<QPushButton> btnTicket{"Btn_Imprimir_t"};
inline constexpr Rol<QPushButton> btnBuscarVenta{"Btn_Busca"};
inline constexpr Rol<QPushButton> btnDocumento{"Btn_Imprimir_A"};
inline constexpr Rol<QPushButton> btnArticulos{"btn_articulos"};
inline constexpr Rol<QPushButton> btnCajon{"btn_cajon"};
inline constexpr Rol<QPushButton> btnVale{"btn_dev"};
inline constexpr Rol<QPushButton> btnSalir{"btn_salir"};
inline constexpr Rol<QPushButton> btnCopia{"Btn_Imprimir_t_copia"};
inline constexpr Rol<QPushButton> btnPrimera{"Btn_inicio"};
inline constexpr Rol<QPushButton> btnAnterior{"Btn_anterior"};
inline constexpr Rol<QPushButton> btnSiguiente{"Btn_Siguiente"};
inline constexpr Rol<QPushButton> btnUltima{"Btn_ultimo"};
inline constexpr Rol<QFrame> panelCabecera{"pn_op1"};
inline constexpr Rol<QLabel> rotuloNumero{"lb_numero"};
inline constexpr Rol<platform::qt::TDBEdit> numero{"N_ALBARAN"};
inline constexpr Rol<datamodel::forms::TCDBEdit> operador{"OPERADOR"};
inline constexpr Rol<platform::qt::TDBEdit> fecha{"FECHA"};
inline constexpr Rol<platform::qt::TDBEdit> factura{"FACTURA"};
inline constexpr Rol<datamodel::forms::TCDBEdit> cliente{"CLIENTE"};
inline constexpr Rol<platform::qt::TDBEdit> nombreCliente{"D_NOMBRE"};
inline constexpr Rol<platform::qt::TDBEdit> puntosCliente{"D_PUNTOS"};
inline constexpr Rol<QLabel> avisoExento{"pn_exento"};
inline constexpr Rol<QPushButton> btnBuscarCliente{"btn_busca_cli"};
inline constexpr Rol<QPushButton> btnMinimizar{"bsSkinSpeedButton5"};
inline constexpr Rol<QPushButton> btnCalendario{"btn_calendario"};
inline constexpr Rol<QLabel> avisoFecha{"img_fecha"};
inline constexpr Rol<QCalendarWidget> calendario{"bsSkinMonthCalendar1"};
inline constexpr Rol<QFrame> panelLinea{"Panel1"};
inline constexpr Rol<QPushButton> btnBascula{"btn_bascula"};
inline constexpr Rol<datamodel::forms::TCDBEdit> cantidad{"CDBEdit1"};
// Called just like the `Rol` constants, `pv::referencia(v)`, and null under the same conditions.
inline datamodel::forms::TCDBEdit* referencia(const TfVenta& v)
{
    return Control<datamodel::forms::TCDBEdit>(v, "CDBEdit2");
}
inline datamodel::forms::TCDBEdit* descripcion(const TfVenta& v)
{
    return Control<datamodel::forms::TCDBEdit>(v, "CDBEdit3");
}
inline constexpr Rol<datamodel::forms::TCDBEdit> precio{"CDBEdit4"};
inline datamodel::forms::TCDBEdit* descuentoLinea(const TfVenta& v)
{
    return Control<datamodel::forms::TCDBEdit>(v, "C_DTO");
}
inline constexpr Rol<datamodel::forms::TCDBEdit> importe{"CDBEdit5"};
inline constexpr Rol<QFrame> avisoReferencia{"pn_Ref"};
inline constexpr Rol<QFrame> stock{"imagen_stock"};
inline constexpr Rol<QLabel> stockMinimo{"lb_m"};
inline constexpr Rol<QLabel> existencia{"lb_s"};
inline constexpr Rol<QLabel> lamparaVerde{"Imagen_v"};
inline constexpr Rol<QLabel> lamparaGris{"imagen_g"};
inline constexpr Rol<platform::qt::TDBGrid> rejilla{"p_datos"};
inline constexpr Rol<QFrame> panelTotales{"Panel2"};
inline constexpr Rol<datamodel::forms::TCDBEdit> descuentoVenta{"DTO"};
inline constexpr Rol<platform::qt::TDBText> total{"total"};
inline constexpr Rol<QFrame> panelCobro{"pn_total"};
inline constexpr Rol<QLabel> imagenCobro{"pn_imagen1"};
inline constexpr Rol<QLabel> imagenPuntos{"pn_imagen2"};
inline constexpr Rol<platform::qt::TDBText> totalCobro{"TTVENTA"};
inline constexpr Rol<datamodel::forms::TCDBEdit> formaPago{"FCOBRO"};
inline constexpr Rol<datamodel::forms::TCDBEdit> entrega{"entrega"};
// Here the suffix 1 marks the second payment, the first having no number, whereas in the tax
// controls further down 1 is the first rate.
inline constexpr Rol<datamodel::forms::TCDBEdit> formaPago2{"FCOBRO1"};
inline constexpr Rol<datamodel::forms::TCDBEdit> entrega2{"entrega1"};
inline constexpr Rol<QPushButton> btnBuscarFormaPago{"btn_buscaFpag"};
inline constexpr Rol<QPushButton> btnBuscarFormaPago2{"btn_buscaFpag1"};
inline constexpr Rol<QPushButton> btnFin{"btn_fin"};
inline constexpr Rol<QLabel> nombreFormaPago{"lb_fpago"};
inline constexpr Rol<QLabel> nombreFormaPago2{"lb_fpago1"};
inline constexpr Rol<QLabel> cambio{"cambio"};
inline constexpr Rol<QGroupBox> grupoPendientes{"gb_impagados"};
inline constexpr Rol<QLineEdit> pendienteCliente{"IMP_CLIENTE"};
inline constexpr Rol<QLineEdit> pendienteImporte{"IMP_PTE"};
// Despite its name, this is not the finish button of the second payment: it goes with the
// pending-amount boxes.
inline constexpr Rol<QPushButton> btnPendiente{"btn_fin1"};
inline constexpr Rol<QPushButton> btnImpagados{"btn_impagado"};
inline constexpr Rol<QPushButton> btnQuitarFactura{"BTN_BORRAFAC"};
inline constexpr Rol<QLabel> estadoPosicion{"statusp_0"};
inline constexpr Rol<QLabel> estadoTexto{"statusp_1"};
inline constexpr Rol<QLabel> estadoCambio{"statusp_2"};
inline datamodel::forms::TRecNoLabel* posicion(const TfVenta& v)
{
    return Control<datamodel::forms::TRecNoLabel>(v, "RecNoLabel1");
}
// The search button beside the reference and the red lamp are named differently on the
// two screens.
inline QPushButton* btnBuscarArticulo(const TfVenta& v)
{
    // The kind of sale is asked on each call, so one test helper serves both screens: a cash sale
    // searches for `bsSkinSpeedButton1`, any other for `bsSkinSpeedButton2`.
    return Control<QPushButton>(
        v, v.Tipo().EsContado() ? QStringLiteral("bsSkinSpeedButton1") : QStringLiteral("bsSkinSpeedButton2"));
}
inline QLabel* lamparaRoja(const TfVenta& v)
{
    // The two names differ only in their first letter, which is enough because the search is
    // case-sensitive: the other screen's spelling would not match.
    return Control<QLabel>(v, v.Tipo().EsContado() ? QStringLiteral("Imagen_r") : QStringLiteral("imagen_r"));
}

// The four tax rates' captions and amounts, first rate first.
template <class T> std::array<T*, 4> Cuatro(const TfVenta& v, const char* antes, const char* despues)
{
    // Starts as four nulls. A control that is not found leaves null in its own slot and the others
    // keep their places, so check an entry before using it.
    std::array<T*, 4> r{};
    // Names count from 1 and slots from 0: with "NETO" and "_EU", slot 0 gets `NETO1_EU` and slot
    // 3 gets `NETO4_EU`.
    for (int i = 0; i < 4; ++i)
        r[static_cast<std::size_t>(i)] = Control<T>(v,
                                                    QLatin1String(antes) + QString::number(i + 1) + QLatin1String(despues));
    return r;
}
// The empty suffix ends the name at the digit, `lb_neto1` to `lb_neto4`. Slot k here is the
// caption of slot k in `netos`.
inline std::array<QLabel*, 4> rotulosNeto(const TfVenta& v) { return Cuatro<QLabel>(v, "lb_neto", ""); }
inline std::array<QLabel*, 4> rotulosIva(const TfVenta& v) { return Cuatro<QLabel>(v, "lb_iva", ""); }
inline std::array<platform::qt::TDBText*, 4> netos(const TfVenta& v)
{
    return Cuatro<platform::qt::TDBText>(v, "NETO", "_EU");
}
inline std::array<platform::qt::TDBText*, 4> ivas(const TfVenta& v)
{
    // Gives `IVA1_EU` to `IVA4_EU`, spelled like the sale header's tax fields, but what comes back
    // are the widgets showing them, not the stored values.
    return Cuatro<platform::qt::TDBText>(v, "IVA", "_EU");
}

}  // namespace pv
}  // namespace salestest
