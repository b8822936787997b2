/*
 * Builds a panel whose parts meet in the current record of the article table: typing in either box
 * moves it, the grid shows it through DT_ARTICULOS, and a mouse release over a row adds its code
 * to the list. The list widget itself holds the picks, as text. The order of use is Mostrar(true,
 * ...), picking, then CopiarSeleccionados, because opening the panel empties the list.
 */
#include "reports/panelseleccion.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "reports/datostmp.h"

namespace reports::forms {

PanelSeleccion::PanelSeleccion(engine::TDvDbf& articulos, Opciones opciones, QWidget* parent)
    : QWidget(parent), articulos_(articulos)
{
    setObjectName(QStringLiteral("pn_selec"));
    DBGrid1 = new platform::qt::TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{"CODIGO", QStringLiteral("Código"), 70},
                         {"REFERENCIA", QStringLiteral("Referencia"), 120},
                         {"DESCRIPCIO", QStringLiteral("Descripción"), 300}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFixedSize(530, 220);
    DT_ARTICULOS.SetDataSet(&articulos_);
    DBGrid1->SetDataSource(&DT_ARTICULOS);
    // A click on a cell: the press has moved the table to the row; the release picks it.
    DBGrid1->viewport()->installEventFilter(this);

    b_codigo = new QLineEdit(this);
    b_codigo->setObjectName(QStringLiteral("b_codigo"));
    b_codigo->setMaxLength(6);
    // Only digits can be typed, six at most, so the text always fits the number buscarCodigo makes
    // of it.
    b_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), b_codigo));
    b_referencia = new QLineEdit(this);
    b_referencia->setObjectName(QStringLiteral("b_referencia"));
    b_referencia->setMaxLength(13);
    b_referencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), b_referencia));
    for (QLineEdit* e : {b_codigo, b_referencia}) e->installEventFilter(this);
    connect(b_codigo, &QLineEdit::textChanged, this, [this] { buscarCodigo(); });
    connect(b_referencia, &QLineEdit::textChanged, this, [this] { buscarReferencia(); });

    pn_seleccionados = new QListWidget(this);
    pn_seleccionados->setObjectName(QStringLiteral("pn_seleccionados"));
    pn_seleccionados->setFixedSize(110, 220);
    pn_seleccionados->setSortingEnabled(true);
    // takeItem hands the entry over to the caller, so it has to be deleted here.
    if (opciones.clicQuita)
        connect(pn_seleccionados, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* i) { delete pn_seleccionados->takeItem(pn_seleccionados->row(i)); });

    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("(F2) Código ->"), this), 0, 0);
    rejilla->addWidget(b_codigo, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("(F3) Referencia ->"), this), 0, 2);
    rejilla->addWidget(b_referencia, 0, 3);
    // Without the box Ordenado stays null, which Ordenar takes to mean text order.
    if (opciones.casillaOrden) {
        Ordenado = new QCheckBox(QStringLiteral("&Ordenados"), this);
        Ordenado->setObjectName(QStringLiteral("Ordenado"));
        Ordenado->setChecked(true);
        connect(Ordenado, &QCheckBox::clicked, this, [this] { Ordenar(); });
        rejilla->addWidget(Ordenado, 0, 4);
    }
    rejilla->addWidget(DBGrid1, 1, 0, 1, 4);
    rejilla->addWidget(pn_seleccionados, 1, 4);
    // Hidden explicitly, so that showing the parent form does not bring the panel up before
    // Mostrar does.
    hide();
}

PanelSeleccion::~PanelSeleccion() { DT_ARTICULOS.SetDataSet(nullptr); }

// The picking order is not stored anywhere, so clearing the box cannot restore it for entries
// already sorted; it affects the codes added afterwards.
void PanelSeleccion::Ordenar() { pn_seleccionados->setSortingEnabled(!Ordenado || Ordenado->isChecked()); }

void PanelSeleccion::Vaciar() { pn_seleccionados->clear(); }

// Hiding keeps the picks, so they can still be read and copied once the panel is closed.
void PanelSeleccion::Mostrar(bool eligiendo, std::initializer_list<QWidget*> tapados)
{
    if (eligiendo) Vaciar();
    for (QWidget* w : tapados) w->setVisible(!eligiendo);
    setVisible(eligiendo);
}

// Also runs when entering a filled box clears it; empty text sets the order but seeks nothing. The
// text is sought as a number, so "000123" finds code 123.
void PanelSeleccion::buscarCodigo()
{
    engine::TDvDbf& a = articulos_;
    const QString texto = b_codigo->text().trimmed();
    platform::guarded([&a, &texto] {
        a.SetOrderToTag("Datos_A1");
        if (!texto.isEmpty()) a.Locate("Codigo", {platform::Variant(texto.toLongLong())}, {});
    });
}

// The trimmed text only decides whether there is anything to seek; the value sought is made from
// the text as typed.
void PanelSeleccion::buscarReferencia()
{
    engine::TDvDbf& a = articulos_;
    const QString texto = b_referencia->text().trimmed();
    const std::string ref = masters::AAnsi(b_referencia->text());
    platform::guarded([&a, &texto, &ref] {
        a.SetOrderToTag("Datos_A4");
        if (!texto.isEmpty()) a.Locate("Referencia", {platform::Variant(ref)}, {});
    });
}

void PanelSeleccion::AnadirSeleccionado()
{
    engine::TDvDbf& a = articulos_;
    QString codigo;
    if (!platform::guarded([&a, &codigo] {
            if (!a.Active() || a.IsEmpty()) return;
            codigo = QString::number(a.FieldByName("CODIGO").AsInteger());
        }))
        return;
    // The return inside the lambda leaves only the lambda, so an empty codigo is what marks a
    // closed or empty table here.
    if (codigo.isEmpty() || Seleccionados().contains(codigo)) return;
    pn_seleccionados->addItem(codigo);
}

QStringList PanelSeleccion::Seleccionados() const
{
    QStringList l;
    for (int i = 0; i < pn_seleccionados->count(); ++i) l << pn_seleccionados->item(i)->text();
    return l;
}

// The grid changes table only after the copy; if CopiarArticulos throws, it stays on the one it
// was showing.
void PanelSeleccion::CopiarSeleccionados(engine::TDvDbf& tabla, const std::string& dirDatos)
{
    std::vector<std::string> codigos;
    for (const QString& c : Seleccionados()) codigos.push_back(c.toStdString());
    CopiarArticulos(articulos_, codigos, tabla, dirDatos);
    DT_ARTICULOS.SetDataSet(&tabla);
}

bool PanelSeleccion::eventFilter(QObject* o, QEvent* e)
{
    // Entering a picking box empties it.
    if (e->type() == QEvent::FocusIn && (o == b_codigo || o == b_referencia)) static_cast<QLineEdit*>(o)->clear();
    // A release below the last row has no valid index and picks nothing.
    if (e->type() == QEvent::MouseButtonRelease && o == DBGrid1->viewport() &&
        DBGrid1->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
        AnadirSeleccionado();
    // The base filter returns false, so the boxes and the grid still handle these events
    // themselves.
    return QWidget::eventFilter(o, e);
}

}  // namespace reports::forms
