/*
 * Runs the browse and edit cycle of a form over one main table. The derived form supplies the data
 * panel, grid and boxes; the member record supplies texts, search settings and options. Iniciar
 * opens the tables and shows browse mode, adding or modifying starts an edit and swaps the
 * buttons, and accepting or cancelling ends it, releases the record lock and goes back to
 * browsing. Table work runs mostly in guarded steps that report failure as false, so each handler
 * can undo what it began. Handlers test open_ and Editando() first, so a call in the wrong mode
 * does nothing.
 */
#include "masters/masterform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <vector>

#include "datamodel/fbusca1.h"
#include "datamodel/recnolbl.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace masters::forms {

using platform::DataSetState;
using platform::qt::MD;

// Nothing here asks for the derived form's panel, grid or boxes: that part of the object is not
// built until this constructor has returned. Opening the tables and the first display therefore
// wait for Iniciar.
TMasterForm::TMasterForm(MasterMember member, engine::TDvDbf& table, std::vector<engine::TDvDbf*> tables, QWidget* parent)
    : TFormBase(parent), member_(std::move(member)), table_(table), tables_(std::move(tables))
{
    setWindowTitle(member_.caption);
    buildWidgets();
    buildConnections();
}

TMasterForm::~TMasterForm()
{
    // Freed while a record is still being typed (an error on the way out): the record is
    // given up and its lock released, so no desktop stays refused.
    if (table_.Active() && Editando()) {
        // Guarded because an exception that escapes a destructor ends the program; the lock is
        // then released even if Cancel failed.
        platform::guarded([&] { table_.Cancel(); });
        soltarBloqueo();
    }
    // The derived form is already gone: its boxes, emptied as the source lets go below,
    // must not call back into it.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
    // The boxes are bound to the data source, a member that goes before the widgets would:
    // the source lets go of the table and says nothing more, then the widgets go.
    source_.Release();
    // Deleting one box may take others with it (a box that owns a helper widget): each is
    // watched and deleted only while it still stands.
    std::vector<QPointer<QObject>> hijos;
    // The children are copied to a list first, since each delete changes children() and would
    // upset a loop walking it. A pointer whose widget has already gone reads null, and deleting
    // null does nothing.
    for (QObject* child : children())
        if (child->isWidgetType()) hijos.emplace_back(child);
    for (const QPointer<QObject>& child : hijos) delete child.data();
}

void TMasterForm::buildWidgets()
{
    buttons_ = new QWidget(this);
    buttons_->setObjectName(QStringLiteral("PN_BOTONES"));
    BTN_F2 = BotonTecla(buttons_, "BTN_F2", QStringLiteral("F2"));
    BTN_F3 = BotonTecla(buttons_, "BTN_F3", QStringLiteral("F3"));
    BTN_F4 = BotonTecla(buttons_, "BTN_F4", QStringLiteral("F4"));
    BTN_F5 = BotonTecla(buttons_, "BTN_F5", QStringLiteral("F5"));
    BTN_F6 = BotonTecla(buttons_, "BTN_F6", QStringLiteral("F6"));
    BTN_F10 = BotonTecla(buttons_, "BTN_F10", QStringLiteral("F10"));
    BTN_F12 = BotonTecla(buttons_, "BTN_F12", QStringLiteral("F12"));
    BTN_ESC = BotonTecla(buttons_, "BTN_ESC", QStringLiteral("Esc"));
    auto* row = new QHBoxLayout(buttons_);
    for (QPushButton* b : {BTN_F2, BTN_F3, BTN_F4, BTN_F5, BTN_F6, BTN_F10, BTN_F12, BTN_ESC}) row->addWidget(b);

    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    StatusIzquierda = new QLabel(status_);
    StatusIzquierda->setObjectName(QStringLiteral("StatusIzquierda"));
    StatusDerecha = new QLabel(status_);
    StatusDerecha->setObjectName(QStringLiteral("StatusDerecha"));
    auto* bar = new QHBoxLayout(status_);
    bar->addWidget(StatusIzquierda, 1);
    bar->addWidget(StatusDerecha, 1);

    RecNoLabel = new datamodel::forms::TRecNoLabel(this);
    RecNoLabel->setObjectName(QStringLiteral("RecNoLabel"));
    RecNoLabel->SetFormatStr(member_.recnoFormat);
    // Stays hidden because only its text is wanted: actualizarPosicion copies it to the left
    // status label between the member's prefix and suffix.
    RecNoLabel->hide();
    FBusca1 = new datamodel::forms::TFBusca1(this);
    FBusca1->setObjectName(QStringLiteral("FBusca1"));
}

void TMasterForm::buildConnections()
{
    // With automatic editing off, typing in a bound box does not start an edit by itself. Editing
    // begins in onAdd or in onModify, which takes the record lock first.
    source_.SetAutoEdit(false);
    source_.SetDataSet(&table_);
    RecNoLabel->SetDataSource(&source_);
    source_.OnDataChange = [this](platform::DataSource&, platform::Field*) { actualizarPosicion(); };
    source_.OnStateChange = [this](platform::DataSource&) { seguirEstado(); };
    connect(BTN_F2, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(BTN_F3, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(BTN_F4, &QPushButton::clicked, this, [this] { onModify(); });
    connect(BTN_F5, &QPushButton::clicked, this, [this] { onAccept(); });
    connect(BTN_F6, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(BTN_F10, &QPushButton::clicked, this, [this] { onSearch(); });
    connect(BTN_F12, &QPushButton::clicked, this, [this] { onDrawer(); });
    connect(BTN_ESC, &QPushButton::clicked, this, [this] { onLeave(); });
}

// Browse mode is set even when the opening failed, so the form has a consistent look behind the
// message. open_ is then false, and the handlers for adding, changing, searching, printing and
// moving return at once.
void TMasterForm::Iniciar()
{
    FBusca1->Path = QString::fromStdString(Menu().DirDatos);
    abrirTablas();
    mostrarConsulta();
    if (open_) {
        estado(QStringLiteral(" Fichero en Modo Consulta"));
    } else {
        MD()->MessageDlg(member_.openFailure, member_.openFailureKind, platform::qt::mbOK);
        estado(QStringLiteral(" Error: Tabla cerrada"));
    }
    actualizarPosicion();
}

void TMasterForm::abrirTablas()
{
    // Nested, the opener's tables are used as they stand; one the opener left closed is
    // opened all the same, or the form would have nothing to show.
    const bool nested = Menu().ContextoLlamada == kContextoAnidado;
    // The tables open in list order within one guarded step, so the first failure skips those
    // after it. open_ needs both that step to succeed and the main table to be active.
    open_ = Protegido([&] {
                for (engine::TDvDbf* t : tables_) {
                    if (nested && t->Active()) continue;
                    // Set only on a table that is still closed, before its Open; one that is
                    // already active keeps the setting it has.
                    if (!t->Active()) t->SetHideDeletedRecs(true);
                    t->Open();
                }
            }) &&
            table_.Active();
}

// Closes in the reverse of the opening order, each table in its own guard so that one failure does
// not keep the others open. closed_ is set before the loop, so a repeated call returns at once.
void TMasterForm::cerrarTablas()
{
    if (closed_) return;
    closed_ = true;
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it) {
        engine::TDvDbf* t = *it;
        platform::guarded([t] { t->Close(); });
    }
}

bool TMasterForm::Editando() const
{
    const DataSetState s = table_.State();
    return isEditState(s);
}

QString TMasterForm::Codigo() const { return CajaCodigo() ? CajaCodigo()->text() : QString(); }

bool TMasterForm::Protegido(const std::function<void()>& step) { return platform::guarded(step); }

// Takes the focus from the box being typed in, so its exit handling runs before the record is
// posted or cancelled. Callers must do this before mostrarConsulta, which hides F5.
void TMasterForm::SalirDeLaCaja()
{
    if (BTN_F5->isVisible()) BTN_F5->setFocus();
    else setFocus();
}

bool TMasterForm::SalidaEnElFormulario() const { return QApplication::activeWindow() == window(); }

// The grid and the data panel are enabled in turn, here and in mostrarEdicion, so nobody picks
// another record while one is being typed. F3 and F4 appear only when PuedeModificar allows them.
void TMasterForm::mostrarConsulta()
{
    PanelDatos()->setEnabled(false);
    if (QWidget* g = Rejilla()) g->setEnabled(true);
    for (QPushButton* b : {BTN_F10, BTN_F2, BTN_F12}) b->setVisible(true);
    BTN_F3->setVisible(PuedeModificar());
    BTN_F4->setVisible(PuedeModificar());
    BTN_F5->setVisible(false);
    BTN_F6->setVisible(false);
    setMode(Mode::Consulta);
}

void TMasterForm::mostrarEdicion()
{
    PanelDatos()->setEnabled(true);
    if (QWidget* g = Rejilla()) g->setEnabled(false);
    for (QPushButton* b : {BTN_F10, BTN_F2, BTN_F3, BTN_F4, BTN_F12}) b->setVisible(false);
    BTN_F5->setVisible(true);
    BTN_F6->setVisible(true);
    setMode(Mode::Edicion);
}

// Only Browse enables the grid, so an insert, an edit or a closed table disables it even when the
// change did not come through mostrarEdicion.
void TMasterForm::seguirEstado()
{
    if (QWidget* g = Rejilla()) g->setEnabled(source_.State() == DataSetState::Browse);
}

void TMasterForm::estado(const QString& text) { StatusDerecha->setText(text); }

void TMasterForm::actualizarPosicion()
{
    StatusIzquierda->setText(member_.statusPrefix + RecNoLabel->text() + member_.statusSuffix);
}

bool TMasterForm::vacia(const QString& message)
{
    // Starts as true so that a table that cannot be read counts as empty and the caller stops.
    bool empty = true;
    Protegido([&] { empty = table_.IsEmpty(); });
    if (empty) MD()->MessageDlg(message, platform::qt::mtInformation, platform::qt::mbOK);
    return empty;
}

void TMasterForm::soltarBloqueo()
{
    if (table_.Active()) platform::guarded([&] { table_.UnLock(); });
}

void TMasterForm::onAdd()
{
    if (!open_ || Editando()) return;
    // With 2023 as the work year and 2024 on the system clock, adding is refused before anything
    // is touched. Modifying and deleting make no such test.
    if (Menu().AnoTrabajo != QDate::currentDate().year()) {
        MD()->MessageCaption(QStringLiteral("Esta trabajando/Consultando un Año distinto al del Sistema.\r"
                                            "No puede dar de altas registros comunes."),
                             QStringLiteral("Opción no disponible."), platform::qt::mtWarning, platform::qt::mbOK);
        return;
    }
    estado(QStringLiteral(" Añadiendo un registro"));
    mostrarEdicion();
    const bool added = Protegido([&] {
        if (member_.insertAtCurrent) table_.Insert();
        else table_.Append();
    });
    if (!added) {
        // The numbering or the append failed: nothing is left half made.
        if (Editando()) platform::guarded([&] { table_.Cancel(); });
        // The edit display was set before the append was tried, so a failure has to put the browse
        // display back.
        mostrarConsulta();
        estado(QStringLiteral(" Consultando un registro"));
        return;
    }
    PrimerCampo()->setFocus();
}

void TMasterForm::onModify()
{
    if (!open_ || Editando() || !PuedeModificar()) return;
    if (vacia(member_.emptyModify)) return;
    bool locked = false;
    if (!Protegido([&] {
            table_.Refresh();
            // Remembered to tell whether the table still stands on the same record once locked. If
            // it was on 12 and the second Refresh leaves it on 13, the lock is released and Abort
            // makes the step fail, so the method returns without the locked message.
            const int record = table_.RecNo();
            locked = table_.RLock();
            // Leaves only the guarded step, which still counts as successful; the test of locked
            // below then shows the message.
            if (!locked) return;
            // Read again under the lock: what another desktop posted meanwhile is edited.
            table_.Refresh();
            if (table_.RecNo() != record) {
                table_.UnLock();
                locked = false;
                platform::Abort();  // the record went away meanwhile
            }
        }))
        return;
    if (!locked) {
        MD()->MessageDlg(member_.locked, platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    // From here a failure must give the lock back, or other desktops would stay refused on a
    // record nobody is editing.
    if (!Protegido([&] { table_.Edit(); })) {
        soltarBloqueo();
        return;
    }
    mostrarEdicion();
    estado(QStringLiteral(" Modificando un registro"));
    PrimerCampo()->setFocus();
}

void TMasterForm::onDelete()
{
    if (!open_ || Editando() || !PuedeModificar()) return;
    if (vacia(member_.emptyDelete)) return;
    const QString name = DeAnsi(table_.FieldByName(AAnsi(member_.describingField)).AsString());
    if (!MD()->ConfirmDeletion(member_.deleteQuestion + name)) return;
    bool locked = false;
    // locked stays false when RLock throws as well as when it refuses, so both end in the same
    // message without deleting.
    Protegido([&] { locked = table_.RLock(); });
    if (!locked) {
        MD()->MessageDlg(member_.locked, platform::qt::mtInformation, platform::qt::mbOK);
        return;
    }
    Protegido([&] {
        table_.Delete();
        table_.Refresh();
    });
    // Reached whether or not the deletion succeeded, so a failed one leaves no lock behind.
    soltarBloqueo();
}

void TMasterForm::onAccept()
{
    if (!open_ || !Editando()) return;
    const QString before = StatusDerecha->text();
    estado(QStringLiteral(" Consultando un registro"));
    SalirDeLaCaja();
    if (!Protegido([&] { table_.Post(); })) {
        estado(before);  // still editing: the record keeps what was typed
        return;
    }
    // The lock goes only after a successful Post; the return above keeps it while the user
    // corrects the record. The Refresh has its own guard, so its failure does not hold the form in
    // edit mode.
    soltarBloqueo();
    Protegido([&] { table_.Refresh(); });
    mostrarConsulta();
    BTN_F2->setFocus();
}

// The focus moves while F5 is still visible, and the browse display is set before Cancel.
// Unlocking follows even if Cancel fails.
void TMasterForm::onCancel()
{
    if (!open_ || !Editando()) return;
    SalirDeLaCaja();
    mostrarConsulta();
    estado(QStringLiteral(" Consultando un registro"));
    Protegido([&] { table_.Cancel(); });
    soltarBloqueo();
    BTN_F2->setFocus();
}

void TMasterForm::onSearch()
{
    if (!open_ || Editando()) return;
    if (vacia(member_.emptySearch)) return;
    FBusca1->Titulo = member_.searchTitle;
    FBusca1->Tabla = member_.searchTable;
    FBusca1->Indice = member_.searchIndexFile;
    // The search is asked to return the code field, which is why the first entry of Registro is
    // taken below as the code to seek.
    FBusca1->Retorno = member_.codeField;
    FBusca1->Columnas = member_.searchColumns;
    FBusca1->Campos = member_.searchFields;
    FBusca1->Indices = member_.searchTags;
    FBusca1->Tipos = member_.searchTypes;
    FBusca1->LongCol = member_.searchWidths;
    // Emptied first so that a search that fails or is given up does not reuse the code of the
    // previous one.
    FBusca1->Registro.clear();
    Protegido([&] { FBusca1->Execute(); });
    const QString code = FBusca1->Registro.isEmpty() ? QString() : FBusca1->Registro.first().trimmed();
    if (code.isEmpty()) return;
    Protegido([&] {
        // A code that is no longer there leaves the form on the record it stood on.
        const platform::Bookmark here = table_.GetBookmark();
        if (!table_.FindExact(code.toStdString())) table_.GotoBookmark(here);
    });
}

void TMasterForm::onDrawer()
{
    if (!open_ || Editando()) return;
    if (vacia(member_.emptyPrint)) return;
    Protegido([&] { Listar(); });
}

// The four moves share one condition: the member allows navigation, the tables are open and no
// record is being edited, so a move cannot leave a record half typed.
void TMasterForm::onPrior()
{
    if (member_.navigation && open_ && !Editando()) Protegido([&] { table_.Prior(); });
}

void TMasterForm::onNext()
{
    if (member_.navigation && open_ && !Editando()) Protegido([&] { table_.Next(); });
}

void TMasterForm::onFirst()
{
    if (member_.navigation && open_ && !Editando()) Protegido([&] { table_.First(); });
}

void TMasterForm::onLast()
{
    if (member_.navigation && open_ && !Editando()) Protegido([&] { table_.Last(); });
}

void TMasterForm::keyPressEvent(QKeyEvent* e)
{
    // F9 and F11 are keys of other forms; here they do nothing.
    if (e->key() == Qt::Key_F9 || e->key() == Qt::Key_F11) {
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TMasterForm::closeEvent(QCloseEvent* e)
{
    // A nested form leaves the tables to its opener. During an edit they stay open too, because
    // the destructor can cancel the record and release its lock only while the table is active.
    if (!Editando() && Menu().ContextoLlamada != kContextoAnidado) cerrarTablas();
    TFormBase::closeEvent(e);
}

}  // namespace masters::forms
