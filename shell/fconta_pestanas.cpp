// The parameters form's tabs: each tab's controls, named as the form's code and tests find
// them, with their key filters (see fconta.h).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/dbedit.h"
#include "shell/ajustesini.h"
#include "shell/fconta.h"
#include "shell/filtroteclas.h"

namespace shell::forms {

using platform::qt::TDBEdit;

namespace {

// Builds the form's tabs in code, each crear method filling one tab's grid row by row. campo makes
// editors bound to the control record through DT_CONTROL and registers them in campos_, while
// edicion, lista and casilla make unbound controls whose pointers the callers keep. Object names
// double as lookup keys, so a renamed control also breaks the code that asks for it. The tabs have
// to be built before the year is activated, because that step uses campos_, the points and
// discount switches and the level combo directly. Combo positions and radio ids carry meaning, so
// their entries must keep their order.
QGridLayout* rejilla(QWidget* tab)
{
    auto* g = new QGridLayout;
    auto* v = new QVBoxLayout(tab);
    v->addLayout(g);
    // The stretch takes the spare height, so the rows stay packed at the top of a tall tab.
    v->addStretch();
    return g;
}

// Wraps long text, so a note does not force the whole tab to its width.
QLabel* texto(QWidget* padre, const QString& t)
{
    auto* l = new QLabel(t, padre);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The grid must already be installed on a widget, since g->parentWidget() supplies the parent of
// the editor and its label. The caption goes one column to the left, so columna must be at least 1
// when there is a caption; an empty caption creates no label.
TDBEdit* TFConta::campo(QGridLayout* g, int fila, const QString& caption, const char* nombre, const char* field, int columna)
{
    auto* e = new TDBEdit(g->parentWidget());
    e->setObjectName(QLatin1String(nombre));
    e->SetDataSource(&DT_CONTROL);
    e->SetDataField(field);
    if (!caption.isEmpty()) g->addWidget(new QLabel(caption, g->parentWidget()), fila, columna - 1);
    g->addWidget(e, fila, columna);
    // The key is the control's name, not its field: "CDBEdit1" finds an editor on C_PUNTOS. Names
    // must be unique across the tabs, as a repeated one would replace the earlier entry.
    campos_[nombre] = e;
    return e;
}

// Makes an edit with no link to the record, so whoever calls it must fill it and read it back. The
// caption always takes column 0 and the edit column 1, even when the caption is empty.
QLineEdit* TFConta::edicion(QGridLayout* g, int fila, const QString& caption, const char* nombre)
{
    auto* e = new QLineEdit(g->parentWidget());
    e->setObjectName(QLatin1String(nombre));
    g->addWidget(new QLabel(caption, g->parentWidget()), fila, 0);
    g->addWidget(e, fila, 1);
    return e;
}

// The position of an entry is its value wherever the form works by index, so new entries belong at
// the end of the list.
QComboBox* TFConta::lista(QGridLayout* g, int fila, const QString& caption, const char* nombre, const QStringList& entradas)
{
    auto* c = new QComboBox(g->parentWidget());
    c->setObjectName(QLatin1String(nombre));
    c->addItems(entradas);
    c->setEditable(false);  // choice only
    g->addWidget(new QLabel(caption, g->parentWidget()), fila, 0);
    g->addWidget(c, fila, 1);
    return c;
}

// Unlike the other helpers this one adds nothing to a layout; the caller has to place the box.
QCheckBox* TFConta::casilla(QWidget* padre, const QString& caption, const char* nombre)
{
    auto* c = new QCheckBox(caption, padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

void TFConta::crearEmpresa(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    campo(g, 0, QStringLiteral("Empresa :"), "EMPRESA", "EMPRESA");
    campo(g, 1, QStringLiteral("Domicilio :"), "DOMICILIO", "DOMICILIO");
    campo(g, 2, QStringLiteral("Población :"), "POBLACION", "POBLACION");
    // The key filters wrap the call that creates the editor, so campo's returned pointer is what
    // they act on.
    SoloDigitos(campo(g, 3, QStringLiteral("Cod. Postal :"), "COD_POSTAL", "COD_POSTAL"));
    campo(g, 4, QStringLiteral("Provincia :"), "PROVINCIA", "PROVINCIA");
    SoloDigitos(campo(g, 5, QStringLiteral("Telefóno :"), "TELEFONO", "TELEFONO"), 9);
    SoloDigitos(campo(g, 6, QStringLiteral("Fax :"), "FAX", "FAX"), 9);
    Mayusculas(campo(g, 7, QStringLiteral("C.I.F. :"), "CIF", "CIF"));

    SpeedButton1 = new QPushButton(QStringLiteral("Activar/Desactivar"), tab);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Activar/Desactivar ayuda en lina"));
    // Created without text, as is lb_copia below; each sits beside its button as the place to show
    // the current setting.
    lb_ayuda = new QLabel(tab);
    lb_ayuda->setObjectName(QStringLiteral("lb_ayuda"));
    g->addWidget(new QLabel(QStringLiteral("Ayuda en Linea :"), tab), 8, 0);
    g->addWidget(lb_ayuda, 8, 1);
    g->addWidget(SpeedButton1, 8, 2);
    SpeedButton2 = new QPushButton(QStringLiteral("Activar/Desactivar"), tab);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Activar/Desactivar copia de seguridad automática"));
    lb_copia = new QLabel(tab);
    lb_copia->setObjectName(QStringLiteral("lb_copia"));
    g->addWidget(new QLabel(QStringLiteral("Copia Seguridad Diaria :"), tab), 9, 0);
    g->addWidget(lb_copia, 9, 1);
    g->addWidget(SpeedButton2, 9, 2);

    // The group makes the countries mutually exclusive and lets the choice be read as one id.
    bs_moneda = new QButtonGroup(tab);
    bs_moneda->setObjectName(QStringLiteral("bs_moneda"));
    auto* monedas = new QHBoxLayout;
    monedas->addWidget(new QLabel(QStringLiteral("Moneda"), tab));
    int i = 0;
    for (const char* m : {"España", "Estados Unidos", "Mexico", "Costa Rica", "Argentina"}) {
        auto* r = new QRadioButton(QString::fromUtf8(m), tab);
        r->setObjectName(QStringLiteral("bs_moneda_%1").arg(i));
        // The id matches the number in the object name, and the increment comes after both uses:
        // España is 0 and Argentina is 4. Reordering the names would change what an id means.
        bs_moneda->addButton(r, i++);
        monedas->addWidget(r);
    }
    g->addLayout(monedas, 10, 0, 1, 3);
}

void TFConta::crearOpciones(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    SoloLetras(campo(g, 0, QStringLiteral("Introdución de Ventas Con/Sin Impuestos :"), "MODO", "MODO"),
               QStringLiteral("CS"));
    campos_["MODO"]->setToolTip(QStringLiteral("Precios con impuestos incluidos \"C\", precios netos \"S\""));
    // The two switches are plain edits, not bound ones: activarEjercicio fills them from the
    // settings, and salirPuntos and salirDescuentos keep them from both being on.
    PUNTOS = edicion(g, 1, QStringLiteral("Aplicamos el Programa de Puntos (P/N) :"), "PUNTOS");
    SoloLetras(PUNTOS, QStringLiteral("PN"));
    DTOS = edicion(g, 2, QStringLiteral("Aplicamos Dtos. por Importe (D/N) :"), "DTOS");
    SoloLetras(DTOS, QStringLiteral("DN"));

    // The panel is a widget of its own so that one setVisible call shows or hides all of its
    // controls.
    PN_PUNTOS = new QWidget(tab);
    PN_PUNTOS->setObjectName(QStringLiteral("PN_PUNTOS"));
    auto* gp = new QGridLayout(PN_PUNTOS);
    SoloDigitos(campo(gp, 0, QStringLiteral("Punto(s) por cada               €"), "C_PUNTOS", "C_PUNTOS"));
    Decimal(campo(gp, 1, QString(), "C_EUROS", "C_EUROS"));
    g->addWidget(PN_PUNTOS, 3, 0, 1, 2);

    PN_DTO = new QWidget(tab);
    PN_DTO->setObjectName(QStringLiteral("PN_DTO"));
    auto* gd = new QGridLayout(PN_DTO);
    // These editors share C_PUNTOS and C_EUROS with the points panel. One pair of fields serves
    // both schemes, which is why the two switches must exclude each other. The names differ so
    // that campos_ keeps both pairs.
    SoloDigitos(campo(gd, 0, QStringLiteral("% Dto en compra mayor de"), "CDBEdit1", "C_PUNTOS"));
    Decimal(campo(gd, 1, QString(), "CDBEdit2", "C_EUROS"));
    dias = edicion(gd, 2, QStringLiteral("Dias Validez :"), "dias");
    SoloDigitos(dias, 2);
    g->addWidget(PN_DTO, 4, 0, 1, 2);

    struct SiNo {
        // The slot in siNo_, independent of the row on screen. Rows follow the order of the table
        // below.
        int pos;
        const char* nombre;
        const char* caption;
        const char* letras;
    };
    // Entries may be reordered to move a row, but pos has to stay with its option. The first
    // entry, IMPAGADOS, appears in row 5 and is stored in slot 6. Slots such as 5 and 11 get no
    // edit here.
    const SiNo opciones[] = {
        {6, "IMPAGADOS", "Desea llevar un control de los Impagados :", "SN"},
        {1, "OPE_FIJO", "Desea Activar el Operador como fijo :", "SN"},
        {2, "PVP_FIJO", "Aplicamos Precios de Ventas fijos :", "SN"},
        {8, "IMP_AUTO", "Impresión Automática de Tickets :", "SN"},
        {4, "APAGAR", "Desea Apagar el Equipo al finalizar :", "SN"},
        {7, "DEC_CANT", "Aplicamos decimales en las cantidades :", "SN"},
        {9, "APERTURA_C", "Apertura Aut. Cajón al finalizar la venta :", "SN"},
        {3, "busqueda", "Busqueda de articulos  (Artículo/Referencia ) :", "AR"},
        {10, "FAC_DIRE", "Facturación directa de Ventas Personales :", "SN"},
        {12, "referencias", "Utiliza Referencias Multiples en Artículos :", "SN"},
        {14, "tallas", "Usamos Tallas/Colores en Articulos :", "SN"},
        {16, "rutas", "Usamos Rutas en Clientes :", "SN"},
    };
    // Rows 0 to 4 hold the three switches and the two panels, so the twelve options take rows 5 to
    // 16 and the next control starts at 17.
    int fila = 5;
    for (const SiNo& o : opciones) {
        QLineEdit* e = edicion(g, fila++, QString::fromUtf8(o.caption), o.nombre);
        SoloLetras(e, QLatin1String(o.letras));
        siNo_[o.pos] = e;
    }
    siNo_[10]->setEnabled(false);  // Ctrl+Alt+S opens it
    // Disabling and focus are separate settings: enabling the edit again does not bring back
    // keyboard focus until this policy is changed as well.
    siNo_[10]->setFocusPolicy(Qt::NoFocus);
    OPERADOR = edicion(g, fila++, QStringLiteral("Operador asignado por defecto :"), "OPERADOR");
    SoloDigitos(OPERADOR, 2);
    // The first entry ends in a space, so code that compares the text rather than the index must
    // allow for it.
    c_barcode = lista(g, fila++, QStringLiteral("Carcter Separados para Lectora de Cod. Barras :"), "c_barcode",
                      {QStringLiteral("No "), QStringLiteral("W"), QStringLiteral("|")});
    pantalla = edicion(g, fila++, QStringLiteral("Activar resolución 800*600 (Pantalla Completa) :"), "pantalla");
    SoloLetras(pantalla, QStringLiteral("SN"));
    dto = edicion(g, fila++, QStringLiteral("% Descuento Máx. permitido en modo protegido :"), "dto");
    SoloDigitos(dto, 3);
    Bascula = edicion(g, fila++, QStringLiteral("Uso de Ticket (Codigos Barras) Bascula electronica :"), "Bascula");
    SoloLetras(Bascula, QStringLiteral("SN"));
    Fcobrov = edicion(g, fila++, QStringLiteral("Formas de Cobros en Ventas :"), "Fcobrov");
    SoloLetras(Fcobrov, QStringLiteral("12"));
}

void TFConta::crearImpuestos(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    // These are control names, with the last two in lower case, so campos_ has to be asked for
    // "iva3" and not "IVA3". The field names are built separately in upper case.
    const char* ivas[] = {"IVA1", "IVA2", "iva3", "iva4"};
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("%1º Tipo  de Iva a Aplicar :").arg(i + 1);
        // With i at 2 the caption reads "3º Tipo", the control is "iva3" and the field is "IVA3".
        // The temporary string behind c_str() lives until the end of the whole statement, so it is
        // valid throughout the call.
        Decimal(campo(g, i, n, ivas[i], ("IVA" + std::to_string(i + 1)).c_str()), 5);
        g->addWidget(new QLabel(QStringLiteral("%"), tab), i, 2);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string n = "REQ" + std::to_string(i + 1);
        // The surcharge rows start at 4, directly below the four tax rows, and here one string
        // serves as both control name and field.
        Decimal(campo(g, 4 + i, QStringLiteral("%1º Tipo  de R.E. a Aplicar :").arg(i + 1), n.c_str(), n.c_str()), 5);
    }
    recargo_ = casilla(tab, QStringLiteral("Negocio sujeto a Recargo de Equivalencia"), "bsSkinCheckRadioBox1");
    g->addWidget(recargo_, 8, 0, 1, 2);
    bs_impuesto = new QButtonGroup(tab);
    bs_impuesto->setObjectName(QStringLiteral("bs_impuesto"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral(" Impuesto Aplicado "), tab));
    int i = 0;
    for (const char* t : {"I.V.A.", "I.G.I.C.", "I.P.S.I.", "Sin Impuesto"}) {
        auto* r = new QRadioButton(QLatin1String(t), tab);
        r->setObjectName(QStringLiteral("bs_impuesto_%1").arg(i));
        // Ids run from 0 for I.V.A. to 3 for Sin Impuesto, in step with the object names.
        bs_impuesto->addButton(r, i++);
        fila->addWidget(r);
    }
    g->addLayout(fila, 9, 0, 1, 3);
}

void TFConta::crearContadores(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    // Each first string is both the control's name and its field. activarEjercicio looks up
    // N_CONTADO and N_CREDITO by these names and makes them editable, so they cannot be dropped or
    // renamed here alone.
    const std::pair<const char*, const char*> contadores[] = {
        {"N_FAMILIAS", "Familia :"},
        {"N_CLIENTES", "Clientes :"},
        {"N_PROVEEDO", "Proveedores :"},
        {"N_FPAGO", "Formas de Pago :"},
        {"N_ARTICULO", "Artículos :"},
        {"N_CONTADO", "Facturas Simplificadas  :"},
        {"N_CREDITO", "Albaranes :"},
        {"N_FACT_CO", "Factura - Fact.Simplificadas :"},
        {"N_FACT_CR", "Factura - Albaranes :"},
        {"N_PRESUP", "Presupuesto :"},
        {"N_PEDIDO", "Pedidos a Proveedores :"},
        {"N_PEDIDOC", "Pedidos de Clientes :"},
    };
    int fila = 0;
    for (const auto& [nombre, caption] : contadores)
        SoloDigitos(campo(g, fila++, QString::fromUtf8(caption), nombre, nombre), 8);
    campo(g, fila++, QStringLiteral("Serie - Fact. Simplificadas :"), "SERIE_FS", "SERIE_FS");
    campo(g, fila++, QStringLiteral("Serie . Facturas Albaranes :"), "SERIE_FA", "SERIE_FA");
    BitBtn1 = new QPushButton(QStringLiteral("Actualizar"), tab);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Actualizamos los valores Reales de los contadores"));
    // In a dialog Qt makes push buttons auto-default, so without this Enter pressed in an edit
    // could set off the counter update.
    BitBtn1->setAutoDefault(false);
    // After twelve counters and two series the row is 14, and the button lines up under the edits.
    g->addWidget(BitBtn1, fila, 1);
}

void TFConta::crearTicketsImpresos(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    int fila = 0;
    g->addWidget(new QLabel(QStringLiteral("CABECERA "), tab), fila++, 0);
    for (int i = 0; i < 4; ++i) {
        // The name comes from temporaries that last until the end of the statement; edicion turns
        // it into the object name during the call, so no pointer to it is kept.
        cabecera_[i] = edicion(g, fila++, QString(), QStringLiteral("cabecera%1").arg(i + 1).toLatin1().constData());
        cabecera_[i]->setMaxLength(40);
    }
    g->addWidget(new QLabel(QStringLiteral("PIE"), tab), fila++, 0);
    for (int i = 0; i < 5; ++i) {
        final_[i] = edicion(g, fila++, QString(), QStringLiteral("final%1").arg(i + 1).toLatin1().constData());
        final_[i]->setMaxLength(40);
    }
    g->addWidget(new QLabel(QStringLiteral("VALE DE DEVOLUCION"), tab), fila++, 0);
    for (int i = 0; i < 6; ++i) {
        // The sixth line is named in lower case, "vale6", unlike VALE1 to VALE5, so a lookup by
        // object name has to follow that spelling. Its array index is 5.
        const QString n = i < 5 ? QStringLiteral("VALE%1").arg(i + 1) : QStringLiteral("vale6");
        vale_[i] = edicion(g, fila++, QString(), n.toLatin1().constData());
        vale_[i]->setMaxLength(40);
    }
    g->addWidget(new QLabel(QStringLiteral("Texto para Facturas y Albaranes (Información Adicional Empresa)"), tab), fila++,
                 0, 1, 2);
    campo(g, fila++, QString(), "FACT_1", "FACT_1");
    campo(g, fila++, QString(), "FACT_2", "FACT_2");
    QStringList tipos;
    // The number in the text equals the index, from 0 to 5.
    for (int i = 0; i <= 5; ++i) tipos << QStringLiteral("Tipo %1 - A4").arg(i);
    DIS = lista(g, fila++, QStringLiteral("Formato Diseño Facturas :"), "DIS", tipos);
    DIS->hide();
}

void TFConta::crearTickets1(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    // The order ties captions to names: position 0 is TK_01 and position 17 is TK_18. "Linea
    // Separación" occurs five times, so the caption alone cannot identify a box.
    const char* captions[] = {
        "Nombre Empresa", "Domicilio",        "Población",        "Cod.Postal / Provincia", "Teléfono",
        "CIF / NIF",      "Linea Separación", "Nº Ticket",        "Operador / Vendedor",    "Linea Separación",
        "Fecha Venta",    "Hora Venta",       "Linea Separación", "Linea Separación",       "Linea Separación",
        "Entrega",        "Devolucion",       "Empleado"};
    for (int i = 0; i < 18; ++i) {
        // The name is one ahead of the index and padded to two digits, so TK_[6] is called
        // "TK_07".
        TK_[i] = casilla(tab, QString::fromUtf8(captions[i]),
                         QStringLiteral("TK_%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData());
        // Fills two columns of nine, going down first: index 8 ends column 0 at row 8, and index
        // 12 lands in row 3 of column 1.
        g->addWidget(TK_[i], i % 9, i / 9);
    }
    tk_ln = edicion(g, 9, QStringLiteral("Lineas entre Tickets"), "tk_ln");
    SoloDigitos(tk_ln, 1);
    tk_r = casilla(tab, QStringLiteral("Imp. en Rojo"), "tk_r");
    TK_N = casilla(tab, QStringLiteral("Imp. Det. Negrita"), "TK_N");
    TK_D = casilla(tab, QStringLiteral("Desglose Precio unitario"), "TK_D");
    desglose1 = casilla(tab, QStringLiteral("Mostrar Dtos aplicados"), "desglose1");
    // Kept by option number rather than by a member of its own. The numbers used with
    // casillasOpcion_, here and in crearEan, do not overlap those used with siNo_.
    casillasOpcion_[15] = casilla(tab, QStringLiteral("Desgloses de IVAS"), "desglose");
    casillasOpcion_[17] = casilla(tab, QStringLiteral("Vale Crédito en Devoluciones"), "devolucion");
    casillasOpcion_[28] = casilla(tab, QStringLiteral("Imp. Descripción Completa"), "TK_DES");
    // The check boxes fill rows 0 to 8 and tk_ln row 9. The seven options then take rows 10 to 16,
    // and the notes follow from row 17.
    int fila = 10;
    for (QCheckBox* c : {tk_r, TK_N, TK_D, desglose1, casillasOpcion_[15], casillasOpcion_[17], casillasOpcion_[28]})
        g->addWidget(c, fila++, 0, 1, 2);
    for (const char* t : {"Logotipo ->", "Formas Cobro ->", "Desglose Imp. ->", "Texto Pie ->", "Operador ->"})
        g->addWidget(texto(tab, QLatin1String(t)), fila++, 0);
}

void TFConta::crearTickets2(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    g->addWidget(texto(tab, QStringLiteral("SECUENCIAS DE ESCAPE DE LA IMPRESORA DE TICKETS")), 0, 0, 1, 2);
    struct Selector {
        const char* nombre;
        const char* caption;
        QStringList entradas;
    };
    // The position here fixes the slot in codigos_, so inserting a selector in the middle would
    // shift the ones after it. The lists for p_projo and p_qrojo run in parallel: the same index
    // in both belongs to the same family of sequences, one turning red on and the other off.
    const Selector selectores[] = {
        {"p_inicializa", "Inicializa la Impresora :", {"0: CHR(27)+CHR(64)"}},
        {"p_negrita", "Inicializa Emphatizado :", {"0: CHR(27)+CHR(69)", "1: CHR(27)+\"!\"+CHR(8) (Epson)"}},
        {"p_projo",
         "Inicializa color rojo :",
         {"0: CHR(27)+CHR(52)", "1: CHR(27)+\"r\"+CHR(1)", "2: CHR(27)+CHR(114)+CHR(1)",
          "3: CHR(27)+CHR(114)+CHR(49) (Epson)"}},
        {"p_qrojo",
         "Quita color rojo :",
         {"0: CHR(27)+CHR(53)", "1: CHR(27)+\"r\"+CHR(0)", "2: CHR(27)+CHR(114)+CHR(0)",
          "3: CHR(27)+CHR(114)+CHR(48) (Epson)"}},
        {"p_fuente", "Selecciona Fuentes 7 x 7 :", {"0: SIN CONTROL", "0: CHR(27)+CHR(77)"}},
        {"p_corte",
         "Corte de Papel :",
         {"0: CHR(27)+\"i\"", "1: CHR(27)+\"m\"", "2: CHR(27)+\"n\"", "3: CHR(29)+CHR(86)+CHR(48)",
          "4: CHR(29)+CHR(86)+CHR(49)", "5: CHR(29)+CHR(86)+CHR(65)+CHR(0)", "6: CHR(29)+CHR(86)+CHR(66)+CHR(0) (Epson)",
          "7: Sin corte de Papel"}},
        {"p_cajon",
         "Apertura Cajon Portamoneda :",
         {"0: CHR(27)+CHR(112)+CHR(0)+CHR(60)+CHR(240)", "1: CHR(27)+\"p\"+CHR(0)+CHR(25)+CHR(250)",
          "2: CHR(27)+\"p\"+CHR(1)+CHR(25)+CHR(250)", "3: CHR(27)+\"P\"+CHR(0)+CHR(100)+CHR(250)",
          "4: CHR(27)+CHR(112)+CHR(0)+CHR(50)+CHR(50)", "5: CHR(27)+CHR(112)+CHR(1)+CHR(50)+CHR(50)",
          "6: CHR(27)+CHR(11)+CHR(204)+CHR(80)+CHR(252)+CHR(50)", "7: CHR(27)+CHR(112)+CHR(48)+CHR(50)+CHR(50)",
          "8: CHR(27)+CHR(112)+CHR(49)+CHR(50)+CHR(50)", "9: CHR(27)+CHR(7)+CHR(0)+CHR(10)+CHR(100)",
          "10: CHR(27)+CHR(7)+CHR(1)+CHR(10)+CHR(100)", "11: CHR(27)+CHR(112)+CHR(48)+CHR(200)+CHR(100)",
          "12: CHR(27)+CHR(112)+CHR(48)+CHR(55)+CHR(121)", "13: CHR(27)+CHR(112)+CHR(0)+CHR(64)+CHR(65)"}},
    };
    int i = 0;
    for (const Selector& s : selectores) {
        // Row 0 holds the heading, so selector i sits in row i + 1 and the seven of them end at
        // row 7.
        codigos_[i] = lista(g, i + 1, QLatin1String(s.caption), s.nombre, s.entradas);
        ++i;
    }
    auto* porDefecto = new QPushButton(QStringLiteral("Valores por Defecto"), tab);
    porDefecto->setObjectName(QStringLiteral("bsSkinButton1"));
    porDefecto->setAutoDefault(false);
    connect(porDefecto, &QPushButton::clicked, this, [this] {
        // The default is the first entry of each list. For p_corte that means a cutting sequence,
        // so a printer set to "7: Sin corte de Papel" goes back to entry 0. The loop dereferences
        // the whole of codigos_, so no slot may be left unfilled.
        for (QComboBox* c : codigos_) c->setCurrentIndex(0);
    });
    g->addWidget(porDefecto, 8, 1);
    auto* nota = texto(
        tab, QStringLiteral("Consulte el manual de su impresora de tickets para elegir las secuencias correctas."));
    nota->setStyleSheet(QStringLiteral("color: red"));
    g->addWidget(nota, 9, 0, 1, 2);
}

void TFConta::crearPuertos(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    // The two lists give the same port different indexes. The first entry of kPuertos is at 2 in
    // the ticket list, after "Nada" and "USB"; if it is a COM port it is at 1 in the serial list.
    // An index from one must not be used in the other.
    QStringList serie{QStringLiteral("Nada")};
    QStringList ticket{QStringLiteral("Nada"), QStringLiteral("USB")};
    for (const char* p : kPuertos) {
        ticket << QLatin1String(p);
        // The display and the scale are offered COM ports only, while the ticket printer gets the
        // full list.
        if (QLatin1String(p).startsWith(QLatin1String("COM"))) serie << QLatin1String(p);
    }
    imp_port = lista(g, 0, QStringLiteral("Puerto de conexión para la Impr. de Tickets :"), "imp_port", ticket);
    visor_port = lista(g, 1, QStringLiteral("Puerto de conexión para el Visor :"), "visor_port", serie);
    for (int i = 0; i < 6; ++i) {
        const QString n = QStringLiteral("visor_%1").arg(i + 1);
        // Integer division pairs the edits: visor_1 and visor_2 are both captioned "Texto 1", and
        // visor_5 and visor_6 "Texto 3".
        visor_[i] = edicion(g, 2 + i, QStringLiteral("Texto %1 :").arg(i / 2 + 1), n.toLatin1().constData());
        visor_[i]->setMaxLength(20);
    }
    pbascula_port = lista(g, 8, QStringLiteral("Puerto de conexión Báscula de Pesaje :"), "pbascula_port", serie);
    crearDispositivos(g);
    papel = lista(g, 9, QStringLiteral("Formato de Papel para Facturas y Albaranes :"), "papel",
                  {QStringLiteral("A4"), QStringLiteral("LETTER"), QStringLiteral("A5"), QStringLiteral("A5s")});
    // Builds one printer row. The labels come in as references to pointers, so the assignments
    // inside reach the form's members. Capturing everything by reference is fine because the
    // lambda is called only within this method.
    auto impresora = [&](int fila, const QString& caption, const char* nombre, QLabel*& nombreL, QLabel*& indiceL,
                         int modo) {
        nombreL = new QLabel(tab);
        nombreL->setObjectName(QLatin1String(nombre));
        indiceL = new QLabel(tab);
        // The second label's name is the first with a "1" added, giving "pre_ticket1"; the buttons
        // add "_sel" and "_qui" in the same way.
        indiceL->setObjectName(QLatin1String(nombre) + QLatin1Char('1'));
        auto* sel = new QPushButton(QStringLiteral(" Seleccionar"), tab);
        sel->setObjectName(QLatin1String(nombre) + QStringLiteral("_sel"));
        auto* qui = new QPushButton(QStringLiteral(" Elimiminar"), tab);
        qui->setObjectName(QLatin1String(nombre) + QStringLiteral("_qui"));
        for (QPushButton* b : {sel, qui}) b->setAutoDefault(false);
        // modo is captured by value because the click comes long after this call has ended, when a
        // reference to the parameter would dangle.
        connect(sel, &QPushButton::clicked, this, [this, modo] { elegirImpresora(modo); });
        connect(qui, &QPushButton::clicked, this, [this, modo] { quitarImpresora(modo); });
        g->addWidget(new QLabel(caption, tab), fila, 0);
        auto* h = new QHBoxLayout;
        // The list type is spelled out because labels and buttons have different pointer types,
        // and a bare braced list would not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{nombreL, indiceL, sel, qui}) h->addWidget(w);
        g->addLayout(h, fila, 1);
    };
    // The last argument is the mode passed on to elegirImpresora and quitarImpresora: 0 for
    // tickets and 1 for delivery notes and invoices.
    impresora(10, QStringLiteral("Impresora para Tickets : "), "pre_ticket", pre_ticket, pre_ticket1, 0);
    impresora(11, QStringLiteral("Impresora para Albaranes y Facturas :"), "pre_facturas", pre_facturas, pre_facturas1, 1);
    membrete = casilla(tab, QStringLiteral("  Imprimir Membretes en Albaranes y Facturas"), "membrete");
    g->addWidget(membrete, 12, 0, 1, 2);
}

void TFConta::crearEan(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    // Stored in the same collection as the ticket options of crearTickets1, so 18 and 24 must not
    // be reused there.
    casillasOpcion_[18] = casilla(tab, QStringLiteral("   Aplicar comprobación de EAN en Referencia Principal "), "EAN");
    casillasOpcion_[24] = casilla(tab, QStringLiteral("   Aplicar comprobación de EAN en Referencia Secundaria"), "EAN1");
    g->addWidget(casillasOpcion_[18], 0, 0);
    g->addWidget(casillasOpcion_[24], 1, 0);
}

void TFConta::crearRed(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    Edit1 = edicion(g, 0, QStringLiteral("Directorio :"), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setToolTip(QStringLiteral("Ruta donde se encuentran los datos en el equipo servidor"));
    // A read-only edit still receives mouse and key events. With the filter installed the form
    // sees them first and can act on them.
    Edit1->installEventFilter(this);
    Btn_Busca = new QPushButton(QStringLiteral("Buscar"), tab);
    Btn_Busca->setObjectName(QStringLiteral("Btn_Busca"));
    Btn_Busca->setToolTip(QStringLiteral("Buscar el Archivo ejecutable en la red"));
    BitBtn2 = new QPushButton(QStringLiteral("Desconectar"), tab);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Desconectamos la Aplicación de la Unidad de Red"));
    for (QPushButton* b : {Btn_Busca, BitBtn2}) b->setAutoDefault(false);
    g->addWidget(Btn_Busca, 0, 2);
    g->addWidget(BitBtn2, 1, 2);
    g->addWidget(texto(tab, QStringLiteral("Si este terminal trabaja con los datos de otro equipo, indique la ruta "
                                           "completa de la carpeta del programa en el servidor (una ruta de red "
                                           "terminada en barra). La ruta se guarda en \"Vendaro.INI\", sección [RED].")),
                 2, 0, 1, 3);
}

// Serves two tabs of ten operators each, with primero as the first operator's number. The value 1
// also selects the document wording and the EMP control names; any other value selects the ticket
// wording and the DBEdit names.
void TFConta::crearEmpleados(QWidget* tab, int primero)
{
    QGridLayout* g = rejilla(tab);
    g->addWidget(texto(tab, QStringLiteral("Indique los nombres de los operadores.")), 0, 0, 1, 2);
    g->addWidget(texto(tab, primero == 1 ? QStringLiteral("Al final del Documento de Venta le saldrá:")
                                         : QStringLiteral("Al final del Ticket le saldrá:")),
                 1, 0);
    g->addWidget(texto(tab, QStringLiteral("Le atendió XXXXXXXXXXXXXXXXX")), 1, 1);
    g->addWidget(texto(tab, QStringLiteral("Claves de Accesos ")), 0, 2);
    g->addWidget(texto(tab, QStringLiteral("asignadas a cada operador.")), 1, 2);
    for (int i = 0; i < 10; ++i) {
        const int n = primero + i;
        // The naming keeps the tabs apart in campos_. With primero at 1, operator 3 uses EMP3 and
        // DBEdit3; with primero at 11, operator 12 uses DBEdit12 for the name and DBEdit22 for the
        // key.
        const std::string nombre = primero == 1 ? "EMP" + std::to_string(n) : "DBEdit" + std::to_string(n);
        const std::string clave = "DBEdit" + std::to_string(primero == 1 ? n : n + 10);
        // Key fields are padded to two digits, ACCESO01 to ACCESO09 and then ACCESO10, while the
        // EMP name fields are not padded.
        const std::string acceso = (n < 10 ? "ACCESO0" : "ACCESO") + std::to_string(n);
        const QString caption = n == 10 ? QStringLiteral("Operador 10º:") : QStringLiteral("Operador %1º :").arg(n);
        campo(g, 2 + i, caption, nombre.c_str(), ("EMP" + std::to_string(n)).c_str());
        // Goes in column 2 with an empty caption, because a label would be placed in column 1,
        // over the operator's name.
        TDBEdit* k = campo(g, 2 + i, QString(), clave.c_str(), acceso.c_str(), 2);
        // Operator keys are secrets like the master key: never shown.
        k->setEchoMode(QLineEdit::Password);
        Mayusculas(k);
    }
}

void TFConta::crearSeguridad(QWidget* tab)
{
    QGridLayout* g = rejilla(tab);
    g->addWidget(texto(tab, QStringLiteral("CONFIGURACIÓN NIVELES DE ACCESO A LA APLICACIÓN (NECESARIO DEFINIR CLAVE "
                                           "ADMINISTRADOR)")),
                 0, 0, 1, 2);
    TDBEdit* clave = campo(g, 1, QStringLiteral("Clave Administrador :"), "ACCESO", "ACCESO");
    clave->setEchoMode(QLineEdit::Password);
    Mayusculas(clave);
    // The same editor is reachable here and as campos_["ACCESO"]. salirClave reads this pointer to
    // see whether the key was left blank.
    ACCESO = clave;
    // Six entries whose index is the level, matching the 0 to 5 range that activarEjercicio clamps
    // to and that TextoNivel describes. Adding a level means changing all three.
    bloqueo = lista(
        g, 2, QStringLiteral("Nivel de Seguridad :"), "bloqueo",
        {QStringLiteral("0 - [SIN RESTRICCION]"), QStringLiteral("1 - [BAJO]         "), QStringLiteral("2 - [NORMAL] "),
         QStringLiteral("3 - [MEDIO]     "), QStringLiteral("4 - [ALTO]      "), QStringLiteral("5 - [EXTREMO]  ")});
    // This is just the starting text; nivelElegido replaces it with the description of the level
    // chosen.
    descripcionNivel_ = texto(tab, QStringLiteral("- Se permite el acceso  casi total a la mayoria de las operaciones de la "
                                                  "aplicación"));
    descripcionNivel_->setObjectName(QStringLiteral("lb_nivel"));
    g->addWidget(descripcionNivel_, 3, 0, 1, 2);
}

}  // namespace shell::forms
