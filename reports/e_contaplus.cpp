/*
 * Runs the form that exports sales invoices to accounting files. On its first show the settings
 * record is put into editing under a network lock, which is held until the form closes. Starting
 * the export filters both invoice tables by date or invoice number, reads the settings from the
 * record, hands the tables to ExportacionContable and then opens the written files read only in
 * two grids. The invoice, customer and settings tables belong to the data module, so closing
 * cancels pending edits, frees the lock, detaches the data sources, clears the filters and closes
 * the tables, in that order.
 */
#include "reports/e_contaplus.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_bloqueos.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dvdialog.h"
#include "platform/qt/messagebox.h"
#include "reports/exportacontable.h"
#include "reports/formatotienda.h"
#include "reports/tiposeleccion.h"

namespace reports::forms {

namespace {

// These tables live in the data module, not in the form, so an order, filter or open state set
// through them outlasts the form unless closeEvent undoes it.
engine::TDvDbf& contable() { return datamodel::DM_TABLAS->TB_CONTABLE; }
engine::TDvDbf& facCdto() { return datamodel::DM_TABLAS->TB_FAC_CDTO; }
engine::TDvDbf& facCtdo() { return datamodel::DM_TABLAS->TB_FAC_CTDO; }
engine::TDvDbf& clientes() { return datamodel::DM_TABLAS->TB_CLIENTES; }

// Table and message texts are ANSI while Qt's are Unicode; both conversions go through UTF-8.
QString deAnsi(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }
std::string aAnsi(const QString& s) { return platform::utf8ToAnsi(s.toStdString()); }

const char* const kTexto[] = {
    "La  exportación de  datos contables  nos permite  introducir los datos  de facturación de nuestro  TPV en el ",
    "diario de contabilidad de SP Contaplus: ",
    "- No podran exportarse asientos cuyas fechas queden fuera de las de Principio y Final   del ejercicio.",
    "- No podran importarse partidas de regularizacion de IVA.",
    "- Como  los  asientos exportados  se   colocan  siempre   detras de  los  ya  existentes, independientemente ",
    "  de   las   fechas  que  pudieran tener,  es  conveniente  realizar  la Renumeración de Asientos despues de ",
    "  cada exportación para que la contabilidad quede perfectamente ordenada.",
};

QLabel* etiqueta(QWidget* padre, const QString& texto, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

QPushButton* boton(QWidget* padre, const QString& texto, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    // In a dialog, Enter pressed in a line edit clicks an auto-default button; with this off, it
    // does not start an export or a save.
    b->setAutoDefault(false);
    return b;
}

// A radio group whose items are named `<group>_<n>`.
QGroupBox* grupo(QWidget* padre, const char* nombre, const QStringList& items, int columnas, QButtonGroup*& botones)
{
    auto* g = new QGroupBox(QStringLiteral("Seleccion"), padre);
    g->setObjectName(QLatin1String(nombre));
    auto* l = new QGridLayout(g);
    botones = new QButtonGroup(g);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], g);
        r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(i));
        // The id is the item's position, so the "Seleccion" group gives 0 for dates and 1 for
        // invoice numbers. The tests in tipoElegido and facturasElegidas rely on these positions.
        botones->addButton(r, i);
        // Fills row by row: with three columns, item 2 goes to row 0, column 2, and a fourth item
        // would start row 1.
        l->addWidget(r, i / columnas, i % columnas);
    }
    // idClicked is emitted for clicks and not for setChecked, so this first choice does not run
    // tipoElegido or facturasElegidas; the form's initial state has to match it by itself.
    botones->button(0)->setChecked(true);
    return g;
}

}  // namespace

TF_Exporta::TF_Exporta(QWidget* parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("F_Exporta"));
    setWindowTitle(QStringLiteral(" Exportación Datos Contables"));
    resize(780, 560);
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1);
    auto* exportacion = new QWidget;
    auto* configuracion = new QWidget;
    auto* ficheros = new QWidget;
    PageControl1->addTab(exportacion, QStringLiteral("Exportación"));
    PageControl1->addTab(configuracion, QStringLiteral("Configuración"));
    PageControl1->addTab(ficheros, QStringLiteral("Ficheros"));
    PageControl1->setTabVisible(PageControl1->addTab(new QWidget, QStringLiteral("Ficheros Exportación")), false);
    crearExportacion(exportacion);
    crearConfiguracion(configuracion);
    crearFicheros(ficheros);
    // Page 1 is "Configuración". The rates are read again each time it is opened, so the labels
    // follow the menu's current values.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) mostrarTasas();
    });
    // Comes after the pages are built: the account boxes are already tied to dtContable_, and they
    // receive their data when the table is attached to it here.
    abrirTablas();
}

TF_Exporta::~TF_Exporta()
{
    // Also covers a form destroyed without having been closed: the sources let go of their tables
    // before the members that own the exported files are destroyed.
    dtContable_.SetDataSet(nullptr);
    dtSubcta_.SetDataSet(nullptr);
    dtDiario_.SetDataSet(nullptr);
}

QString TF_Exporta::RegistroBloqueadoText()
{
    return QStringLiteral(
        "Registro Bloqueado [Red Local] :\rOtro usuario esta modificando la configuración "
        "contable o exportando.\rInténtelo más tarde.");
}

void TF_Exporta::crearExportacion(QWidget* tab)
{
    auto* l = new QVBoxLayout(tab);
    QStringList lineas;
    for (const char* t : kTexto) lineas << QString::fromUtf8(t);
    lineas << QString(87, QLatin1Char('='));
    lineas << QStringLiteral(
        "      Asegurese de tener configurado los parametros de las cuentas en la siguiente "
        "pestaña \"Configuración\".");
    auto* texto = etiqueta(tab, lineas.join(QLatin1Char('\n')), "Memo1");
    // A fixed-width font keeps the padded spaces of the text and the ruled line of 87 signs in
    // step.
    QFont fijo(QStringLiteral("Liberation Mono"));
    fijo.setPointSize(7);
    texto->setFont(fijo);
    l->addWidget(texto);

    auto* cotas = new QGridLayout;
    tickets_ = etiqueta(tab, QStringLiteral("Tickets"), "lb_tickets");
    albaranes_ = etiqueta(tab, QStringLiteral("Albaranes"), "lb_albaranes");
    cotas->addWidget(tickets_, 0, 1);
    cotas->addWidget(albaranes_, 0, 2);
    lb_1 = etiqueta(tab, QStringLiteral("Desde Fecha..:"), "lb_1");
    lb_2 = etiqueta(tab, QStringLiteral("Hasta Fecha..:"), "lb_2");
    cotas->addWidget(lb_1, 1, 0);
    cotas->addWidget(lb_2, 2, 0);
    QLineEdit** edits[] = {&EDIT1, &EDIT2, &Edit1A, &Edit2A};
    const char* nombres[] = {"EDIT1", "EDIT2", "Edit1A", "Edit2A"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(tab);
        e->setObjectName(QLatin1String(nombres[i]));
        e->setMaxLength(50);
        // Letters are taken in capitals.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString mayusculas = t.toUpper();
            if (mayusculas == t) return;
            // setText moves the cursor to the end, so its place is kept and put back; otherwise a
            // letter typed in the middle of the text would throw the cursor off. textEdited is not
            // emitted by setText, so this does not call itself.
            const int cursor = e->cursorPosition();
            e->setText(mayusculas);
            e->setCursorPosition(cursor);
        });
        *edits[i] = e;
        // The order of the array gives the place: EDIT1 and EDIT2 (0 and 1) go to rows 1 and 2 of
        // column 1, Edit1A and Edit2A (2 and 3) to the same rows of column 2.
        cotas->addWidget(e, 1 + i % 2, 1 + i / 2);
    }
    EDIT2->installEventFilter(this);
    Edit2A->installEventFilter(this);
    cotas->setColumnStretch(3, 1);
    l->addLayout(cotas);

    auto* grupos = new QHBoxLayout;
    Seleccion = grupo(tab, "Seleccion", {QStringLiteral("por &Fechas"), QStringLiteral("por F&acturas")}, 2, tipo_);
    seleccion1 = grupo(tab, "seleccion1",
                       {QStringLiteral("&Todas"), QStringLiteral("Fact. Tickets"), QStringLiteral("Fact. Albaranes")}, 3,
                       cuales_);
    grupos->addWidget(Seleccion);
    grupos->addWidget(seleccion1);
    l->addLayout(grupos);
    connect(tipo_, &QButtonGroup::idClicked, this, [this](int id) { tipoElegido(id); });
    connect(cuales_, &QButtonGroup::idClicked, this, [this](int id) { facturasElegidas(id); });

    auto* abajo = new QHBoxLayout;
    pn_op = new QFrame(tab);
    pn_op->setObjectName(QStringLiteral("pn_op"));
    pn_op->setFrameShape(QFrame::StyledPanel);
    auto* op = new QGridLayout(pn_op);
    Lb_cuentas = etiqueta(pn_op, QStringLiteral("0"), "Lb_cuentas");
    lb_apuntes = etiqueta(pn_op, QStringLiteral("0"), "lb_apuntes");
    lb_asientos = etiqueta(pn_op, QStringLiteral("0"), "lb_asientos");
    op->addWidget(etiqueta(pn_op, QStringLiteral("Cuentas .....:")), 0, 0);
    op->addWidget(Lb_cuentas, 0, 1);
    op->addWidget(etiqueta(pn_op, QStringLiteral("Apuntes......:")), 1, 0);
    op->addWidget(lb_apuntes, 1, 1);
    op->addWidget(etiqueta(pn_op, QStringLiteral("Asientos......:")), 2, 0);
    op->addWidget(lb_asientos, 2, 1);
    Label18 = etiqueta(pn_op, QStringLiteral("OPERACIÓN FINALIZADA!!!!!!!!!"), "Label18");
    Label18->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    op->addWidget(Label18, 3, 0, 1, 2);
    Label18->hide();
    // The panel stays hidden until Comenzar shows it, and Label18 inside it until an export has
    // finished.
    pn_op->hide();
    abajo->addWidget(pn_op);
    abajo->addStretch();
    btn_comenzar = boton(tab, QStringLiteral("&Comenzar"), "btn_comenzar");
    BOTON_SALIR = boton(tab, QStringLiteral("&Salir"), "BOTON_SALIR");
    abajo->addWidget(btn_comenzar, 0, Qt::AlignBottom);
    abajo->addWidget(BOTON_SALIR, 0, Qt::AlignBottom);
    l->addLayout(abajo);
    l->addStretch();
    // Qt does not support exceptions leaving a slot, so the handlers that work on tables run
    // inside guarded.
    connect(btn_comenzar, &QPushButton::clicked, this, [this] { platform::guarded([this] { Comenzar(); }); });
    connect(BOTON_SALIR, &QPushButton::clicked, this, [this] { platform::guarded([this] { Salir(); }); });
}

void TF_Exporta::crearConfiguracion(QWidget* tab)
{
    auto* g = new QGridLayout(tab);
    int fila = 0;
    // Adds one row and moves `fila` past it, so right after a call the new row is `fila - 1`; the
    // rate labels and the folder button use that to sit beside their box. The field name serves as
    // the box's object name too.
    auto campo = [&](const QString& caption, const char* field) {
        auto* e = new platform::qt::TDBEdit(tab);
        e->setObjectName(QLatin1String(field));
        e->SetDataSource(&dtContable_);
        e->SetDataField(field);
        g->addWidget(etiqueta(tab, caption), fila, 0);
        g->addWidget(e, fila, 1);
        ++fila;
        return e;
    };
    campo(QStringLiteral("Cuenta Contable Ventas Tickets"), "CTA_CTDO");
    campo(QStringLiteral("Cuenta Contable Ventas Albaranes "), "CTA_CDTO");
    const char* iva[] = {"CTA_IVA1", "CTA_IVA2", "CTA_IVA3", "CTA_IVA4"};
    const char* req[] = {"CTA_REQ1", "CTA_REQ2", "CTA_REQ3", "CTA_REQ4"};
    for (int n = 0; n < 4; ++n) {
        campo(QStringLiteral("Cuenta Contable IVA Tipo %1 ").arg(n + 1), iva[n]);
        // The temporary Latin-1 text lives until the end of this statement, long enough for
        // etiqueta to copy it into the object name.
        lbIva_[n] = etiqueta(tab, {}, QStringLiteral("lb_iva%1").arg(n + 1).toLatin1().constData());
        g->addWidget(lbIva_[n], fila - 1, 2);
    }
    for (int n = 0; n < 4; ++n) {
        campo(QStringLiteral("Cuenta Contable REQ Tipo %1 ").arg(n + 1), req[n]);
        lbReq_[n] = etiqueta(tab, {}, QStringLiteral("lb_req%1").arg(n + 1).toLatin1().constData());
        g->addWidget(lbReq_[n], fila - 1, 2);
    }
    // The sub-accounts' length: a spin edit of 7 to 13 over the settings' two-character
    // text. A stored text it cannot show stays as it is until the spin is moved; the export
    // says when it cannot be used.
    DIGITOS = new QSpinBox(tab);
    DIGITOS->setObjectName(QStringLiteral("DIGITOS"));
    DIGITOS->setRange(7, 13);
    DIGITOS->setValue(7);
    DIGITOS->setMaximumWidth(60);
    g->addWidget(etiqueta(tab, QStringLiteral("Nº Digitos para la Contabilidad ")), fila, 0);
    g->addWidget(DIGITOS, fila, 1);
    ++fila;
    // Connected after the first setValue, so that building the form writes nothing into the
    // settings.
    connect(DIGITOS, &QSpinBox::valueChanged, this, [this](int v) {
        // Set while mostrarDigitos puts the stored length on the spin; without it, merely showing
        // the record would write the value back as if the user had moved the spin.
        if (mostrandoDigitos_) return;
        platform::guarded([v] {
            engine::TDvDbf& t = contable();
            if (!t.Active()) return;
            // After "&Grabar" the record is browsed: a new length edits it again, as typing
            // into an account box does.
            if (!platform::isEditState(t.State())) t.Edit();
            t.FieldByName("DIGITOS").SetAsString(std::to_string(v));
        });
    });
    campo(QStringLiteral("Cuenta Contable CAJA "), "CTA_CAJA");
    UBICACION = campo(QStringLiteral("Ubicación de los Ficheros de Exportación"), "UBICACION");
    // Lets eventFilter catch F10 in this box, which opens the same folder dialog as the button.
    UBICACION->installEventFilter(this);
    Btn_Busca = boton(tab, QStringLiteral("..."), "Btn_Busca");
    Btn_Busca->setToolTip(QStringLiteral("Buscar el Archivo ejecutable en la red"));
    g->addWidget(Btn_Busca, fila - 1, 2);
    auto* botones = new QHBoxLayout;
    btn_grabar = boton(tab, QStringLiteral("&Grabar"), "btn_grabar");
    btn_salir = boton(tab, QStringLiteral("&Salir"), "btn_salir");
    botones->addStretch();
    botones->addWidget(btn_grabar);
    botones->addWidget(btn_salir);
    // The thirteen rows above take 0 to 12, so `fila` is 13 here: row 13 stays empty and
    // stretches, and the buttons go to row 14 at the bottom.
    g->addLayout(botones, fila + 1, 0, 1, 3);
    g->setRowStretch(fila, 1);
    g->setColumnStretch(1, 1);
    connect(Btn_Busca, &QPushButton::clicked, this, [this] { platform::guarded([this] { BuscarCarpeta(); }); });
    connect(btn_grabar, &QPushButton::clicked, this, [this] { platform::guarded([this] { Grabar(); }); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { platform::guarded([this] { Salir(); }); });
}

void TF_Exporta::crearFicheros(QWidget* tab)
{
    auto* l = new QVBoxLayout(tab);
    auto* dentro = new QTabWidget(tab);
    dentro->setObjectName(QStringLiteral("PageControl2"));
    // Made without a parent because addTab takes the widget over. The grids stay empty until
    // abrirFicheros attaches the exported files.
    GridCuentas = new platform::qt::TDBGrid;
    GridCuentas->setObjectName(QStringLiteral("GridCuentas"));
    GridCuentas->SetDataSource(&dtSubcta_);
    GridAsientos = new platform::qt::TDBGrid;
    GridAsientos->setObjectName(QStringLiteral("GridAsientos"));
    GridAsientos->SetDataSource(&dtDiario_);
    dentro->addTab(GridCuentas, QStringLiteral("Cuentas"));
    dentro->addTab(GridAsientos, QStringLiteral("Asientos"));
    l->addWidget(dentro);
}

// Each table is opened with deleted records hidden; one that does not open is said and
// the form goes on with the others.
void TF_Exporta::abrirTablas()
{
    const struct {
        engine::TDvDbf* tabla;
        const char* nombre;
    } tablas[] = {{&contable(), "Contabilidad"},
                  {&clientes(), "Clientes"},
                  {&facCdto(), "Fact. Credito"},
                  {&facCtdo(), "Fact. Contado"}};
    for (const auto& t : tablas) {
        platform::guarded([&t] {
            t.tabla->SetHideDeletedRecs(true);
            t.tabla->Open();
        });
        // Active is tested instead of relying on an exception, so an open that fails without
        // throwing is reported as well.
        if (!t.tabla->Active()) {
            t.tabla->Close();
            platform::qt::MD()->Inform(QStringLiteral("Se ha producido un Error: No se puede abrir el Fichero de ") +
                                       QLatin1String(t.nombre));
        }
    }
    // DATOS_1 goes with the selection by dates, the choice the form starts with; tipoElegido
    // changes the order together with the choice.
    for (engine::TDvDbf* t : {&facCdto(), &facCtdo()})
        if (t->Active()) t->SetOrderToTag("DATOS_1");
    dtContable_.SetDataSet(&contable());
}

void TF_Exporta::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Show events also come when a hidden form is shown again; the settings must be locked and put
    // into editing once only.
    if (mostrado_) return;
    mostrado_ = true;
    seleccion_ = 0;
    PageControl1->setCurrentIndex(0);
    platform::guarded([this] { editarAjustes(); });
    EDIT1->setFocus();
}

bool TF_Exporta::tomarBloqueo(bool registro)
{
    engine::TDvDbf& t = contable();
    const datamodel::LockWait& espera = datamodel::DM_TABLAS->lockWait;
    // `registro` chooses between the lock of the current record and the append lock. The outcome
    // is kept in bloqueo_, which later tells whether there is a lock to release.
    bloqueo_ = datamodel::WaitForLock(espera, [&] { return registro ? t.RLock() : t.ALock(); });
    return bloqueo_;
}

// The record "1" into editing under its lock, or appended under the append lock.
void TF_Exporta::editarAjustes()
{
    engine::TDvDbf& t = contable();
    if (!t.Active()) return;
    bool hallado = t.FindExact("1");
    if (!hallado) {
        // The append lock comes first and the search is repeated under it, so two desktops that
        // both found no settings record do not each add one.
        if (!tomarBloqueo(false)) bloqueado_ = true;
        else if (t.FindExact("1")) {  // another desktop made it meanwhile: edit that one
            // The append lock is given back before the record lock is asked for below, as bloqueo_
            // keeps track of a single lock.
            t.UnLock();
            bloqueo_ = false;
            hallado = true;
        } else {
            // Here the append lock stays held while the new record is being filled in; Grabar
            // exchanges it for a record lock, or soltarAjustes frees it.
            t.Append();
            t.FieldByName("REFERENCIA").SetAsString("1");
        }
    }
    if (hallado && !bloqueado_) {
        if (tomarBloqueo(true)) t.Edit();
        else bloqueado_ = true;
    }
    // Done only when the record is held by this desktop, because mostrarDigitos may write a first
    // value into a new one.
    if (!bloqueado_) mostrarDigitos();
    if (bloqueado_) {
        platform::qt::MD()->Inform(RegistroBloqueadoText());
        // Closed once the form is up: the show that got here is still running.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// The stored length shown; a new record takes the spin's first value, 7.
void TF_Exporta::mostrarDigitos()
{
    engine::TDvDbf& t = contable();
    const std::string texto = ::AllTrim(t.FieldByName("DIGITOS").AsString());
    int v = 0;
    // At most two characters, all digits, so stoi cannot fail. "10" is shown as 10; "6" is a
    // number but below the range, and "1x" is not a number, so both are shown as 7.
    const bool numero = !texto.empty() && texto.size() <= 2 &&
                        std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numero) v = std::stoi(texto);
    mostrandoDigitos_ = true;
    DIGITOS->setValue(numero && v >= 7 && v <= 13 ? v : 7);
    mostrandoDigitos_ = false;
    // The default is written only into a new record; an existing one with an empty length is shown
    // as 7 but keeps its empty text.
    if (texto.empty() && t.State() == platform::DataSetState::Insert) t.FieldByName("DIGITOS").SetAsString("7");
}

void TF_Exporta::soltarAjustes(bool cancelar)
{
    engine::TDvDbf& t = contable();
    if (!t.Active()) return;
    // The edit is cancelled while the lock is still held, so the record is not left in editing
    // without one. Salir and closeEvent both come here: the second call finds nothing to cancel
    // and bloqueo_ already false.
    if (cancelar && platform::isEditState(t.State())) t.Cancel();
    if (bloqueo_) t.UnLock();
    bloqueo_ = false;
}

void TF_Exporta::mostrarTasas()
{
    // The rates come from the menu and not from the settings record, which holds just the accounts
    // they are posted to. Position n of each list goes with the account of type n + 1.
    const auto& menu = masters::Menu();
    for (std::size_t n = 0; n < 4; ++n) {
        lbIva_[n]->setText(masters::TextoTasa(platform::Money::fromRaw(menu.TiposIva[n])) + QStringLiteral(" %"));
        lbReq_[n]->setText(masters::TextoTasa(platform::Money::fromRaw(menu.TiposReq[n])) + QStringLiteral(" %"));
    }
}

void TF_Exporta::Grabar()
{
    engine::TDvDbf& t = contable();
    if (t.Active() && platform::isEditState(t.State())) {
        t.Post();
        // The record stays this desktop's while the form is open.
        if (bloqueo_) t.UnLock();
        if (!tomarBloqueo(true)) bloqueado_ = true;
    }
    PageControl1->setCurrentIndex(0);
}

void TF_Exporta::Salir()
{
    // Changes not saved with "&Grabar" are dropped here.
    soltarAjustes(true);
    close();
}

void TF_Exporta::BuscarCarpeta()
{
    // The stored path may have backslashes; Qt's paths use forward slashes.
    const QString actual = UBICACION->text().trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString elegida = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Carpeta donde creamos los ficheros contables"), actual);
    // The dialog returns an empty text when it is cancelled, and the stored folder is then left
    // alone.
    if (elegida.isEmpty() || !contable().Active()) return;
    if (!platform::isEditState(contable().State())) contable().Edit();
    // The folder goes into the record being edited and reaches the file when "&Grabar" posts it.
    contable().FieldByName("UBICACION").SetAsString(aAnsi(elegida));
}

void TF_Exporta::tipoElegido(int tipo)
{
    seleccion_ = tipo;
    // The order follows the field that filtrar selects by: DATOS_1 with FECHA, DATOS_2 with
    // FACTURA.
    const char* tag = tipo == 0 ? "DATOS_1" : "DATOS_2";
    for (engine::TDvDbf* t : {&facCdto(), &facCtdo()})
        if (t->Active()) t->SetOrderToTag(tag);
    lb_1->setText(tipo == 0 ? QStringLiteral("Desde Fecha..:") : QStringLiteral("Desde Factura :"));
    lb_2->setText(tipo == 0 ? QStringLiteral("Hasta Fecha..:") : QStringLiteral("Hasta Factura :"));
    for (QLineEdit* e : {EDIT1, EDIT2}) {
        e->clear();
        // Ten characters hold a date written as dd/mm/yyyy; eight leave room for invoice numbers
        // beyond the seven digits of the default upper bound.
        e->setMaxLength(tipo == 0 ? 10 : 8);
    }
}

void TF_Exporta::facturasElegidas(int cuales)
{
    // Choice 0 shows both pairs, 1 leaves the tickets and 2 the "Albaranes". This changes just
    // what is visible: Comenzar takes the kind of invoices to export from the button group.
    const bool tickets = cuales != 2, albaranesVisibles = cuales != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{tickets_, EDIT1, EDIT2}) w->setVisible(tickets);
    for (QWidget* w : std::initializer_list<QWidget*>{albaranes_, Edit1A, Edit2A}) w->setVisible(albaranesVisibles);
}

// The bounds defaulted, read and compared, then the filters of both invoice tables; false
// (with the reason said and the focus on the first bound of the pair) when they cannot be.
bool TF_Exporta::filtrar()
{
    const bool fechas = seleccion_ == 0;
    const QString ano = QString::number(QDate::currentDate().year());  // the computer's clock
    // The defaults are written into the boxes, so the user sees the range really used: in 2025 an
    // empty pair of dates becomes 01/01/2025 to 31/12/2025, and an empty pair of numbers 0 to
    // 9999999.
    for (QLineEdit* e : {EDIT1, Edit1A})
        if (e->text().trimmed().isEmpty()) e->setText(fechas ? QStringLiteral("01/01/") + ano : QStringLiteral("0"));
    for (QLineEdit* e : {EDIT2, Edit2A})
        if (e->text().trimmed().isEmpty()) e->setText(fechas ? QStringLiteral("31/12/") + ano : QStringLiteral("9999999"));
    const TipoSeleccion tipo = fechas ? TipoSeleccion::Fecha : TipoSeleccion::Codigo;
    const char* campo = fechas ? "FECHA" : "FACTURA";
    const struct {
        QLineEdit *desde, *hasta;
        engine::TDvDbf* tabla;
    } pares[] = {{EDIT1, EDIT2, &facCtdo()}, {Edit1A, Edit2A, &facCdto()}};
    // Both selections are worked out before either table is touched, so a bad bound in the second
    // pair does not leave a new filter on the first table.
    std::string filtros[2];
    for (int i = 0; i < 2; ++i) {
        const reports::Seleccion s = Seleccionar(tipo, campo, aAnsi(pares[i].desde->text().trimmed()),
                                                 aAnsi(pares[i].hasta->text().trimmed()));
        if (s.estado == reports::Seleccion::Valida) {
            filtros[i] = s.filtro;
            continue;
        }
        // An unreadable bound brings its own message; the remaining state is a range whose start
        // lies after its end, worded for dates or for invoices.
        if (s.estado == reports::Seleccion::Erronea) platform::qt::MD()->Inform(deAnsi(s.mensaje));
        else if (fechas)
            platform::qt::ShowDialogBox(QStringLiteral("Error de Fecha"), QStringLiteral("i"),
                                        QStringLiteral("La fecha Inicial no puede ser mayor que la final."), {});
        else platform::qt::MD()->Inform(QStringLiteral("La Factura Inicial no puede ser mayor que la final"));
        pares[i].desde->setFocus();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        engine::TDvDbf& t = *pares[i].tabla;
        // A table that did not open is passed over here; Comenzar checks for it right afterwards
        // and stops.
        if (!t.Active()) continue;
        t.First();
        t.SetFilterTo("");
        t.SetFilterTo(filtros[i]);
    }
    return true;
}

void TF_Exporta::Comenzar()
{
    // A form exports once: after a success exportado_ stays set and the button stays hidden.
    if (exportado_ || btn_comenzar->isHidden()) return;
    if (!filtrar()) return;
    for (engine::TDvDbf* t : {&contable(), &clientes(), &facCdto(), &facCtdo()})
        if (!t->Active()) {
            platform::qt::MD()->Inform(
                QStringLiteral("Se ha producido un Error :\rNo se puede exportar: hay "
                               "ficheros que no se han podido abrir."));
            return;
        }
    // The settings as they stand on screen, saved with "&Grabar" or not: after "&Grabar" the
    // record is browsed and holds what was saved.
    engine::TDvDbf& t = contable();
    // Brings what is typed in the boxes into the record being edited, which LeerAjustes reads
    // next. Nothing is posted, so exporting does not save the settings.
    if (platform::isEditState(t.State())) t.UpdateRecord();
    const AjustesContables ajustes = LeerAjustes(t);
    btn_comenzar->hide();
    pn_op->show();
    pn_op->repaint();
    const auto& menu = masters::Menu();
    std::array<platform::Money, 4> tipos;
    for (std::size_t n = 0; n < 4; ++n) tipos[n] = platform::Money::fromRaw(menu.TiposIva[n]);
    // The checked id is cast straight to the enumeration, so the order of the "seleccion1" items
    // and the values of FacturasExportadas must be kept in step.
    ExportacionContable exportacion(ajustes, static_cast<FacturasExportadas>(cuales_->checkedId()), tipos);
    // The counters shown as they go, the panel repainted now and then.
    QElapsedTimer desdePintado;
    desdePintado.start();
    auto mostrar = [this](const ContadoresExportacion& c) {
        Lb_cuentas->setText(QString::number(c.cuentas));
        lb_asientos->setText(QString::number(c.asientos));
        lb_apuntes->setText(QString::number(c.apuntes));
    };
    try {
        exportacion.Ejecutar(facCdto(), facCtdo(), clientes(), [&](const ContadoresExportacion& c) {
            // Repainting for each report would slow the export, so the panel is refreshed at most
            // about every 100 ms. The last counts may be skipped by this, which is why mostrar is
            // called again when the export ends.
            if (desdePintado.elapsed() < 100) return;
            mostrar(c);
            pn_op->repaint();
            desdePintado.restart();
        });
    } catch (const ErrorExportacion& e) {
        mostrar(exportacion.Contadores());
        platform::qt::MD()->Inform(QString::fromStdString(platform::failureTextFromAnsi(e)));
        // Nothing was exported: the settings can be put right and the export started again.
        btn_comenzar->show();
        return;
    }
    mostrar(exportacion.Contadores());
    // Reached only when Ejecutar returned without an error, so a failed run can be repeated from
    // the same form.
    exportado_ = true;
    abrirFicheros(CarpetaExportacion(ajustes.ubicacion));
    Label18->show();
    pn_op->repaint();
}

// The files just written, read only, for the tab "Ficheros".
void TF_Exporta::abrirFicheros(const std::string& carpeta)
{
    auto abrir = [&carpeta](std::unique_ptr<engine::TDvDbf>& t, const char* fichero) {
        t = std::make_unique<engine::TDvDbf>();
        // These tables are for viewing only: a file that is not there must not be replaced by an
        // empty new one.
        t->CreateIfNotFound = false;
        t->SetReadOnly(true);
        t->SetHideDeletedRecs(false);
        t->TableLanguage = engine::TDvTableLanguage::tlOem;
        t->SetDbfFileName(platform::findExisting(carpeta + "/" + fichero));
        // A file that cannot be opened does not undo the finished export: its table stays closed
        // and the other file is still tried.
        platform::guarded([&t] {
            t->Open();
            FormatoTienda(*t);
        });
    };
    abrir(xsubcta_, kFicheroSubcuentas);
    abrir(xdiario_, kFicheroDiario);
    // Every field of the file, titled with its name.
    auto columnas = [](platform::qt::TDBGrid* grid, engine::TDvDbf& t) {
        std::vector<platform::qt::TDBGridColumn> c;
        // A table that did not open gives no columns, so its grid stays blank.
        for (int i = 0; t.Active() && i < t.FieldCount(); ++i) {
            const std::string nombre = t.GetField(i).FieldName();
            c.push_back({.fieldName = nombre, .title = QString::fromStdString(nombre)});
        }
        grid->SetColumns(std::move(c));
    };
    columnas(GridCuentas, *xsubcta_);
    columnas(GridAsientos, *xdiario_);
    dtSubcta_.SetDataSet(xsubcta_.get());
    dtDiario_.SetDataSet(xdiario_.get());
}

void TF_Exporta::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    // When the base form refuses the close, the form goes on working, so its lock, filters and
    // tables have to stay as they are.
    if (!e->isAccepted()) return;
    // Must precede the closing of the tables: soltarAjustes returns at once when the settings
    // table is closed, without cancelling or unlocking.
    soltarAjustes(true);
    dtContable_.SetDataSet(nullptr);
    dtSubcta_.SetDataSet(nullptr);
    dtDiario_.SetDataSet(nullptr);
    // The invoice tables are shared through the data module, and a filter left on them would hide
    // invoices from their next user.
    for (engine::TDvDbf* t : {&facCdto(), &facCtdo()})
        if (t->Active()) t->SetFilterTo("");
    for (engine::TDvDbf* t : {&facCdto(), &facCtdo(), &clientes(), &contable()}) t->Close();
    // The exported files are opened only after a successful export, so these pointers may be
    // empty.
    for (auto* t : {&xdiario_, &xsubcta_})
        if (*t) (*t)->Close();
}

// The two "to" bounds take only digits and backspace, and "/" when they are dates.
bool TF_Exporta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == UBICACION && k->key() == Qt::Key_F10) {
            platform::guarded([this] { BuscarCarpeta(); });
            return true;
        }
        // Key combinations such as Ctrl+C are let through, as they are commands and not typed
        // characters.
        const bool acorde = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Arrow keys carry no text and Backspace carries a control character that is not
        // printable, so neither is filtered.
        if ((watched == EDIT2 || watched == Edit2A) && !acorde && !k->text().isEmpty() && k->text().at(0).isPrint()) {
            const QChar c = k->text().at(0);
            const bool pasa = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (seleccion_ == 0 && c == QLatin1Char('/'));
            // Returning true consumes the key, so the character never reaches the box. With dates
            // chosen "/" passes; with invoice numbers it is dropped.
            if (!pasa) return true;
        }
    }
    return TFormBase::eventFilter(watched, event);
}

}  // namespace reports::forms
