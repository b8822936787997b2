#include "reports/fimp_art4.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "reports/articulos.h"
#include "reports/modeloetiqueta.h"
#include "reports/panelseleccion.h"

namespace reports::forms {

namespace {

// The tariff listing's items and messages, with the family in the order "Datos_A3" and the
// picked articles as the fifth item.
Miembro miembro(TF_IMP_ART4* form)
{
    Miembro m = MiembroArticulos(Variante::Tarifas);
    m.nombre = QStringLiteral("TF_IMP_ART4");
    m.titulo = QStringLiteral("Consultas Impresas  \"Etiquetas de Articulos\"");
    m.pistaImprimir = QStringLiteral("Comenzar la Consulta Impresa Fichero de Artículos");
    m.tablas = {&datamodel::TDM_TABLAS::TB_FAMILIAS, &datamodel::TDM_TABLAS::TB_ARTICULOS};
    const ItemSeleccion codigo = m.items.at(0), descripcion = m.items.at(1), referencia = m.items.at(4);
    ItemSeleccion familia = m.items.at(2);
    familia.texto = QStringLiteral("por &Familias de Artículos");
    familia.tag = QStringLiteral("Datos_A3");
    m.items = {codigo, descripcion, familia, referencia, {.texto = QStringLiteral("por &Selección"), .sinRango = true}};
    m.alElegir = [form](int item) { form->AlElegir(item); };
    m.listado = [form](engine::TDvDbf& articulos, int item) { return form->Listado(articulos, item); };
    return m;
}

}  // namespace

TF_IMP_ART4::TF_IMP_ART4(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

TF_IMP_ART4::~TF_IMP_ART4()
{
    // The grid lets go of the work table before the table goes.
    pn_selec->DT_ARTICULOS.SetDataSet(nullptr);
    platform::guarded([this] {
        if (tb_temp.Active()) tb_temp.Close();
    });
}

void TF_IMP_ART4::construir()
{
    pn_etiqueta = new CajaEtiqueta(this);
    Seleccion1 = pn_etiqueta->Seleccion1;
    pn_selec = new PanelSeleccion(Principal(), {.casillaOrden = false, .clicQuita = true}, this);
    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertWidget(2, pn_selec);
    todo->insertWidget(3, pn_etiqueta);
}

void TF_IMP_ART4::AlElegir(int item)
{
    // The picking panel takes the place of the bounds.
    pn_selec->Mostrar(item == kItemEtiquetasSeleccion, {EDIT1, EDIT2, lb_1, lb_2, btn_buscar_desde, btn_buscar_hasta});
}

void TF_IMP_ART4::AnadirSeleccionado() { pn_selec->AnadirSeleccionado(); }

QStringList TF_IMP_ART4::Seleccionados() const { return pn_selec->Seleccionados(); }

void TF_IMP_ART4::onAdd()
{
    if (Item() == kItemEtiquetasSeleccion) pn_selec->b_codigo->setFocus();
}

void TF_IMP_ART4::onDelete()
{
    if (Item() == kItemEtiquetasSeleccion) pn_selec->b_referencia->setFocus();
}

std::unique_ptr<report::Report> TF_IMP_ART4::Listado(engine::TDvDbf& articulos, int item)
{
    if (item != kItemEtiquetasSeleccion) {
        pn_selec->hide();
        return pn_etiqueta->Crear(articulos);
    }
    // The picked list, in list order, copied into the work table; a code the article table
    // no longer holds gives no label.
    pn_selec->CopiarSeleccionados(tb_temp, masters::Menu().DirDatos);
    pn_selec->hide();
    std::unique_ptr<EtiquetaArticulo> r = pn_etiqueta->Crear(articulos);
    r->Enlazar(tb_temp, QStringLiteral("datos_tmp"), QStringLiteral("PVP0_EU"));
    return r;
}

}  // namespace reports::forms
