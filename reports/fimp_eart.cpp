/*
 * Prints article statistics from a table that belongs to the caller, as a full listing or a short
 * one. miembro() describes six selections to ConsultaImpresa and gives it the callbacks for
 * positioning, order, filter and report. The family selection switches the order before filtering,
 * the type typed in EDIT3 extends the filter, and Listado() builds the report with its sum
 * expressions. The search works on the article file, so a chosen code is sought again in the
 * statistics.
 */
#include "reports/fimp_eart.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/opciones.h"
#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "reports/articulos.h"
#include "reports/estadisticaarticulos.h"
#include "reports/formatotienda.h"
#include "reports/prn_e_art.h"
#include "reports/prn_e_art_a.h"

namespace reports::forms {

namespace {

// An empty "Hasta" of the reference items: a reference that begins with a letter sorts
// after it and is left out.
const QString kNueves = QStringLiteral("999999999999999");

// Shared by the three items whose bounds are references. They differ in the text and the tag
// alone, so "por Unidades &Vendidas" still filters on REFERENCIA while its tag Datos_6 sets the
// order.
ItemSeleccion referencias(const char* texto, const char* tag)
{
    return {.texto = QString::fromUtf8(texto),
            .tag = QString::fromLatin1(tag),
            .tipo = TipoSeleccion::Referencia,
            .campo = QStringLiteral("REFERENCIA"),
            .invertido = QStringLiteral("La Referencia Inicial no puede ser mayor que la Final"),
            .busqueda = BusquedaArticulos("Referencia"),
            .hastaVacio = kNueves};
}

Miembro miembro(TF_IMP_EART* form, engine::TDvDbf& estadistica)
{
    Miembro m;
    m.nombre = QStringLiteral("TF_IMP_EART");
    m.titulo = QStringLiteral("Consultas Impresas \"Fichero de Estádisticas");
    // The caller's table is held by address here and by reference in antesDeFiltrar, so it must
    // outlive the form.
    m.ajena = &estadistica;
    m.tablaBusqueda = QStringLiteral("DATOS_A.DBF");
    m.indiceBusqueda = QStringLiteral("DATOS_A.MDX");
    m.tituloBusqueda = QStringLiteral("Busqueda en el Fichero de Articulos");
    m.vacia = QStringLiteral("Tabla de Estadisticas Vacia :\rNo hay registros que buscar");
    m.pistaImprimir = QStringLiteral("Comanzar la Consulta Impresa Fichero de Artículos");
    m.items = {
        {.texto = QStringLiteral("por &Códigos de Artículos"),
         .tag = QStringLiteral("Datos_1"),
         .tipo = TipoSeleccion::Codigo,
         .campo = QStringLiteral("CODIGO"),
         .invertido = QStringLiteral("El Código Inicial no puede ser mayor que el final"),
         .busqueda = BusquedaArticulos("Codigo")},
        {.texto = QStringLiteral("por &Descripción de Artículos"),
         .tag = QStringLiteral("Datos_2"),
         .tipo = TipoSeleccion::Nombre,
         .campo = QStringLiteral("DESCRIPCIO"),
         .invertido = QStringLiteral("El Artículo Inicial no puede ser mayor que el Final"),
         .busqueda = BusquedaArticulos("Descripcio")},
        {.texto = QStringLiteral("por &Familias de Artículos"),
         .tag = QStringLiteral("Datos_1"),
         .tipo = TipoSeleccion::Familia,
         .campo = QStringLiteral("FAMILIA"),
         .invertido = QStringLiteral("La Familia Inicial no puede ser mayor que la final"),
         .busqueda = BusquedaArticulos("Familia")},
        referencias("por &Referencias de Artículos", "Datos_1"),
        referencias("por Unidades &Vendidas", "Datos_6"),
        referencias("por Unidades Com&pradas", "Datos_5"),
    };
    // The search window returns the article's code, which is sought in the statistics file:
    // the two files' record numbers part as soon as an article is added, deleted or packed.
    m.retornoBusqueda = QStringLiteral("Codigo");
    m.situar = [](engine::TDvDbf& tabla, const QString& codigo) {
        // An article may exist without statistics, so a failed seek is told to the user and
        // returned as false.
        if (SituarEnCodigo(tabla, codigo.toStdString())) return true;
        platform::qt::MD()->MessageDlg(TF_IMP_EART::TextoSinEstadistica(), platform::qt::mtInformation, platform::qt::mbOK);
        return false;
    };
    // The family item lists by family, then description.
    m.antesDeFiltrar = [form, &estadistica] {
        // The family item's own tag is Datos_1, so the switch is made here, just before filtering.
        // An error stays inside guarded and its result is not looked at, so it does not stop the
        // caller.
        if (form->Tipo() == TipoSeleccion::Familia)
            platform::guarded([&estadistica] { estadistica.SetOrderToTag("DATOS_3"); });
    };
    m.completarFiltro = [form](const std::string& filtro) {
        // EDIT3 is read when the filter is built, as the box does not exist until construir() has
        // run. Its text is the first of four conditions; the other three stay empty.
        return FiltroArticulos(filtro, {masters::AAnsi(form->EDIT3->text()), {}, {}, {}});
    };
    m.listado = [form](engine::TDvDbf& tabla, int) { return form->Listado(tabla); };
    return m;
}

}  // namespace

TF_IMP_EART::TF_IMP_EART(engine::TDvDbf& estadistica, QWidget* parent) : ConsultaImpresa(miembro(this, estadistica), parent)
{
    construir();
}

QString TF_IMP_EART::TextoSinEstadistica()
{
    return QStringLiteral("Artículo sin Estadísticas :\rEl artículo elegido no está en el fichero de estadísticas.");
}

void TF_IMP_EART::construir()
{
    Label1 = new QLabel(QStringLiteral("Tipo.........:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EDIT3 = CajaMayusculas(this, QStringLiteral("EDIT3"), 3);
    EDIT3->setFixedWidth(MedidasDe(TipoSeleccion::Codigo).ancho);
    chk_resumen_corto = new QCheckBox(QStringLiteral("Resumen Corto (Compras / Ventas)"), this);
    chk_resumen_corto->setObjectName(QStringLiteral("bsSkinCheckRadioBox1"));

    auto* tipo = new QHBoxLayout;
    tipo->addWidget(Label1);
    tipo->addWidget(EDIT3);
    tipo->addStretch(1);
    // Below the bounds, above the buttons.
    auto* todo = static_cast<QVBoxLayout*>(layout());
    // The type row goes in at 2, so the check box at 3 lands right under it.
    todo->insertLayout(2, tipo);
    todo->insertWidget(3, chk_resumen_corto);
    // Enter walks the boxes from top to bottom.
    setTabOrder(EDIT2, EDIT3);
    // Each call puts its second widget straight after its first, so the three must stay in this
    // sequence.
    setTabOrder(EDIT3, chk_resumen_corto);
    setTabOrder(chk_resumen_corto, Btn_Imprimir);
}

void TF_IMP_EART::onSearch()
{
    // The type has no search of its own; from that box the key acts on the upper bound.
    if (focusWidget() == EDIT3) buscar(EDIT2);
    else ConsultaImpresa::onSearch();
}

std::unique_ptr<report::Report> TF_IMP_EART::Listado(engine::TDvDbf& estadistica)
{
    // The two reports use the same member names for different sums: QRExpr1 is uds_cp in the short
    // one but T_BENEFICIO in the full one, so an expression cannot be carried across by name.
    if (chk_resumen_corto->isChecked()) {
        auto r = std::make_unique<Tprn_eArticulos_a>(estadistica);
        r->QRExpr1->setExpression(QStringLiteral("sum(uds_cp)"));
        r->QRExpr2->setExpression(QStringLiteral("sum(uds_vt)"));
        // The sums of the units keep the decimals their column prints with.
        const QString mascara = ListadoEstadistica::MascaraUnidades(
            masters::Menu().OpcionesGenerales.Si(datamodel::Opcion::DecimalesCantidad));
        for (report::ExprField* s : {r->QRExpr1, r->QRExpr2}) s->mask = mascara;
        return r;
    }
    auto r = std::make_unique<Tprn_eArticulos>(estadistica);
    r->QRExpr3->setExpression(QStringLiteral("sum(IMP_CP)"));
    r->QRExpr2->setExpression(QStringLiteral("sum(IMP_VT)"));
    r->QRExpr1->setExpression(QStringLiteral("sum(T_BENEFICIO)"));
    // These sums are amounts, so they take the amount mask and not the units one.
    for (report::ExprField* s : {r->QRExpr1, r->QRExpr2, r->QRExpr3}) s->mask = MascaraImporte();
    return r;
}

}  // namespace reports::forms
