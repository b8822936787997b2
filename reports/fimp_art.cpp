#include "reports/fimp_art.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbgrid.h"
#include "reports/datostmp.h"
#include "reports/prn_art1.h"
#include "reports/prn_art1_f.h"
#include "reports/prn_art1a.h"
#include "reports/prn_art1a_f.h"

namespace reports::forms {

namespace {

Miembro miembro(TF_IMP_ART* form)
{
    Miembro m = MiembroDe(form, Variante::Articulos);
    m.nombre = QStringLiteral("TF_IMP_ART");
    m.titulo = QStringLiteral("Consultas Impresas \"Fichero de Articulos");
    m.pistaImprimir = QStringLiteral("Comanzar la Consulta Impresa Fichero de Artículos");
    return m;
}

bool familia(TipoSeleccion t) { return t == TipoSeleccion::Familia; }

}  // namespace

TF_IMP_ART::TF_IMP_ART(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

TF_IMP_ART::~TF_IMP_ART()
{
    DT_ARTICULOS.SetDataSet(nullptr);
    platform::guarded([this] {
        if (tb_temp.Active()) tb_temp.Close();
    });
}

void TF_IMP_ART::construir()
{
    pn_datos = new CajasFiltro(this);
    fotos = new QCheckBox(QStringLiteral("Fotografias"), this);
    fotos->setObjectName(QStringLiteral("fotos"));

    pn_selec = new QWidget(this);
    pn_selec->setObjectName(QStringLiteral("pn_selec"));
    DBGrid1 = new platform::qt::TDBGrid(pn_selec);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{"CODIGO", QStringLiteral("Código"), 70},
                         {"REFERENCIA", QStringLiteral("Referencia"), 120},
                         {"DESCRIPCIO", QStringLiteral("Descripción"), 300}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFixedSize(530, 220);
    DT_ARTICULOS.SetDataSet(&Principal());
    DBGrid1->SetDataSource(&DT_ARTICULOS);
    // A click on a cell: the press has moved the table to the row; the release picks it.
    DBGrid1->viewport()->installEventFilter(this);

    b_codigo = new QLineEdit(pn_selec);
    b_codigo->setObjectName(QStringLiteral("b_codigo"));
    b_codigo->setMaxLength(6);
    b_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), b_codigo));
    b_referencia = new QLineEdit(pn_selec);
    b_referencia->setObjectName(QStringLiteral("b_referencia"));
    b_referencia->setMaxLength(13);
    b_referencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), b_referencia));
    for (QLineEdit* e : {b_codigo, b_referencia}) e->installEventFilter(this);
    connect(b_codigo, &QLineEdit::textChanged, this, [this] { buscarCodigo(); });
    connect(b_referencia, &QLineEdit::textChanged, this, [this] { buscarReferencia(); });

    pn_seleccionados = new QListWidget(pn_selec);
    pn_seleccionados->setObjectName(QStringLiteral("pn_seleccionados"));
    pn_seleccionados->setFixedSize(110, 220);
    pn_seleccionados->setSortingEnabled(true);
    Ordenado = new QCheckBox(QStringLiteral("&Ordenados"), pn_selec);
    Ordenado->setObjectName(QStringLiteral("Ordenado"));
    Ordenado->setChecked(true);
    connect(Ordenado, &QCheckBox::clicked, this, [this] { ordenar(); });
    connect(fotos, &QCheckBox::clicked, this, [this] { ordenar(); });

    auto* rejilla = new QGridLayout(pn_selec);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("(F2) Código ->"), pn_selec), 0, 0);
    rejilla->addWidget(b_codigo, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("(F3) Referencia ->"), pn_selec), 0, 2);
    rejilla->addWidget(b_referencia, 0, 3);
    rejilla->addWidget(Ordenado, 0, 4);
    rejilla->addWidget(DBGrid1, 1, 0, 1, 4);
    rejilla->addWidget(pn_seleccionados, 1, 4);
    pn_selec->hide();

    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(2, pn_datos);
    todo->insertWidget(3, pn_selec);
    todo->insertWidget(4, fotos);
}

void TF_IMP_ART::AlElegir(int item)
{
    const bool picking = item == kItemSeleccion;
    if (picking) pn_seleccionados->clear();
    // The picking panel lies over the bounds and the filter boxes.
    for (QWidget* w :
         std::initializer_list<QWidget*>{EDIT1, EDIT2, lb_1, lb_2, bsSkinSpeedButton1, bsSkinSpeedButton2, pn_datos})
        w->setVisible(!picking);
    pn_selec->setVisible(picking);
}

void TF_IMP_ART::ordenar() { pn_seleccionados->setSortingEnabled(Ordenado->isChecked()); }

void TF_IMP_ART::buscarCodigo()
{
    engine::TDvDbf& a = Principal();
    const QString texto = b_codigo->text().trimmed();
    platform::guarded([&a, &texto] {
        a.SetOrderToTag("Datos_A1");
        if (!texto.isEmpty()) a.Locate("Codigo", {platform::Variant(texto.toLongLong())}, {});
    });
}

void TF_IMP_ART::buscarReferencia()
{
    engine::TDvDbf& a = Principal();
    const QString texto = b_referencia->text().trimmed();
    const std::string ref = masters::AAnsi(b_referencia->text());
    platform::guarded([&a, &texto, &ref] {
        a.SetOrderToTag("Datos_A4");
        if (!texto.isEmpty()) a.Locate("Referencia", {platform::Variant(ref)}, {});
    });
}

void TF_IMP_ART::AnadirSeleccionado()
{
    engine::TDvDbf& a = Principal();
    QString codigo;
    if (!platform::guarded([&a, &codigo] {
            if (!a.Active() || a.IsEmpty()) return;
            codigo = QString::number(a.FieldByName("CODIGO").AsInteger());
        }))
        return;
    if (codigo.isEmpty() || Seleccionados().contains(codigo)) return;
    pn_seleccionados->addItem(codigo);
}

QStringList TF_IMP_ART::Seleccionados() const
{
    QStringList l;
    for (int i = 0; i < pn_seleccionados->count(); ++i) l << pn_seleccionados->item(i)->text();
    return l;
}

void TF_IMP_ART::onAdd()
{
    if (Item() == kItemSeleccion) b_codigo->setFocus();
}

void TF_IMP_ART::onDelete()
{
    if (Item() == kItemSeleccion) b_referencia->setFocus();
}

void TF_IMP_ART::onSearch()
{
    if (pn_datos->contiene(focusWidget())) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
}

bool TF_IMP_ART::eventFilter(QObject* o, QEvent* e)
{
    // Entering a picking box empties it.
    if (e->type() == QEvent::FocusIn && (o == b_codigo || o == b_referencia)) static_cast<QLineEdit*>(o)->clear();
    if (e->type() == QEvent::MouseButtonRelease && o == DBGrid1->viewport() &&
        DBGrid1->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).isValid())
        AnadirSeleccionado();
    return ConsultaImpresa::eventFilter(o, e);
}

std::unique_ptr<report::Report> TF_IMP_ART::Listado(engine::TDvDbf& articulos, int item)
{
    const bool conFotos = fotos->isChecked();
    if (item != kItemSeleccion) {
        pn_selec->hide();
        if (familia(Tipo())) {
            if (conFotos) return std::make_unique<Tprn_Articulos1aF>(articulos);
            return std::make_unique<Tprn_Articulos1a>(articulos);
        }
        if (conFotos) return std::make_unique<Tprn_Articulos1F>(articulos);
        return std::make_unique<Tprn_Articulos1>(articulos);
    }
    // The picked list, in list order, copied into the work table; a code the article table
    // no longer holds is left out.
    articulos.SetOrderToTag("Datos_A1");
    AbrirDatosTmp(tb_temp, masters::Menu().DirDatos);
    for (const QString& codigo : Seleccionados())
        if (articulos.FindExact(codigo.toStdString())) CopiarArticulo(articulos, tb_temp);
    tb_temp.First();
    DT_ARTICULOS.SetDataSet(&tb_temp);
    pn_selec->hide();
    std::unique_ptr<ListadoArticulos> r;
    QStringList campos = {QStringLiteral("DESCRIPCIO"), QStringLiteral("CODIGO"), QStringLiteral("REFERENCIA")};
    if (conFotos) {
        r = std::make_unique<Tprn_Articulos1F>(articulos);
        campos << QStringLiteral("qrfoto");
    } else r = std::make_unique<Tprn_Articulos1>(articulos);
    r->PorSeleccion(tb_temp, campos);
    return r;
}

}  // namespace reports::forms
