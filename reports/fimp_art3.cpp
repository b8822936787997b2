#include "reports/fimp_art3.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "datamodel/_func3.h"
#include "datamodel/opciones.h"
#include "masters/menu.h"
#include "reports/filtrostock.h"
#include "reports/prn_art4.h"
#include "reports/prn_art4a.h"

namespace reports::forms {

namespace {

const QString kRefInvertida = QStringLiteral("La Referencia Inicial no puede ser mayor que la Final");

Miembro miembro(TF_IMP_ART3* form)
{
    Miembro m = MiembroArticulos(Variante::Existencias);
    m.nombre = QStringLiteral("TF_IMP_ART3");
    m.titulo = QStringLiteral("Consultas Impresas \"Listado de Articulos - Inventario Valorado\"");
    m.pistaImprimir = QStringLiteral("Comenzar la Consulta Impresa Fichero de Artículos");
    m.items[2].texto = QStringLiteral("por &Familias de Artículos (Referencias)");
    // The secondary reference as the article listing has it, worded as here.
    ItemSeleccion secundaria = MiembroArticulos(Variante::Articulos).items.back();
    secundaria.texto = QStringLiteral("por Referencias &Secundarias");
    secundaria.busqueda.columnas.first() = QStringLiteral("Ref_Secun");
    m.items.push_back(secundaria);
    // Ordered and grouped by tax type; its bounds are article codes, and no search fills them.
    ItemSeleccion impuestos = m.items.front();
    impuestos.texto = QStringLiteral("por Tipos de Impuestos");
    impuestos.tag = QStringLiteral("Datos_A9");
    impuestos.sinBusqueda = true;
    m.items.push_back(impuestos);
    m.completarFiltro = [form](const std::string& filtro) { return form->Completar(filtro); };
    m.listado = [form](engine::TDvDbf& articulos, int item) { return form->Listado(articulos, item); };
    m.antesDeFiltrar = [form] { form->AntesDeFiltrar(); };
    return m;
}

// A radio group without caption whose items stand in a row.
QGroupBox* grupo(QWidget* padre, const char* nombre, QButtonGroup*& botones, const QStringList& textos)
{
    auto* g = new QGroupBox(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    botones = new QButtonGroup(g);
    auto* fila = new QHBoxLayout(g);
    fila->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], g);
        r->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nombre)).arg(i));
        botones->addButton(r, i);
        fila->addWidget(r);
    }
    fila->addStretch(1);
    return g;
}

// A threshold in the blank space behind its stock item's text (the blanks are the threshold's
// place): as wide as its longest value, and the item as wide as its whole caption or as its
// words and the threshold, whichever is wider.
QSpinBox* umbral(QAbstractButton* item, const char* nombre)
{
    auto* s = new QSpinBox(item);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setRange(-9999999, 9999999);
    s->setValue(0);
    s->setFixedWidth(s->sizeHint().width());
    const int x = item->fontMetrics().horizontalAdvance(item->text().trimmed()) + 24;
    s->move(x, 0);
    item->setFixedWidth(std::max(x + s->width() + 2, item->sizeHint().width()));
    return s;
}

}  // namespace

TF_IMP_ART3::TF_IMP_ART3(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

void TF_IMP_ART3::construir()
{
    pn_datos = new CajasFiltro(this, 4);
    Seleccion1 = grupo(this, "Seleccion1", valoracion_,
                       {QStringLiteral("Costos/Ventas"), QStringLiteral("Costos"), QStringLiteral("Ventas")});
    const QString blancos(33, QLatin1Char(' '));
    seleccion2 = grupo(
        this, "seleccion2", stock_,
        {QStringLiteral("Imrpimir articulos con stock  >") + blancos, QStringLiteral("Imrpimir todos los articulos"),
         QStringLiteral("Imrpimir articulos con stock <") + blancos});
    valor_e = umbral(stock_->button(0), "valor_e");
    valor_e1 = umbral(stock_->button(2), "valor_e1");
    for (QAbstractButton* b : stock_->buttons()) b->setMinimumHeight(valor_e->sizeHint().height());
    // Two items with their thresholds take most of an 800 px row: little room between them.
    seleccion2->layout()->setSpacing(2);
    seleccion2->layout()->setContentsMargins(2, 4, 2, 4);
    // The valuation runs the selection handler: the current item again, bounds emptied.
    connect(valoracion_, &QButtonGroup::idClicked, this, [this] { elegir(Item()); });

    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(2, pn_datos);
    todo->insertWidget(3, Seleccion1);
    todo->insertWidget(4, seleccion2);
}

void TF_IMP_ART3::showEvent(QShowEvent* e)
{
    // The first item of both groups when the form first shows (the selection's own first
    // item is the family's).
    if (valoracion_->checkedId() < 0) valoracion_->button(0)->setChecked(true);
    if (stock_->checkedId() < 0) stock_->button(0)->setChecked(true);
    ConsultaImpresa::showEvent(e);
}

int TF_IMP_ART3::ValoracionElegida() const { return qMax(0, valoracion_->checkedId()); }

int TF_IMP_ART3::CondicionElegida() const { return qMax(0, stock_->checkedId()); }

void TF_IMP_ART3::AntesDeFiltrar()
{
    if (Tipo() != TipoSeleccion::Referencia || EDIT2->text().trimmed().isEmpty()) return;
    EDIT2->setText(masters::DeAnsi(PadRight(masters::AAnsi(EDIT2->text()), 13)));
}

Seleccion TF_IMP_ART3::Completar(const std::string& filtro) const
{
    Seleccion s = pn_datos->completar(filtro);
    if (s.estado != Seleccion::Valida) return s;
    static const reports::CondicionStock condiciones[] = {reports::CondicionStock::Mayor, reports::CondicionStock::Todos,
                                                          reports::CondicionStock::Menor};
    const int n = CondicionElegida();
    s.filtro = ConStock(s.filtro, condiciones[n], n == 0 ? valor_e->value() : valor_e1->value());
    return s;
}

std::unique_ptr<report::Report> TF_IMP_ART3::Listado(engine::TDvDbf& articulos, int item)
{
    std::unique_ptr<InventarioValorado> r;
    const bool impuestos = item == kItemImpuestos;
    if (impuestos || Tipo() == TipoSeleccion::Familia) {
        auto grupos = std::make_unique<Tprn_Articulos4a>(articulos);
        grupos->Agrupar(impuestos);
        r = std::move(grupos);
    } else r = std::make_unique<Tprn_Articulos4>(articulos);
    r->Cantidades(masters::Menu().OpcionesGenerales.Si(datamodel::Opcion::DecimalesCantidad));
    r->Valorar(static_cast<reports::forms::Valoracion>(ValoracionElegida()));
    return r;
}

void TF_IMP_ART3::onSearch()
{
    if (pn_datos->contiene(focusWidget())) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
}

}  // namespace reports::forms
