/*
 * Maintains the articles on four tabs, on top of TMasterForm, and moves between two modes.
 * consulta() and edicion() switch the widgets for browsing and editing; enlazar() ties or unties
 * the scroll link through which alMover() makes the references panel and the sizes grid follow the
 * current article. edicion() turns that link off, and accepting or cancelling ties it again.
 * kind_, refPrincipal_ and refSecundaria_ hold what the edit began with, and despuesDeAceptar()
 * hands them to referencias_ once the record is posted. The constructor opens the second views
 * after Iniciar() and ties the link after that.
 */
#include "masters/ffarticulos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "datamodel/fbusca1.h"
#include "datamodel/lectora.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/botones.h"
#include "masters/ffreferencias.h"
#include "masters/filtros.h"
#include "masters/marcaean.h"
#include "masters/menu.h"
#include "masters/prn_art.h"
#include "masters/referenciasarticulo.h"
#include "masters/ultimoarticulo.h"
#include "platform/core/fields.h"
#include "platform/qt/areadesplazable.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbmemo.h"

namespace masters::forms {

using datamodel::DM_TABLAS;
using shell::Opcion;

namespace {
// With C the form works on prices with tax included: this picks the caption and the fields the
// price and cost boxes are bound to. The boxes are bound while the form is built, so a change of
// mode shows in a form opened later.
bool conPrecios() { return Menu().ModoPrecios == "C"; }
bool conTallas() { return Menu().OpcionesGenerales.Si(Opcion::TallasColores); }

// Fills five parallel lists, where one position describes one column: title, field, tag, type and
// width. Each step must leave them equally long, or a column would take the tag or width of its
// neighbour.
void columnasBusqueda(MasterMember& s)
{
    const bool referenciaPrimero = Menu().OpcionesGenerales.En(Opcion::Busqueda) == 'R';
    QStringList columns{QStringLiteral("Descripción"), QStringLiteral("Referencia")};
    QStringList fields{QStringLiteral("DESCRIPCIO"), QStringLiteral("REFERENCIA")};
    QStringList tags{QStringLiteral("Datos_3"), QStringLiteral("Datos_2")};
    QStringList types{QStringLiteral("C"), QStringLiteral("R")};
    // The description gives up what the size and colour columns take, 390 + 57 + 70 = 517, so the
    // columns add up to 692 with or without them.
    QStringList widths{conTallas() ? QStringLiteral("390") : QStringLiteral("517"), QStringLiteral("100")};
    if (referenciaPrimero) {
        // Swapping in all five lists keeps each column whole: the reference goes first with
        // Datos_2, R and 100, and the description second with Datos_3 and C.
        for (QStringList* l : {&columns, &fields, &tags, &types, &widths}) l->swapItemsAt(0, 1);
    }
    if (conTallas()) {
        columns << QStringLiteral("Talla") << QStringLiteral("Color");
        fields << QStringLiteral("TALLA") << QStringLiteral("COLOR");
        // Size and colour have no tag; the empty entries hold their places so that Datos_4 stays
        // level with the code column.
        tags << QString() << QString();
        types << QStringLiteral("C") << QStringLiteral("N");
        widths << QStringLiteral("57") << QStringLiteral("70");
    }
    columns << QStringLiteral("Código");
    fields << QStringLiteral("CODIGO");
    tags << QStringLiteral("Datos_4");
    types << QStringLiteral("N");
    widths << QStringLiteral("75");
    s.searchColumns = columns;
    s.searchFields = fields;
    s.searchTags = tags;
    s.searchTypes = types;
    s.searchWidths = widths;
}

MasterMember articulos()
{
    MasterMember s;
    s.caption = conPrecios() ? QStringLiteral("Mantenimiento del Fichero de Artículos (Importes Imp. Incluidos)")
                             : QStringLiteral("Mantenimiento del Fichero de Artículos (Importes Netos)");
    s.openFailure = QStringLiteral("Se ha producido un Error :\rNo se puede abrir el fichero de Artículos.");
    s.emptySearch = QStringLiteral("Tabla de Artículos Vacia:\rNo hay registros que buscar.");
    s.emptyDelete = QStringLiteral("Tabla de Artículos Vacia:\rNo hay registros que borrar.");
    s.emptyModify = QStringLiteral("Tabla de Artículos vacia : :\rNo hay ningun registro que modificar.");
    s.emptyPrint = QStringLiteral("Tabla de Artículos Vacia:\rNo hay registros que Imprimir.");
    s.deleteQuestion = QStringLiteral("Esta seguro de Borrar el Articulo : ");
    s.describingField = QStringLiteral("DESCRIPCIO");
    s.locked = QStringLiteral("Registro Bloqueado :\rEste Registro esta siendo editado por otro usuario.");
    s.statusPrefix = QStringLiteral(" Registro :");
    s.recnoFormat = QStringLiteral("%d  de %d");
    s.navigation = true;
    s.searchTitle = QStringLiteral("Busqueda en el Fichero de Articulos");
    s.searchTable = QStringLiteral("DATOS_R.DBF");
    s.searchIndexFile = QStringLiteral("DATOS_R.MDX");
    s.codeField = QStringLiteral("CODIGO");
    columnasBusqueda(s);
    return s;
}

std::vector<engine::TDvDbf*> tablas()
{
    return {&DM_TABLAS->TB_PROVEEDORES, &DM_TABLAS->TB_FAMILIAS, &DM_TABLAS->TB_REFERENCIA, &DM_TABLAS->TB_ARTICULOS};
}

}  // namespace

// The base gets its texts and tables first; then come widgets, pages and layout, and after them
// the panel, filters and connections that use them. referencias_ starts as a plain
// TReferenciasArticulo, so that it can be called before the panel takes its place.
TF_Articulos::TF_Articulos(QWidget* parent)
    : TMasterForm(articulos(), DM_TABLAS->TB_ARTICULOS, tablas(), parent),
      referencias_(std::make_unique<TReferenciasArticulo>())
{
    setObjectName(QStringLiteral("F_Articulos"));
    buildWidgets();
    buildPages();
    buildLayout();
    buildReferencias();
    referencias_ = std::make_unique<TReferenciasPanel>(*this, TS_Articulo);
    buildFilters();
    buildLookups();
    buildConnections();
    Iniciar();
    abrirAuxiliares();
    if (TablasAbiertas()) {
        // Nested, the opener's references file is left as it stands until an article is
        // accepted or the panel shown.
        if (Menu().ContextoLlamada == kContextoAnidado) Protegido([this] { Tabla().SetScrollLink([this] { alMover(); }); });
        else enlazar(true);
    }
    consulta();
}

TF_Articulos::~TF_Articulos()
{
    // Focus moves while the boxes are destroyed; the form no longer answers them.
    disconnect(qApp, nullptr, this, nullptr);
    // The article file outlives the form: its link to this form goes first.
    if (Tabla().HasScrollLink()) Tabla().SetScrollLink(nullptr);
    tallas_.SetDataSet(nullptr);
    // The handler goes before the table is detached, so that detaching cannot call into a form
    // being destroyed.
    vista_.OnDataChange = nullptr;
    vista_.SetDataSet(nullptr);
}

// Makes a box bound to a field of the current article through the base's data source. The object
// name and the field are given apart because they can differ: the box COSTO shows COSTO_EU.
TF_Articulos::Box* TF_Articulos::caja(const char* name, const char* field, QWidget* parent)
{
    auto* e = new Box(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetDataSource(&Fuente());
    e->SetDataField(field);
    return e;
}

void TF_Articulos::buildWidgets()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TS_Articulo = new QWidget;
    TS_Articulo->setObjectName(QStringLiteral("TS_Articulo"));
    PN_DATOS = new QWidget(TS_Articulo);
    PN_DATOS->setObjectName(QStringLiteral("PN_DATOS"));
    QWidget* p = PN_DATOS;
    CODIGO = caja("CODIGO", "CODIGO", p);
    CODIGO->setReadOnly(true);
    CODIGO->setFocusPolicy(Qt::NoFocus);
    REFERENCIA = caja("REFERENCIA", "REFERENCIA", p);
    REF_SECUN = caja("REF_SECUN", "REF_SECUN", p);
    DESCRIPCIO = caja("DESCRIPCIO", "DESCRIPCIO", p);
    FAMILIA = caja("FAMILIA", "FAMILIA", p);
    D_FAMILIA = caja("D_FAMILIA", "D_FAMILIA", p);
    D_FAMILIA->setReadOnly(true);
    D_FAMILIA->setFocusPolicy(Qt::NoFocus);
    IVA = caja("IVA", "IVA", p);
    lb_iva = new QLabel(p);
    lb_iva->setObjectName(QStringLiteral("lb_iva"));
    COSTO = caja("COSTO", "COSTO_EU", p);
    COSTOI = caja("COSTOI", "COSTOI_EU", p);
    PVP0 = caja("PVP0", "PVP0_EU", p);
    PVP = caja("PVP", "PVP_EU", p);
    static const char* const kTarifas[] = {"PVP1", "PVP2", "PVP3", "PVP4", "PVP5"};
    for (int i = 0; i < 5; ++i) {
        // The same five boxes show one set of fields or the other. For the first, the field is
        // PVP1_EU with tax included and PVPN1_EU without; the box is named PVP1 in both cases.
        const std::string field = (conPrecios() ? "PVP" : "PVPN") + std::to_string(i + 1) + "_EU";
        PVPN[i] = caja(kTarifas[i], field.c_str(), p);
    }
    static const char* const kCostes[] = {"CT1", "CT2", "CT3"};
    static const char* const kProveedores[] = {"PROVEEDOR", "PROVEEDOR1", "PROVEEDOR2"};
    for (int i = 0; i < 3; ++i) {
        // Built the same way: the first supplier's cost is CT_1I with tax included, CT_1 without.
        const std::string field = "CT_" + std::to_string(i + 1) + (conPrecios() ? "I" : "");
        CT[i] = caja(kCostes[i], field.c_str(), p);
        PROV[i] = caja(kProveedores[i], kProveedores[i], p);
    }
    EXISTENCIA = caja("EXISTENCIA", "EXISTENCIA", p);
    STOCK_M = caja("STOCK_M", "STOCK_M", p);
    STOCK_I = caja("STOCK_I", "STOCK_I", p);
    ULT_C = caja("ULT_C", "ULT_C", p);
    ULT_V = caja("ULT_V", "ULT_V", p);
    OF_INICIO = caja("OF_INICIO", "OF_INICIO", p);
    OF_FINAL = caja("OF_FINAL", "OF_FINAL", p);
    OF_PVP = caja("OF_PVP", "OF_PVP", p);
    OF_PVPI = caja("OF_PVPI", "OF_PVPI", p);
    TIPO = caja("TIPO", "TIPO", p);
    COMISION = caja("COMISION", "COMISION", p);
    ACT_STOCK = caja("ACT_STOCK", "ACT_STOCK", p);
    DISENO = caja("DISENO", "DISENO", p);
    TARA = caja("TARA", "TARA", p);
    MARGEN = caja("margen", "margen", p);
    VALOR = caja("valor_eu", "valor_eu", p);
    VALOR_V = caja("VALOR_V_EU", "VALOR_V_EU", p);
    for (Box* b : {MARGEN, VALOR, VALOR_V}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    const MarcasEan principal = CrearMarcasEan(p, "BARCODE_SI", "BARCODE_NO",
                                               Menu().OpcionesGenerales.Si(Opcion::EanPrincipal));
    const MarcasEan secundaria = CrearMarcasEan(p, "BARCODE1_SI", "BARCODE1_NO",
                                                Menu().OpcionesGenerales.Si(Opcion::EanSecundaria));
    BARCODE_SI = principal.si;
    BARCODE_NO = principal.no;
    BARCODE1_SI = secundaria.si;
    BARCODE1_NO = secundaria.no;
    // Edit1 has no field behind it, unlike MARGEN next to it in the layout: typing here changes
    // nothing in the record by itself.
    Edit1 = new datamodel::forms::TCEdit(p);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // A framed row with its caption inline: a group box's title line would take the height
    // an 800x600 screen does not have.
    auto* marco = new QFrame(p);
    marco->setFrameShape(QFrame::StyledPanel);
    GB_TALLAS = marco;
    GB_TALLAS->setObjectName(QStringLiteral("GB_TALLAS"));
    // Children of the frame, so consulta() hides both boxes and their caption by hiding the frame
    // alone.
    TALLA = caja("TALLA", "TALLA", GB_TALLAS);
    COLOR = caja("COLOR", "COLOR", GB_TALLAS);
    static const char* const kMedidas[] = {" Ud.", " Litro", " Kg.", " Metro", " Mililitro"};
    for (int i = 0; i < 5; ++i) {
        // Qt keeps radio buttons with the same parent exclusive, so these need no group; another
        // set of radio buttons placed directly under p would join them.
        MEDIDA[i] = new QRadioButton(QString::fromUtf8(kMedidas[i]), p);
        MEDIDA[i]->setObjectName(QStringLiteral("MEDIDA%1").arg(i));
    }
    LB_RECARGO = new QLabel(QStringLiteral("Sujeto a Rec.Equiv."), p);
    LB_RECARGO->setObjectName(QStringLiteral("LB_RECARGO"));
    LB_F9 = new QLabel(QStringLiteral("Pulsando F9 duplicamos los Valores del último Artículo introducido"), this);
    LB_F9->setObjectName(QStringLiteral("LB_F9"));
    btn_nuevo = BotonTecla(this, "btn_nuevo", QString());
    btn_nuevo1 = BotonTecla(this, "btn_nuevo1", QString());
    btn_nuevo2 = BotonTecla(this, "btn_nuevo2", QString());
    for (QPushButton* b : {btn_nuevo, btn_nuevo1, btn_nuevo2}) b->setVisible(Menu().BotonesAltaExtra);
}

void TF_Articulos::buildPages()
{
    // The pages are made without a parent; addTab() at the end gives them to the tab widget, which
    // then owns them.
    TS_Relacion = new QWidget;
    TS_Relacion->setObjectName(QStringLiteral("TS_Relacion"));
    DBGrid1 = new platform::qt::TDBGrid(TS_Relacion);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{"CODIGO", QStringLiteral("Código"), 60},
                         {"REFERENCIA", QStringLiteral("Referencia"), 110},
                         {"DESCRIPCIO", QStringLiteral("Descripción"), 300},
                         {"D_FAMILIA", QStringLiteral("Familia"), 120},
                         {"PVP0_EU", QStringLiteral("Precio"), 80},
                         {"EXISTENCIA", QStringLiteral("Stock"), 70}});
    DBGrid1->SetDataSource(&Fuente());
    CEdit1 = new datamodel::forms::TCEdit(TS_Relacion);
    CEdit1->setObjectName(QStringLiteral("CEdit1"));
    BTN_ORDEN = BotonTecla(TS_Relacion, "BTN_ORDEN", QStringLiteral("Orden"));
    LB_ORDEN = new QLabel(QStringLiteral("[Código]"), TS_Relacion);
    LB_ORDEN->setObjectName(QStringLiteral("LB_ORDEN"));

    TS_Tallas = new QWidget;
    TS_Tallas->setObjectName(QStringLiteral("TS_Tallas"));
    DBGrid2 = new platform::qt::TDBGrid(TS_Tallas);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->SetColumns({{"CODIGO", QStringLiteral("Código"), 60},
                         {"REFERENCIA", QStringLiteral("Referencia"), 110},
                         {"DESCRIPCIO", QStringLiteral("Descripción"), 260},
                         {"TALLA", QStringLiteral("Talla"), 60},
                         {"COLOR", QStringLiteral("Color"), 100},
                         {"EXISTENCIA", QStringLiteral("Uds."), 60}});
    // This grid has its own source. abrirAuxiliares() attaches TEMP_ARTICULOS to it, so its
    // position is kept apart from the article shown in the boxes and in the other grid.
    DBGrid2->SetDataSource(&tallas_);

    TS_Notas = new QWidget;
    TS_Notas->setObjectName(QStringLiteral("TS_Notas"));
    NOTAS = new platform::qt::TDBMemo(TS_Notas);
    NOTAS->setObjectName(QStringLiteral("NOTAS"));
    NOTAS->SetDataSource(&Fuente());
    NOTAS->SetDataField("NOTAS");
    GB_FOTO = new QGroupBox(QStringLiteral("Fotografía"), TS_Notas);
    GB_FOTO->setObjectName(QStringLiteral("GB_FOTO"));
    FOTO = caja("FOTO", "FOTO", GB_FOTO);
    IMAGEN = new QLabel(GB_FOTO);
    IMAGEN->setObjectName(QStringLiteral("IMAGEN"));
    btn_buscaf = BotonTecla(GB_FOTO, "btn_buscaf", QStringLiteral("Buscar"));
    btn_limpiaf = BotonTecla(GB_FOTO, "btn_limpiaf", QStringLiteral("Limpiar"));

    PageControl1->addTab(TS_Articulo, QStringLiteral("Artículo (CTRL+A)"));
    PageControl1->addTab(TS_Relacion, QStringLiteral("Relación (CTRL+R)"));
    PageControl1->addTab(TS_Tallas, QStringLiteral("Tallas/Colores (CTRL+T)"));
    PageControl1->addTab(TS_Notas, QStringLiteral("Notas/Foto (CTRL+N)"));
}

void TF_Articulos::buildLayout()
{
    // Read left to right and top to bottom, the boxes come in the order Enter walks them.
    auto* g = new QGridLayout(PN_DATOS);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(4);
    g->setContentsMargins(2, 2, 2, 2);
    // Puts a caption in column c and its box in c + 1, so fields go in at columns 0, 2 and 4. With
    // a span of 5 the description box fills columns 1 to 5.
    auto row = [&](int r, int c, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(caption, PN_DATOS), r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    auto conMarcas = [&](int r, int c, const QString& caption, QWidget* box, QLabel* si, QLabel* no) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(box, 1);
        h->addWidget(si);
        h->addWidget(no);
        g->addWidget(new QLabel(caption, PN_DATOS), r, c);
        g->addLayout(h, r, c + 1);
    };
    row(0, 0, QStringLiteral("Código :"), CODIGO);
    conMarcas(0, 2, QStringLiteral("Ref. Principal :"), REFERENCIA, BARCODE_SI, BARCODE_NO);
    conMarcas(0, 4, QStringLiteral("Ref. Secundaria :"), REF_SECUN, BARCODE1_SI, BARCODE1_NO);
    row(1, 0, QStringLiteral("Descripción :"), DESCRIPCIO, 5);
    row(2, 0, QStringLiteral("Familia :"), FAMILIA);
    g->addWidget(D_FAMILIA, 2, 2, 1, 2);
    row(2, 4, QStringLiteral("IVA :"), IVA);
    g->addWidget(lb_iva, 2, 6);
    row(3, 0, QStringLiteral("Costo (s/imp) :"), COSTO);
    row(3, 2, QStringLiteral("Costo (c.imp) :"), COSTOI);
    g->addWidget(LB_RECARGO, 3, 4, 1, 2);
    row(4, 0, QStringLiteral("PVP (c.imp)"), PVP0);
    row(4, 2, QStringLiteral("PVP  (s.imp) "), PVP);
    row(4, 4, QStringLiteral("Margen :"), Edit1);
    g->addWidget(MARGEN, 4, 6);
    g->addWidget(new QLabel(QStringLiteral("%"), PN_DATOS), 4, 7);
    const QString mode = conPrecios() ? QStringLiteral("(c/imp)") : QStringLiteral("(s/imp)");
    // Three prices to a row, two columns each. PVP1 to PVP3 land in row 5 at columns 0, 2 and 4;
    // PVP4, with i = 3, in row 6 at column 0 and PVP5 at column 2.
    for (int i = 0; i < 5; ++i) row(5 + i / 3, (i % 3) * 2, QStringLiteral("PVP%1 %2").arg(i + 1).arg(mode), PVPN[i]);
    static const char* const kProv[] = {"Proveedor 1 :", "Proveedor 2 :", "Proveedor 3 :"};
    for (int i = 0; i < 3; ++i) {
        // The three suppliers take rows 7 to 9, which is why the stock boxes start in row 10.
        row(7 + i, 0, QString::fromLatin1(kProv[i]), PROV[i]);
        row(7 + i, 2, QStringLiteral("Costo :"), CT[i]);
    }
    // Read only, so beside the suppliers they take no place in Enter's walk.
    row(7, 4, QStringLiteral("Valor Costo :"), VALOR);
    row(8, 4, QStringLiteral("Valor Venta :"), VALOR_V);
    row(10, 0, QStringLiteral("Stock :"), EXISTENCIA);
    row(10, 2, QStringLiteral("Stock Min. :"), STOCK_M);
    row(10, 4, QStringLiteral("Stock Ini. :"), STOCK_I);
    row(11, 0, QStringLiteral("Ultima Compra :"), ULT_C);
    row(11, 2, QStringLiteral("Ultima Venta :"), ULT_V);
    row(12, 0, QStringLiteral("Del "), OF_INICIO);
    row(12, 2, QStringLiteral("al"), OF_FINAL);
    row(12, 4, QStringLiteral("Oferta (s/imp) :"), OF_PVP);
    row(13, 0, QStringLiteral("Oferta (c/imp) :"), OF_PVPI);
    row(13, 2, QStringLiteral("Tipo Artículo :"), TIPO);
    row(13, 4, QStringLiteral("Comisión :"), COMISION);
    row(14, 0, QStringLiteral("Actualizar Stock :"), ACT_STOCK);
    row(14, 2, QStringLiteral("Diseño :"), DISENO);
    row(14, 4, QStringLiteral("Medida Actual :"), TARA);
    auto* medidas = new QHBoxLayout;
    for (QRadioButton* r : MEDIDA) medidas->addWidget(r);
    g->addLayout(medidas, 15, 0, 1, 4);
    // Beside the units rather than below them: with sizes in use the form keeps its height.
    auto* tallas = new QHBoxLayout(GB_TALLAS);
    tallas->setContentsMargins(4, 1, 4, 1);
    tallas->addWidget(new QLabel(QStringLiteral("Tallas / Colores"), GB_TALLAS));
    tallas->addWidget(TALLA, 1);
    tallas->addWidget(COLOR, 2);
    g->addWidget(GB_TALLAS, 15, 4, 1, 4);
    // The boxes take the width the labels leave, and a 13-digit reference shows whole beside
    // the in-store code button inside its box.
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    const QFontMetrics fm = REFERENCIA->fontMetrics();
    // Measured in the box's own font, so the minimum width follows the font in use.
    const int trece = fm.horizontalAdvance(QStringLiteral("8888888888888"));
    REFERENCIA->setMinimumWidth(trece + REFERENCIA->sizeHint().height() + 14);
    REF_SECUN->setMinimumWidth(trece + 14);
    for (Box* b : {ULT_C, ULT_V, OF_INICIO, OF_FINAL})
        b->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14);
    auto* articulo = new QVBoxLayout(TS_Articulo);
    articulo->setContentsMargins(2, 2, 2, 2);
    articulo->addWidget(PN_DATOS);

    auto* relacion = new QVBoxLayout(TS_Relacion);
    auto* busca = new QHBoxLayout;
    busca->addWidget(CEdit1, 1);
    busca->addWidget(BTN_ORDEN);
    busca->addWidget(LB_ORDEN);
    relacion->addLayout(busca);
    relacion->addWidget(DBGrid1, 1);
    (new QVBoxLayout(TS_Tallas))->addWidget(DBGrid2);
    auto* foto = new QGridLayout(GB_FOTO);
    foto->addWidget(FOTO, 0, 0);
    foto->addWidget(btn_buscaf, 0, 1);
    foto->addWidget(btn_limpiaf, 0, 2);
    foto->addWidget(IMAGEN, 1, 0, 1, 3);
    auto* notas = new QVBoxLayout(TS_Notas);
    notas->addWidget(new QLabel(QStringLiteral("Notas / Observaciones"), TS_Notas));
    notas->addWidget(NOTAS, 1);
    notas->addWidget(GB_FOTO, 1);

    auto* extra = new QHBoxLayout;
    extra->addWidget(LB_F9, 1);
    for (QPushButton* b : {btn_nuevo, btn_nuevo1, btn_nuevo2}) extra->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl1, 1);
    v->addLayout(extra);
    v->addWidget(PanelBotones());
    v->addWidget(BarraEstado());
    // Laid out for an 800x600 screen, the window manager's frame included.
    resize(800, 560);
    platform::qt::AcotarAPantalla(this);
}

void TF_Articulos::buildFilters()
{
    auto editando = [this] { return Editando(); };
    for (Box* b : {COSTO, COSTOI, PVP0, PVP, OF_PVP, OF_PVPI, COMISION, TARA}) new TFiltroImporte(b);
    for (Box* b : PVPN) new TFiltroImporte(b);
    for (Box* b : CT) new TFiltroImporte(b);
    for (Box* b : {EXISTENCIA, STOCK_M, STOCK_I})
        new TFiltroImporte(b, Menu().OpcionesGenerales.Si(Opcion::DecimalesCantidad));
    for (QLineEdit* b : std::initializer_list<QLineEdit*>{FAMILIA, IVA, Edit1, PROV[0], PROV[1], PROV[2]})
        new TFiltroTeclas(b, TFiltroTeclas::Digitos());
    for (Box* b : {FAMILIA, PROV[0], PROV[1], PROV[2]}) new TLimiteCaracteres(b, 3);
    new TLimiteCaracteres(IVA, 1);
    new TLimiteCaracteres(Edit1, 3);
    for (Box* b : {ULT_C, ULT_V, OF_INICIO, OF_FINAL}) {
        b->SetMascaraFecha();
        new TFiltroTeclas(b, TFiltroTeclas::Fecha(), editando);
    }
    QString stock;
    for (char c = 'N'; c <= 's'; ++c) stock += QLatin1Char(c);
    new TFiltroTeclas(ACT_STOCK, stock, editando);
    new TLimiteCaracteres(ACT_STOCK, 1);
    // Passed as a function and not as a text, so that the filter can ask for the prefix when it
    // needs it.
    auto lector = [] { return datamodel::PrefijoLectora(Menu().OpcionesGenerales); };
    for (Box* b : {REFERENCIA, REF_SECUN}) new TFiltroExcluye(b, lector);
    // The excluded characters depend on two things. With separator 2 it is the bar, whatever the
    // order. With separator 1 it is W and w, but only while the list is in DATOS_A4 order; in
    // other orders they can be typed, as in a description. Otherwise the set is empty.
    new TFiltroExcluye(CEdit1, [this] {
        const char sep = Menu().OpcionesGenerales.En(Opcion::SeparadorLectora);
        if (sep == '2') return QStringLiteral("|");
        const bool porReferencia =
            Tabla().Active() &&
            QString::fromStdString(Tabla().CurrentTag()).compare(QStringLiteral("DATOS_A4"), Qt::CaseInsensitive) == 0;
        return sep == '1' && porReferencia ? QStringLiteral("Ww") : QString();
    });
}

void TF_Articulos::abrirAuxiliares()
{
    // The second views of the articles and references are the form's own in every case.
    for (engine::TDvDbf* t : {&DM_TABLAS->TEMP_REFERENCIA, &DM_TABLAS->TEMP_ARTICULOS}) {
        // A view already open is left to whoever opened it. The ones opened here go into propias_,
        // which closeEvent() closes; one that fails to open is not listed, and the form goes on
        // without it.
        if (t->Active()) continue;
        if (Protegido([t] {
                t->SetHideDeletedRecs(true);
                t->Open();
            }))
            propias_.push_back(t);
    }
    tallas_.SetDataSet(&DM_TABLAS->TEMP_ARTICULOS);
}

QWidget* TF_Articulos::PanelDatos() const { return PN_DATOS; }
QWidget* TF_Articulos::PrimerCampo() const { return REFERENCIA; }
QLineEdit* TF_Articulos::CajaCodigo() const { return CODIGO; }
// Returns the whole page, not DBGrid1, so what the base does to its grid also covers the search
// box and the order button.
QWidget* TF_Articulos::Rejilla() const { return TS_Relacion; }

void TF_Articulos::Listar()
{
    Tprn_Articulos report(Tabla());
    datamodel::forms::TQRStandardPreview::ShowModal(report, this);
}

void TF_Articulos::SetReferencias(std::unique_ptr<TReferenciasArticulo> referencias)
{
    // The form takes ownership and the former object is destroyed. A null is replaced by a plain
    // TReferenciasArticulo, so the calls through referencias_ need no test.
    referencias_ = referencias ? std::move(referencias) : std::make_unique<TReferenciasArticulo>();
}

// --- Modes ---------------------------------------------------------------------------------

void TF_Articulos::consulta()
{
    // Sets the widgets for browsing: notes and photo locked, list tab back. The sizes tab and
    // frame depend on the setting, so they are hidden when sizes are not in use. The constructor,
    // accepting, cancelling and a failed add all come through here.
    NOTAS->setEnabled(false);
    GB_FOTO->setEnabled(false);
    btn_buscaf->setVisible(false);
    btn_limpiaf->setVisible(false);
    LB_F9->setVisible(false);
    PageControl1->setTabVisible(PageControl1->indexOf(TS_Relacion), true);
    PageControl1->setTabVisible(PageControl1->indexOf(TS_Tallas), conTallas());
    GB_TALLAS->setVisible(conTallas());
}

void TF_Articulos::edicion()
{
    // The link is untied first, so nothing follows the table while the record is edited. The
    // article page is brought forward before the other tabs are hidden, so the tab on screen is
    // not one of those that vanish.
    enlazar(false);
    PageControl1->setCurrentWidget(TS_Articulo);
    PageControl1->setTabVisible(PageControl1->indexOf(TS_Relacion), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TS_Tallas), false);
    NOTAS->setEnabled(true);
    GB_FOTO->setEnabled(true);
    btn_buscaf->setVisible(true);
    btn_limpiaf->setVisible(true);
    referencias_->Ocultar();
}

void TF_Articulos::enlazar(bool on)
{
    if (!Tabla().Active()) return;
    if (on) {
        referencias_->Enlazar();
        Protegido([this] { Tabla().SetScrollLink([this] { alMover(); }); });
        return;
    }
    // Untying goes the other way round from tying: the link is removed before referencias_ is
    // released, so alMover() cannot reach it afterwards. The test lets the method run when no link
    // is set.
    if (Tabla().HasScrollLink()) Tabla().SetScrollLink(nullptr);
    referencias_->Soltar();
    mostrarTallas(false);
}

void TF_Articulos::alMover()
{
    // Runs at each move of the article table. The sizes are filtered again only while tallas_on_
    // is set, so plain browsing does not pay for it.
    referencias_->Seguir();
    if (tallas_on_) filtroTallas();
}

void TF_Articulos::mostrarPagina(QWidget* page)
{
    const int i = PageControl1->indexOf(page);
    // A missing or hidden page is ignored: Ctrl+T with sizes not in use leaves the current tab.
    if (i >= 0 && PageControl1->isTabVisible(i)) PageControl1->setCurrentIndex(i);
}

// --- Keys and buttons ----------------------------------------------------------------------

void TF_Articulos::onAdd()
{
    if (!TablasAbiertas() || Editando()) return;
    // Tested before anything is changed, so the refusal leaves the form browsing. With a work year
    // of 2023 and a system date in 2024 the add stops here.
    if (Menu().AnoTrabajo != QDate::currentDate().year()) {
        TMasterForm::onAdd();  // refused with the work-year message
        return;
    }
    kind_ = QStringLiteral("A");
    refPrincipal_.clear();
    refSecundaria_.clear();
    Protegido([this] { Tabla().SetOrderToTag("DATOS_A1"); });
    // Editing mode comes before the insert, so the link is already off when the table moves to the
    // new record. The price is the way back below: if the base did not start the edit, browsing
    // and the link are restored.
    edicion();
    TMasterForm::onAdd();
    if (!Editando()) {
        consulta();
        enlazar(true);
        return;
    }
    LB_F9->setVisible(true);
    Protegido([this] {
        // Starting values, written once the record is in edit; before that there would be no new
        // record to take them.
        Tabla().FieldByName("MEDIDA").SetAsString("0");
        Tabla().FieldByName("IVA").SetAsInteger(1);
    });
    REFERENCIA->setFocus();
}

void TF_Articulos::onModify()
{
    if (!TablasAbiertas() || Editando() || !PuedeModificar()) return;
    kind_ = QStringLiteral("M");
    Protegido([this] { Tabla().SetOrderToTag("DATOS_A1"); });
    TMasterForm::onModify();
    // Here the mode changes after the base has begun the edit, so after a refusal no widget has to
    // be put back.
    if (!Editando()) return;
    edicion();
    // Kept as they were before the user types, so that despuesDeAceptar() can tell referencias_
    // which references the article had.
    refPrincipal_ = DeAnsi(Tabla().FieldByName("REFERENCIA").AsString());
    refSecundaria_ = DeAnsi(Tabla().FieldByName("REF_SECUN").AsString());
    REFERENCIA->setFocus();
}

void TF_Articulos::onAccept()
{
    if (!TablasAbiertas() || !Editando()) return;
    // Cleared before the box is left, because the rules run by that step may set it; a refusal
    // from an earlier try must not stop this one.
    referenciaRechazada_ = false;
    SalirDeLaCaja();  // the rules of the box being left run first
    // A reference of another article was refused and cleared: the user types another
    // before the article is accepted.
    if (referenciaRechazada_) return;
    // If completing the record fails, nothing is posted and the user stays in the edit.
    if (!Protegido([this] { completar(); })) return;
    TMasterForm::onAccept();
    if (Editando()) return;  // the post failed: still typing
    despuesDeAceptar();
}

void TF_Articulos::despuesDeAceptar()
{
    const QString kind = kind_;
    Protegido([&] { referencias_->Aceptado(kind, refPrincipal_, refSecundaria_); });
    if (kind == QLatin1String("A")) {
        // Only a new article becomes the one F9 copies; a modified one leaves the stored values
        // alone.
        Protegido([this] { GuardarUltimoArticulo(FicheroUltimoArticulo(), Tabla()); });
        // isHidden() asks whether the panel itself was hidden, not whether it is on screen. The
        // label takes the first 12 characters: 8412345678905 shows as 841234567890.
        if (!pn_ref->isHidden()) Ref_ult->setText(DeAnsi(Tabla().FieldByName("REFERENCIA").AsString()).trimmed().left(12));
    }
    Protegido([this] { Tabla().Refresh(); });
    enlazar(true);
    if (Menu().OpcionesGenerales.Si(Opcion::ReferenciasMultiples)) Protegido([this] { referencias_->CopiarDescripcion(); });
    kind_.clear();
    consulta();
    BTN_F2->setFocus();
}

void TF_Articulos::onCancel()
{
    if (!TablasAbiertas() || !Editando()) return;
    BTN_F6->setFocus();  // the box being left sees the cancel button and keeps quiet
    TMasterForm::onCancel();
    kind_.clear();
    consulta();
    enlazar(true);
}

void TF_Articulos::onSearch()
{
    if (!TablasAbiertas() || Editando()) return;
    // The chosen code is sought in code order, whatever order the list was left in.
    Protegido([this] { Tabla().SetOrderToTag("DATOS_A1"); });
    // These go with the order set above: without them the list would name an order the table no
    // longer has.
    orden_ = 0;
    LB_ORDEN->setText(QStringLiteral("[Código]"));
    BTN_F10->setEnabled(false);
    TMasterForm::onSearch();
    BTN_F10->setEnabled(true);
}

void TF_Articulos::onLeave()
{
    // The first leave only closes the panel; a second one leaves the form.
    if (referencias_->Visible()) {
        referencias_->Ocultar();
        return;
    }
    TMasterForm::onLeave();
}

void TF_Articulos::keyPressEvent(QKeyEvent* e)
{
    const bool browse = !Editando();
    if ((e->modifiers() & Qt::AltModifier) && referencias_->Tecla(e)) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F9) {
        // F9 fills the article being typed and F8 toggles the panel while browsing; in the other
        // mode the key is swallowed, not passed to the base.
        if (!browse) CargarUltimoArticulo();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F8) {
        if (browse && TablasAbiertas()) referencias_->Alternar();
        e->accept();
        return;
    }
    // The comparison takes Ctrl alone, so Ctrl+Shift+R goes to the base. While editing these
    // letters do too, since the list and sizes tabs are hidden then.
    if (e->modifiers() == Qt::ControlModifier && browse) {
        QWidget* page = e->key() == Qt::Key_A   ? TS_Articulo
                        : e->key() == Qt::Key_R ? TS_Relacion
                        : e->key() == Qt::Key_N ? TS_Notas
                        : e->key() == Qt::Key_T ? TS_Tallas
                                                : nullptr;
        if (page) {
            mostrarPagina(page);
            e->accept();
            return;
        }
    }
    TMasterForm::keyPressEvent(e);
}

void TF_Articulos::closeEvent(QCloseEvent* e)
{
    // During an edit nothing is released, because the base may refuse the close and the form would
    // go on without its second views. Otherwise the link goes before those views are closed, and
    // propias_ is emptied so that a repeated close does not close them again.
    if (!Editando()) {
        enlazar(false);
        for (engine::TDvDbf* t : propias_) platform::guarded([t] { t->Close(); });
        propias_.clear();
    }
    TMasterForm::closeEvent(e);
}

}  // namespace masters::forms
