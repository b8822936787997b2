/*
 * Manages the references of the article shown in a master form, in a panel placed on one of that
 * form's pages. While siguiendo_ is set, Seguir limits the references table to the rows of the
 * current article, and instalar applies that again after each change to the table. Buttons and Alt
 * keys lead to the same handlers, which add, cancel or delete a reference or copy one into the
 * article. The form's article table and the shared references table are both used directly, so the
 * handlers first check that neither is being edited. Work on the tables runs inside
 * platform::guarded, whose result tells whether it went through.
 */
#include "masters/ffreferencias.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/barcd4.h"
#include "datamodel/cdbedit.h"
#include "datamodel/lectora.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/codigoean.h"
#include "masters/ficheroreferencias.h"
#include "masters/filtros.h"
#include "masters/masterform.h"
#include "masters/menu.h"
#include "masters/recortar.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using platform::qt::MD;
using shell::Opcion;

namespace {

void aviso(const QString& text) { MD()->MessageDlg(text, platform::qt::mtInformation, platform::qt::mbOK); }
}  // namespace

// The panel keeps a reference to the form, which must outlive it. It starts hidden and not
// following any article; Alternar or Enlazar changes that.
TReferenciasPanel::TReferenciasPanel(TMasterForm& form, QWidget* pagina) : form_(form), pagina_(pagina)
{
    buildWidgets();
    buildLayout();
    buildConnections();
    botones(false);
    pn_referencia->hide();
}

TReferenciasPanel::~TReferenciasPanel()
{
    cancelarEdicion();
    // The panel's widgets are bound to this panel's source and to the form's: they go first.
    delete pn_referencia;
    // The shared table outlives this panel, so the source lets go of it only after the widgets
    // that read through it are gone.
    fuente_.SetDataSet(nullptr);
}

void TReferenciasPanel::buildWidgets()
{
    pn_referencia = new QWidget(pagina_);
    pn_referencia->setObjectName(QStringLiteral("pn_referencia"));
    QWidget* p = pn_referencia;
    DBGrid_r = new platform::qt::TDBGrid(p);
    DBGrid_r->setObjectName(QStringLiteral("DBGrid_r"));
    DBGrid_r->SetColumns({{"REFERENCIA", QStringLiteral("Referencias"), 130}});
    DBGrid_r->setMinimumHeight(140);
    C_REFERENCIA = new datamodel::forms::TCDBEdit(p);
    C_REFERENCIA->setObjectName(QStringLiteral("C_REFERENCIA"));
    BARCODE_P = new datamodel::forms::TPrintBarcode(p);
    BARCODE_P->setObjectName(QStringLiteral("BARCODE_P"));
    BARCODE_S = new datamodel::forms::TPrintBarcode(p);
    BARCODE_S->setObjectName(QStringLiteral("BARCODE_S"));
    btn_insertar_r = BotonTecla(p, "btn_insertar_r", QStringLiteral("Alt+F2"));
    Btn_borrar_r = BotonTecla(p, "Btn_borrar_r", QStringLiteral("Alt+F3"));
    Btn_aceptar_r = BotonTecla(p, "Btn_aceptar_r", QStringLiteral("Alt+F5"));
    Btn_cancelar_r = BotonTecla(p, "Btn_cancelar_r", QStringLiteral("Alt+F6"));
    btn_ref = BotonTecla(p, "btn_ref", QStringLiteral("Principal"));
    btn_ref->setToolTip(QStringLiteral("Activa la Ref. actual como Principal"));
    // The object name differs from the member name, so a search by name has to use bsSkinButton2.
    btn_secundaria = BotonTecla(p, "bsSkinButton2", QStringLiteral("Secundaria"));
    btn_secundaria->setToolTip(QStringLiteral("Activa la Ref. actual como Secundaria"));
}

void TReferenciasPanel::buildLayout()
{
    auto* g = new QGridLayout(pn_referencia);
    g->addWidget(DBGrid_r, 0, 0, 4, 1);
    g->addWidget(C_REFERENCIA, 0, 1, 1, 2);
    g->addWidget(BARCODE_P, 1, 1);
    g->addWidget(BARCODE_S, 1, 2);
    auto* browse = new QHBoxLayout;
    for (QPushButton* b : {btn_insertar_r, Btn_borrar_r, btn_ref, btn_secundaria}) browse->addWidget(b);
    g->addLayout(browse, 2, 1, 1, 2);
    auto* edit = new QHBoxLayout;
    for (QPushButton* b : {Btn_aceptar_r, Btn_cancelar_r}) edit->addWidget(b);
    g->addLayout(edit, 3, 1, 1, 2);
    // The panel joins the page only when the page has a vertical box layout; with another layout,
    // or none, it remains a plain child of the page.
    if (auto* page = qobject_cast<QVBoxLayout*>(pagina_->layout())) page->addWidget(pn_referencia);
}

void TReferenciasPanel::buildConnections()
{
    // Typing in the box does not start an edit by itself; one begins with Append in
    // btn_insertar_rClick.
    fuente_.SetAutoEdit(false);
    fuente_.SetDataSet(&DM_TABLAS->TB_REFERENCIA);
    DBGrid_r->SetDataSource(&fuente_);
    C_REFERENCIA->SetDataSource(&fuente_);
    C_REFERENCIA->SetDataField("REFERENCIA");
    for (auto [code, field] : {std::pair{BARCODE_P, "REFERENCIA"}, std::pair{BARCODE_S, "REF_SECUN"}}) {
        code->SetBarCodeType(datamodel::forms::TBarCodeType::EAN13);
        // The bar codes read the article through the form's source, not the references table, so
        // they show the article's two chosen references whichever row the grid is on.
        code->SetDataSource(&form_.Fuente());
        code->SetDataField(QString::fromLatin1(field));
    }
    new TLimiteCaracteres(C_REFERENCIA, 13);
    // The prefix is given as a function, so it is worked out from the menu options when the filter
    // asks and not fixed at construction.
    new TFiltroExcluye(C_REFERENCIA, [] { return datamodel::PrefijoLectora(Menu().OpcionesGenerales); });
    DBGrid_r->installEventFilter(this);
    connect(C_REFERENCIA, &datamodel::forms::TCDBEdit::exit, this, [this] { C_REFERENCIAExit(); });
    connect(btn_insertar_r, &QPushButton::clicked, this, [this] { btn_insertar_rClick(); });
    connect(Btn_borrar_r, &QPushButton::clicked, this, [this] { Btn_borrar_rClick(); });
    connect(Btn_aceptar_r, &QPushButton::clicked, this, [this] { Btn_aceptar_rClick(); });
    connect(Btn_cancelar_r, &QPushButton::clicked, this, [this] { Btn_cancelar_rClick(); });
    connect(btn_ref, &QPushButton::clicked, this, [this] { btn_refClick(); });
    connect(btn_secundaria, &QPushButton::clicked, this, [this] { btn_secundariaClick(); });
}

engine::TDvDbf& TReferenciasPanel::referencias() const { return DM_TABLAS->TB_REFERENCIA; }

bool TReferenciasPanel::editandoReferencia() const
{
    const platform::DataSetState s = referencias().State();
    return platform::isEditState(s);
}

// Switches the panel between browsing and typing. The grid is disabled while typing so that the
// user cannot move to another row with a record half entered. Insert and delete also need
// PuedeModificar, while the two buttons that mark a reference only depend on the mode.
void TReferenciasPanel::botones(bool edicion)
{
    for (QPushButton* b : {btn_insertar_r, Btn_borrar_r}) b->setVisible(!edicion && PuedeModificar());
    for (QPushButton* b : {btn_ref, btn_secundaria}) b->setVisible(!edicion);
    for (QPushButton* b : {Btn_aceptar_r, Btn_cancelar_r}) b->setVisible(edicion);
    C_REFERENCIA->setEnabled(edicion);
    DBGrid_r->setEnabled(!edicion);
}

void TReferenciasPanel::estado(const QString& text) { form_.StatusDerecha->setText(text); }

// --- The link ------------------------------------------------------------------------------

void TReferenciasPanel::Enlazar() { siguiendo_ = true; }

void TReferenciasPanel::Seguir()
{
    engine::TDvDbf& r = referencias();
    engine::TDvDbf& a = form_.Tabla();
    // A reference being typed keeps the table where it is, because moving to another article's
    // rows would disturb the unsaved record.
    if (!siguiendo_ || !r.Active() || !a.Active() || editandoReferencia()) return;
    platform::guarded([&] {
        // The article's code as the references file keeps it: text padded to its 6 places.
        std::string codigo = std::to_string(a.FieldByName("CODIGO").AsInteger());
        // Article 42 becomes "42" followed by four spaces. Without the padding the key would not
        // match the text stored in the file.
        codigo.resize(6, ' ');
        const std::optional<std::string> rango = RangoDeArticulo(codigo);
        // The old limit is lifted before the search, since the new article's rows lie outside the
        // range of the previous one. The new limit is set only after Find has placed the table on
        // the first key.
        r.SetWhileTo("");
        r.Find(codigo);
        // With no range for the code the condition is the xBase literal for false, so the grid
        // shows no rows instead of those of other articles.
        r.SetWhileTo(rango ? *rango : std::string(".F."));
    });
}

void TReferenciasPanel::instalar()
{
    siguiendo_ = true;
    Seguir();
}

void TReferenciasPanel::Soltar()
{
    // The edit is cancelled before the limit is lifted. Unlike Ocultar, this also removes the
    // range, so the whole references table can be read again by others.
    cancelarEdicion();
    siguiendo_ = false;
    engine::TDvDbf& r = referencias();
    if (r.Active())
        platform::guarded([&] {
            if (r.IsWhileOn()) r.SetWhileTo("");
        });
}

void TReferenciasPanel::cancelarEdicion()
{
    // Does nothing when no reference is being typed, so the destructor, Soltar and Ocultar can
    // call it without checking.
    if (!editandoReferencia()) return;
    platform::guarded([this] { referencias().Cancel(); });
    botones(false);
}

// --- Showing and hiding --------------------------------------------------------------------

void TReferenciasPanel::Alternar()
{
    if (mostrado_) {
        Ocultar();
        return;
    }
    // The rows are limited to the current article before the panel is shown, so those of an
    // earlier one are not seen.
    instalar();
    mostrado_ = true;
    botones(false);
    pn_referencia->show();
}

bool TReferenciasPanel::eventFilter(QObject* watched, QEvent* e)
{
    // Page Up, Page Down, Home and End pressed in the grid are passed to the form, so they move
    // through articles and not through the references. Returning true keeps the grid from acting
    // on them as well.
    if (watched != DBGrid_r || e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k != Qt::Key_PageUp && k != Qt::Key_PageDown && k != Qt::Key_Home && k != Qt::Key_End) return false;
    QCoreApplication::sendEvent(&form_, e);
    return true;
}

void TReferenciasPanel::Ocultar()
{
    // Hidden, the references file no longer follows the article file.
    cancelarEdicion();
    siguiendo_ = false;
    mostrado_ = false;
    pn_referencia->hide();
}

bool TReferenciasPanel::Tecla(QKeyEvent* e)
{
    if (!(e->modifiers() & Qt::AltModifier)) return false;
    const int k = e->key();
    if (k != Qt::Key_F2 && k != Qt::Key_F3 && k != Qt::Key_F5 && k != Qt::Key_F6) return false;
    // With the panel hidden the key still counts as handled, so Alt+F2 and the others do not go on
    // to do something else in the form.
    if (!mostrado_) return true;
    // Insert and delete follow the visibility of their buttons, which carries both the mode and
    // the right to modify. Accept and cancel need no such test, as their handlers return when
    // nothing is being typed.
    if (k == Qt::Key_F2 && btn_insertar_r->isVisible()) btn_insertar_rClick();
    if (k == Qt::Key_F3 && Btn_borrar_r->isVisible()) Btn_borrar_rClick();
    if (k == Qt::Key_F5) Btn_aceptar_rClick();
    if (k == Qt::Key_F6) Btn_cancelar_rClick();
    return true;
}

// --- The panel's handlers ------------------------------------------------------------------

void TReferenciasPanel::btn_insertar_rClick()
{
    // The article must not be in an edit of its own, because the new reference is tied to the
    // article stored in the table.
    if (!mostrado_ || editandoReferencia() || form_.Editando() || !form_.TablasAbiertas() || !PuedeModificar()) return;
    estado(QStringLiteral(" Añadiendo una referencia"));
    botones(true);
    if (!platform::guarded([this] { referencias().Append(); })) {
        cancelarEdicion();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    C_REFERENCIA->setFocus();
}

void TReferenciasPanel::C_REFERENCIAExit()
{
    // Leaving because another window became active, such as a message box, does not count as
    // finishing the reference.
    if (!editandoReferencia() || QApplication::activeWindow() != form_.window()) return;
    std::string typed;
    platform::guarded([&] { typed = Recortar(referencias().FieldByName("REFERENCIA").AsString()); });
    // An empty reference left behind is taken as giving up the insertion.
    if (typed.empty()) {
        Btn_cancelar_rClick();
        return;
    }
    std::optional<long long> otro;
    const bool checked = platform::guarded([&] {
        // The completed code is written back before the duplicate search, so the search compares
        // the form in which it will be stored.
        const std::string ref = CompletarEAN(typed, Menu().OpcionesGenerales.Si(Opcion::EanSecundaria));
        referencias().FieldByName("REFERENCIA").SetAsString(ref);
        // The search goes through TEMP_REFERENCIA, a second table object, because the first one is
        // holding the record being typed and must not move.
        otro = ArticuloConReferencia(DM_TABLAS->TEMP_REFERENCIA, ref, form_.Tabla().FieldByName("CODIGO").AsInteger());
    });
    // If completing or searching failed, the reference has not been checked, so the focus is not
    // moved on to the accept button.
    if (!checked) return;
    if (otro) {
        aviso(QString::fromStdString(TextoReferenciaDuplicada(*otro)));
        // The duplicate is wiped from the record as well, so an accept that follows finds the
        // reference empty and stops.
        platform::guarded([this] { referencias().FieldByName("REFERENCIA").SetAsString(""); });
        C_REFERENCIA->setFocus();
        return;
    }
    if (mostrado_) Btn_aceptar_r->setFocus();
}

void TReferenciasPanel::Btn_aceptar_rClick()
{
    if (!editandoReferencia()) return;
    Btn_aceptar_r->setFocus();  // the box's rules run first
    // Moving the focus may have run C_REFERENCIAExit, which cancels the insertion when the box is
    // empty; there is then nothing left to post.
    if (!editandoReferencia()) return;
    std::string ref;
    platform::guarded([&] { ref = Recortar(referencias().FieldByName("REFERENCIA").AsString()); });
    // A duplicate has just been emptied by the exit rule, so the edit stays open for another
    // reference.
    if (ref.empty()) return;
    estado(QStringLiteral(" Consultando un registro"));
    if (!platform::guarded([this] { referencias().Post(); })) return;  // still being typed
    platform::guarded([this] { referencias().Refresh(); });
    // Posting and refreshing may leave the table elsewhere, so the article's range is set again.
    instalar();
    engine::TDvDbf& a = form_.Tabla();
    bool sinPrincipal = false;
    // If the read fails, sinPrincipal stays false and the article is left untouched.
    platform::guarded([&] { sinPrincipal = Recortar(a.FieldByName("REFERENCIA").AsString()).empty(); });
    if (sinPrincipal) {
        // An article without a main reference takes the first one it is given.
        if (!platform::guarded([&] {
                a.Edit();
                a.FieldByName("REFERENCIA").SetAsString(ref);
                a.Post();
            }))
            platform::guarded([&] { a.Cancel(); });
        // The lock is released whether the write succeeded or was cancelled, so other users can
        // edit the article again.
        platform::guarded([&] { a.UnLock(); });
    }
    botones(false);
    btn_insertar_r->setFocus();
}

void TReferenciasPanel::Btn_cancelar_rClick()
{
    if (!editandoReferencia()) return;
    estado(QStringLiteral(" Consultando un registro"));
    platform::guarded([this] {
        referencias().Cancel();
        referencias().Refresh();
    });
    // The cancelled record is gone from the table, so the range is applied again before the
    // buttons return to browsing.
    instalar();
    botones(false);
    btn_insertar_r->setFocus();
}

void TReferenciasPanel::Btn_borrar_rClick()
{
    if (!mostrado_ || editandoReferencia() || form_.Editando() || !PuedeModificar()) return;
    engine::TDvDbf& r = referencias();
    // Starts as true, so a table that cannot be read is treated like an empty one and nothing is
    // deleted.
    bool vacia = true;
    platform::guarded([&] { vacia = !r.Active() || r.IsEmpty(); });
    if (vacia) {
        aviso(QStringLiteral("Tabla de Referencia Vacia:\rNo hay registros que borrar."));
        return;
    }
    const std::string ref = referenciaActual();
    std::string principal;
    platform::guarded([&] { principal = Recortar(form_.Tabla().FieldByName("REFERENCIA").AsString()); });
    // The article still points to its main reference, so that row stays until another is made the
    // main one. An empty reference is let through, or an article without a main one could never
    // lose a blank row.
    if (!ref.empty() && ref == principal) {
        aviso(QStringLiteral("No se puede borrar la Referencia Principal."));
        return;
    }
    if (!MD()->ConfirmDeletion(QStringLiteral("Esta seguro de Borrar la Referencia : ") + DeAnsi(ref))) return;
    bool locked = false;
    platform::guarded([&] { locked = r.RLock(); });
    // A refused lock and a failed delete end in the same message. The lock is released on this
    // path and on the successful one.
    if (!locked || !platform::guarded([&] { r.Delete(); })) {
        platform::guarded([&] { r.UnLock(); });
        aviso(QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario."));
        return;
    }
    platform::guarded([&] { r.UnLock(); });
    platform::guarded([&] { r.Refresh(); });
    instalar();
}

// Copies the reference of the current grid row into the given article field. The article is edited
// and posted at once, with no accept step in the form, which is why it refuses to start while the
// form has an edit open.
void TReferenciasPanel::hacerDelArticulo(const char* field)
{
    if (!mostrado_ || editandoReferencia() || form_.Editando()) return;
    const std::string ref = referenciaActual();
    if (ref.empty()) return;
    engine::TDvDbf& a = form_.Tabla();
    if (!platform::guarded([&] {
            a.Edit();
            a.FieldByName(field).SetAsString(ref);
            a.Post();
            a.Refresh();
        }))
        platform::guarded([&] {
            // The failure may have come before the edit began or after it was posted, so Cancel is
            // called only if the article is still in an edit.
            if (form_.Editando()) a.Cancel();
        });
    platform::guarded([&] { a.UnLock(); });
}

// An empty result stands for a closed table, an empty one, a blank reference or a failed read;
// callers need no other check.
std::string TReferenciasPanel::referenciaActual() const
{
    std::string ref;
    platform::guarded([&] {
        engine::TDvDbf& r = referencias();
        if (r.Active() && !r.IsEmpty()) ref = Recortar(r.FieldByName("REFERENCIA").AsString());
    });
    return ref;
}

// --- What the form asks after an accept ----------------------------------------------------

void TReferenciasPanel::Aceptado(const QString& kind, const QString& principal, const QString& secundaria)
{
    (void)kind;
    // Both table objects are needed, one to change and one to search, so with either closed the
    // references are left as they are.
    if (!referencias().Active() || !DM_TABLAS->TEMP_REFERENCIA.Active()) return;
    MantenerReferencias(referencias(), DM_TABLAS->TEMP_REFERENCIA, form_.Tabla(), AAnsi(principal), AAnsi(secundaria));
}

void TReferenciasPanel::CopiarDescripcion()
{
    if (!siguiendo_) return;  // only the rows bounded to the article
    masters::CopiarDescripcion(referencias(), form_.Tabla());
}

QString TReferenciasPanel::CodigoInterno(long long codigo) const { return QString::fromStdString(CodigoTienda(codigo)); }

}  // namespace masters::forms
