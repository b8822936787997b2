/*
 * Builds the article listing's form on ConsultaImpresa and chooses what it prints. The filter
 * boxes, the picking panel and the photo box go into the layout the base has already made.
 * Choosing an item shows or hides the panel; `Listado` then takes one of four layouts by family
 * kind and photo box. For the picking item it fills `tb_temp` from the panel first and only then
 * binds the layout to that table.
 */
#include "reports/fimp_art.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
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

// `miembro(this)` runs before the base and the members exist, so the pointer may be stored there
// but not used. The controls wait for `construir`, which needs the base's layout.
TF_IMP_ART::TF_IMP_ART(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

// The panel is a child widget, deleted by the base's destructor after the member `tb_temp` is
// gone, so its link has to be cut here.
TF_IMP_ART::~TF_IMP_ART()
{
    // The grid lets go of the work table before the table goes.
    pn_selec->DT_ARTICULOS.SetDataSet(nullptr);
    // The close is guarded because an exception leaving a destructor would end the program.
    platform::guarded([this] {
        if (tb_temp.Active()) tb_temp.Close();
    });
}

void TF_IMP_ART::construir()
{
    pn_datos = new CajasFiltro(this);
    fotos = new QCheckBox(QStringLiteral("Fotografias"), this);
    fotos->setObjectName(QStringLiteral("fotos"));

    pn_selec = new PanelSeleccion(Principal(), {}, this);
    DBGrid1 = pn_selec->DBGrid1;
    connect(fotos, &QCheckBox::clicked, pn_selec, [this] { pn_selec->Ordenar(); });

    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    // The rising indexes matter: each insert pushes what stood there down, so the boxes, the panel
    // and the photo box end up in this order.
    todo->insertWidget(2, pn_datos);
    todo->insertWidget(3, pn_selec);
    todo->insertWidget(4, fotos);
}

void TF_IMP_ART::AlElegir(int item)
{
    // The picking panel lies over the bounds and the filter boxes.
    pn_selec->Mostrar(item == kItemSeleccion, {EDIT1, EDIT2, lb_1, lb_2, btn_buscar_desde, btn_buscar_hasta, pn_datos});
}

void TF_IMP_ART::AnadirSeleccionado() { pn_selec->AnadirSeleccionado(); }

QStringList TF_IMP_ART::Seleccionados() const { return pn_selec->Seleccionados(); }

// The add and delete keys serve here as shortcuts to the panel's two boxes; neither changes the
// picked list, and under other items they do nothing.
void TF_IMP_ART::onAdd()
{
    if (Item() == kItemSeleccion) pn_selec->b_codigo->setFocus();
}

void TF_IMP_ART::onDelete()
{
    if (Item() == kItemSeleccion) pn_selec->b_referencia->setFocus();
}

void TF_IMP_ART::onSearch()
{
    if (pn_datos->contiene(focusWidget())) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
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
    pn_selec->CopiarSeleccionados(tb_temp, masters::Menu().DirDatos);
    pn_selec->hide();
    // Picked articles take the ungrouped layouts whatever `Tipo()` says, since grouping by family
    // would break the order of the list.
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
