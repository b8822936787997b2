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

#include "datamodel/cajadato.h"
#include "datamodel/cdbedit.h"
#include "datamodel/recnolbl.h"
#include "masters/botones.h"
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

// A key button (masters::forms::BotonTecla, taking no focus from the fields and never acting
// on Enter: the keyboard drives the screen), as narrow as its caption allows: the screen's
// keys all fit across 800 pixels.
QPushButton* comoTecla(QPushButton* b)
{
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
    b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    return b;
}

QLabel* etiqueta(QWidget* parent, const QByteArray& name, const QString& caption)
{
    return named(new QLabel(caption, parent), name.constData());
}

}  // namespace

void TfVenta::CrearControles()
{
    using datamodel::forms::TCDBEdit;

    // The header's pieces the base made from the description (FilasCabecera).
    operador_ = caja("OPERADOR");
    caja("FACTURA")->setEnabled(false);
    if (tipo_.conCliente) {
        cliente_ = caja("CLIENTE");
        cliente_->SetSeleccionAlEntrar(true);  // the client number is typed over the "0"
        avisoExento_ = panelCabecera()->findChild<QLabel*>(QStringLiteral("pn_exento"));
        avisoExento_->hide();
    }
    boton("btn_calendario")->hide();
    // Its buttons as the key bar's.
    for (const char* b : {"btn_calendario", "BTN_BORRAFAC", "bsSkinSpeedButton5", "btn_busca_cli"})
        if (QPushButton* p = boton(b)) comoTecla(p);
    calendario_ = named(new QCalendarWidget(this), "bsSkinMonthCalendar1");
    calendario_->hide();

    avisoReferencia_ = named(new QFrame(this), "pn_Ref");
    avisoReferencia_->setFrameShape(QFrame::Box);
    avisoReferencia_->setLineWidth(2);
    avisoReferencia_->setAutoFillBackground(true);
    avisoReferencia_->setStyleSheet(
        QStringLiteral("QFrame#pn_Ref { background-color: #FFFFCC; border: 2px solid darkred; }"));
    auto* noExiste = named(
        new QLabel(QStringLiteral("¡NO EXISTE ESA REFERENCIA!\nPulse ESCAPE para continuar........"), avisoReferencia_),
        "lb_noexiste");
    noExiste->setAlignment(Qt::AlignCenter);
    noExiste->setStyleSheet(QStringLiteral("color: darkred; font-size: 18px; font-weight: bold;"));
    (new QVBoxLayout(avisoReferencia_))->addWidget(noExiste);
    avisoReferencia_->hide();

    CrearTotales();
    panelCobro_ = named(new QFrame(this), "pn_total");

    panelCobro_->hide();
    imagenCobro_ = etiqueta(panelCobro_, "pn_imagen1", QString());
    imagenPuntos_ = etiqueta(panelCobro_, "pn_imagen2", QString());
    grupoPendientes_ = named(new QGroupBox(QStringLiteral("Control Ptes. de Cobro"), panelCobro_), "gb_impagados");
    pendienteCliente_ = named(new QLineEdit(grupoPendientes_), "IMP_CLIENTE");
    pendienteImporte_ = named(new QLineEdit(grupoPendientes_), "IMP_PTE");
    btnPendiente_ = comoTecla(
        masters::forms::BotonTecla(panelCobro_, "btn_fin1", QStringLiteral(" &Cobro Pendiente"), true));
    if (tipo_.EsContado())
        btnImpagados_ = comoTecla(masters::forms::BotonTecla(grupoPendientes_, "btn_impagado", QStringLiteral("..."), true));

    panelEstado_ = named(new QFrame(this), "pn_estado");
    estadoCambio_ = etiqueta(panelEstado_, "statusp_2", QString());
}

void TfVenta::Disponer()
{
    barraTeclas_ = named(new QWidget(this), "pn_botones");
    auto* botones = new QHBoxLayout(barraTeclas_);
    botones->setContentsMargins(2, 2, 2, 2);
    botones->setSpacing(2);
    // The base's key buttons, with the screen's own padding and widths.
    for (const documents::forms::BotonBarra& t : descripcion().botones) comoTecla(boton(t.nombre))->setStyleSheet(QString());
    for (const char* b :
         {"btn_insertar", "Btn_borrar", "Btn_modificar", "btn_cliente", "btn_factura", "btn_articulos", "Btn_Imprimir_tr",
          "Btn_Imprimir_t", "Btn_Imprimir_t_copia", "Btn_Busca", "Btn_Imprimir_A", "btn_dev", "btn_cajon", "btn_salir"})
        botones->addWidget(boton(b));
    botones->addStretch();
    for (const char* b : {"Btn_inicio", "Btn_anterior", "Btn_Siguiente", "Btn_ultimo"}) botones->addWidget(boton(b));
    // The lines grid takes the focus like any other control of the screen. The base made the
    // line's boxes and the grid before the header's controls: they follow the header and its
    // calendar again, the grid after the boxes, so that Tab and Enter go where they always
    // went. (Qt orders only controls that may take the focus: the boxes are closed after.)
    rejilla_->setFocusPolicy(Qt::StrongFocus);
    QWidget* antes = calendario_;
    for (QWidget* w : std::initializer_list<QWidget*>{cantidad_, referencia_, descripcion_, precio_, descuentoLinea_,
                                                      importe_, rejilla_}) {
        QWidget::setTabOrder(antes, w);
        antes = w;
    }

    const std::pair<QLineEdit*, QStringList> anchos[] = {
        {caja("N_ALBARAN"), {QStringLiteral("999999")}},
        {operador_, {QStringLiteral("99")}},
        {caja("FECHA"), {QStringLiteral("30/12/2014")}},
        {caja("FACTURA"), {QStringLiteral("00000000")}},
    };
    for (const auto& [caja, muestras] : anchos) AnchoJusto(caja, muestras);
    if (cliente_) AnchoJusto(cliente_, {QStringLiteral("999999")});

    panelLinea_->layout()->setContentsMargins(2, 2, 2, 2);
    comoTecla(btnBascula_);

    // The payment takes a band of its own under the totals: the window keeps its size.
    auto* pago = new QHBoxLayout(panelCobro_);
    pago->setContentsMargins(4, 2, 4, 2);
    auto* botonesPago = new QVBoxLayout;
    botonesPago->setObjectName(QStringLiteral("pn_botones_cobro"));
    botonesPago->addWidget(imagenCobro_);
    botonesPago->addWidget(imagenPuntos_);
    botonesPago->addWidget(grupoPendientes_);
    botonesPago->addWidget(btnPendiente_);
    botonesPago->addStretch();
    pago->addLayout(botonesPago);
    auto* impagados = new QHBoxLayout(grupoPendientes_);
    impagados->addWidget(pendienteCliente_);
    impagados->addWidget(pendienteImporte_);
    if (btnImpagados_) impagados->addWidget(btnImpagados_);

    auto* estado = new QHBoxLayout(panelEstado_);
    estado->setContentsMargins(2, 0, 2, 0);
    estado->addWidget(barra().izquierda, 1);
    estado->addWidget(barra().derecha, 2);
    estado->addWidget(estadoCambio_, 1);
    estado->addWidget(barra().posicion);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 2);
    todo->setSpacing(2);
    todo->addWidget(barraTeclas_);
    todo->addWidget(panelCabecera());
    todo->addWidget(panelLinea_);
    todo->addWidget(rejilla_, 1);
    todo->addWidget(panelTotales_);
    todo->addWidget(panelCobro_);
    todo->addWidget(panelEstado_);
    // The notice and the calendar are laid over the screen when they show (MostrarEncima).
    resize(800, 600);
    CrearControlesLinea();
}

void TfVenta::Conectar()
{
    DT_CAB.OnDataChange = [this](platform::DataSource&, platform::Field* field) {
        if (!field) CabeceraCambiada();
    };
    DT_CAB.OnStateChange = [this](platform::DataSource&) {
        CabeceraCambiada();
        MarcarVentaEnCurso();
    };
    // The header goes into edit by itself when typed into (the base's documents do not).
    DT_CAB.SetAutoEdit(true);
    DT_DET.SetAutoEdit(false);
    ConectarLinea();
    ConectarFactura();
    connect(calendario_, &QCalendarWidget::clicked, this, [this](QDate d) { DiaElegido(d); });
}

void TfVenta::CrearTotales()
{
    // The tax breakdown: each rate's caption over its amount, net bases above, taxes below;
    // beside them the whole sale's discount and the sale's amount.
    panelTotales_ = named(new QFrame(this), "Panel2");
    auto* totales = new QGridLayout(panelTotales_);
    totales->setContentsMargins(4, 2, 4, 2);
    totales->setVerticalSpacing(0);
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        const auto c = static_cast<std::size_t>(i);
        rotulosNeto_[c] = etiqueta(panelTotales_, "lb_neto" + n, QString());
        // The design captions: the third and fourth repeat the first two.
        rotulosIva_[c] = etiqueta(panelTotales_, "lb_iva" + n, QStringLiteral("IVA_%1").arg(i % 2 + 1));
        totales->addWidget(rotulosNeto_[c], 0, i);
        totales->addWidget(rotulosIva_[c], 2, i);
    }
    // An amount of the header, right-aligned and as wide as the usual amounts from the start.
    auto importe = [this](const QByteArray& nombre, const char* campo, const QString& estilo) {
        auto* l = named(new platform::qt::TDBText(panelTotales_), nombre.constData());
        l->SetDataSource(&DT_CAB);
        l->SetDataField(campo);
        l->setStyleSheet(estilo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AnchoMinimo(l, {QStringLiteral("-99.999,99")});
        return l;
    };
    // The header's net base and tax of each rate (NETO1_EU .. NETO4_EU, IVA1_EU .. IVA4_EU).
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        for (const auto& [campo, fila] : {std::pair{"NETO" + n + "_EU", 1}, std::pair{"IVA" + n + "_EU", 3}})
            totales->addWidget(importe(campo, campo.constData(), QStringLiteral("color: black;")), fila, i);
    }
    descuentoVenta_ = datamodel::forms::CajaDato(panelTotales_, &DT_CAB, "DTO", "DTO");
    descuentoVenta_->SetMaxLength(2);
    AnchoJusto(descuentoVenta_, {QStringLiteral("-99")});
    // The sale's amount in large bold figures, readable from the customer's side too, and
    // room for the usual totals from the start: a total one digit longer than the last does
    // not lay the panel out and draw it again at the scan. A click on it ends line entry.
    total_ = importe("total", "TOTAL_EU", QStringLiteral("color: navy; font-size: 30px; font-weight: bold;"));
    total_->setCursor(Qt::PointingHandCursor);
    totales->addWidget(new QLabel(QStringLiteral("Dto. %"), panelTotales_), 0, 4);
    totales->addWidget(descuentoVenta_, 1, 4);
    totales->addWidget(total_, 0, 5, 4, 1);
    totales->setColumnStretch(5, 1);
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
