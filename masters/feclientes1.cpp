/*
 * Lists the clients whose points pass a minimum and prints that same filtered table. The
 * constructor builds the widgets first, then opens the two tables, filters, and attaches the data
 * source last; when the opening fails it stops there, and the handlers test abiertas_ before they
 * touch the table. The buttons and the grid's keys end in the same four navigation methods. A new
 * minimum reaches the table through filtrar(). Closing and destruction both lead to
 * cerrarTablas(), which cerradas_ lets run once.
 */
#include "masters/feclientes1.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/prn_puntos.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"

namespace masters::forms {

using platform::qt::MD;

namespace {

const QString kErrorApertura = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el Fichero de Clientes.");
const QString kNadaQueImprimir = QStringLiteral(
    "Tabla de Puntos/Clientes vacia:\rNo hay registros que Imprimir para el rango seleccionado.");
constexpr int kMinimoInicial = 2000;

// Reached through DM_TABLAS on each call, so the data module has to exist; cerrarTablas() tests
// for that because it can run late, from the destructor.
engine::TDvDbf& clientes() { return datamodel::DM_TABLAS->TB_CLIENTES; }
engine::TDvDbf& fpagos() { return datamodel::DM_TABLAS->TB_FPAGOS; }

}  // namespace

TFE_Clientes1::TFE_Clientes1(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("FE_Clientes1"));
    setWindowTitle(QStringLiteral("Resumen acumulado puntos Clientes"));
    buildWidgets();
    buildLayout();
    buildConnections();
    try {
        // TB_FPAGOS is opened before TB_CLIENTES and closed after it. A table found active is used
        // as it stands, yet cerrarTablas() closes it too.
        for (engine::TDvDbf* t : {&fpagos(), &clientes()}) {
            if (!t->Active()) {
                t->SetHideDeletedRecs(true);
                t->Open();
            }
        }
        abiertas_ = fpagos().Active() && clientes().Active();
    } catch (...) {
        abiertas_ = false;
    }
    if (!abiertas_) {
        MD()->MessageDlg(kErrorApertura, platform::qt::mtError, platform::qt::mbOK);
        return;
    }
    // Filtering before the source is attached means the grid's first contents are already the
    // filtered clients.
    filtrar("Puntos > " + engine::FilterNumberLiteral(kMinimoInicial, 0));
    fuente_.SetDataSet(&clientes());
    DBGrid1->setFocus();
}

TFE_Clientes1::~TFE_Clientes1()
{
    // For a form destroyed without having been closed. After a normal close the source is already
    // detached and cerradas_ makes cerrarTablas() return at once.
    fuente_.SetDataSet(nullptr);
    cerrarTablas();
}

void TFE_Clientes1::buildWidgets()
{
    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{"IDEM_PTOS", QStringLiteral("Cod.Tarjeta"), 110},
                         {"CODIGO", QStringLiteral("Código"), 70},
                         {"NOMBRE", QStringLiteral("Nombre"), 300},
                         {"PUNTOS", QStringLiteral("Puntos"), 80},
                         {"ULT_COMPRA", QStringLiteral("Ult. Compra"), 90}});
    DBGrid1->SetDataSource(&fuente_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BTN_INICIO = BotonTecla(this, "BTN_INICIO", QStringLiteral("Inicio"), true);
    BTN_REPAG = BotonTecla(this, "BTN_REPAG", QStringLiteral("Re.Pag."), true);
    BTN_AVPAG = BotonTecla(this, "BTN_AVPAG", QStringLiteral("Av.Pag."), true);
    BTN_FIN = BotonTecla(this, "BTN_FIN", QStringLiteral("Fin"), true);
    BTN_IMPRIMIR = BotonTecla(this, "BTN_IMPRIMIR", QStringLiteral("Imprimir"), true);
    BTN_SALIR = BotonTecla(this, "BTN_SALIR", QStringLiteral("Salir"), true);
    SE_PUNTOS = new QSpinBox(this);
    SE_PUNTOS->setObjectName(QStringLiteral("SE_PUNTOS"));
    SE_PUNTOS->setRange(0, 9999999);
    SE_PUNTOS->setSingleStep(1);
    SE_PUNTOS->setValue(kMinimoInicial);
    LB_PUNTOS = new QLabel(QStringLiteral(" puntos"), this);
    LB_PUNTOS->setObjectName(QStringLiteral("LB_PUNTOS"));
    LB_PUNTOS->setCursor(Qt::PointingHandCursor);
}

void TFE_Clientes1::buildLayout()
{
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    auto* minimo = new QHBoxLayout;
    minimo->addWidget(new QLabel(QStringLiteral(" Mostrar clientes con un mínimo de "), this));
    minimo->addWidget(SE_PUNTOS);
    minimo->addWidget(LB_PUNTOS);
    minimo->addStretch(1);
    v->addLayout(minimo);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {BTN_INICIO, BTN_REPAG, BTN_AVPAG, BTN_FIN, BTN_IMPRIMIR, BTN_SALIR}) botones->addWidget(b);
    v->addLayout(botones);
    resize(700, 480);
}

void TFE_Clientes1::buildConnections()
{
    LB_PUNTOS->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(BTN_INICIO, &QPushButton::clicked, this, &TFE_Clientes1::onFirst);
    connect(BTN_REPAG, &QPushButton::clicked, this, &TFE_Clientes1::onPrior);
    connect(BTN_AVPAG, &QPushButton::clicked, this, &TFE_Clientes1::onNext);
    connect(BTN_FIN, &QPushButton::clicked, this, &TFE_Clientes1::onLast);
    connect(BTN_IMPRIMIR, &QPushButton::clicked, this, &TFE_Clientes1::Imprimir);
    connect(BTN_SALIR, &QPushButton::clicked, this, &TFE_Clientes1::close);
}

// abiertas_ is tested first, so after a failed opening the table is not asked for its state. In
// any state but Browse a move is ignored, which keeps the buttons from leaving a record being
// edited.
bool TFE_Clientes1::navegable() const { return abiertas_ && clientes().State() == platform::DataSetState::Browse; }

void TFE_Clientes1::onFirst()
{
    if (navegable()) platform::guarded([] { clientes().First(); });
}
void TFE_Clientes1::onPrior()
{
    if (navegable()) platform::guarded([] { clientes().Prior(); });
}
void TFE_Clientes1::onNext()
{
    if (navegable()) platform::guarded([] { clientes().Next(); });
}
void TFE_Clientes1::onLast()
{
    if (navegable()) platform::guarded([] { clientes().Last(); });
}

void TFE_Clientes1::filtrar(const std::string& filtro)
{
    // The record the table stood on may not pass the new filter, so the position goes to the first
    // one that does.
    platform::guarded([&] {
        clientes().SetFilterTo(filtro);
        clientes().First();
    });
    filtro_ = filtro;
}

void TFE_Clientes1::Aplicar()
{
    if (!abiertas_) return;
    // Clicking a label does not take the focus from the spin box, so a number still being typed is
    // turned into its value here. With 500 typed over 2000, the filter is made from 500.
    SE_PUNTOS->interpretText();
    filtrar("Puntos >=" + engine::FilterNumberLiteral(SE_PUNTOS->value(), 0));
}

void TFE_Clientes1::Imprimir()
{
    if (!abiertas_) return;
    // Stays 0 if the count does not complete, and then the message is shown and nothing is
    // printed.
    int cuantos = 0;
    platform::guarded([&] { cuantos = clientes().GetFilteredCount(); });
    if (cuantos == 0) {
        MD()->MessageDlg(kNadaQueImprimir, platform::qt::mtCustom, platform::qt::mbOK);
        return;
    }
    TprnPuntos listado(clientes());
    datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
}

bool TFE_Clientes1::eventFilter(QObject* o, QEvent* e)
{
    if (o == LB_PUNTOS && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Aplicar();
        return true;
    }
    // The grid's page keys move through the clients, as the buttons do.
    if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        // Returning true keeps the key from the grid's own handling, even when navegable() refuses
        // the move.
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Home: onFirst(); return true;
        case Qt::Key_PageUp: onPrior(); return true;
        case Qt::Key_PageDown: onNext(); return true;
        case Qt::Key_End: onLast(); return true;
        default: break;
        }
    }
    return TFormBase::eventFilter(o, e);
}

bool TFE_Clientes1::recordBeingEdited() const
{
    if (!abiertas_ || cerradas_) return false;
    const platform::DataSetState s = clientes().State();
    return platform::isEditState(s);
}

void TFE_Clientes1::cerrarTablas()
{
    // The flag is set before any closing, so a second call, from the destructor after
    // closeEvent(), does nothing.
    if (cerradas_ || !datamodel::DM_TABLAS) return;
    cerradas_ = true;
    // A filter was set only if both tables opened.
    if (abiertas_) {
        // The data module's table is left as it was found: no filter.
        platform::guarded([] { clientes().SetFilterTo(""); });
        filtro_.clear();
    }
    for (engine::TDvDbf* t : {&clientes(), &fpagos()}) platform::guarded([t] { t->Close(); });
}

void TFE_Clientes1::closeEvent(QCloseEvent* e)
{
    if (recordBeingEdited()) {
        MD()->MessageDlg(closeRefusedText(), platform::qt::mtError, platform::qt::mbOK);
        e->ignore();
        return;
    }
    TFormBase::closeEvent(e);
    // The base class may refuse the close; the source and the tables are let go only once it is
    // accepted, so a form that stays open keeps its data.
    if (e->isAccepted()) {
        fuente_.SetDataSet(nullptr);
        cerrarTablas();
    }
}

}  // namespace masters::forms
