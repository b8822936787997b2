/*
 * Asks for a range of suppliers or dates and which payments to list, then previews them as a
 * report. The choices and the two bounds become a filter, which is set on the payments table
 * before the report reads it. That table is the shared one of the data module, so its order and
 * filter are changed for whoever else uses it. For that reason closing or destroying the dialog
 * clears the filter and puts the order back to Datos_1.
 */
#include "purchasing/fimp_caja.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "purchasing/prn_rcaja.h"

namespace purchasing::forms {

namespace {
engine::TDvDbf& pagos() { return datamodel::DM_TABLAS->TB_PAGOS; }
}  // namespace

TF_IMP_caja::TF_IMP_caja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_IMP_caja"));
    setWindowTitle(QStringLiteral("\"Pagos por Caja\""));
    buildWidgets();
    buildLayout();
    buildConnections();
    platform::guarded([] { pagos().SetOrderToTag("Datos_1"); });
}

// Covers a dialog destroyed without passing through done; otherwise restablecer finds its flag set
// and does nothing.
TF_IMP_caja::~TF_IMP_caja() { restablecer(); }

void TF_IMP_caja::buildWidgets()
{
    auto radio = [this](const char* nombre, const QString& texto) {
        auto* r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nombre));
        return r;
    };
    RB_PROVEEDOR = radio("RB_PROVEEDOR", QStringLiteral("por &Proveedor"));
    RB_FECHA = radio("RB_FECHA", QStringLiteral("por &Fecha"));
    RB_TODOS = radio("RB_TODOS", QStringLiteral("Imprimir &Todos los Pagos"));
    RB_REALIZADOS = radio("RB_REALIZADOS", QStringLiteral("Imprimir solo los Pagos &Realizados"));
    // Alt+P chooses the supplier selection: the pending payments answer to Alt+N.
    RB_PENDIENTES = radio("RB_PENDIENTES", QStringLiteral("Imprimir solo los Pagos Pe&ndientes"));
    // Two exclusive groups, so that choosing supplier or date does not uncheck the kind of
    // payments to print.
    auto* seleccion = new QButtonGroup(this);
    seleccion->addButton(RB_PROVEEDOR);
    seleccion->addButton(RB_FECHA);
    auto* que = new QButtonGroup(this);
    for (QRadioButton* r : {RB_TODOS, RB_REALIZADOS, RB_PENDIENTES}) que->addButton(r);
    RB_PROVEEDOR->setChecked(true);
    RB_TODOS->setChecked(true);
    auto limite = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(50);
        // The lambda reads the selection when it is called, so one filter object serves both
        // modes: digits are asked for by supplier, while dates need their separators.
        new masters::forms::TFiltroTeclas(e, masters::forms::TFiltroTeclas::Digitos(),
                                          [this] { return Seleccion() == SeleccionPor::Proveedor; });
        return e;
    };
    EDIT1 = limite("EDIT1");
    EDIT2 = limite("EDIT2");
    Btn_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    Btn_Imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));
    Btn_Salir = new QPushButton(QStringLiteral("&Salir"), this);
    Btn_Salir->setObjectName(QStringLiteral("Btn_Salir"));
    // With autoDefault on, Enter would press whichever button QDialog took as default. Off, Enter
    // reaches keyPressEvent and prints, even with the focus on Btn_Salir.
    for (QPushButton* b : {Btn_Imprimir, Btn_Salir}) b->setAutoDefault(false);
}

void TF_IMP_caja::buildLayout()
{
    auto grupo = [this](const QString& titulo, std::initializer_list<QRadioButton*> botones) {
        auto* g = new QGroupBox(titulo, this);
        auto* v = new QVBoxLayout(g);
        for (QRadioButton* b : botones) v->addWidget(b);
        return g;
    };
    auto* limites = new QFormLayout;
    limites->addRow(QStringLiteral("Desde......:"), EDIT1);
    limites->addRow(QStringLiteral("Hasta.......:"), EDIT2);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Btn_Imprimir);
    botones->addWidget(Btn_Salir);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grupo(QStringLiteral("Selección"), {RB_PROVEEDOR, RB_FECHA}));
    v->addWidget(grupo(QStringLiteral("Imprimir"), {RB_TODOS, RB_REALIZADOS, RB_PENDIENTES}));
    v->addLayout(limites);
    v->addLayout(botones);
}

void TF_IMP_caja::buildConnections()
{
    // A click on either group applies the selection again, resetting the bounds.
    for (QRadioButton* r : {RB_PROVEEDOR, RB_FECHA, RB_TODOS, RB_REALIZADOS, RB_PENDIENTES})
        connect(r, &QRadioButton::clicked, this, [this] { AplicarSeleccion(); });
    // The bounds are shown in capitals, as typed in date mode too.
    for (QLineEdit* e : {EDIT1, EDIT2}) {
        // setText sends the cursor to the end, so its place is put back for typing in the middle
        // of the text. It does not emit textEdited, so this handler does not call itself.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
        // Lets eventFilter see Enter before the box does.
        e->installEventFilter(this);
    }
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(Btn_Salir, &QPushButton::clicked, this, [this] { reject(); });
}

// Supplier is the fallback whenever the date button is not checked.
SeleccionPor TF_IMP_caja::Seleccion() const { return RB_FECHA->isChecked() ? SeleccionPor::Fecha : SeleccionPor::Proveedor; }

PagosListados TF_IMP_caja::Listados() const
{
    if (RB_REALIZADOS->isChecked()) return PagosListados::Realizados;
    if (RB_PENDIENTES->isChecked()) return PagosListados::Pendientes;
    return PagosListados::Todos;
}

// setChecked does not emit clicked, so the selection has to be applied by hand. The kind of
// payments chosen is left as it was.
void TF_IMP_caja::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RB_PROVEEDOR->setChecked(true);
    AplicarSeleccion();
    EDIT1->setFocus();
}

// Sets the table's order and the starting bounds together, overwriting whatever was typed. By
// supplier the range runs from 0 to 999999; by date both bounds are the work date, so an untouched
// form asks for that single day.
void TF_IMP_caja::AplicarSeleccion()
{
    if (Seleccion() == SeleccionPor::Proveedor) {
        platform::guarded([] { pagos().SetOrderToTag("Datos_2"); });
        EDIT1->setText(QStringLiteral("0"));
        EDIT2->setText(QStringLiteral("999999"));
    } else {
        platform::guarded([] { pagos().SetOrderToTag("Datos_1"); });
        const QString hoy = QString::fromStdString(platform::dateToStr(masters::Menu().FechaTrabajo));
        EDIT1->setText(hoy);
        EDIT2->setText(hoy);
    }
}

// The bounds are checked before the table is touched: a refused entry shows its message, returns
// to the first box and leaves the current filter alone.
void TF_IMP_caja::Imprimir()
{
    const FiltroPagos f = FiltroSeleccion(Seleccion(), Listados(), EDIT1->text().toStdString(), EDIT2->text().toStdString(),
                                          masters::Menu().FechaTrabajo);
    if (!f.ok()) {
        platform::qt::MD()->MessageDlg(QString::fromUtf8(f.mensaje.c_str()), platform::qt::mtInformation,
                                       platform::qt::mbOK);
        EDIT1->setFocus();
        return;
    }
    std::array<platform::Money, 4> tasas;
    // Tax types count from 1 and the array from 0, so tasas[0] holds type 1 and tasas[3] type 4.
    for (std::size_t n = 0; n < 4; ++n) tasas[n] = masters::TasaIva(static_cast<long long>(n) + 1);
    const bool hecho = platform::guarded([&] {
        engine::TDvDbf& t = pagos();
        t.SetFilterTo("");
        t.SetFilterTo(f.filtro);
        // Noted only once the table has taken the filter; an exception in SetFilterTo leaves the
        // previous value.
        ultimoFiltro_ = f.filtro;
        // After the filter, so the report starts on the first payment that meets it.
        t.First();
        // The source and the report are locals that the preview uses, so it must finish inside
        // this block; the modal call waits for that.
        report::DataSetSource fuente(t, QStringLiteral("TB_PAGOS"));
        Tprn_r_Caja listado(&fuente, tasas, masters::Menu());
        datamodel::forms::TQRStandardPreview::ShowModal(listado, this);
    });
    // After an exception the dialog stays open with its bounds, ready for another try.
    if (hecho) accept();
}

void TF_IMP_caja::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Imprimir();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_IMP_caja::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Imprimir();
            // Consumes the key; passed on, it could reach keyPressEvent and print a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// accept and reject both end here, so the table is put back before the code that opened the dialog
// goes on.
void TF_IMP_caja::done(int r)
{
    restablecer();
    QDialog::done(r);
}

void TF_IMP_caja::restablecer()
{
    if (restablecida_) return;
    // Set before the work, so a failed attempt is not repeated by the destructor.
    restablecida_ = true;
    platform::guarded([] {
        engine::TDvDbf& t = pagos();
        // A table already closed has no filter or order to put back.
        if (!t.Active()) return;
        t.SetFilterTo("");
        t.SetOrderToTag("Datos_1");
    });
}

}  // namespace purchasing::forms
