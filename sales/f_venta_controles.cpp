// The sale screen's controls and their places. The names are the ones the sale's parts
// use for them; sizes and places are this screen's own.
#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "sales/anchocaja.h"
#include "sales/f_venta.h"

namespace sales::forms {

namespace {

template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A key button of the top bar: the keyboard drives the screen, so no button takes the
// focus away from the fields or acts on Enter.
QPushButton* tecla(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // As narrow as its caption allows: the screen's keys all fit across 800 pixels.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 20);
    b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    return b;
}

QLabel* etiqueta(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QLabel(caption, parent), name);
}

template <class E> E* campo(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = named(new E(parent), name);
    e->setReadOnly(readOnly);
    if (readOnly) e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

void TfVenta::CrearControles()
{
    using datamodel::forms::TCDBEdit;
    using platform::qt::TDBEdit;

    pn_botones = named(new QWidget(this), "pn_botones");
    btn_insertar = tecla(pn_botones, "btn_insertar", QStringLiteral("F2"),
                         QStringLiteral("Añadir un registro a la tabla actual"));
    Btn_borrar = tecla(pn_botones, "Btn_borrar", QStringLiteral("F3"), QString());
    Btn_modificar = tecla(pn_botones, "Btn_modificar", QStringLiteral("F4"), QString());
    btn_cliente = tecla(pn_botones, "btn_cliente", QStringLiteral("F5"),
                        QStringLiteral("Registrar un nuevo cliente en la base de datos"));
    btn_factura = tecla(pn_botones, "btn_factura", QStringLiteral("F6"), QString());
    Btn_Imprimir_tr = tecla(pn_botones, "Btn_Imprimir_tr", QStringLiteral("F8"),
                            tipo_.EsContado() ? QStringLiteral("Impresión de Ticket (Modo Regalo)")
                                              : QStringLiteral("Impresión de Albarán (Modo Regalo)"));
    Btn_Imprimir_t = tecla(pn_botones, "Btn_Imprimir_t", QStringLiteral("F9"),
                           QStringLiteral("Consulta Impresa (Ticket) de la Operación actual"));
    Btn_Busca = tecla(pn_botones, "Btn_Busca", QStringLiteral("F10"), QString());
    Btn_Imprimir_A = tecla(pn_botones, "Btn_Imprimir_A", QStringLiteral("F11"), QString());
    btn_dev = tecla(pn_botones, "btn_dev", QStringLiteral("Dev."),
                    QStringLiteral("Consulta Impresa (Devolución) de la Operación actual"));
    // The ticket copy's keys: Ctrl+Alt+Fn does not reach a program on a Linux desktop (it
    // switches consoles), so the cash screen's also answer to Ctrl+Shift+Fn.
    Btn_Imprimir_t_copia = tecla(
        pn_botones, "Btn_Imprimir_t_copia", QStringLiteral("Copia"),
        tipo_.EsContado() ? QStringLiteral("Copia del Ticket de la Operación actual [Ctrl+Alt+F9 o Ctrl+Shift+F9]")
                          : QStringLiteral("Copia del Ticket de la Operación actual [Alt+F9]"));
    btn_articulos = tecla(pn_botones, "btn_articulos", QStringLiteral("F7"),
                          QStringLiteral("Busqueda de Precios en el fichero de Artículos"));
    btn_cajon = tecla(pn_botones, "btn_cajon", QStringLiteral("F12"), QStringLiteral("Apertura del Cajon portamonedas"));
    btn_salir = tecla(pn_botones, "btn_salir", QStringLiteral("Esc"), QString());
    Btn_inicio = tecla(pn_botones, "Btn_inicio", QStringLiteral("|<"), QString());
    Btn_anterior = tecla(pn_botones, "Btn_anterior", QStringLiteral("<"), QString());
    Btn_Siguiente = tecla(pn_botones, "Btn_Siguiente", QStringLiteral(">"), QString());
    Btn_ultimo = tecla(pn_botones, "Btn_ultimo", QStringLiteral(">|"), QString());

    pn_op1 = named(new QFrame(this), "pn_op1");
    lb_numero = etiqueta(pn_op1, "lb_numero", tipo_.etiquetaNumero);
    N_ALBARAN = campo<TDBEdit>(pn_op1, "N_ALBARAN", true);
    OPERADOR = campo<TCDBEdit>(pn_op1, "OPERADOR", false);
    FECHA = campo<TDBEdit>(pn_op1, "FECHA", true);
    FACTURA = campo<TDBEdit>(pn_op1, "FACTURA", true);
    FACTURA->setEnabled(false);
    if (!tipo_.EsContado()) {
        CLIENTE = campo<TCDBEdit>(pn_op1, "CLIENTE", false);
        CLIENTE->SetSeleccionAlEntrar(true);  // the client number is typed over the "0"
        CLIENTE->setToolTip(QStringLiteral("[F10] Búscamos un Cliente existente / [Ins] Introducimos un Cliente nuevo"));
        btn_busca_cli = tecla(pn_op1, "btn_busca_cli", QStringLiteral("F10"),
                              QStringLiteral("Busqueda en el Fichero de Cliente"));
        D_NOMBRE = campo<TDBEdit>(pn_op1, "D_NOMBRE", true);
        D_PUNTOS = campo<TDBEdit>(pn_op1, "D_PUNTOS", true);
        pn_exento = etiqueta(pn_op1, "pn_exento", QStringLiteral("EXENTO"));
        pn_exento->hide();
    }
    bsSkinSpeedButton5 = tecla(pn_op1, "bsSkinSpeedButton5", QStringLiteral("_"),
                               QStringLiteral("Cerrar la Utilidad de Cuadre de Caja"));
    btn_calendario = tecla(pn_op1, "btn_calendario", QStringLiteral("..."), QStringLiteral("Activar el Calendario"));
    btn_calendario->hide();
    img_fecha = etiqueta(pn_op1, "img_fecha", QStringLiteral("!"));
    img_fecha->setToolTip(QStringLiteral("la Fecha Actual no coincide con la Fecha del Sistema"));
    bsSkinMonthCalendar1 = named(new QCalendarWidget(this), "bsSkinMonthCalendar1");
    bsSkinMonthCalendar1->hide();

    Panel1 = named(new QFrame(this), "Panel1");
    btn_bascula = tecla(Panel1, "btn_bascula", QStringLiteral(" F9"), QStringLiteral("Activación de la Báscula de Pesaje"));
    CDBEdit1 = campo<TCDBEdit>(Panel1, "CDBEdit1", false);
    CDBEdit2 = campo<TCDBEdit>(Panel1, "CDBEdit2", false);
    CDBEdit3 = campo<TCDBEdit>(Panel1, "CDBEdit3", true);
    CDBEdit4 = campo<TCDBEdit>(Panel1, "CDBEdit4", true);
    C_DTO = campo<TCDBEdit>(Panel1, "C_DTO", true);
    CDBEdit5 = campo<TCDBEdit>(Panel1, "CDBEdit5", true);
    pn_Ref = named(new QFrame(this), "pn_Ref");
    pn_Ref->setFrameShape(QFrame::Box);
    pn_Ref->setLineWidth(2);
    pn_Ref->setAutoFillBackground(true);
    pn_Ref->setStyleSheet(QStringLiteral("QFrame#pn_Ref { background-color: #FFFFCC; border: 2px solid darkred; }"));
    auto* noExiste = named(
        new QLabel(QStringLiteral("¡NO EXISTE ESA REFERENCIA!\nPulse ESCAPE para continuar........"), pn_Ref),
        "lb_noexiste");
    noExiste->setAlignment(Qt::AlignCenter);
    noExiste->setStyleSheet(QStringLiteral("color: darkred; font-size: 18px; font-weight: bold;"));
    (new QVBoxLayout(pn_Ref))->addWidget(noExiste);
    pn_Ref->hide();

    p_datos = named(new platform::qt::TDBGrid(this), "p_datos");

    Panel2 = named(new QFrame(this), "Panel2");
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = "lb_neto" + QByteArray::number(i + 1);
        const QByteArray v = "lb_iva" + QByteArray::number(i + 1);
        lb_neto[static_cast<std::size_t>(i)] = etiqueta(Panel2, n.constData(), QString());
        // The design captions: the third and fourth repeat the first two.
        lb_iva[static_cast<std::size_t>(i)] = etiqueta(Panel2, v.constData(), QStringLiteral("IVA_%1").arg(i % 2 + 1));
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = "NETO" + QByteArray::number(i + 1) + "_EU";
        const QByteArray v = "IVA" + QByteArray::number(i + 1) + "_EU";
        importe_neto[static_cast<std::size_t>(i)] = named(new platform::qt::TDBText(Panel2), n.constData());
        importe_iva[static_cast<std::size_t>(i)] = named(new platform::qt::TDBText(Panel2), v.constData());
    }
    DTO = campo<datamodel::forms::TCDBEdit>(Panel2, "DTO", false);
    DTO->SetMaxLength(2);
    total = named(new platform::qt::TDBText(Panel2), "total");
    total->setCursor(Qt::PointingHandCursor);
    pn_total = named(new QFrame(this), "pn_total");

    pn_total->hide();
    pn_imagen1 = etiqueta(pn_total, "pn_imagen1", QString());
    pn_imagen2 = etiqueta(pn_total, "pn_imagen2", QString());
    gb_impagados = named(new QGroupBox(QStringLiteral("Control Ptes. de Cobro"), pn_total), "gb_impagados");
    IMP_CLIENTE = named(new QLineEdit(gb_impagados), "IMP_CLIENTE");
    IMP_PTE = named(new QLineEdit(gb_impagados), "IMP_PTE");
    btn_fin1 = tecla(pn_total, "btn_fin1", QStringLiteral(" &Cobro Pendiente"), QString());
    if (tipo_.EsContado()) btn_impagado = tecla(gb_impagados, "btn_impagado", QStringLiteral("..."), QString());
    BTN_BORRAFAC = tecla(pn_op1, "BTN_BORRAFAC", QStringLiteral("X"), QString());

    auto* barra = named(new QFrame(this), "pn_estado");
    statusp_0 = etiqueta(barra, "statusp_0", QString());
    statusp_1 = etiqueta(barra, "statusp_1", QString());
    statusp_2 = etiqueta(barra, "statusp_2", QString());
    RecNoLabel1 = named(new datamodel::forms::TRecNoLabel(barra), "RecNoLabel1");
    RecNoLabel1->hide();
}

void TfVenta::Disponer()
{
    auto* botones = new QHBoxLayout(pn_botones);
    botones->setContentsMargins(2, 2, 2, 2);
    botones->setSpacing(2);
    for (QPushButton* b : {btn_insertar, Btn_borrar, Btn_modificar, btn_cliente, btn_factura, btn_articulos, Btn_Imprimir_tr,
                           Btn_Imprimir_t, Btn_Imprimir_t_copia, Btn_Busca, Btn_Imprimir_A, btn_dev, btn_cajon, btn_salir})
        botones->addWidget(b);
    botones->addStretch();
    for (QPushButton* b : {Btn_inicio, Btn_anterior, Btn_Siguiente, Btn_ultimo}) botones->addWidget(b);

    auto* cabecera = new QGridLayout(pn_op1);
    cabecera->addWidget(lb_numero, 0, 0);
    cabecera->addWidget(N_ALBARAN, 0, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Operador :"), pn_op1), 0, 2);
    cabecera->addWidget(OPERADOR, 0, 3);
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha :"), pn_op1), 0, 4);
    cabecera->addWidget(FECHA, 0, 5);
    cabecera->addWidget(btn_calendario, 0, 6);
    cabecera->addWidget(img_fecha, 0, 7);
    cabecera->addWidget(new QLabel(QStringLiteral("Factura Nº"), pn_op1), 0, 8);
    cabecera->addWidget(FACTURA, 0, 9);
    cabecera->addWidget(BTN_BORRAFAC, 0, 10);
    cabecera->addWidget(bsSkinSpeedButton5, 0, 11);
    if (CLIENTE) {
        cabecera->addWidget(new QLabel(QStringLiteral("Cliente :"), pn_op1), 1, 0);
        cabecera->addWidget(CLIENTE, 1, 1);
        cabecera->addWidget(btn_busca_cli, 1, 9);
        cabecera->addWidget(D_NOMBRE, 1, 2, 1, 5);
        cabecera->addWidget(D_PUNTOS, 1, 7);
        cabecera->addWidget(pn_exento, 1, 8);
    }

    const std::pair<QLineEdit*, QStringList> anchos[] = {
        {N_ALBARAN, {QStringLiteral("999999")}},
        {OPERADOR, {QStringLiteral("99")}},
        {FECHA, {QStringLiteral("30/12/2014")}},
        {FACTURA, {QStringLiteral("00000000")}},
    };
    for (const auto& [caja, muestras] : anchos) AnchoJusto(caja, muestras);
    if (CLIENTE) AnchoJusto(CLIENTE, {QStringLiteral("999999")});

    auto* linea = new QHBoxLayout(Panel1);
    linea->setContentsMargins(2, 2, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_bascula, CDBEdit1, CDBEdit2, CDBEdit3, CDBEdit4, C_DTO, CDBEdit5})
        linea->addWidget(w);

    // The tax breakdown: each rate's caption over its amount, net bases above, taxes below.
    auto* totales = new QGridLayout(Panel2);
    totales->setContentsMargins(4, 2, 4, 2);
    totales->setVerticalSpacing(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const int c = static_cast<int>(i);
        totales->addWidget(lb_neto[i], 0, c);
        totales->addWidget(importe_neto[i], 1, c);
        totales->addWidget(lb_iva[i], 2, c);
        totales->addWidget(importe_iva[i], 3, c);
        for (QLabel* l : {importe_neto[i], importe_iva[i]}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setStyleSheet(QStringLiteral("color: black;"));
            AnchoMinimo(l, {QStringLiteral("-99.999,99")});
        }
    }
    totales->addWidget(new QLabel(QStringLiteral("Dto. %"), Panel2), 0, 4);
    totales->addWidget(DTO, 1, 4);
    AnchoJusto(DTO, {QStringLiteral("-99")});
    // The sale's amount in large bold figures, readable from the customer's side too, and
    // room for the usual totals from the start: a total one digit longer than the last does
    // not lay the panel out and draw it again at the scan.
    total->setStyleSheet(QStringLiteral("color: navy; font-size: 30px; font-weight: bold;"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AnchoMinimo(total, {QStringLiteral("-99.999,99")});
    totales->addWidget(total, 0, 5, 4, 1);
    totales->setColumnStretch(5, 1);
    // The payment takes a band of its own under the totals: the window keeps its size.
    auto* pago = new QHBoxLayout(pn_total);
    pago->setContentsMargins(4, 2, 4, 2);
    auto* botonesPago = new QVBoxLayout;
    botonesPago->setObjectName(QStringLiteral("pn_botones_cobro"));
    botonesPago->addWidget(pn_imagen1);
    botonesPago->addWidget(pn_imagen2);
    botonesPago->addWidget(gb_impagados);
    botonesPago->addWidget(btn_fin1);
    botonesPago->addStretch();
    pago->addLayout(botonesPago);
    auto* impagados = new QHBoxLayout(gb_impagados);
    impagados->addWidget(IMP_CLIENTE);
    impagados->addWidget(IMP_PTE);
    if (btn_impagado) impagados->addWidget(btn_impagado);

    auto* estado = new QHBoxLayout(statusp_0->parentWidget());
    estado->setContentsMargins(2, 0, 2, 0);
    estado->addWidget(statusp_0, 1);
    estado->addWidget(statusp_1, 2);
    estado->addWidget(statusp_2, 1);
    estado->addWidget(RecNoLabel1);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 2);
    todo->setSpacing(2);
    todo->addWidget(pn_botones);
    todo->addWidget(pn_op1);
    todo->addWidget(Panel1);
    todo->addWidget(p_datos, 1);
    todo->addWidget(Panel2);
    todo->addWidget(pn_total);
    todo->addWidget(statusp_0->parentWidget());
    // The notice and the calendar are laid over the screen when they show (MostrarEncima).
    resize(800, 600);
    CrearControlesLinea();
}

void TfVenta::Conectar()
{
    N_ALBARAN->SetDataSource(&DT_CAB);
    N_ALBARAN->SetDataField("N_ALBARAN");
    OPERADOR->SetDataSource(&DT_CAB);
    OPERADOR->SetDataField("OPERADOR");
    FECHA->SetDataSource(&DT_CAB);
    FECHA->SetDataField("FECHA");
    FACTURA->SetDataSource(&DT_CAB);
    FACTURA->SetDataField("FACTURA");
    if (CLIENTE) {
        CLIENTE->SetDataSource(&DT_CAB);
        CLIENTE->SetDataField("CLIENTE");
        D_NOMBRE->SetDataSource(&DT_CAB);
        D_NOMBRE->SetDataField("D_NOMBRE");
        D_PUNTOS->SetDataSource(&DT_CAB);
        D_PUNTOS->SetDataField("D_PUNTOS");
    }
    const std::pair<datamodel::forms::TCDBEdit*, const char*> lineas[] = {
        {CDBEdit1, "CANTIDAD"}, {CDBEdit2, "REFERENCIA"}, {CDBEdit3, "DESCRIPCIO"}, {C_DTO, "DTO"}};
    for (const auto& [edit, field] : lineas) {
        edit->SetDataSource(&DT_DET);
        edit->SetDataField(field);
    }
    CDBEdit4->SetDataSource(&DT_DET);
    CDBEdit5->SetDataSource(&DT_DET);
    p_datos->SetDataSource(&DT_DET);
    RecNoLabel1->SetDataSource(&DT_CAB);
    DTO->SetDataSource(&DT_CAB);
    DTO->SetDataField("DTO");
    total->SetDataSource(&DT_CAB);
    total->SetDataField("TOTAL_EU");
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        importe_neto[i]->SetDataSource(&DT_CAB);
        importe_neto[i]->SetDataField("NETO" + n + "_EU");
        importe_iva[i]->SetDataSource(&DT_CAB);
        importe_iva[i]->SetDataField("IVA" + n + "_EU");
    }
    DT_CAB.OnDataChange = [this](platform::DataSource&, platform::Field* field) {
        if (!field) CabeceraCambiada();
    };
    DT_CAB.OnStateChange = [this](platform::DataSource&) {
        CabeceraCambiada();
        MarcarVentaEnCurso();
    };
    DT_DET.SetAutoEdit(false);
    // A button's handler runs guarded: an engine error is reported, never thrown through Qt.
    auto al = [this](QPushButton* b, void (TfVenta::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] {
            Manejando m(enManejador_);
            platform::guarded([&] { (this->*handler)(); });
        });
    };
    al(btn_calendario, &TfVenta::btn_calendarioClick);
    al(btn_insertar, &TfVenta::btn_insertarClick);
    al(btn_cliente, &TfVenta::btn_clienteClick);
    al(bsSkinSpeedButton5, &TfVenta::bsSkinSpeedButton5Click);
    if (btn_busca_cli) al(btn_busca_cli, &TfVenta::Busca_cli);
    ConectarLinea();
    ConectarFactura();
    al(Btn_modificar, &TfVenta::Btn_modificarClick);
    al(Btn_borrar, &TfVenta::Btn_borrarClick);
    al(Btn_Busca, &TfVenta::Btn_BuscaClick);
    al(btn_articulos, &TfVenta::btn_articulosClick);
    al(btn_salir, &TfVenta::btn_salirClick);
    al(Btn_anterior, &TfVenta::Btn_anteriorClick);
    al(Btn_Siguiente, &TfVenta::Btn_SiguienteClick);
    al(Btn_ultimo, &TfVenta::Btn_ultimoClick);
    al(Btn_inicio, &TfVenta::Btn_inicioClick);
    al(Btn_Imprimir_t_copia, &TfVenta::Btn_Imprimir_t_copiaBoton);
    connect(bsSkinMonthCalendar1, &QCalendarWidget::clicked, this, [this](QDate d) { DiaElegido(d); });
}

void TfVenta::MostrarEncima(QWidget* panel, QWidget* sobre, bool centrado)
{
    // Sized by what it holds, over the part of the screen it belongs to, above everything.
    panel->adjustSize();
    const QPoint origen = sobre->mapTo(this, QPoint(0, 0));
    QRect r(QPoint(0, 0), panel->sizeHint().expandedTo(panel->minimumSizeHint()));
    if (centrado) r.moveCenter(QRect(origen, sobre->size()).center());
    else r.moveTopLeft(origen + QPoint(0, sobre->height()));
    r.moveLeft(std::clamp(r.left(), 0, std::max(0, width() - r.width())));
    r.moveTop(std::clamp(r.top(), 0, std::max(0, height() - r.height())));
    panel->setGeometry(r);
    panel->show();
    panel->raise();
}

}  // namespace sales::forms
