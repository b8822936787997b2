/*
 * Builds the pieces from which document editors are described: table lists, buttons, line boxes,
 * grid columns, labels and searches. Most functions return a new value that depends on their
 * arguments alone; TablasDocumento instead fills in the description it is given. The line panel
 * and the grid also depend on the shop's price mode, which both read through precioConImpuesto so
 * that they choose their fields by the same rule.
 */
#include "documents/piezasdocumento.h"

#include <QLabel>

#include "datamodel/udatos.h"
#include "documents/busquedaarticulo.h"
#include "masters/menu.h"

namespace documents::forms {

namespace {

// The mode is read when the pieces are built, so a later change of ModoPrecios does not reach
// boxes or columns already described.
bool precioConImpuesto() { return masters::Menu().ModoPrecios == "C"; }

}  // namespace

void TablasDocumento(DescripcionEditor& d, DescripcionEditor::Tabla tercero, const char* lineas, const char* cabecera)
{
    // The data module must exist by now, as the addresses of its tables go into the description.
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    // The pointers d.lineas and d.cabecera are copied into the list at this moment, so the caller
    // must set both before the call.
    d.tablas = {{&dm.TB_CONTROL, nullptr, "Parametros"},
                {&dm.TB_FPAGOS, nullptr, "Formas de Pago"},
                tercero,
                {&dm.TB_FAMILIAS, nullptr, "Familias de Artículos"},
                {&dm.TB_REFERENCIA, "Datos_2", "Referencias"},
                {&dm.TB_ARTICULOS, "Datos_a1", "Artículos"},
                {d.lineas, nullptr, lineas},
                {d.cabecera, nullptr, cabecera}};
    // TB_CONTROL is opened above but not listed here, and neither are the document's own lines and
    // header.
    d.cerrarAntes = {tercero.tabla, &dm.TB_FPAGOS, &dm.TB_ARTICULOS, &dm.TB_REFERENCIA, &dm.TB_FAMILIAS};
}

std::vector<BotonBarra> BotonesDocumento(const std::vector<BotonBarra>& trasModificar,
                                         const std::vector<BotonBarra>& trasArticulos, const QString& buscar,
                                         const std::vector<BotonBarra>& trasBuscar)
{
    // The closing true marks a button that is hidden while a document is typed; entries without it
    // keep the member's default.
    std::vector<BotonBarra> b = {{"btn_insertar", QStringLiteral("F2 Nuevo"), AccionBoton::Nuevo, {}, true},
                                 {"Btn_borrar", QStringLiteral("F3 Borrar"), AccionBoton::Borrar, {}, true},
                                 {"Btn_modificar", QStringLiteral("F4 Modificar"), AccionBoton::Modificar, {}, true}};
    // Each group is added at the current end, so the order of these statements is the order of the
    // row; an empty group adds nothing.
    b.insert(b.end(), trasModificar.begin(), trasModificar.end());
    b.push_back({"btn_articulos", QStringLiteral("F8 Artículos"), AccionBoton::Articulos});
    b.insert(b.end(), trasArticulos.begin(), trasArticulos.end());
    b.push_back({"Btn_Busca", buscar, AccionBoton::Buscar, {}, true});
    b.insert(b.end(), trasBuscar.begin(), trasBuscar.end());
    b.push_back({"Btn_Imprimir_A", QStringLiteral("F11 Imprimir"), AccionBoton::Imprimir, {}, true});
    b.push_back({"btn_cajon", QStringLiteral("F12 Cajón"), AccionBoton::Cajon});
    b.push_back({"Btn_salir", QStringLiteral("Esc Salir"), AccionBoton::Salir});
    return b;
}

std::vector<PiezaLinea> LineaDocumento(const char* buscar, const std::function<void()>& alBuscar, const PrecioLinea& precio,
                                       const char* calcular, const QString& textoCalcular,
                                       const std::function<void()>& alCalcular)
{
    // One value decides both the price field and the amount field, so a price with taxes is not
    // paired with a net amount.
    const bool conImpuesto = precioConImpuesto();
    // The two buttons have a null field and take the role of the box they serve: buscar goes with
    // the reference, calcular with the price.
    return {{"CDBEdit1", RolLinea::Cantidad, "CANTIDAD", 60},
            {"CDBEdit2", RolLinea::Referencia, "REFERENCIA", 110},
            {buscar, RolLinea::Referencia, nullptr, 0, QStringLiteral("..."), alBuscar},
            {"CDBEdit3", RolLinea::Descripcion, "DESCRIPCIO", 0},
            {"CDBEdit4", RolLinea::Precio, conImpuesto ? precio.conImpuesto : precio.neto, precio.ancho},
            {calcular, RolLinea::Precio, nullptr, 0, textoCalcular, alCalcular},
            {"CDBEdit5", RolLinea::Importe, conImpuesto ? "IMPORTE" : "IMPORTEN", 90}};
}

std::vector<platform::qt::TDBGridColumn> ColumnasDocumento(int anchoArticulo, const PrecioLinea& precio)
{
    const bool conImpuesto = precioConImpuesto();
    // Price and amount must name the same fields as LineaDocumento, or the grid and the panel
    // would show different figures for a line. A titulo of "Precio" heads the net column as
    // "Precio(Neto)".
    return {
        {"CANTIDAD", QStringLiteral("Uds."), 60},
        {"REFERENCIA", QStringLiteral("Referencia"), 110},
        {"DESCRIPCIO", QStringLiteral("Artículo"), anchoArticulo},
        {conImpuesto ? precio.conImpuesto : precio.neto,
         conImpuesto ? precio.titulo : precio.titulo + QStringLiteral("(Neto)"), precio.ancho},
        {conImpuesto ? "IMPORTE" : "IMPORTEN", conImpuesto ? QStringLiteral("Total") : QStringLiteral("Total(Neto)"), 90}};
}

PiezaCabecera EtiquetaEstado(const char* nombre, const QString& texto, bool marco)
{
    // The label is created without a parent and the piece carries only its pointer, so the code
    // that lays out the header has to give it one.
    auto* l = new QLabel(texto);
    l->setObjectName(QString::fromLatin1(nombre));
    if (marco) l->setFrameShape(QFrame::Panel);
    return {PiezaCabecera::Tipo::Widget, nullptr, nullptr, {}, 0, 0, false, {}, l};
}

std::function<int(datamodel::forms::TFBusca1&)> BusquedaMaestro(const QString& ventana, const QString& tabla,
                                                                const QString& titulo, const QString& campo,
                                                                const QString& indiceNombre, const QString& indiceCodigo)
{
    // Captured by value because the returned function outlives this call; references to the
    // QString parameters could dangle by the time the search is opened.
    return [=](datamodel::forms::TFBusca1& b) {
        return BuscarMaestro(b, ventana, tabla, titulo, campo, indiceNombre, indiceCodigo);
    };
}

DescripcionEditor::Busqueda BusquedaPedidos(const QString& titulo, const QString& tabla, const QString& tercero,
                                            const QString& campoTercero)
{
    // The third value of a column is filled for the number, the date and the party, and left empty
    // for TOTAL_EU and COMPLETO. Only the title, the file and the party's caption and field vary
    // between callers.
    return {titulo,
            tabla,
            {{QStringLiteral("Nº Pedido"), QStringLiteral("N_PEDIDO"), QStringLiteral("DATOS_1"), QStringLiteral("N"),
              QStringLiteral("70")},
             {QStringLiteral("Fecha"), QStringLiteral("FECHA"), QStringLiteral("DATOS_2"), QStringLiteral("D"),
              QStringLiteral("60")},
             {tercero, campoTercero, QStringLiteral("DATOS_3"), QStringLiteral("C"), QStringLiteral("432")},
             {QStringLiteral("Importe"), QStringLiteral("TOTAL_EU"), {}, QStringLiteral("N"), QStringLiteral("70")},
             {QStringLiteral("Recib."), QStringLiteral("COMPLETO"), {}, QStringLiteral("C"), QStringLiteral("60")}}};
}

}  // namespace documents::forms
