/*
 * Builds a record form with name, address, contact, payment method and notes, its boxes bound to
 * the form's data source, and handles the lookups that fill two of them. The constructor makes the
 * widgets, then the grid, then the connections, each step using what the one before made;
 * DisponerFormulario comes afterwards and needs that grid. Keys, clicks and the calendar lead to
 * handlers that write to the record's fields, not to the boxes, and only while Editando() holds.
 * The payment code has three ways in (typed, searched, newly created); the last two meet in
 * ponerFormaPago, while a typed code is checked when its box is left.
 */
#include "masters/ftercero.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "masters/anidado.h"
#include "masters/enlaces.h"
#include "masters/ffpagos.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/fields.h"
#include "platform/core/values.h"
#include "platform/qt/calendario.h"
#include "platform/qt/dbmemo.h"

namespace masters::forms {

using platform::qt::MD;

namespace {

// The boxes of a layout in the order a reader meets them: a grid row by row, left to
// right; a row of boxes in its order; a group's own layout where the group stands.
void enOrdenDeLectura(QLayout* layout, std::vector<QWidget*>& boxes)
{
    // Each item is keyed by (row, column). A layout that is not a grid has no such positions, so
    // its items take row 0 and their own index as column, which keeps their order.
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0, column = i, rowSpan = 0, columnSpan = 0;
        if (grid) grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.push_back({{row, column}, layout->itemAt(i)});
    }
    // Pairs compare by row first, then by column: (4,1), (4,3), (5,1). Items with equal positions
    // keep the order in which they were added.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, item] : items) {
        // A nested layout is walked in full at its place: the payment row at (7,1) puts its boxes
        // after those of row 6 and before those of row 8.
        if (QLayout* inner = item->layout()) {
            enOrdenDeLectura(inner, boxes);
        } else if (QWidget* w = item->widget()) {
            // A widget that takes no focus but has a layout counts as a group and is entered.
            // Labels and the NoFocus boxes match neither test and drop out.
            if (w->layout() && w->focusPolicy() == Qt::NoFocus) enOrdenDeLectura(w->layout(), boxes);
            else if (w->focusPolicy() & Qt::TabFocus) boxes.push_back(w);
        }
    }
}

}  // namespace

// The data module must exist before the form is made, since DM_TABLAS is dereferenced here. With
// `filtros` false the character filters are left out; the length limits stay.
TTerceroForm::TTerceroForm(MasterMember member, engine::TDvDbf& table, QWidget* parent, bool filtros)
    : TMasterForm(std::move(member), table, {&datamodel::DM_TABLAS->TB_FPAGOS, &table}, parent)
{
    buildWidgets(filtros);
    buildLayout();
    buildConnections();
}

void TTerceroForm::buildWidgets(bool filtros)
{
    PN_DATOS = new QWidget(this);
    PN_DATOS->setObjectName(QStringLiteral("PN_DATOS"));
    // Makes a box on PN_DATOS, so the panel must come first. A `length` of 0 adds no limit here;
    // otherwise the limit belongs to the box and goes away with it.
    auto box = [this](const char* name, const char* field, int length = 0) {
        auto* e = new datamodel::forms::TCDBEdit(PN_DATOS);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDataSource(&Fuente());
        e->SetDataField(field);
        if (length > 0) new TLimiteCaracteres(e, length);
        return e;
    };
    CODIGO_F = box("CODIGO_F", "CODIGO");
    CODIGO_F->setReadOnly(true);
    CODIGO_F->setFocusPolicy(Qt::NoFocus);
    NOMBRE = box("NOMBRE", "NOMBRE");
    DPTO = box("DPTO", "DPTO");
    DOMICILIO = box("DOMICILIO", "DOMICILIO");
    TELEFONO = box("TELEFONO", "TELEFONO", 9);
    FAX = box("FAX", "FAX", 9);
    LOCALIDAD = box("LOCALIDAD", "LOCALIDAD");
    CODPOSTAL = box("CODPOSTAL", "CODPOSTAL", 5);
    PROVINCIA = box("PROVINCIA", "PROVINCIA");
    F_PAGO = box("F_PAGO", "F_PAGO", 3);
    F_PAGO->SetSeleccionAlEntrar(true);  // a code: typed over, not edited
    F_PAGO->setToolTip(QStringLiteral("[F10] Buscar Forma de Pago / [Ins] Añadir una Forma de Pago Nueva"));
    D_FPAGO = box("D_FPAGO", "D_FPAGO");
    D_FPAGO->setReadOnly(true);
    D_FPAGO->setFocusPolicy(Qt::NoFocus);
    ULT_COMPRA = box("ULT_COMPRA", "ULT_COMPRA");
    NIF = box("NIF", "NIF");
    EMAIL = box("EMAIL", "EMAIL");
    WEB = box("WEB", "WEB");
    NOTAS = new platform::qt::TDBMemo(PN_DATOS);
    NOTAS->setObjectName(QStringLiteral("NOTAS"));
    NOTAS->SetDataSource(&Fuente());
    NOTAS->SetDataField("NOTAS");
    BTN_FPAGO = new QPushButton(QStringLiteral("..."), PN_DATOS);
    BTN_FPAGO->setObjectName(QStringLiteral("BTN_FPAGO"));
    // These two are children of the form, not of PN_DATOS, so disabling the panel does not disable
    // them.
    BTN_EMAIL = new QPushButton(QStringLiteral("E-mail"), this);
    BTN_EMAIL->setObjectName(QStringLiteral("BTN_EMAIL"));
    BTN_WEB = new QPushButton(QStringLiteral("Web"), this);
    BTN_WEB->setObjectName(QStringLiteral("BTN_WEB"));
    // In a dialog, an auto-default button would take Enter as a click, while here Enter moves on
    // through the boxes.
    for (QPushButton* b : {BTN_FPAGO, BTN_EMAIL, BTN_WEB}) b->setAutoDefault(false);
    Calendario = new platform::qt::TCalendarioEmergente(this);
    if (filtros) {
        // Asked at each key press, so the filters follow the form in and out of editing without
        // being reinstalled.
        auto editing = [this] { return Editando(); };
        for (QLineEdit* e :
             {static_cast<QLineEdit*>(CODIGO_F), static_cast<QLineEdit*>(TELEFONO), static_cast<QLineEdit*>(FAX),
              static_cast<QLineEdit*>(F_PAGO), static_cast<QLineEdit*>(D_FPAGO)})
            new TFiltroTeclas(e, TFiltroTeclas::Digitos(), editing);
        for (QLineEdit* e : {static_cast<QLineEdit*>(ULT_COMPRA), static_cast<QLineEdit*>(CODPOSTAL)})
            new TFiltroTeclas(e, TFiltroTeclas::Fecha(), editing);
    }
}

// To be called once, as a widget holds a single layout, and after everything that should be in the
// tab order stands in `grid_`.
void TTerceroForm::DisponerFormulario(int ancho, int alto)
{
    auto* links = new QHBoxLayout;
    links->addStretch(1);
    links->addWidget(BTN_EMAIL);
    links->addWidget(BTN_WEB);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PN_DATOS, 1);
    v->addLayout(links);
    v->addWidget(PanelBotones());
    v->addWidget(BarraEstado());
    resize(ancho, alto);
    // Enter goes to the next box down the form, as the cashier reads it, whatever order
    // the boxes were made in.
    std::vector<QWidget*> boxes;
    // Only the grid is walked, so the E-mail and Web buttons get no place in this chain.
    enOrdenDeLectura(grid_, boxes);
    // Links neighbours pair by pair, each pair starting where the last one ended; with fewer than
    // two boxes there is nothing to link.
    for (std::size_t i = 1; i < boxes.size(); ++i) QWidget::setTabOrder(boxes[i - 1], boxes[i]);
}

void TTerceroForm::buildLayout()
{
    grid_ = new QGridLayout(PN_DATOS);
    // The caption goes in column `c` and the box in the next. The grid is two such pairs wide, so
    // a span of 3 from column 1 ends level with the boxes in column 3.
    auto row = [this](int r, int c, const QString& caption, QWidget* w, int span = 1) {
        grid_->addWidget(new QLabel(caption, PN_DATOS), r, c);
        grid_->addWidget(w, r, c + 1, 1, span);
    };
    row(0, 0, QStringLiteral("Código :"), CODIGO_F);
    row(0, 2, QStringLiteral("N.I.F. :"), NIF);
    row(1, 0, QStringLiteral("Nombre :"), NOMBRE, 3);
    row(2, 0, QStringLiteral("Dpto. :"), DPTO, 3);
    row(3, 0, QStringLiteral("Domicilio :"), DOMICILIO, 3);
    row(4, 0, QStringLiteral("Localidad :"), LOCALIDAD);
    row(4, 2, QStringLiteral("Cod. Postal :"), CODPOSTAL);
    row(5, 0, QStringLiteral("Provincia :"), PROVINCIA);
    row(5, 2, QStringLiteral("Ult. Compra :"), ULT_COMPRA);
    row(6, 0, QStringLiteral("Teléfono :"), TELEFONO);
    row(6, 2, QStringLiteral("Fax :"), FAX);
    // Three widgets share columns 1 to 3, which `row` cannot do with its single one; the name box
    // takes the spare width.
    auto* payment = new QHBoxLayout;
    payment->addWidget(F_PAGO);
    payment->addWidget(BTN_FPAGO);
    payment->addWidget(D_FPAGO, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Forma de Pago :"), PN_DATOS), 7, 0);
    grid_->addLayout(payment, 7, 1, 1, 3);
    row(8, 0, QStringLiteral("Email :"), EMAIL);
    row(8, 2, QStringLiteral("Web :"), WEB);
    row(9, 0, QStringLiteral("Notas :"), NOTAS, 3);
}

void TTerceroForm::buildConnections()
{
    // Qt asks the filter installed last first, so the form sees the keys of these boxes before the
    // character filters do.
    for (QWidget* w : {static_cast<QWidget*>(F_PAGO), static_cast<QWidget*>(ULT_COMPRA)}) w->installEventFilter(this);
    connect(BTN_FPAGO, &QPushButton::clicked, this, [this] { BuscarFormaPago(); });
    connect(F_PAGO, &datamodel::forms::TCDBEdit::exit, this, [this] { F_PAGOExit(); });
    connect(BTN_EMAIL, &QPushButton::clicked, this,
            [this] { Protegido([&] { EscribirCorreo(DeAnsi(Tabla().FieldByName("EMAIL").AsString())); }); });
    connect(BTN_WEB, &QPushButton::clicked, this,
            [this] { Protegido([&] { AbrirWeb(DeAnsi(Tabla().FieldByName("WEB").AsString())); }); });
    // Editing is tested again because it may have ended between showing the calendar and choosing
    // a day. The focus returns to the box in either case.
    connect(Calendario, &platform::qt::TCalendarioEmergente::elegido, this, [this](QDate day) {
        if (Editando())
            Protegido([&] {
                Tabla().FieldByName("ULT_COMPRA").SetAsDateTime(platform::encodeDate(day.year(), day.month(), day.day()));
            });
        ULT_COMPRA->setFocus();
    });
}

bool TTerceroForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == F_PAGO && key == Qt::Key_F10) {
            BuscarFormaPago();
            return true;
        }
        if (watched == F_PAGO && key == Qt::Key_Insert) {
            NuevaFormaPago();
            return true;
        }
        if (watched == ULT_COMPRA && key == Qt::Key_F10) {
            MostrarCalendario();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && watched == F_PAGO) {
        BuscarFormaPago();
        return true;
    }
    // Whatever was not consumed above is left for the base form to decide.
    return TMasterForm::eventFilter(watched, e);
}

void TTerceroForm::MostrarCalendario()
{
    if (!Editando()) return;
    // Stays an invalid date when the field is null, so the calendar is then given no day to start
    // from.
    QDate day;
    platform::Field& f = Tabla().FieldByName("ULT_COMPRA");
    if (!f.IsNull()) {
        int y = 0, m = 0, d = 0;
        platform::decodeDate(f.AsDateTime(), y, m, d);
        day = QDate(y, m, d);
    }
    Calendario->Mostrar(ULT_COMPRA, day);
}

// Does nothing for a blank code or outside editing, so callers can pass on whatever they got back
// without checking it.
void TTerceroForm::ponerFormaPago(const QString& code)
{
    if (code.trimmed().isEmpty() || !Editando()) return;
    Protegido([&] { Tabla().FieldByName("F_PAGO").SetAsString(code.trimmed().toStdString()); });
}

void TTerceroForm::BuscarFormaPago()
{
    if (!Editando()) return;
    engine::TDvDbf& fpagos = datamodel::DM_TABLAS->TB_FPAGOS;
    // Starts true so that a check that does not finish counts as nothing to search.
    bool empty = true;
    Protegido([&] { empty = !fpagos.Active() || fpagos.IsEmpty(); });
    if (empty) {
        MD()->MessageDlg(QStringLiteral("Tabla de Formas de Pago vacia :\rNo hay registros que buscar."),
                         platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    datamodel::forms::TFBusca1* b = FBusca1;
    b->Titulo = QStringLiteral("Busqueda en el Fichero de Formas de Pago");
    b->Tabla = QStringLiteral("DATOS_FP.DBF");
    b->Indice = QStringLiteral("DATOS_FP.MDX");
    b->Retorno = QStringLiteral("CODIGO");
    // These lists go together by position: the first entries describe the name column (FPAGO,
    // Datos_fp2, "C", "300"), the second the code column. A column added to one list needs its
    // entry in each of the others.
    b->Columnas = {QStringLiteral("Forma de Pago"), QStringLiteral("Código")};
    b->Campos = {QStringLiteral("FPAGO"), QStringLiteral("CODIGO")};
    b->Indices = {QStringLiteral("Datos_fp2"), QStringLiteral("Datos_fp1")};
    b->Tipos = {QStringLiteral("C"), QStringLiteral("N")};
    b->LongCol = {QStringLiteral("300"), QStringLiteral("80")};
    // The search form is a shared object, so a result left from an earlier search would pass for a
    // choice made now. Still empty after Execute means nothing was chosen, and the record keeps
    // its code.
    b->Registro.clear();
    Protegido([&] { b->Execute(); });
    if (!b->Registro.isEmpty()) ponerFormaPago(b->Registro.first());
}

void TTerceroForm::NuevaFormaPago()
{
    if (!Editando()) return;
    Protegido([&] {
        // The first function makes the payment form when it is asked for; the second receives the
        // code that comes back from it.
        AbrirAnidado([this] { return new TF_Fpagos(this); }, [this](const QString& code) { ponerFormaPago(code); });
    });
    F_PAGO->setFocus();
}

void TTerceroForm::F_PAGOExit()
{
    if (!Editando() || !SalidaEnElFormulario()) return;
    // An empty name means the code is unknown; it also stays empty if the read below does not
    // complete.
    std::string name;
    Protegido([&] { name = Tabla().FieldByName("D_FPAGO").AsString(); });
    // The looked-up name is shown at once, not only at the record's next change.
    D_FPAGO->setText(DeAnsi(name));
    if (!name.empty()) return;
    MD()->MessageDlg(QStringLiteral("Valor no encontrado :\rNo existe esa Forma de Pago."), platform::qt::mtInformation,
                     platform::qt::mbOK);
    // A refused code is not kept in the record: the field goes to 0 once the message has been
    // shown.
    Protegido([&] { Tabla().FieldByName("F_PAGO").SetAsInteger(0); });
}

// Runs `print` with the table narrowed to the record whose code the form shows, for instance
// "CODIGO=12", and leaves the table without a filter, also when printing throws.
void TTerceroForm::ListarFicha(const std::function<void()>& print)
{
    bool ok = false;
    const qlonglong code = CajaCodigo()->text().trimmed().toLongLong(&ok);
    // An empty code box does not parse as a number, so without a record shown nothing is filtered
    // or printed.
    if (!ok) return;
    engine::TDvDbf& t = Tabla();
    t.SetFilterTo("CODIGO=" + engine::FilterNumberLiteral(static_cast<double>(code), 0));
    try {
        print();
    } catch (...) {
        // Clearing is guarded here so that a second failure does not take the place of the error
        // from `print`, which is the one the caller must get.
        platform::guarded([&] { t.SetFilterTo(""); });
        throw;
    }
    t.SetFilterTo("");
}

QWidget* TTerceroForm::PanelDatos() const { return PN_DATOS; }
QWidget* TTerceroForm::PrimerCampo() const { return NOMBRE; }
// ListarFicha takes the code from this box's text, so it has to hold a plain whole number.
QLineEdit* TTerceroForm::CajaCodigo() const { return CODIGO_F; }

}  // namespace masters::forms
