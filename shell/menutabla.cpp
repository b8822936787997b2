/*
 * Holds the constant table of the functions the main window can open and answers questions about
 * it from the current TMenuState. FuncionDe finds a row by section and button, FuncionVisible
 * applies the row's visibility rule, and AspectoSubBotones combines both into the look of a
 * section's sub-buttons. Access thresholds and network rules are only stored here, for Decidir to
 * read. The table does not change while the program runs, so pointers and spans into it stay
 * valid. A field that a row leaves out takes the default FuncionMenu declares.
 */
#include "shell/menutabla.h"

#include <algorithm>

namespace shell {

namespace {

using V = Visibilidad;
using R = EnRed;
using O = Orden;
using A = Alrededor;

// Short form for rows that no security level holds back; AccesoDenegado lets them through before
// it looks at the level.
constexpr int S = kSinControl;
// Box title shared by the backup and restore rows; TituloRed uses its own default for a row whose
// title is null.
constexpr const char* kCopias = "Copias de Seguridad";
constexpr const char* kRotulos = "rotulex.exe";
constexpr const char* kMovedor = "VENDAMOVEDOR.EXE";

// clang-format off
constexpr FuncionMenu kTabla[] = {
    {.seccion = 1, .boton = 1, .caption = "Mantenimiento", .handler = "Articulos_1Click", .umbral = 2, .forma = "TF_Articulos"},
    {.seccion = 1, .boton = 2, .caption = "Familias", .handler = "Articulos_2Click", .umbral = 2, .forma = "TF_Familias"},
    {.seccion = 1, .boton = 3, .caption = "Listado Artículos", .handler = "Articulos_3Click", .umbral = 1, .forma = "TF_IMP_ART"},
    {.seccion = 1, .boton = 4, .caption = "Listado Tarifas", .handler = "Articulos_4Click", .umbral = 1, .forma = "TF_IMP_ART1"},
    {.seccion = 1, .boton = 5, .caption = "Listado Mínimos", .handler = "Articulos_5Click", .umbral = 1, .forma = "TF_IMP_ART2"},
    {.seccion = 1, .boton = 6, .caption = "Impresión Etiquetas", .handler = "Articulos_6Click", .umbral = 1, .forma = "TF_IMP_ART4"},
    {.seccion = 1, .boton = 7, .caption = "Listado Inventario", .handler = "Articulos_7Click", .umbral = 1, .forma = "TF_IMP_ART3"},
    {.seccion = 1, .boton = 8, .caption = "Actualización Inventario", .handler = "Articulos_8Click", .umbral = 0, .forma = "Tf_inventario"},

    {.seccion = 2, .boton = 1, .caption = "Mantenimiento", .handler = "Proveedores_1Click", .umbral = 2, .forma = "TF_Proveedores"},
    {.seccion = 2, .boton = 2, .caption = "Listados", .handler = "Proveedores_2Click", .umbral = 1, .forma = "TF_IMP_PRV"},
    {.seccion = 2, .boton = 3, .caption = "Etiquetas", .handler = "Proveedores_3Click", .umbral = 0, .programa = kRotulos, .argumento = "ZDR_PRV", .forma = "TF_IMP_PRV1"},
    {.seccion = 2, .boton = 4, .caption = "Estadísticas", .handler = "Proveedores_4Click", .umbral = 0, .forma = "TFE_Proveedores"},
    {.seccion = 2, .boton = 5, .caption = "Estadísticas Generales", .handler = "Proveedores_4aClick", .umbral = 0, .forma = "TFE_Proveedores1"},

    {.seccion = 3, .boton = 1, .caption = "Mantenimiento", .handler = "Clientes_1Click", .umbral = 2, .forma = "TF_Clientes"},
    {.seccion = 3, .boton = 2, .caption = "Listados", .handler = "Clientes_2Click", .umbral = 1, .forma = "TF_IMP_CLI"},
    {.seccion = 3, .boton = 3, .caption = "Etiquetas", .handler = "Clientes_3Click", .umbral = 1, .programa = kRotulos, .argumento = "ZDR_CLI", .forma = "TF_IMP_CLI1"},
    {.seccion = 3, .boton = 4, .caption = "Estadísticas", .handler = "Clientes_4Click", .umbral = 0, .forma = "TFE_Clientes"},
    {.seccion = 3, .boton = 5, .caption = "Formas Pago", .handler = "Clientes_5Click", .umbral = 0, .forma = "TF_Fpagos"},
    {.seccion = 3, .boton = 6, .caption = "Control Puntos", .visible = V::ConPuntos, .handler = "PuntosClick", .umbral = S, .forma = "TF_Puntos"},
    {.seccion = 3, .boton = 7, .caption = "Resumen Puntos", .visible = V::ConPuntos, .handler = "Puntos1Click", .umbral = S, .forma = "TFE_Clientes1"},

    {.seccion = 4, .boton = 1, .caption = "Ventas - Factura Simplificada", .handler = "Contado1Click", .umbral = S, .alrededor = A::PausaVisor, .forma = "Tf_vcdo"},
    {.seccion = 4, .boton = 2, .caption = "Ventas - Albaranes", .handler = "Credito1Click", .umbral = S, .alrededor = A::PausaVisor, .forma = "Tf_vtdo"},
    {.seccion = 4, .boton = 3, .caption = "Entrada de Artículos", .handler = "Compras1Click", .umbral = S, .forma = "TF_Compras"},
    {.seccion = 4, .boton = 4, .caption = "Presupuestos", .handler = "PresupClick", .umbral = S, .forma = "Tf_ppto"},
    {.seccion = 4, .boton = 5, .caption = "Pedidos a Proveedores", .handler = "PedidoClick", .umbral = S, .forma = "Tf_pedido"},
    {.seccion = 4, .boton = 6, .caption = "Pedidos de Clientes", .handler = "Imprimealb1Click", .umbral = 0, .forma = "Tf_pedcli"},
    {.seccion = 4, .boton = 7, .caption = "Listado Ventas", .handler = "Imprimealb2Click", .umbral = 1, .forma = "TF_L_VENTAS"},
    {.seccion = 4, .boton = 8, .caption = "Seguimiento Artículos", .handler = "conscompraClick", .umbral = S, .forma = "Tfr_conspro"},

    {.seccion = 5, .boton = 1, .caption = "Facturar - Fact. Simplificada", .handler = "Contado2Click", .umbral = S, .forma = "TF_FCTO"},
    {.seccion = 5, .boton = 2, .caption = "Facturar - Albarán", .handler = "Credito2Click", .umbral = S, .forma = "TF_FCDTO"},
    {.seccion = 5, .boton = 3, .caption = "Listados - Fact. Simplificada", .handler = "ImprimeFctdo1Click", .umbral = 0, .forma = "TF_IMP_FCTDO"},
    {.seccion = 5, .boton = 4, .caption = "Listados - Fact. Albaránes", .handler = "ImprimeFcdto1Click", .umbral = 0, .forma = "TF_IMP_FCDTO"},
    {.seccion = 5, .boton = 5, .caption = "Albaranes Ptes.Facturar", .handler = "AlbaranesPteFacturar1Click", .umbral = 0, .forma = "TA_PCDTO"},
    {.seccion = 5, .boton = 6, .caption = "Enlace Contable", .handler = "EcontableClick", .umbral = 0, .forma = "TF_Exporta"},
    {.seccion = 5, .boton = 7, .caption = "Mod.347 ", .handler = "M_347Click", .umbral = 2, .forma = "TF347"},
    {.seccion = 5, .boton = 8, .caption = "Resumen Trimestral Ventas ", .handler = "M_gestClick", .umbral = 2, .forma = "TRGestor"},

    {.seccion = 6, .boton = 1, .caption = "Resumen Fechas", .handler = "Cajadeldia1Click", .umbral = S, .alrededor = A::Estadisticas, .forma = "TF_G_Esta"},
    {.seccion = 6, .boton = 2, .caption = "General de Artículos", .handler = "Cajadeldia2Click", .umbral = 1, .forma = "TF_Estart"},

    {.seccion = 7, .boton = 1, .caption = "Iniciar Caja", .handler = "ControlCaja1", .umbral = S, .forma = "TF_resultado"},
    {.seccion = 7, .boton = 2, .caption = "Control Gastos", .handler = "PagoporCajaClick", .umbral = S, .forma = "TF_Pcaja"},
    {.seccion = 7, .boton = 3, .caption = "Ptes. Cobro", .visible = V::ConImpagados, .handler = "ImpagadosClick", .umbral = S, .forma = "Tf_impagados"},

    {.seccion = 8, .boton = 1, .caption = "Parámetros", .handler = "ContadoresClick", .umbral = kCualquierRestringido, .alrededor = A::Recarga, .forma = "TFConta"},
    {.seccion = 8, .boton = 2, .caption = "Mod.Tarifas", .handler = "MtarifaClick", .umbral = 0, .red = R::Rechazo, .orden = O::RedPrimero, .forma = "TM_Tarifa"},
    {.seccion = 8, .boton = 3, .caption = "Import.Fich.", .handler = "ImportarClick", .umbral = S, .forma = "Tf_ayala"},
    {.seccion = 8, .boton = 4, .caption = "Trasp.Tiendas", .handler = "SBTN_4Click", .umbral = S, .programa = kMovedor, .forma = "TF_Traspaso"},

    {.seccion = 9, .boton = 1, .caption = "Ordenar/Purgar", .handler = "Ordenar1Click", .umbral = S, .red = R::Aviso, .forma = "Tf_sort"},
    {.seccion = 9, .boton = 2, .caption = "Seguridad", .handler = "Seguridad1Click", .umbral = S, .red = R::Rechazo, .tituloRed = kCopias, .forma = "Tib_zip"},
    {.seccion = 9, .boton = 3, .caption = "Restaurar", .handler = "Restaurar1Click", .umbral = 0, .red = R::Rechazo, .orden = O::AccesoPrimero, .tituloRed = kCopias, .forma = "Tib_unzip"},
    {.seccion = 9, .boton = 4, .caption = "Sincronizar Datos", .handler = "DesastreClick", .umbral = S, .forma = "TF_M_Desastre"},
    {.seccion = 9, .boton = 5, .caption = "Cierre Anual", .handler = "CierreanualClick", .umbral = 0, .red = R::Rechazo, .orden = O::RedPrimero, .forma = "TF_Cierre"},
    {.seccion = 9, .boton = 6, .caption = "Recuperar Diarias", .handler = "RCopiadiariaClick", .umbral = 0, .red = R::Rechazo, .orden = O::RedPrimero, .forma = "TF_RCOPIA"},
    {.seccion = 9, .boton = 7, .caption = "Borrar Diarias", .handler = "BCopiadiariaClick", .umbral = 0, .red = R::Rechazo, .orden = O::RedPrimero, .forma = "TF_BCOPIA"},
    {.seccion = 9, .boton = 8, .caption = "Actualizar Versión", .visible = V::SoloLocal, .handler = "actualizaClick", .umbral = S, .forma = "TF_ACTUALIZA"},

    {.seccion = 11, .boton = 0, .caption = " ABRIR CAJÓN ", .handler = "btn_cajonClick", .umbral = 3, .forma = "btn_cajonClick"},
    {.seccion = 12, .boton = 0, .caption = " FECHA              ", .handler = "BTN_12Click", .umbral = S, .forma = "BTN_12Click"},
};
// clang-format on

// Sub-buttons a section does not list whose caption is emptied when it hides them.
constexpr std::pair<int, int> kVaciados[] = {{8, 5}};

// Indexed by section minus one: section 1 is ARTÍCULOS and section 12 is FECHA. The order must
// follow the section numbers used in kTabla.
const std::array<const char*, kSecciones> kCaptions = {
    " ARTÍCULOS",    " PROVEEDORES",      " CLIENTES   ",   "MOVIMIENTOS",    " FACTURAS  ",   " ESTADISTICAS",
    " CONTROL CAJA", " UTILIDADES      ", " MANTENIMIENTO", " INFORMACIÓN  ", " ABRIR CAJÓN ", " FECHA              ",
};

// Cuts spaces at both ends and nothing else; tabs and inner spaces stay. For "  COM1 " b is 2 and
// e is 5, so four characters are taken.
std::string recortado(const std::string& s)
{
    auto b = s.find_first_not_of(' ');
    // A blank string has no first character to keep; without this exit substr would get npos as
    // its start and throw.
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

}  // namespace

const std::array<const char*, kSecciones>& CaptionsSecciones() { return kCaptions; }

// A view of the table itself, not a copy, in the order of its rows.
std::span<const FuncionMenu> TablaMenu() { return kTabla; }

// Linear search where the first match wins, so a second row with the same section and button would
// not be found. The result is null when no row exists, as for section 8 button 5; otherwise it
// points into the table and must not be freed.
const FuncionMenu* FuncionDe(int seccion, int boton)
{
    auto it = std::find_if(std::begin(kTabla), std::end(kTabla),
                           [&](const FuncionMenu& f) { return f.seccion == seccion && f.boton == boton; });
    return it == std::end(kTabla) ? nullptr : &*it;
}

// Spaces alone count as no network folder, so a DirRed of three blanks still means a stand-alone
// desktop.
bool EnRedLocal(const TMenuState& state) { return !recortado(state.DirRed).empty(); }

bool VisorConfigurado(const TMenuState& state)
{
    // The word is compared after trimming but with its exact capitals: " Nada " means no display,
    // while "nada" would count as a port.
    const std::string puerto = recortado(state.PtoVisor);
    return !puerto.empty() && puerto != "Nada";
}

// Tells only whether the button shows. Access thresholds play no part, so a visible function can
// still be refused by Decidir.
bool FuncionVisible(const FuncionMenu& f, const TMenuState& state)
{
    switch (f.visible) {
    case Visibilidad::Siempre: return true;
    // Only the exact value P turns points on; the initial N hides both points buttons of section
    // 3.
    case Visibilidad::ConPuntos: return state.ModoPuntos == "P";
    case Visibilidad::ConImpagados: return state.OpcionesGenerales.Si(Opcion::Impagados);
    case Visibilidad::SoloLocal: return !EnRedLocal(state);
    }
    // Reached only by a value outside the enumeration, which hides the button.
    return false;
}

// Both ends belong to the range, and the sections between them count too, so their numbers must
// stay consecutive.
bool MuestraTorre(int seccion) { return seccion >= kSeccionInformacion && seccion <= kSeccionFecha; }

// Builds one entry per sub-button from three cases: a row in the table, a gap listed in kVaciados,
// and a plain gap, which stays hidden with its caption untouched. In section 3 with ModoPuntos N,
// buttons 1 to 5 show their captions, while 6 and 7 are hidden and emptied.
std::array<AspectoBoton, kSubBotones> AspectoSubBotones(int seccion, const TMenuState& state)
{
    std::array<AspectoBoton, kSubBotones> out{};
    if (MuestraTorre(seccion)) return out;  // all hidden, captions kept
    for (int n = 1; n <= kSubBotones; ++n) {
        // Buttons count from 1 and the array from 0, so button 8 is at index 7.
        AspectoBoton& b = out[n - 1];
        if (const FuncionMenu* f = FuncionDe(seccion, n)) {
            // A hidden function has its caption emptied only under the ConPuntos rule. Section 7
            // button 3 without Impagados is hidden with no caption assigned, and so is section 9
            // button 8 on a networked desktop.
            b.visible = FuncionVisible(*f, state);
            if (b.visible) b.caption = f->caption;
            else if (f->visible == Visibilidad::ConPuntos) b.caption = std::string();
        } else {
            // This is how section 8 button 5 loses its caption, while button 6 of the same
            // section, also without a row, has none assigned.
            for (auto [s, v] : kVaciados)
                if (s == seccion && v == n) b.caption = std::string();
        }
    }
    return out;
}

}  // namespace shell
