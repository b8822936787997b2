// The sale screen as a document of the editor base: its two tables, its key bar, its header
// strip, its line panel, its grid and its status line, the credit and the cash screen read from
// their kind. The base makes those widgets (and lays the header strip out); the screen lays the
// others out with its own (f_venta_controles.cpp).
#include <QByteArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "datamodel/recnolbl.h"
#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "sales/f_venta.h"

namespace sales::forms {

using documents::forms::AccionBoton;
using documents::forms::BotonBarra;
using documents::forms::DescripcionEditor;
using documents::forms::FilaCabecera;
using documents::forms::PiezaCabecera;
using documents::forms::PiezaLinea;
using documents::forms::RolLinea;

std::function<void()> TfVenta::Guardado(TfVenta* v, std::function<void(TfVenta&)> acto)
{
    return [v, acto = std::move(acto)] {
        Manejando m(v->enManejador_);
        platform::guarded([&] { acto(*v); });
    };
}

std::vector<FilaCabecera> TfVenta::FilasCabecera(TfVenta* v, const TipoVenta& tipo)
{
    using Tipo = PiezaCabecera::Tipo;
    // Each piece at its cell: the number, operator, date and invoice across; under them the
    // credit screen's client, its name across the middle columns, its search under the invoice.
    struct Celda {
        Tipo tipo;
        const char* nombre;  // a box's field too
        int fila, columna, columnas;
        QString texto{}, ayuda{};  // caption and tooltip; a box's tooltip is its `texto`
        std::function<void(TfVenta&)> acto{};
        bool soloLectura = true;
    };
    const QString ayudaCliente = QStringLiteral("[F10] Búscamos un Cliente existente / [Ins] Introducimos un Cliente nuevo");
    const Celda celdas[] = {
        {Tipo::Etiqueta, "lb_numero", 0, 0, 1, tipo.etiquetaNumero},
        {Tipo::Caja, "N_ALBARAN", 0, 1, 1},
        {Tipo::Etiqueta, nullptr, 0, 2, 1, QStringLiteral("Operador :")},
        {Tipo::Caja, "OPERADOR", 0, 3, 1, {}, {}, nullptr, false},
        {Tipo::Etiqueta, nullptr, 0, 4, 1, QStringLiteral("Fecha :")},
        {Tipo::Caja, "FECHA", 0, 5, 1},
        {Tipo::Boton, "btn_calendario", 0, 6, 1, QStringLiteral("..."), QStringLiteral("Activar el Calendario"),
         &TfVenta::btn_calendarioClick},
        {Tipo::Etiqueta, "img_fecha", 0, 7, 1, QStringLiteral("!"),
         QStringLiteral("la Fecha Actual no coincide con la Fecha del Sistema")},
        {Tipo::Etiqueta, nullptr, 0, 8, 1, QStringLiteral("Factura Nº")},
        {Tipo::Caja, "FACTURA", 0, 9, 1},
        {Tipo::Boton, "BTN_BORRAFAC", 0, 10, 1, QStringLiteral("X"),
         QStringLiteral("Borrar la asignación actual del Nº de Factra"),
         [](TfVenta& t) { t.facturacion_->QuitarFactura(); }},
        {Tipo::Boton, "bsSkinSpeedButton5", 0, 11, 1, QStringLiteral("_"),
         QStringLiteral("Cerrar la Utilidad de Cuadre de Caja"), &TfVenta::btnMinimizarClick},
        {Tipo::Etiqueta, nullptr, 1, 0, 1, QStringLiteral("Cliente :")},
        {Tipo::Caja, "CLIENTE", 1, 1, 1, ayudaCliente, {}, nullptr, false},
        {Tipo::Boton, "btn_busca_cli", 1, 9, 1, QStringLiteral("F10"), QStringLiteral("Busqueda en el Fichero de Cliente"),
         &TfVenta::Busca_cli},
        {Tipo::Caja, "D_NOMBRE", 1, 2, 5},
        {Tipo::Caja, "D_PUNTOS", 1, 7, 1},
        {Tipo::Etiqueta, "pn_exento", 1, 8, 1, QStringLiteral("EXENTO")},
    };
    FilaCabecera fila;
    for (const Celda& c : celdas) {
        if (c.fila == 1 && !tipo.conCliente) continue;
        const bool caja = c.tipo == Tipo::Caja;
        PiezaCabecera p{c.tipo, c.nombre, caja ? c.nombre : nullptr, c.texto};
        p.soloLectura = caja && c.soloLectura;
        if (c.acto) p.acto = Guardado(v, c.acto);
        p.fila = c.fila;
        p.columna = c.columna;
        p.columnas = c.columnas;
        p.ayuda = c.ayuda;
        fila.piezas.push_back(std::move(p));
    }
    return {fila};
}

DescripcionEditor TfVenta::Describir(TfVenta* v, const TipoVenta& tipo, datamodel::TDM_TABLAS& dm)
{
    // The window's object name outlives the description: one per kind.
    static const QByteArray credito = TipoVenta::Credito().nombreFormulario.toLatin1();
    static const QByteArray contado = TipoVenta::Contado().nombreFormulario.toLatin1();
    DescripcionEditor d{};
    d.cabecera = &tipo.Cabecera(dm);
    d.lineas = &tipo.Detalle(dm);
    d.contadorLineas = &dm.SiguienteLinea;
    d.clave = "C_ALBARAN";
    d.claveLineas = "N_ALBARAN";
    d.numero = "N_ALBARAN";
    d.objeto = (tipo.EsContado() ? contado : credito).constData();
    d.titulo = tipo.titulo;
    d.nombre = QStringLiteral("Venta");
    d.noModificar = tipo.noHayVentas;
    d.noCerrar = tipo.cierreRechazado;
    d.noCerrarInforma = true;
    d.abandonarAlLiberar = true;
    // The pole display let go once the sale's own tables are closed too.
    d.alCerrar = [v] {
        v->CerrarTablas();
        v->dispositivos_->Borrar();
    };
    // The key bar, each button's name, caption and hint in the bar's order of creation; true:
    // a key of browsing only, hidden while a sale is entered; then the screen's act of its
    // click (a part's act guarded only, not as a handler of the screen) and the key that runs
    // it as a click would (`navegando`). Any other key is the screen's own row
    // (f_venta_teclas.cpp).
    constexpr AccionBoton otra = AccionBoton::Otra;
    d.botones = {
        {"btn_insertar", QStringLiteral("F2"), otra, QStringLiteral("Añadir un registro a la tabla actual"), true,
         Guardado(v, &TfVenta::btn_insertarClick), false, Qt::Key_F2},
        {"Btn_borrar", QStringLiteral("F3"), otra, QString(), true, Guardado(v, &TfVenta::Btn_borrarClick), false,
         Qt::Key_F3},
        {"Btn_modificar", QStringLiteral("F4"), otra, QString(), true, Guardado(v, &TfVenta::Btn_modificarClick), false,
         Qt::Key_F4},
        {"btn_cliente", QStringLiteral("F5"), otra, QStringLiteral("Registrar un nuevo cliente en la base de datos"), true,
         Guardado(v, &TfVenta::btn_clienteClick), false, Qt::Key_F5},
        {"btn_factura", QStringLiteral("F6"), otra, QStringLiteral("Facturar el Albarán/Ticket actual"), true,
         Guardado(v, [](TfVenta& t) { t.facturacion_->Facturar(); })},
        {"Btn_Imprimir_tr", QStringLiteral("F8"), otra, tipo.ayudaRegalo, true,
         [v] { platform::guarded([v] { v->tickets_->ImprimirRegalo(); }); }, false, Qt::Key_F8},
        {"Btn_Imprimir_t", QStringLiteral("F9"), otra, QStringLiteral("Consulta Impresa (Ticket) de la Operación actual"),
         true, [v] { platform::guarded([v] { v->tickets_->Imprimir(); }); }},
        {"Btn_Busca", QStringLiteral("F10"), otra, QString(), true, Guardado(v, &TfVenta::Btn_BuscaClick)},
        {"Btn_Imprimir_A", QStringLiteral("F11"), otra, QStringLiteral("Consulta Impresa (Albarán) de la Operación actual"),
         true, Guardado(v, [](TfVenta& t) { t.documentos_->Imprimir(); })},
        {"btn_dev", QStringLiteral("Dev."), otra, QStringLiteral("Consulta Impresa (Devolución) de la Operación actual"),
         true, [v] { platform::guarded([v] { v->vales_->Invertido([v] { v->tickets_->Imprimir(); }); }); }},
        // The ticket copy's keys: Ctrl+Alt+Fn does not reach a program on a Linux desktop (it
        // switches consoles), so the cash screen's also answer to Ctrl+Shift+Fn. Its button,
        // as its keys, only while browsing.
        {"Btn_Imprimir_t_copia", QStringLiteral("Copia"), otra, tipo.ayudaCopia, true,
         Guardado(v,
                  [](TfVenta& t) {
                      if (t.Navegando()) t.tickets_->ImprimirCopia();
                  })},
        {"btn_articulos", QStringLiteral("F7"), otra, QStringLiteral("Busqueda de Precios en el fichero de Artículos"),
         false, Guardado(v, &TfVenta::btn_articulosClick)},
        {"btn_cajon", QStringLiteral("F12"), otra, QStringLiteral("Apertura del Cajon portamonedas"), false,
         [v] { platform::guarded([v] { v->dispositivos_->AbrirCajon(); }); }, false, Qt::Key_F12},
        {"btn_salir", QStringLiteral("Esc"), otra, QString(), false, Guardado(v, &TfVenta::onLeave)},
        {"Btn_inicio", QStringLiteral("|<"), otra, QString(), false, Guardado(v, [](TfVenta& t) { t.Mover(Qt::Key_Home); })},
        {"Btn_anterior", QStringLiteral("<"), otra, QString(), false,
         Guardado(v, [](TfVenta& t) { t.Mover(Qt::Key_PageUp); })},
        {"Btn_Siguiente", QStringLiteral(">"), otra, QString(), false,
         Guardado(v, [](TfVenta& t) { t.Mover(Qt::Key_PageDown); })},
        {"Btn_ultimo", QStringLiteral(">|"), otra, QString(), false, Guardado(v, [](TfVenta& t) { t.Mover(Qt::Key_End); })},
    };
    d.cabeceraFilas = FilasCabecera(v, tipo);
    d.cabeceraEnRejilla = true;
    // The line panel, left to right. The boxes' filters, acts and Enter order are the screen's
    // own (f_venta_linea.cpp and its key rows), as are their widths, colours and read-only
    // states; the price and the amount follow the price mode (ColumnasPrecio).
    auto caja = [](const char* nombre, RolLinea rol, const char* campo) {
        return PiezaLinea{.nombre = nombre, .rol = rol, .campo = campo, .ancho = -1, .propia = true};
    };
    auto boton = [](const char* nombre, const QString& texto, const QString& ayuda, std::function<void()> acto) {
        return PiezaLinea{.nombre = nombre,
                          .rol = RolLinea::Otra,
                          .ancho = -1,
                          .texto = texto,
                          .acto = std::move(acto),
                          .ayuda = ayuda,
                          .juntoACaja = false};
    };
    d.linea = {
        boton("btn_bascula", QStringLiteral(" F9"), QStringLiteral("Activación de la Báscula de Pesaje"),
              [v] { platform::guarded([v] { v->btn_basculaClick(); }); }),
        caja("CDBEdit1", RolLinea::Cantidad, "CANTIDAD"),
        caja("CDBEdit2", RolLinea::Referencia, "REFERENCIA"),
        boton(tipo.botonBuscar, QStringLiteral("F10"), tipo.ayudaBuscar, Guardado(v, &TfVenta::BotonBuscarReferencia)),
        caja("CDBEdit3", RolLinea::Descripcion, "DESCRIPCIO"),
        caja("CDBEdit4", RolLinea::Precio, "PVP"),
        caja("C_DTO", RolLinea::Descuento, "DTO"),
        caja("CDBEdit5", RolLinea::Importe, "IMPORTE"),
    };
    d.lineaPropia = true;
    d.imagenes = {"Imagen_v", tipo.lamparaEdicion, "imagen_g"};
    d.lamparas = true;
    d.primeraColumna = true;
    d.rejilla = "p_datos";
    d.sinTotales = true;  // the sale's totals are its own panel, with its clickable total
    d.barra = {"statusp_0", "statusp_1"};
    // The screen opens its tables in its kind's order, with its own messages and its own rule
    // for a table that fails; it stays to be shown in every case (exec() closes it at once when
    // the failure closes the screen).
    d.abrir = [v] {
        v->Preparar();
        return true;
    };
    // Closed before the sale's own tables; the credit screen's pending collections only when it opened them.
    const bool impagados = masters::Menu().OpcionesGenerales.Si(shell::Opcion::Impagados);
    for (Tabla t : tipo.cierres)
        if (t != Tabla::Impagados || tipo.EsContado() || impagados) d.cerrarAntes.push_back(&TablaDe(dm, tipo, t));
    d.ganchos.filtrarLineas = [v] { v->FiltroDetalles(); };
    d.sinTeclasComunes = true;  // the screen's keys are its own tables
    d.teclasVentanaPrimero = true;
    d.navegando = [v] { return v->Navegando(); };
    d.ctrlMayusComoCtrlAlt = true;
    return d;
}

void TfVenta::TomarControles()
{
    panelLinea_ = static_cast<QFrame*>(panelLinea());
    btnBascula_ = boton("btn_bascula");
    cantidad_ = linea(RolLinea::Cantidad);
    referencia_ = linea(RolLinea::Referencia);
    btnBuscarArticulo_ = boton(tipo_.botonBuscar);
    descripcion_ = linea(RolLinea::Descripcion);
    precio_ = linea(RolLinea::Precio);
    descuentoLinea_ = linea(RolLinea::Descuento);
    importe_ = linea(RolLinea::Importe);
    rejilla_ = rejilla();
    barra().posicion->setObjectName(QStringLiteral("RecNoLabel1"));
    // The base's key row and status row are laid out again by the screen.
    delete filaBotones();
    delete barra().fila;
}

void TfVenta::disponer(QWidget*, QWidget*)
{
    TomarControles();
    CrearControles();
    Disponer();
}

void TfVenta::Preparar()
{
    Conectar();
    CrearCobro();
    CrearPartes();
    agregarTeclas(TeclasPantalla(), TeclasCaja());
    FormCreate();
}

}  // namespace sales::forms
