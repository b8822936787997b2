/*
 * Takes one print from the choice of an item to the preview: the `Miembro` table supplies the
 * items, tables and callbacks, and the form calls on them at set points. Choosing an item sets the
 * main table's order and empties the bounds, a search or the user fills them, and printing turns
 * them into a filter and hands the table to the layout. `item_` and `tipo_` carry the choice
 * between these steps, and nothing is searched or printed until the first showing has chosen an
 * item. The destructor, the leave key and an accepted close all end in `cerrar`, which does its
 * work once.
 */
#include "reports/consultaimpresa.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "datamodel/fbusca1.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/report.h"

namespace reports::forms {

using masters::AAnsi;
using masters::DeAnsi;

namespace {

// Every message of the family: an information box with one OK button.
void aviso(const QString& texto) { platform::qt::MD()->MessageDlg(texto, platform::qt::mtInformation, platform::qt::mbOK); }

QLineEdit* cota(QWidget* padre, const char* nombre) { return CajaMayusculas(padre, QString::fromLatin1(nombre), 50); }

QToolButton* botonBusqueda(QWidget* padre, const char* nombre)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QStringLiteral("..."));
    // Without focus of its own, a click leaves the cursor in the edit box the user was in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

// The member is moved into `m_` first because everything built here reads it. `construir` must
// come before the search path is set, since it creates `FBusca1`; the tables open last, on a
// complete form.
ConsultaImpresa::ConsultaImpresa(Miembro miembro, QWidget* parent) : TFormBase(parent), m_(std::move(miembro))
{
    setObjectName(m_.nombre);
    setWindowTitle(m_.titulo);
    construir();
    FBusca1->Path = QString::fromStdString(masters::Menu().DirDatos);
    abrirTablas();
}

ConsultaImpresa::~ConsultaImpresa() { cerrar(); }

// A table lent by another form wins over `principal`, which is a pointer to member and needs a
// live `DM_TABLAS`.
engine::TDvDbf& ConsultaImpresa::Principal() const { return m_.ajena ? *m_.ajena : datamodel::DM_TABLAS->*(m_.principal); }

void ConsultaImpresa::construir()
{
    seleccion = new QGroupBox(QStringLiteral("Selección"), this);
    seleccion->setObjectName(QStringLiteral("seleccion"));
    grupo_ = new QButtonGroup(this);
    auto* items = new QVBoxLayout(seleccion);
    for (std::size_t i = 0; i < m_.items.size(); ++i) {
        auto* r = new QRadioButton(m_.items[i].texto, seleccion);
        r->setObjectName(QStringLiteral("seleccion_%1").arg(i));
        // The button's id is its index in `m_.items`, which is how `elegir` finds the item again.
        grupo_->addButton(r, static_cast<int>(i));
        items->addWidget(r);
    }
    // A change of item signals twice, once for the button going off and once for the one going on;
    // only the second chooses.
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool elegido) {
        if (elegido) elegir(id);
    });

    lb_1 = new QLabel(QStringLiteral("Desde......:"), this);
    lb_1->setObjectName(QStringLiteral("lb_1"));
    lb_2 = new QLabel(QStringLiteral("Hasta.......:"), this);
    lb_2->setObjectName(QStringLiteral("lb_2"));
    EDIT1 = cota(this, "EDIT1");
    EDIT2 = cota(this, "EDIT2");
    btn_buscar_desde = botonBusqueda(this, "bsSkinSpeedButton1");
    btn_buscar_hasta = botonBusqueda(this, "bsSkinSpeedButton2");
    connect(btn_buscar_desde, &QToolButton::clicked, this, [this] { buscar(EDIT1); });
    connect(btn_buscar_hasta, &QToolButton::clicked, this, [this] { buscar(EDIT2); });

    std::tie(Btn_Imprimir, btn_salir) = BotonesConsulta(this, m_.botonImprimir, m_.pistaImprimir);
    connect(Btn_Imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { onLeave(); });

    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));

    auto* cotas = new QGridLayout;
    cotas->addWidget(lb_1, 0, 0);
    cotas->addWidget(EDIT1, 0, 1, Qt::AlignLeft);
    cotas->addWidget(btn_buscar_desde, 0, 2, Qt::AlignLeft);
    cotas->addWidget(lb_2, 1, 0);
    cotas->addWidget(EDIT2, 1, 1, Qt::AlignLeft);
    cotas->addWidget(btn_buscar_hasta, 1, 2, Qt::AlignLeft);
    // The column keeps at least the width of the `Nombre` kind, so a narrower box for another kind
    // does not pull the search buttons to the left.
    cotas->setColumnMinimumWidth(1, MedidasDe(TipoSeleccion::Nombre).ancho);
    cotas->setColumnStretch(3, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(Btn_Imprimir);
    botones->addWidget(btn_salir);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(seleccion);
    todo->addLayout(cotas);
    todo->addLayout(botones);
    // The window follows its contents, which change width with the item, and the user cannot
    // resize it.
    todo->setSizeConstraint(QLayout::SetFixedSize);
}

void ConsultaImpresa::abrirTablas()
{
    // A table that cannot be opened is reported and the form opens all the same; searches
    // and prints on it then report the engine's errors.
    for (TablaModulo t : m_.tablas) {
        engine::TDvDbf& tabla = datamodel::DM_TABLAS->*t;
        platform::guarded([&tabla] {
            tabla.SetHideDeletedRecs(true);
            if (!tabla.Active()) tabla.Open();
        });
    }
}

// Reached from `onLeave`, `closeEvent` and the destructor, often more than once for one form;
// `cerrado_` makes the later calls do nothing and also stops searches and prints. Without a
// borrowed table it needs the data module, so it returns when that is already gone.
void ConsultaImpresa::cerrar()
{
    if (cerrado_ || (!m_.ajena && !datamodel::DM_TABLAS)) return;
    cerrado_ = true;
    engine::TDvDbf& principal = Principal();
    // The filter goes before the tables close, because a borrowed main table stays open for its
    // owner and must not keep this form's range.
    platform::guarded([&principal] {
        if (principal.Active()) principal.SetFilterTo("");
    });
    for (auto t = m_.tablas.rbegin(); t != m_.tablas.rend(); ++t) {
        engine::TDvDbf& tabla = datamodel::DM_TABLAS->**t;
        platform::guarded([&tabla] { tabla.Close(); });
    }
}

void ConsultaImpresa::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // Once: later activations (after a message box or the search window) keep the item and
    // the bounds the user has.
    if (mostrado_) return;
    mostrado_ = true;
    // Checking the button fires `idToggled`, so this is what calls `elegir(0)` and takes `item_`
    // from -1 to the first item.
    if (QAbstractButton* primero = grupo_->button(0)) primero->setChecked(true);
    EDIT1->setFocus();
}

void ConsultaImpresa::elegir(int item)
{
    if (item < 0 || item >= static_cast<int>(m_.items.size())) return;
    const ItemSeleccion& it = m_.items[static_cast<std::size_t>(item)];
    // Set before the callbacks, so a member that asks `Item()` from `alElegir` gets the new item.
    // An item without range leaves `tipo_` at the previous kind.
    item_ = item;
    if (it.sinRango) {
        if (!it.titulo.isEmpty()) setWindowTitle(it.titulo);
        if (m_.alElegir) m_.alElegir(item);
        return;
    }
    engine::TDvDbf& principal = Principal();
    const std::string tag = AAnsi(it.tag);
    // An order that cannot be set is reported, and the bounds are still prepared for the new kind.
    platform::guarded([&principal, &tag] { principal.SetOrderToTag(tag); });
    tipo_ = it.tipo;
    const Medidas medidas = MedidasDe(tipo_);
    // Texts of the previous kind mean nothing for the new one, so both bounds start empty with the
    // new length and width.
    for (QLineEdit* e : {EDIT1, EDIT2}) {
        e->clear();
        e->setMaxLength(medidas.longitud);
        e->setFixedWidth(medidas.ancho);
    }
    if (!it.titulo.isEmpty()) setWindowTitle(it.titulo);
    if (m_.alElegir) m_.alElegir(item);
}

void ConsultaImpresa::onSearch()
{
    QWidget* f = focusWidget();
    if (f == EDIT1 || f == EDIT2) buscar(static_cast<QLineEdit*>(f));
}

// Fills `cota` from the record chosen in the search window. The window only yields a key or a
// record number; the main table is moved there and the bound's text is read from the table's own
// field.
void ConsultaImpresa::buscar(QLineEdit* cota)
{
    if (cerrado_ || item_ < 0) return;
    const ItemSeleccion& it = m_.items[static_cast<std::size_t>(item_)];
    if (it.sinRango || it.sinBusqueda) return;  // no bound to fill
    engine::TDvDbf& principal = Principal();
    bool vacia = true;
    // An error while asking has already been reported, so it ends here and is not mistaken for an
    // empty table.
    if (!platform::guarded([&principal, &vacia] { vacia = principal.IsEmpty(); })) return;
    if (vacia) {
        aviso(m_.vacia);
        return;
    }
    FBusca1->Tabla = m_.tablaBusqueda;
    FBusca1->Indice = m_.indiceBusqueda;
    FBusca1->Titulo = m_.tituloBusqueda;
    FBusca1->Retorno = m_.retornoBusqueda;
    FBusca1->Campos = it.busqueda.campos;
    FBusca1->Columnas = it.busqueda.columnas;
    FBusca1->Indices = it.busqueda.indices;
    FBusca1->LongCol = it.busqueda.anchos;
    FBusca1->Tipos = it.busqueda.tipos;
    // Cleared so that a window left without choosing is not read as the previous search's choice.
    FBusca1->Registro.clear();
    platform::guarded([this] { FBusca1->Execute(); });
    const QString registro = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (!registro.isEmpty()) {
        if (m_.situar) {
            bool situada = false;
            platform::guarded([this, &principal, &registro, &situada] { situada = m_.situar(principal, registro); });
            if (!situada) return;
        } else {
            // The window returned a record number as text: "12" moves the table to record 12.
            const int n = registro.toInt();
            platform::guarded([&principal, n] { principal.Go(n); });
        }
    }
    // Chosen or not, the bound gets the value of the record the table stands on.
    std::string valor;
    const std::string campo = AAnsi(it.campo);
    platform::guarded([&principal, &campo, &valor] { valor = principal.FieldByName(campo).AsString(); });
    // Codes and families lose the spaces on both sides, so "   12 " becomes "12". Other kinds lose
    // only the trailing ones, so " AB  " becomes " AB" and leading spaces still count in the
    // comparison.
    const bool numero = tipo_ == TipoSeleccion::Codigo || tipo_ == TipoSeleccion::Familia;
    QString texto = DeAnsi(valor);
    cota->setText(numero ? texto.trimmed() : texto.remove(QRegularExpression(QStringLiteral(" +$"))));
    cota->update();
}

// The member's hook runs first because it may still change what the filter reads. An item without
// range skips `filtrar`, so its layout gets the table as it stands. True means that layout and
// preview ran without an error, not that paper came out.
bool ConsultaImpresa::Imprimir()
{
    if (cerrado_ || item_ < 0) return false;
    const ItemSeleccion& it = m_.items[static_cast<std::size_t>(item_)];
    engine::TDvDbf& principal = Principal();
    if (m_.antesDeFiltrar) m_.antesDeFiltrar();
    if (!it.sinRango && !filtrar(it)) return false;
    // The layout lives for this print only; it is freed when an error stops the preview too,
    // and the form then stays open.
    const int item = item_;
    const bool impreso = platform::guarded([this, &principal, item] {
        std::unique_ptr<report::Report> listado = m_.listado(principal, item);
        datamodel::forms::TQRStandardPreview::ShowModal(*listado, this);
    });
    if (!impreso) return false;
    if (!m_.sigueAbierta) onLeave();
    return true;
}

bool ConsultaImpresa::filtrar(const ItemSeleccion& it)
{
    const platform::DateTime fecha = masters::Menu().FechaTrabajo;
    // Defaults are written into the boxes, not just used, so the user sees the range that was
    // printed. A text of spaces counts as empty.
    if (EDIT1->text().trimmed().isEmpty()) EDIT1->setText(DeAnsi(Defecto(tipo_, false, fecha)));
    if (EDIT2->text().trimmed().isEmpty())
        EDIT2->setText(it.hastaVacio.isEmpty() ? DeAnsi(Defecto(tipo_, true, fecha)) : it.hastaVacio);
    Seleccion s = Seleccionar(tipo_, AAnsi(it.campo), AAnsi(EDIT1->text()), AAnsi(EDIT2->text()));
    // The member's conditions are added only to a valid range; their outcome replaces the range's,
    // so one check below covers both.
    if (s.estado == Seleccion::Valida && m_.completarFiltro) s = m_.completarFiltro(s.filtro);
    if (s.estado != Seleccion::Valida) {
        // A reversed range is worded by the item; the other refusals bring their own ANSI message.
        aviso(s.estado == Seleccion::Invertida ? it.invertido : DeAnsi(s.mensaje));
        EDIT1->setFocus();
        return false;
    }
    engine::TDvDbf& principal = Principal();
    const std::string& filtro = s.filtro;
    return platform::guarded([&principal, &filtro] {
        // The last print's filter is removed before the new one is set, so the two never combine.
        principal.SetFilterTo("");
        principal.SetFilterToAndGoTop(filtro);
    });
}

void ConsultaImpresa::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on from an edit box (where the shell has not made it a Tab already)
        // and prints from any other control.
        if (qobject_cast<QLineEdit*>(focusWidget())) focusNextChild();
        else Imprimir();
        // Accepted here, so the key does not go on to the base form's own handling of Enter.
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void ConsultaImpresa::onLeave()
{
    cerrar();
    done(QDialog::Accepted);
}

void ConsultaImpresa::closeEvent(QCloseEvent* e)
{
    TFormBase::closeEvent(e);
    // The base may refuse the close; the tables then stay open, because the form is still in use.
    if (e->isAccepted()) cerrar();
}

std::pair<QPushButton*, QPushButton*> BotonesConsulta(QWidget* padre, const QString& nombre, const QString& pista)
{
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), padre);
    imprimir->setObjectName(nombre);
    imprimir->setToolTip(pista);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), padre);
    salir->setObjectName(QStringLiteral("btn_salir"));
    salir->setToolTip(QStringLiteral("Abandonar este módulo actual y volver al Menú Principal"));
    // Enter on a button is the form's key (it prints), as on every control but the bounds.
    for (QPushButton* b : {imprimir, salir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    return {imprimir, salir};
}

QLineEdit* CajaMayusculas(QWidget* padre, const QString& nombre, int longitud)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setMaxLength(longitud);
    // Characters become capitals as they are typed; texts the form writes stay as written.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto) return;
        const int cursor = e->cursorPosition();
        e->setText(mayusculas);
        // `setText` sends the cursor to the end. Typing "b" inside "AC" gives "AbC" with the
        // cursor at 2, and it returns to 2 in "ABC" instead of jumping to 3.
        e->setCursorPosition(qMin(cursor, static_cast<int>(mayusculas.size())));
    });
    return e;
}

}  // namespace reports::forms
