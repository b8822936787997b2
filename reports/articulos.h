#pragma once
// What the article listing (TF_IMP_ART), the tariff listing (TF_IMP_ART1) and the stock
// listings (TF_IMP_ART2, TF_IMP_ART3) share: the article table and its search window, the
// items by code, description, family and reference with their expressions, and the four
// filter boxes "Tipo", "Diseño", "Talla" and "Color" whose typed texts narrow every range.
// The forms word their items and messages slightly differently; `Variante` says which.
#include <QWidget>
#include <array>
#include <string>

#include "reports/consultaimpresa.h"

class QLineEdit;

namespace reports::forms {

// The stock listings (below-minimum and valued inventory) word theirs as the tariff listing
// does and open no payment methods.
enum class Variante { Articulos, Tarifas, Existencias };

// The article search window's columns for a bound holding `primero` ("Codigo",
// "Descripcio", "Familia", "Referencia" or "Ref_Secun"): that column first, its tag active,
// then the others; the widths left to the window.
ListasBusqueda BusquedaArticulos(const char* primero);

// The member's tables, search window, empty-table message and items (the tariff listing
// has neither the picked-articles nor the secondary-reference item).
Miembro MiembroArticulos(Variante variante);

// The member of `form`, a form class with `pn_datos`, `AlElegir` and `Listado`: its filter
// boxes complete the filter, and its own code follows a choice and makes the layout. The
// form's members exist by the time these run (after its constructor).
template <class Forma> Miembro MiembroDe(Forma* form, Variante variante)
{
    Miembro m = MiembroArticulos(variante);
    m.completarFiltro = [form](const std::string& filtro) { return form->pn_datos->completar(filtro); };
    m.alElegir = [form](int item) { form->AlElegir(item); };
    m.listado = [form](engine::TDvDbf& articulos, int item) { return form->Listado(articulos, item); };
    return m;
}

// The item that prints the picked articles on the article listing.
inline constexpr int kItemSeleccion = 5;

// The filter boxes, in a row: `Edit3` (TIPO, 3 characters), `Edit4` (DISENO, 2), `Edit5`
// (TALLA, 7) and `Edit6` (COLOR, 15), in capitals as typed. The boxes' object names count
// from `primera` ("Edit4" to "Edit7" on the stock listings, whose "Edit3" is the supplier);
// the members keep the article listing's names.
class CajasFiltro : public QWidget {
    Q_OBJECT
public:
    explicit CajasFiltro(QWidget* parent = nullptr, int primera = 3);
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    bool contiene(const QWidget* w) const;
    // FiltroArticulos of the four boxes.
    Seleccion completar(const std::string& filtro) const;
};

}  // namespace reports::forms

namespace reports {

// `filtro` in brackets followed by " .AND. FIELD =" and the literal of each of TIPO,
// DISENO, TALLA and COLOR whose text (ANSI, as typed) is not empty once trimmed; a text
// holding both quote characters cannot be written and is refused with its message.
Seleccion FiltroArticulos(const std::string& filtro, const std::array<std::string, 4>& cajas);

// The article field holding a tariff's price: tariff 0 is PVP0_EU with tax and PVP_EU
// without; tariffs 1 to 5 are PVPn_EU with tax and PVPNn_EU without.
std::string CampoPrecio(int tarifa, bool netos);

}  // namespace reports
