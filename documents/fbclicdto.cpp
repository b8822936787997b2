/*
 * Lists one client's notes that are still to be invoiced in a modal grid and leaves the chosen
 * numbers for the caller. The constructor prepares Query1 and the widgets but does not open the
 * table; Cargar must follow, as it opens it and copies the matching rows into the grid as text.
 * From then on searching, moving and choosing work on the grid's text, not on the table. Keys from
 * the grid, the box and the dialog meet in tecla, while the buttons call the same moving and
 * choosing methods. The table stays open until the destructor.
 */
#include "documents/fbclicdto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/messagebox.h"

namespace documents::forms {

namespace {

struct Columna {
    const char* campo;
    const char* titulo;
};
// The order matters: column 0 must stay N_ALBARAN, because the sort in Cargar, the search and the
// choosing methods read the note number from it. The headings and the rows both follow this table,
// so an entry added here appears in both.
constexpr Columna kColumnas[] = {{"N_ALBARAN", "Nº Albarán"}, {"CLIENTE", "Cliente"},     {"FECHA", "Fecha"},
                                 {"TTBASE_EU", "Imp. Base"},  {"TOTAL_EU", "Imp. Total"}, {"FACTURA", "Nº "},
                                 {"FACTURADO", "Fact?"}};

// Without focus a button leaves the keyboard in the grid or the box, and with autoDefault off the
// dialog does not turn Enter into a click on one of them: Enter has to reach tecla.
QPushButton* boton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFBCLICDTO::TFBCLICDTO(const std::string& archivo, const QString& cliente, QWidget* parent)
    : QDialog(parent), archivo_(archivo)
{
    setObjectName(QStringLiteral("FBCLICDTO"));
    setWindowTitle(QStringLiteral("Búsqueda en el fichero de Ventas - Albaranes "));
    setModal(true);
    datamodel::DM_TABLAS->Decl(datamodel::DM_TABLAS->TB_CDTO_CAB);
    datamodel::ConfigureTable(Query1, datamodel::DM_TABLAS->Decl(datamodel::DM_TABLAS->TB_CDTO_CAB));
    Query1.SetName("Query1");
    Query1.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
    Query1.CreateIfNotFound = false;
    Query1.SetHideDeletedRecs(false);
    Query1.SetReadOnly(true);
    buildWidgets();
    buildLayout();
    buildConnections();
    StatusDerecha->setText(cliente);
}

TFBCLICDTO::~TFBCLICDTO() { cerrarTabla(); }

void TFBCLICDTO::buildWidgets()
{
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(static_cast<int>(std::size(kColumnas)));
    QStringList titulos;
    for (const Columna& c : kColumnas) titulos << QString::fromUtf8(c.titulo);
    Grid->setHorizontalHeaderLabels(titulos);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    // The same filter goes on the grid and on the box, so the arrows and Enter move and choose in
    // the list even while a number is being typed.
    Grid->installEventFilter(this);
    ebuscar = new QLineEdit(this);
    ebuscar->setObjectName(QStringLiteral("ebuscar"));
    ebuscar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), ebuscar));
    ebuscar->installEventFilter(this);
    btn_inicio = boton(this, "btn_inicio", QStringLiteral("Inicio"));
    btn_repag = boton(this, "btn_repag", QStringLiteral("Re.Pag."));
    btn_avpag = boton(this, "btn_avpag", QStringLiteral("Av.Pag."));
    btn_fin = boton(this, "btn_fin", QStringLiteral("Fin"));
    btn_localiza = boton(this, "btn_localiza", QStringLiteral("F11"));
    btn_salir = boton(this, "btn_salir", QStringLiteral("Enter"));
    btn_esc = boton(this, "btn_esc", QStringLiteral("Esc"));
    btn_todos = boton(this, "btn_todos", QStringLiteral("Todos"));
    StatusIzquierda = new QLabel(this);
    StatusIzquierda->setObjectName(QStringLiteral("StatusIzquierda"));
    StatusDerecha = new QLabel(this);
    StatusDerecha->setObjectName(QStringLiteral("StatusDerecha"));
}

void TFBCLICDTO::buildLayout()
{
    auto* buscar = new QHBoxLayout;
    buscar->addWidget(new QLabel(QStringLiteral("  Buscar"), this));
    buscar->addWidget(ebuscar, 1);
    auto* botones = new QHBoxLayout;
    for (auto* b : {btn_inicio, btn_repag, btn_avpag, btn_fin, btn_localiza, btn_salir, btn_esc, btn_todos})
        botones->addWidget(b);
    auto* estado = new QHBoxLayout;
    estado->addWidget(StatusIzquierda, 1);
    estado->addWidget(StatusDerecha);
    auto* v = new QVBoxLayout(this);
    v->addLayout(buscar);
    v->addWidget(Grid, 1);
    v->addLayout(botones);
    v->addLayout(estado);
    resize(640, 420);
}

void TFBCLICDTO::buildConnections()
{
    // Each connection keeps its own copy of this lambda, since the local one ends with the method.
    // Rows past either end are passed on as they are, because mover brings them back into range.
    auto yBuscar = [this](int fila) {
        mover(fila);
        ebuscar->setFocus();
    };
    connect(btn_inicio, &QPushButton::clicked, this, [=] { yBuscar(0); });
    connect(btn_repag, &QPushButton::clicked, this, [=, this] { yBuscar(Grid->currentRow() - 1); });
    connect(btn_avpag, &QPushButton::clicked, this, [=, this] { yBuscar(Grid->currentRow() + 1); });
    connect(btn_fin, &QPushButton::clicked, this, [=, this] { yBuscar(Grid->rowCount() - 1); });
    connect(btn_localiza, &QPushButton::clicked, this, [this] { buscar(true); });
    connect(btn_salir, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(btn_esc, &QPushButton::clicked, this, [this] { reject(); });
    connect(btn_todos, &QPushButton::clicked, this, [this] { todos(); });
    connect(ebuscar, &QLineEdit::textChanged, this, [this] { buscar(false); });
    // A double click takes the row under the mouse alone, whatever else is selected, so it fills
    // Numero and not Multiples.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
        Numero = Grid->item(fila, 0)->text();
        accept();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { estado(); });
}

int TFBCLICDTO::Cargar(std::int64_t cliente)
{
    Grid->setRowCount(0);
    Query1.SetDbfFileName(archivo_);
    Query1.Open();
    Query1.SetFilterTo("");
    // The filter is written from the client's code as a number, never from the box's text.
    Query1.SetFilterTo("CLIENTE=" + engine::FilterNumberLiteral(static_cast<double>(cliente), 0) + " .AND. FACTURADO<>'S'");
    // The client's notes are reached through the client tag, so a year of notes is not
    // walked for one client; the rows are listed in note-number order.
    std::vector<std::vector<QString>> filas;
    Query1.SetOrderToTag("DATOS_3");
    if (Query1.Find(std::to_string(cliente)) || !Query1.Eof()) {
        // The client order keeps one client's notes together, so the first row of another client
        // ends the walk. The cells are copied as text here because Next moves the table on, and
        // the grid can only be filled once the rows are sorted.
        while (!Query1.Eof() && Query1.FieldByName("CLIENTE").AsInteger() == cliente) {
            std::vector<QString> fila;
            for (const Columna& c : kColumnas)
                fila.push_back(platform::qt::dbcontrol::fromAnsi(Query1.FieldByName(c.campo).DisplayText()));
            filas.push_back(std::move(fila));
            Query1.Next();
        }
    }
    Query1.SetOrderToTag("DATOS_1");
    // Compares as numbers: note 9 comes before 10, where a text comparison would put 10 first.
    // Text that is not a whole number converts to 0, and equal numbers keep the order in which the
    // table gave them.
    std::stable_sort(filas.begin(), filas.end(),
                     [](const auto& a, const auto& b) { return a[0].trimmed().toLongLong() < b[0].trimmed().toLongLong(); });
    Grid->setRowCount(static_cast<int>(filas.size()));
    for (int r = 0; r < static_cast<int>(filas.size()); ++r)
        for (int c = 0; c < static_cast<int>(filas[r].size()); ++c) {
            auto* item = new QTableWidgetItem(filas[r][c].trimmed());
            Grid->setItem(r, c, item);
        }
    if (!filas.empty()) Grid->setCurrentCell(0, 0);
    // With no rows there is no new current cell to refresh the status, so it is written here as
    // well.
    estado();
    return static_cast<int>(filas.size());
}

// currentRow counts from 0 and is -1 without a current cell, so the first of 12 rows reads "1 :
// 12" and an empty list "0 : 0".
void TFBCLICDTO::estado()
{
    StatusIzquierda->setText(QStringLiteral("%1 : %2 ").arg(Grid->currentRow() + 1).arg(Grid->rowCount()));
}

// Callers may ask for a row past either end: with 5 rows, -1 becomes 0 and 5 becomes 4. The empty
// list returns first because std::clamp needs an upper bound no smaller than the lower one, and
// here it would be -1.
void TFBCLICDTO::mover(int fila)
{
    if (Grid->rowCount() == 0) return;
    fila = std::clamp(fila, 0, Grid->rowCount() - 1);
    Grid->setCurrentCell(fila, 0);
}

// Fewer than two selected rows count as a single choice, taken from the current row into Numero.
// Several go to Multiples in list order: selectedRows promises no order, so rows picked as 4, 1, 2
// are sorted to 1, 2, 4. An empty list is accepted with both results unchanged, so the caller has
// to look at them and not just at the dialog's answer.
void TFBCLICDTO::aceptar()
{
    QList<int> elegidas;
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows()) elegidas << i.row();
    std::sort(elegidas.begin(), elegidas.end());
    if (elegidas.size() < 2) {
        if (Grid->currentRow() >= 0) Numero = Grid->item(Grid->currentRow(), 0)->text();
    } else {
        for (int r : elegidas) Multiples << Grid->item(r, 0)->text();
    }
    accept();
}

// The numbers go to Multiples even when the list has a single row, whereas aceptar would put that
// one in Numero.
void TFBCLICDTO::todos()
{
    for (int r = 0; r < Grid->rowCount(); ++r) Multiples << Grid->item(r, 0)->text();
    accept();
}

// Typing matches the start of the number, the button any part of it, and the first match from the
// top wins. With rows 45, 512 and 1203, typing 12 goes to 1203, while the button stops at 512.
void TFBCLICDTO::buscar(bool avisar)
{
    const QString texto = ebuscar->text().trimmed();
    if (texto.isEmpty()) {
        ebuscar->setFocus();
        return;
    }
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (avisar ? Grid->item(r, 0)->text().contains(texto, Qt::CaseInsensitive)
                   : Grid->item(r, 0)->text().startsWith(texto)) {
            mover(r);
            return;
        }
    if (!avisar) return;  // a failing seek while typing is ignored
    platform::qt::MD()->MessageDlg(QStringLiteral("Busqueda erronea :\rNo se ha localizado el registro especificado."),
                                   platform::qt::mtCustom, platform::qt::mbOK);
    // Clearing the box fires textChanged, which comes back here with an empty text and returns the
    // focus to the box.
    ebuscar->clear();
}

// Answers true when the key was used, which tells both callers to pass it no further. The page
// keys move one row, just as the arrows do.
bool TFBCLICDTO::tecla(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: aceptar(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_PageUp:
    case Qt::Key_Up: mover(Grid->currentRow() - 1); return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down: mover(Grid->currentRow() + 1); return true;
    case Qt::Key_End: mover(Grid->rowCount() - 1); return true;
    case Qt::Key_Home: mover(0); return true;
    case Qt::Key_F9: buscar(false); return true;
    default: return false;
    }
}

void TFBCLICDTO::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e)) QDialog::keyPressEvent(e);
}

// Answering true keeps a used key from the widget, or the grid would move a second time by itself.
// Other keys, such as the digits for the box, go on as usual.
bool TFBCLICDTO::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == Grid || o == ebuscar) && tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

// Runs from the destructor, where an escaping exception would end the program, so the work goes
// through guarded. The Active test covers a picker destroyed before Cargar opened the table.
void TFBCLICDTO::cerrarTabla()
{
    platform::guarded([&] {
        if (Query1.Active()) {
            Query1.SetFilterTo("");
            Query1.Close();
        }
    });
}

}  // namespace documents::forms
