/*
 * Builds the below-minimum listing's form and assembles its filter. The base reaches the form
 * through the three callbacks set in `miembro`. The tick in `fProveedor` is the state that the
 * supplier box, its search and the filter all obey. `AntesDeFiltrar` has to run before
 * `Completar`, because it unticks a supplier box without a code, which would otherwise go to
 * `DelProveedor` as an empty text.
 */
#include "reports/fimp_art2.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/fbusca1.h"
#include "datamodel/opciones.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "reports/filtrostock.h"
#include "reports/prn_art3.h"
#include "reports/prn_art3a.h"

namespace reports::forms {

namespace {

Miembro miembro(TF_IMP_ART2* form)
{
    Miembro m = MiembroArticulos(Variante::Existencias);
    m.nombre = QStringLiteral("TF_IMP_ART2");
    m.titulo = QStringLiteral("Consultas Impresas \"Listado de Articulos Bajo Minimos\"");
    m.pistaImprimir = QStringLiteral("Comenzar la Consulta Impresa Fichero de Artículos");
    // The callbacks capture just the pointer, as the form is not yet constructed at this point;
    // they may be called only after `construir` has made the boxes they read.
    m.completarFiltro = [form](const std::string& filtro) { return form->Completar(filtro); };
    m.listado = [form](engine::TDvDbf& articulos, int item) { return form->Listado(articulos, item); };
    m.antesDeFiltrar = [form] { form->AntesDeFiltrar(); };
    return m;
}

}  // namespace

TF_IMP_ART2::TF_IMP_ART2(QWidget* parent) : ConsultaImpresa(miembro(this), parent) { construir(); }

void TF_IMP_ART2::construir()
{
    pn_datos = new CajasFiltro(this, 4);
    fProveedor = new QCheckBox(QStringLiteral("Filtrar Artículos del &Proveedor "), this);
    fProveedor->setObjectName(QStringLiteral("fProveedor"));
    Edit3 = CajaMayusculas(this, QStringLiteral("Edit3"), 6);
    Edit3->setFixedWidth(70);
    btn_buscar_proveedor = new QToolButton(this);
    btn_buscar_proveedor->setObjectName(QStringLiteral("bsSkinSpeedButton3"));
    btn_buscar_proveedor->setText(QStringLiteral("..."));
    btn_buscar_proveedor->setFocusPolicy(Qt::NoFocus);
    // `toggled` also fires when code changes the tick, so the untick in `AntesDeFiltrar` updates
    // the supplier box too.
    connect(fProveedor, &QCheckBox::toggled, this, [this] { proveedorMarcado(); });
    connect(btn_buscar_proveedor, &QToolButton::clicked, this, [this] { buscarProveedor(); });

    FBusca_prv = new datamodel::forms::TFBusca1(this);
    FBusca_prv->setObjectName(QStringLiteral("FBusca_prv"));
    FBusca_prv->Path = QString::fromStdString(masters::Menu().DirDatos);
    FBusca_prv->Tabla = QStringLiteral("DATOS_P.DBF");
    FBusca_prv->Indice = QStringLiteral("DATOS_P.MDX");
    FBusca_prv->Titulo = QStringLiteral("Busqueda en el Fichero de Proveedores");
    FBusca_prv->Retorno = QStringLiteral("CODIGO");
    // The five lists run in parallel: position 0 is NOMBRE, headed "Proveedor", with index
    // Datos_p2, 617 and type C. A column added to one must be added to all, at the same position.
    FBusca_prv->Campos = {QStringLiteral("NOMBRE"), QStringLiteral("CODIGO")};
    FBusca_prv->Columnas = {QStringLiteral("Proveedor"), QStringLiteral("Código")};
    FBusca_prv->Indices = {QStringLiteral("Datos_p2"), QStringLiteral("Datos_p1")};
    FBusca_prv->LongCol = {QStringLiteral("617"), QStringLiteral("75")};
    FBusca_prv->Tipos = {QStringLiteral("C"), QStringLiteral("N")};

    auto* fila = new QHBoxLayout;
    fila->addWidget(fProveedor);
    fila->addSpacing(20);
    fila->addWidget(new QLabel(QStringLiteral("Proveedor :"), this));
    fila->addWidget(Edit3);
    fila->addWidget(btn_buscar_proveedor);
    fila->addStretch(1);
    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    todo->insertLayout(2, fila);
    todo->insertWidget(3, pn_datos);
    // The box starts unticked and no signal has fired yet, so without this call `Edit3` would open
    // editable.
    proveedorMarcado();
}

void TF_IMP_ART2::proveedorMarcado()
{
    const bool marcado = fProveedor->isChecked();
    Edit3->setReadOnly(!marcado);
    // Without focus while unticked, the box cannot be entered by Tab or click.
    Edit3->setFocusPolicy(marcado ? Qt::StrongFocus : Qt::NoFocus);
    if (!marcado) Edit3->clear();
    QPalette p = Edit3->palette();
    // The ticked colour comes from the form's palette, because the box's own base colour was
    // overwritten with grey.
    p.setColor(QPalette::Base, marcado ? palette().color(QPalette::Base) : QColor(0xC0, 0xC0, 0xC0));
    Edit3->setPalette(p);
}

void TF_IMP_ART2::buscarProveedor()
{
    if (!fProveedor->isChecked()) return;
    // Emptied first, so that a search that fails or picks nothing is not mistaken for the previous
    // choice; `Edit3` then keeps its code.
    FBusca_prv->Registro.clear();
    platform::guarded([this] { FBusca_prv->Execute(); });
    if (FBusca_prv->Registro.isEmpty()) return;
    const QString codigo = FBusca_prv->Registro.first().trimmed();
    if (!codigo.isEmpty()) Edit3->setText(codigo);
}

void TF_IMP_ART2::AntesDeFiltrar()
{
    // Blanks count as empty.
    if (fProveedor->isChecked() && Edit3->text().trimmed().isEmpty()) fProveedor->setChecked(false);
}

Seleccion TF_IMP_ART2::Completar(const std::string& filtro) const
{
    // The order matters: the range R becomes "(R) .AND. EXISTENCIA <= STOCK_M" before the filter
    // boxes and then the supplier narrow it. A refusal from the boxes is returned as it stands,
    // and the supplier is not looked at.
    Seleccion s = pn_datos->completar(BajoMinimo(filtro));
    if (s.estado != Seleccion::Valida || !fProveedor->isChecked()) return s;
    return DelProveedor(s.filtro, masters::AAnsi(Edit3->text()));
}

std::unique_ptr<report::Report> TF_IMP_ART2::Listado(engine::TDvDbf& articulos, int)
{
    // Held as ListadoBajoMinimos, the common type through which `Cantidades` sets the decimals for
    // the grouped and the plain layout alike.
    std::unique_ptr<ListadoBajoMinimos> r;
    if (Tipo() == TipoSeleccion::Familia) r = std::make_unique<Tprn_Articulos3a>(articulos);
    else r = std::make_unique<Tprn_Articulos3>(articulos);
    r->Cantidades(masters::Menu().OpcionesGenerales.Si(datamodel::Opcion::DecimalesCantidad));
    return r;
}

void TF_IMP_ART2::onSearch()
{
    QWidget* f = focusWidget();
    // `Edit3` lies outside `pn_datos` and has a search of its own, whereas a filter box falls back
    // on the upper bound's.
    if (f == Edit3) buscarProveedor();
    else if (pn_datos->contiene(f)) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
}

}  // namespace reports::forms
