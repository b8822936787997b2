/*
 * Defines what the article listings offer: their sort orders, the search behind each range box,
 * the extra filter boxes and the price column to print. MiembroArticulos assembles the listing's
 * items and asks BusquedaArticulos for the search columns of those with a range. CajasFiltro holds
 * four boxes and passes their texts to FiltroArticulos, which extends the filter expression it is
 * given or returns an error. CampoPrecio stands apart and turns a tariff number into a field name.
 */
#include "reports/articulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/udatos.h"
#include "engine/filtertext.h"
#include "masters/menu.h"

namespace reports::forms {

// The result is a set of parallel lists in which one position describes one column, so every
// addition must go through anadir to keep them the same length. primero must not be null and must
// match a campo letter for letter; a name that is not in the table gets no leading column, just
// the fallback order.
ListasBusqueda BusquedaArticulos(const char* primero)
{
    struct Columna {
        const char *campo, *titulo, *indice, *tipo;
    };
    static const Columna columnas[] = {
        {"Codigo", "Código", "Datos_a1", "N"},         {"Descripcio", "Descripción", "Datos_a2", "C"},
        {"Referencia", "Referencia", "Datos_a4", "C"}, {"Familia", "Familia", "Datos_a3", "N"},
        {"Ref_Secun", "Ref_secun", "Datos_a6", "C"},
    };
    // The bound's column, then code, description, reference and family without it (the
    // secondary reference replaces the reference only on its own item).
    ListasBusqueda l;
    auto anadir = [&l](const Columna& c) {
        l.campos << QString::fromUtf8(c.campo);
        l.columnas << QString::fromUtf8(c.titulo);
        l.indices << QString::fromUtf8(c.indice);
        l.tipos << QString::fromUtf8(c.tipo);
        l.anchos << QString();  // automatic
    };
    // Held as a string so that the comparisons below go by text and not by pointer address.
    const std::string p = primero;
    for (const Columna& c : columnas)
        if (c.campo == p) anadir(c);
    // After the column the listing is sorted by, the others in a fixed order for each sort:
    // the description first unless the listing is sorted by it.
    const std::vector<std::string> resto = p == "Codigo" ? std::vector<std::string>{"Descripcio", "Referencia", "Familia"}
                                           : p == "Descripcio" ? std::vector<std::string>{"Codigo", "Referencia", "Familia"}
                                           : p == "Familia" ? std::vector<std::string>{"Descripcio", "Referencia", "Codigo"}
                                                            : std::vector<std::string>{"Descripcio", "Codigo", "Familia"};
    // The outer loop runs over resto so that its order wins over the table's. "Familia" gives
    // Familia, Descripcio, Referencia, Codigo; "Ref_Secun" gives Ref_Secun, Descripcio, Codigo,
    // Familia, without Referencia.
    for (const std::string& r : resto)
        for (const Columna& c : columnas)
            if (c.campo == r) anadir(c);
    return l;
}

Miembro MiembroArticulos(Variante variante)
{
    // True for every variant except Articulos, and it chooses between wordings that differ
    // slightly. The table list tests for Variante::Tarifas itself, because TB_FPAGOS belongs to
    // that variant alone.
    const bool tarifas = variante != Variante::Articulos;
    Miembro m;
    // These are pointers to members, not tables: nothing is opened here, and they need a data
    // module object before they lead to a table.
    m.principal = &datamodel::TDM_TABLAS::TB_ARTICULOS;
    if (variante == Variante::Tarifas)
        m.tablas = {&datamodel::TDM_TABLAS::TB_FPAGOS, &datamodel::TDM_TABLAS::TB_FAMILIAS,
                    &datamodel::TDM_TABLAS::TB_ARTICULOS};
    else m.tablas = {&datamodel::TDM_TABLAS::TB_FAMILIAS, &datamodel::TDM_TABLAS::TB_ARTICULOS};
    m.tablaBusqueda = QStringLiteral("DATOS_A.DBF");
    m.indiceBusqueda = QStringLiteral("DATOS_A.MDX");
    m.tituloBusqueda = QStringLiteral("Busqueda en el Fichero de Articulos");
    m.vacia = tarifas ? QStringLiteral("Tabla de Articulos Vacia :\rNo hay registros que buscar.")
                      : QStringLiteral("Tabla de Artículos Vacia :\rNo hay registros que buscar");
    const QString familia = QStringLiteral("La Familia Inicial no puede ser mayor que la final");
    const QString referencia = QStringLiteral("La Referencia Inicial no puede ser mayor que la Final");
    // These five items keep the same positions in every variant. The two family items share their
    // field, bounds message and search, and differ in the tag that orders the articles within the
    // listing: Datos_A5 or Datos_A8.
    m.items = {
        {.texto = QStringLiteral("por &Códigos de Artículos"),
         .tag = QStringLiteral("Datos_A1"),
         .tipo = TipoSeleccion::Codigo,
         .campo = QStringLiteral("CODIGO"),
         .invertido = tarifas ? QStringLiteral("El Codigo Inicial no puede ser mayor que el final")
                              : QStringLiteral("El Código Inicial no puede ser mayor que el final"),
         .busqueda = BusquedaArticulos("Codigo")},
        {.texto = QStringLiteral("por &Descripción de Artículos"),
         .tag = QStringLiteral("Datos_A2"),
         .tipo = TipoSeleccion::Nombre,
         .campo = QStringLiteral("DESCRIPCIO"),
         .invertido = tarifas ? QStringLiteral("El Articulo Inicial no puede ser mayor que el Final")
                              : QStringLiteral("El Artículo Inicial no puede ser mayor que el Final"),
         .busqueda = BusquedaArticulos("Descripcio")},
        {.texto = tarifas ? QStringLiteral("por &Familias de Artículos (Referencia)")
                          : QStringLiteral("por &Familias de Artículos (Referencias)"),
         .tag = QStringLiteral("Datos_A5"),
         .tipo = TipoSeleccion::Familia,
         .campo = QStringLiteral("FAMILIA"),
         .invertido = familia,
         .busqueda = BusquedaArticulos("Familia")},
        {.texto = tarifas ? QStringLiteral("por &Familias de Artículos (Descripción)")
                          : QStringLiteral("por &Familias de Artículos (Descripcion)"),
         .tag = QStringLiteral("Datos_A8"),
         .tipo = TipoSeleccion::Familia,
         .campo = QStringLiteral("FAMILIA"),
         .invertido = familia,
         .busqueda = BusquedaArticulos("Familia")},
        {.texto = QStringLiteral("por &Referencias de Artículos"),
         .tag = QStringLiteral("Datos_A4"),
         .tipo = TipoSeleccion::Referencia,
         .campo = QStringLiteral("REFERENCIA"),
         .invertido = referencia,
         .busqueda = BusquedaArticulos("Referencia")},
    };
    // The extra items are added at the end so the positions of the first five do not move. The
    // selection item has no range, so it carries no tag, field or search.
    if (variante == Variante::Articulos) {
        m.items.push_back({.texto = QStringLiteral("por &Selección"), .sinRango = true});
        m.items.push_back({.texto = QStringLiteral("por &Ref. Sec. de &Artículos"),
                           .tag = QStringLiteral("Datos_A6"),
                           .tipo = TipoSeleccion::Referencia,
                           .campo = QStringLiteral("REF_SECUN"),
                           .invertido = referencia,
                           .busqueda = BusquedaArticulos("Ref_Secun")});
    }
    return m;
}

CajasFiltro::CajasFiltro(QWidget* parent, int primera) : QWidget(parent)
{
    setObjectName(QStringLiteral("pn_datos"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    struct Caja {
        QLineEdit** caja;
        const char* rotulo;
        int longitud;
    };
    // Each row holds the address of a member pointer, so the loop below fills Edit3 to Edit6
    // themselves. The last number is the box's length, which also sets its width: 3 gives 43
    // pixels and 15 gives 151.
    const Caja cajas[] = {{&Edit3, "Tipo :", 3}, {&Edit4, "Diseño :", 2}, {&Edit5, "Talla :", 7}, {&Edit6, "Color :", 15}};
    // This affects the object names alone: with primera 7 the member Edit3 is named "Edit7". Code
    // that looks a box up by name must use the number given here.
    int numero = primera;
    for (const Caja& c : cajas) {
        *c.caja = CajaMayusculas(this, QStringLiteral("Edit%1").arg(numero++), c.longitud);
        (*c.caja)->setFixedWidth(c.longitud * 9 + 16);
        fila->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this));
        fila->addWidget(*c.caja);
    }
    fila->addStretch(1);
}

// Matches the four boxes themselves; a null pointer, a label or this container gives false.
bool CajasFiltro::contiene(const QWidget* w) const { return w && (w == Edit3 || w == Edit4 || w == Edit5 || w == Edit6); }

Seleccion CajasFiltro::completar(const std::string& filtro) const
{
    // The order of the texts must follow the campos list in FiltroArticulos: type, design, size,
    // colour. Swapping two would filter the wrong field without any error.
    return FiltroArticulos(filtro, {masters::AAnsi(Edit3->text()), masters::AAnsi(Edit4->text()),
                                    masters::AAnsi(Edit5->text()), masters::AAnsi(Edit6->text())});
}

}  // namespace reports::forms

namespace reports {

Seleccion FiltroArticulos(const std::string& filtro, const std::array<std::string, 4>& cajas)
{
    static const char* const campos[] = {"TIPO", "DISENO", "TALLA", "COLOR"};
    // The parentheses keep an .OR. inside the given filter from mixing with the conditions added
    // after it. They are added whatever the text, so filtro must not be empty.
    std::string f = "(" + filtro + ")";
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        // An empty or blank box sets no condition. With just the third box filled, the result is
        // the given filter followed by one .AND. on TALLA.
        if (cajas[i].find_first_not_of(' ') == std::string::npos) continue;
        const auto literal = engine::FilterTextLiteral(cajas[i]);
        // Text that cannot be written as a literal stops the whole filter: the conditions built so
        // far are dropped and the message goes back with Erronea, so callers must check the state
        // before using the text.
        if (!literal) return {Seleccion::Erronea, {}, engine::FilterTextRefusedMessage()};
        f += std::string(" .AND. ") + campos[i] + " =" + *literal;
    }
    return {Seleccion::Valida, f, {}};
}

std::string CampoPrecio(int tarifa, bool netos)
{
    // Tariff 0 needs its own case because its net field has no number: pvp_eu net and pvp0_eu
    // otherwise. Tariff 3 gives pvpn3_eu and pvp3_eu. The number is not checked against the
    // table's fields, so the caller must pass one that exists.
    if (tarifa == 0) return netos ? "pvp_eu" : "pvp0_eu";
    const std::string n = std::to_string(tarifa);
    return netos ? "pvpn" + n + "_eu" : "pvp" + n + "_eu";
}

}  // namespace reports
