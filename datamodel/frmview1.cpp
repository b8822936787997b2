/*
 * Shows one table in a modal grid with a search box, and leaves the record the user settles on as
 * the table's current one for the caller to read. The caller gives the column lists and opens the
 * table before showing the window; the first show builds the columns and sets the order. Key
 * presses from the box, the grid and the window all end in previewKey, which moves the table, runs
 * an action or types into the box. Each change of the box seeks in the active order, and F10 moves
 * the order to another column.
 */
#include "datamodel/frmview1.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <initializer_list>

#include "datamodel/recnolbl.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvcommon.h"
#include "engine/filtertext.h"
#include "platform/core/codepage.h"
#include "platform/core/datalink.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/messagebox.h"

namespace datamodel::forms {

namespace {

const QString kIdleState = QStringLiteral(" ZDR. 2005");

// An index operation the engine refused, raised as the dataset error it recorded.
void raiseUnless(bool done)
{
    if (!done) platform::RaiseDatasetError(engine::LastErrorText());
}

// The scanner prefix option (position 27 of the option string); blank without a main window.
char scannerPrefixOption()
{
    try {
        const std::string options = MenuSettings().OpcionesGenerales();
        // Position 27 is index 26. A string of 26 characters or fewer gives a blank, and with a
        // blank charAccepted refuses no scanner prefix.
        return options.size() >= 27 ? options[26] : ' ';
    } catch (const platform::Exception&) {
        return ' ';
    }
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Square as drawn, and wider when the caption in the program's style needs it.
    b->ensurePolished();
    b->resize(std::max(53, b->sizeHint().width()), 53);
    // The window takes every key itself: no button may hold the focus or act on Enter.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// The buttons side by side from `x`, each as wide as it is.
int placeButtons(std::initializer_list<QPushButton*> buttons, int x)
{
    for (QPushButton* b : buttons) {
        b->move(x, 2);
        x += b->width() + 1;
    }
    return x;
}

}  // namespace

using platform::guarded;
using platform::qt::mbOK;
using platform::qt::mtInformation;
using platform::qt::TDBGrid;
using platform::qt::TDBGridColumn;
using platform::qt::TFormBase;
using platform::qt::TMessageBox;
using platform::qt::dbcontrol::fromAnsi;
using platform::qt::dbcontrol::toAnsi;

TfrmVisor1::TfrmVisor1(QWidget* parent)
    : TFormBase(parent), table_(std::make_unique<engine::TDvDbf>()), source_(std::make_unique<platform::DataSource>())
{
    setObjectName(QStringLiteral("frmVisor1"));
    setWindowTitle(QStringLiteral("Visor de tablas"));
    // Fixed frame without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(736, 393);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pn_botones"));
    top->setGeometry(0, 0, 736, 57);
    btn_inicio = makeButton(top, "btn_inicio", QStringLiteral("Inicio"), QStringLiteral("ir al primer registro"));
    btn_repag = makeButton(top, "btn_repag", QStringLiteral("Re.Pag."), QStringLiteral("ir al registro anterior"));
    btn_avpag = makeButton(top, "btn_avpag", QStringLiteral("Av.Pag."), QStringLiteral("ir al registro siguiente"));
    btn_fin = makeButton(top, "btn_fin", QStringLiteral("Fin"), QStringLiteral("ir al último registro"));
    btn_f9 = makeButton(top, "btn_f9", QStringLiteral("F9"), QStringLiteral("Actualiza la búsqueda"));
    btn_f10 = makeButton(top, "btn_f10", QStringLiteral("F10"), QStringLiteral("Cambiar Indice Activo"));
    btn_f11 = makeButton(top, "btn_f11", QStringLiteral("F11"), QStringLiteral("Aplicar Filtro"));
    btn_f11_anular = makeButton(top, "btn_f11_anular", QStringLiteral("F11"),
                                QStringLiteral("Anular el filtro establecido"));
    btn_f11_anular->hide();
    btn_enter = makeButton(top, "btn_enter", QStringLiteral("Enter"), QStringLiteral("Salir y Aceptar"));
    btn_esc = makeButton(top, "btn_esc", QStringLiteral("Esc"), QStringLiteral("Salir y Cancelar"));
    placeButtons({btn_inicio, btn_repag, btn_avpag, btn_fin, btn_f9, btn_f10, btn_f11}, 2);
    // The two F11 buttons share one place, as applyFilter and clearFilter show one and hide the
    // other; the first has to be placed before its position is copied.
    btn_f11_anular->move(btn_f11->pos());
    placeButtons({btn_enter, btn_esc}, 736 - 2 - btn_enter->width() - 1 - btn_esc->width());

    gb_buscar = new QGroupBox(QStringLiteral("  Buscar"), this);
    gb_buscar->setObjectName(QStringLiteral("gb_buscar"));
    gb_buscar->setGeometry(3, 57, 730, 57);
    ed_buscar = new QLineEdit(gb_buscar);
    ed_buscar->setProperty("guardaEnter", true);  // Enter accepts the choice here, never moves on
    ed_buscar->setObjectName(QStringLiteral("ed_buscar"));
    ed_buscar->setGeometry(8, 22, 713, 28);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    ed_buscar->setFont(font);
    // Typed text is filtered and upper-cased by the window; nothing reaches the box another way.
    ed_buscar->setContextMenuPolicy(Qt::NoContextMenu);
    ed_buscar->setAcceptDrops(false);

    auto* gridPanel = new QWidget(this);
    gridPanel->setObjectName(QStringLiteral("pn_rejilla"));
    gridPanel->setGeometry(0, 114, 736, 259);
    grid = new TDBGrid(gridPanel);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(19, 15, 697, 228);
    grid->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    grid->setShowGrid(true);
    grid->SetDataSource(source_.get());

    status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    status->setGeometry(0, 373, 736, 20);
    auto panel = [this](const char* name, int width) {
        auto* l = new QLabel(status);
        l->setObjectName(QLatin1String(name));
        l->setFixedWidth(width);
        status->addWidget(l);
        return l;
    };
    lb_registro = panel("lb_registro", 143);
    lb_indice = panel("lb_indice", 189);
    lb_estado = panel("lb_estado", 229);

    // Stays hidden: it follows the data source and formats the record position, and OnDataChange
    // below copies its text to the status bar.
    lb_recno = new TRecNoLabel(this);
    lb_recno->setObjectName(QStringLiteral("lb_recno"));
    lb_recno->hide();
    lb_recno->SetFormatStr(QStringLiteral("%d de %d"));
    lb_recno->SetDataSource(source_.get());

    box_ = new TMessageBox(this);

    table_->SetAutoCalcFields(false);
    table_->TableLanguage = engine::TDvTableLanguage::tlOem;
    table_->SetReadOnly(false);
    table_->CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
    table_->CreateIfNotFound = false;
    source_->SetDataSet(table_.get());
    source_->OnDataChange = [this](platform::DataSource&, platform::Field*) {
        lb_registro->setText(QStringLiteral("Registro : ") + lb_recno->text());
    };

    auto move = [this](void (platform::DataSet::*step)()) {
        return [this, step] {
            guarded([&] { (table_.get()->*step)(); });
            focusSearch();
        };
    };
    connect(btn_inicio, &QPushButton::clicked, this, move(&platform::DataSet::First));
    connect(btn_repag, &QPushButton::clicked, this, move(&platform::DataSet::Prior));
    connect(btn_avpag, &QPushButton::clicked, this, move(&platform::DataSet::Next));
    connect(btn_fin, &QPushButton::clicked, this, move(&platform::DataSet::Last));
    connect(btn_f9, &QPushButton::clicked, this, [this] { guarded([this] { refreshSearch(); }); });
    connect(btn_f10, &QPushButton::clicked, this, [this] { guarded([this] { nextColumn(); }); });
    connect(btn_f11, &QPushButton::clicked, this, [this] { guarded([this] { applyFilter(); }); });
    connect(btn_f11_anular, &QPushButton::clicked, this, [this] { guarded([this] { clearFilter(); }); });
    connect(btn_enter, &QPushButton::clicked, this, [this] { guarded([this] { acceptChoice(); }); });
    connect(btn_esc, &QPushButton::clicked, this, [this] { cancel(); });
    // Goes straight to done, past acceptChoice, so text left in the box cannot send the table to a
    // record other than the one clicked.
    connect(grid, &TDBGrid::recordDoubleClicked, this, [this] { done(QDialog::Accepted); });
    // Fires for changes made by code as well, so the clear calls in nextColumn and applyFilter
    // also seek when the box held text.
    connect(ed_buscar, &QLineEdit::textChanged, this, [this] { seekNear(); });

    ed_buscar->installEventFilter(this);
    grid->installEventFilter(this);
}

TfrmVisor1::~TfrmVisor1()
{
    // The table is closed however the window ends; the grid and the label let go of the
    // data source before it goes.
    try {
        table_->Close();
    } catch (...) {  // a destructor never throws; the table is closed as far as the window goes
    }
    // The grid and the label are child widgets, deleted by the QWidget base after this class's
    // members; without these calls they would outlive the source they point to.
    grid->SetDataSource(nullptr);
    lb_recno->SetDataSource(nullptr);
    source_->SetDataSet(nullptr);
}

// Keeps pointers only, so the lists must outlive the window. Call it before the window is first
// shown, since setUp reads them then; markActiveColumn and nextColumn read them again later.
void TfrmVisor1::SetColumnLists(const QStringList* tipos, const QStringList* columnas, const QStringList* longCol,
                                const QStringList* campos, const QStringList* indices)
{
    tipos_ = tipos;
    columnas_ = columnas;
    longCol_ = longCol;
    campos_ = campos;
    indices_ = indices;
}

QString TfrmVisor1::column(const QStringList* list, int i) const
{
    return list && i >= 0 && i < list->size() ? list->at(i) : QString();
}

void TfrmVisor1::OpenTable(const QString& fileName, const QString& indexFile)
{
    table_->SetDbfFileName(fileName.toStdString());
    table_->SetHideDeletedRecs(true);
    table_->Open();
    // Only attaches the index file; which tag orders the table is decided in setUp. A refusal is
    // raised with the table already open, and the destructor closes it.
    raiseUnless(table_->SetIndexTo(toAnsi(indexFile)));
}

// --- Setting up ---------------------------------------------------------------------------

void TfrmVisor1::showEvent(QShowEvent* e)
{
    TFormBase::showEvent(e);
    // A later show must not reset the active column. The flag goes up before setUp runs, so one
    // that stops halfway is not tried again.
    if (setUpDone_) return;
    setUpDone_ = true;
    guarded([this] { setUp(); });
    focusSearch();
}

void TfrmVisor1::setUp()
{
    // Disabled as well as hidden, because previewKey asks isEnabled before it acts on the F10 key.
    if (!indices_ || indices_->isEmpty()) {
        btn_f10->setEnabled(false);
        btn_f10->hide();
    }
    activeColumn_ = 0;
    activeTag_ = column(indices_, 0);
    showIndexPanel();
    lb_estado->setText(kIdleState);

    std::vector<TDBGridColumn> columns;
    const int n = campos_ ? static_cast<int>(campos_->size()) : 0;
    for (int i = 0; i < n; ++i) {
        TDBGridColumn c;
        c.fieldName = column(campos_, i).toStdString();
        c.title = column(columnas_, i);
        c.titleAlignment = Qt::AlignCenter;
        c.width = columnWidth(i);  // a width that is not a number stops the setting up here
        columns.push_back(c);
    }
    grid->SetColumns(std::move(columns));
    btn_f9->setVisible(activeKind() == QLatin1String("R"));
    // Before First below, which is to land on the first record of this order.
    setOrderToActiveTag();
    gb_buscar->setTitle(QStringLiteral(" Buscar ") + activeTitle() + QStringLiteral(" :"));
    table_->Refresh();
    table_->First();
    markActiveColumn();
}

int TfrmVisor1::columnWidth(int i) const
{
    const QString width = column(longCol_, i);
    return width.isEmpty() ? -1 : static_cast<int>(platform::strToInt(toAnsi(width)));
}

void TfrmVisor1::showIndexPanel() { lb_indice->setText(QStringLiteral(" Indice Activo: ") + activeTitle()); }

void TfrmVisor1::setOrderToActiveTag() { raiseUnless(table_->SetOrderToTag(toAnsi(activeTag_))); }

// Every title is rebuilt from the list first, which takes the brackets off the column that was
// active before. With column 1 active, titles A, B, C read A, [B], C. Widths go back to the listed
// ones too.
void TfrmVisor1::markActiveColumn()
{
    const int n = static_cast<int>(grid->Columns().size());
    for (int i = 0; i < n; ++i) {
        TDBGridColumn& c = grid->Column(i);
        c.title = column(columnas_, i);
        c.titleAlignment = Qt::AlignCenter;
        c.titleUnderlined = false;
        c.width = columnWidth(i);
    }
    if (activeColumn_ < n) {
        TDBGridColumn& c = grid->Column(activeColumn_);
        c.title = QStringLiteral("[") + c.title + QStringLiteral("]");
        c.titleUnderlined = true;
    }
    grid->ColumnsChanged();
    gb_buscar->setTitle(QStringLiteral(" Buscar ") + activeTitle() + QStringLiteral(" :"));
}

// --- Actions ------------------------------------------------------------------------------

void TfrmVisor1::seekNear()
{
    // Searching as the user types: a failed seek leaves the table where it was.
    try {
        table_->FindNear(toAnsi(ed_buscar->text().trimmed()));
    } catch (...) {  // a search as the user types: the table stays where it was
    }
}

void TfrmVisor1::nextColumn()
{
    // Cleared while the old order is still active, so the seek this sets off does not run on the
    // new one.
    ed_buscar->clear();
    const int n = indices_ ? static_cast<int>(indices_->size()) : 0;
    if (n == 0) return;
    // Round the columns to the next one with a tag; a full round comes back to this one.
    int next = activeColumn_;
    // With tags X, blank, Z and column 0 active, the first step lands on the blank at 1 and the
    // second stops on 2. From 2 the next call wraps to (2 + 1) % 3 = 0.
    for (int tries = 0; tries < n; ++tries) {
        next = (next + 1) % n;
        if (!column(indices_, next).trimmed().isEmpty()) break;
    }
    activeColumn_ = next;
    activeTag_ = column(indices_, activeColumn_);
    grid->SetSelectedColumn(activeColumn_);
    setOrderToActiveTag();
    btn_f9->setVisible(activeKind() == QLatin1String("R"));
    showIndexPanel();
    lb_estado->setText(kIdleState);
    markActiveColumn();
    focusSearch();
}

void TfrmVisor1::applyFilter()
{
    const QString kind = activeKind();
    // AT works on text, so columns of kind N and D are turned away here; R holds text too.
    if (kind != QLatin1String("C") && kind != QLatin1String("R")) {
        box_->MessageDlg(QStringLiteral("Imposible Filtrar :\rSolo se pueden Filtrar campos de tipo Caracter."),
                         mtInformation, mbOK);
        return;
    }
    // Trimmed only for the emptiness test below: the text itself goes on to FilterTextLiteral with
    // its blanks.
    const QString typed = ed_buscar->text();
    if (typed.trimmed().isEmpty()) return;
    // The typed text goes into the filter as a literal, so a quote in it is only a character
    // to look for and can never change what the filter does.
    const std::optional<std::string> literal = engine::FilterTextLiteral(toAnsi(typed));
    if (!literal) {
        box_->MessageDlg(fromAnsi(engine::FilterTextRefusedMessage()), mtInformation, mbOK);
        return;
    }
    const std::string field = toAnsi(column(campos_, activeColumn_).trimmed());
    // AT gives the position of the text in the field, or 0 when it is absent, so records with the
    // text anywhere in the field pass, unlike seekNear, which follows the index. Looking for PAN,
    // a field holding EMPANADA gives 3 and passes.
    table_->SetFilterTo("AT(" + *literal + "," + field + ")<>0");
    table_->GoTop();
    // Set after SetFilterTo returned: if that raises, F11 still means apply.
    filterSet_ = true;
    lb_estado->setText(QStringLiteral("Filtrada por ") + activeTitle());
    btn_f11->hide();
    btn_f11_anular->show();
    ed_buscar->clear();
    focusSearch();
}

void TfrmVisor1::clearFilter()
{
    table_->SetFilterTo("");
    filterSet_ = false;
    lb_estado->setText(kIdleState);
    btn_f11->show();
    btn_f11_anular->hide();
    focusSearch();
}

// The box seeks only when its text changes; this repeats the seek for the same text, for instance
// after the arrow keys have moved the table away.
void TfrmVisor1::refreshSearch()
{
    if (activeKind() == QLatin1String("R")) seekNear();
    focusSearch();
}

// Kind R looks the typed text up once more with Find before closing, and closes as accepted
// whatever Find returns; if Find raises, done is not reached and the window stays open. Other
// kinds, or an empty box, take the record the table already stands on.
void TfrmVisor1::acceptChoice()
{
    const QString typed = ed_buscar->text().trimmed();
    if (activeKind() == QLatin1String("R") && !typed.isEmpty()) table_->Find(toAnsi(typed));
    done(QDialog::Accepted);
}

void TfrmVisor1::cancel() { done(QDialog::Rejected); }

void TfrmVisor1::onLeave() { cancel(); }

void TfrmVisor1::focusSearch() { ed_buscar->setFocus(); }

// --- Keys ---------------------------------------------------------------------------------

void TfrmVisor1::keyPressEvent(QKeyEvent* e)
{
    previewKey(this, e);
    // Accepted in any case, so the key does not travel on to a parent.
    e->accept();
}

bool TfrmVisor1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        previewKey(watched, static_cast<QKeyEvent*>(e));
        // Swallowed whether or not previewKey used it; otherwise the line edit would add the
        // character a second time, and Ctrl+V would paste text that charAccepted has not seen.
        return true;
    }
    return TFormBase::eventFilter(watched, e);
}

// Command keys come first and act whatever control has the focus. Each return leaves the guarded
// lambda, so a key that is a command is not typed as well.
void TfrmVisor1::previewKey(QObject* target, QKeyEvent* e)
{
    guarded([&] {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: acceptChoice(); return;
        case Qt::Key_Escape: cancel(); return;
        case Qt::Key_PageUp:
        case Qt::Key_Up: table_->Prior(); return;
        case Qt::Key_PageDown:
        case Qt::Key_Down: table_->Next(); return;
        case Qt::Key_Home: table_->First(); return;
        case Qt::Key_End: table_->Last(); return;
        case Qt::Key_F9: refreshSearch(); return;
        case Qt::Key_F10:
            if (btn_f10->isEnabled()) nextColumn();
            return;
        case Qt::Key_F11:
            if (filterSet_) clearFilter();
            else applyFilter();
            return;
        default: break;
        }
        // No control acts on a key command of its own: only typed characters and
        // Backspace reach the search box, as characters.
        if (target != ed_buscar) return;
        if (e->key() == Qt::Key_Backspace) {
            // Ctrl+Backspace does nothing, where the line edit alone would delete a word.
            if (e->modifiers() == Qt::NoModifier && charAccepted('\b')) ed_buscar->backspace();
            return;
        }
        // A key held with Ctrl or Alt is a command, not a character.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) typeCharacters(e->text());
    });
}

void TfrmVisor1::typeCharacters(const QString& text)
{
    for (QChar ch : text) {
        if (!ch.isPrint()) continue;
        const std::string ansi = toAnsi(QString(ch));
        // A '?' that comes back for some other character marks one lost in the conversion; a '?'
        // the user typed passes.
        if (ansi.size() != 1 || (ansi[0] == '?' && ch != QLatin1Char('?'))) continue;  // not in the code page
        if (!charAccepted(ansi[0])) continue;
        // The box holds upper case, as the engine's case tables have it.
        ed_buscar->insert(
            fromAnsi(std::string(1, static_cast<char>(platform::ansiUpper(static_cast<unsigned char>(ansi[0]))))));
    }
}

bool TfrmVisor1::charAccepted(char c) const
{
    const QString kind = activeKind();
    if (c == '\b') return true;
    // Besides digits the asterisk passes; a sign or a decimal separator is refused.
    if (kind == QLatin1String("N")) return (c >= '0' && c <= '9') || c == '*';
    // '/' comes right before '0' in the character set, so this range is the slash and the ten
    // digits.
    if (kind == QLatin1String("D")) return c >= '/' && c <= '9';
    if (kind == QLatin1String("R")) {
        // 1 keeps W out and 2 keeps | out; with another value all characters pass. Only kind R
        // asks, so a W typed in a C column is accepted.
        const char option = scannerPrefixOption();
        if (option == '1' && (c == 'W' || c == 'w')) return false;
        if (option == '2' && c == '|') return false;
    }
    return true;
}

}  // namespace datamodel::forms
