/*
 * Builds the filters that pick one article's purchases and sales, adds up those movements, and
 * sets up the table components they are read through. FiltrosDe only returns filter texts and
 * SumarMovimientos sums whatever each table's current filter lets through, so the caller applies
 * the filters in between. The two Configurar functions start from the data module's table
 * declarations but drop its calculated fields; the purchase lines then get their own, filled from
 * the line and its header.
 */
#include "statistics/seguimiento.h"

#include <charconv>

#include "datamodel/recorridotabla.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_schema.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/redondeo.h"
#include "statistics/escrituratrabajo.h"

namespace statistics {

namespace {

using platform::Money;

// An empty text counts as blank too; a tab does not.
bool soloBlancos(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string sinBlancos(const std::string& s)
{
    // Inner blanks go as well: "- 12" becomes "-12" and "1 2" becomes "12".
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// A whole number: digits with at most a "-" in front of them.
std::optional<std::int64_t> entero(const std::string& s)
{
    std::int64_t v = 0;
    if (s.empty() || s == "-" || s.front() == '+') return std::nullopt;
    const char* fin = s.data() + s.size();
    const auto r = std::from_chars(s.data(), fin, v);
    // "12a" stops at the "a", short of the end, and a number too big for 64 bits sets the error;
    // both are refused rather than cut.
    if (r.ec != std::errc() || r.ptr != fin) return std::nullopt;
    return v;
}

std::string limiteVentas(const PeticionSeguimiento& p)
{
    // The text starts with .AND. because it is appended to the article's condition. Without a
    // limit it is empty, and sales and purchases share the same filter.
    switch (p.limite) {
    case LimiteFechas::Ninguno: break;
    case LimiteFechas::Dia: return " .AND. Fecha =" + engine::FilterDateLiteral(p.dia);
    case LimiteFechas::Hasta: return " .AND. Fecha <=" + engine::FilterDateLiteral(p.hasta);
    }
    return {};
}

// The walk of one table as its filter stands: sums of the three values `valores` gives.
template <class F> void sumar(engine::TDvDbf& t, SumasMovimientos& s, Pagina pagina, F&& valores)
{
    // A closed table is not an error: its page keeps the sums it had.
    if (!t.Active()) return;
    const auto i = static_cast<std::size_t>(pagina);
    // The sums are zeroed inside the walk's own callback, not before the call, so a walk that
    // starts over does not count its lines twice.
    datamodel::RecorrerTabla(
        t, std::nullopt, [&] { s.unidades[i] = s.neto[i] = s.total[i] = Money(); },
        [&](const datamodel::Registro& r) {
            const auto [uds, neto, total] = valores(r);
            s.unidades[i] += Money::fromDouble(uds);
            s.neto[i] += Money::fromDouble(neto);
            s.total[i] += Money::fromDouble(total);
        });
}

struct Valores {
    double unidades, neto, total;
};

}  // namespace

const char* CodigoNoValidoText()
{
    return "Información Incompleta : \rEl Código del artículo debe ser un número entero\r(sólo con el signo \"-\" "
           "delante de las cifras).";
}

const char* NingunArticuloText() { return "Información Incompleta : \rNo ha seleccionado ningún articulo."; }

std::optional<FiltrosSeguimiento> FiltrosDe(const PeticionSeguimiento& p, std::string& mensaje)
{
    // A reference wins over a code: with both typed, the code is not even checked. Each refusal
    // fills `mensaje` and returns nothing; on success `mensaje` is left as it was.
    FiltrosSeguimiento f;
    if (!soloBlancos(p.referencia)) {
        // The reference is compared exactly as typed, trailing blanks included.
        const std::optional<std::string> literal = engine::FilterTextLiteral(p.referencia);
        if (!literal) {
            mensaje = platform::ansiToUtf8(engine::FilterTextRefusedMessage());
            return std::nullopt;
        }
        f.compras = "TRIM(REFERENCIA)== " + *literal;
    } else if (!soloBlancos(p.codigo)) {
        const std::optional<std::int64_t> codigo = entero(sinBlancos(p.codigo));
        if (!codigo) {
            mensaje = CodigoNoValidoText();
            return std::nullopt;
        }
        f.compras = "CODIGO = " + engine::FilterNumberLiteral(static_cast<double>(*codigo), 0);
    } else {
        mensaje = NingunArticuloText();
        return std::nullopt;
    }
    // The date limit goes on the sales alone, so purchases are summed over all dates even when one
    // day is asked for.
    f.ventas = f.compras + limiteVentas(p);
    return f;
}

SumasMovimientos SumarMovimientos(engine::TDvDbf& compras, engine::TDvDbf& tickets, engine::TDvDbf& albaranes)
{
    SumasMovimientos s;
    // -1 means not looked up yet: the field positions are found on the first record and reused for
    // the rest, and a walk without records never asks for them.
    int cantidad = -1, costo = -1, costoi = -1;
    sumar(compras, s, kCompras, [&](const datamodel::Registro& r) {
        if (cantidad < 0) {
            cantidad = r.Campo("CANTIDAD");
            costo = r.Campo("COSTO_EU");
            costoi = r.Campo("COSTOI_EU");
        }
        const double uds = r.Numero(cantidad);
        // Purchase lines hold unit costs, so they are multiplied here: 3 units at 2.00 and 2.42
        // give 6.00 net and 7.26 total. The sales lines below already carry line amounts.
        return Valores{uds, uds * r.Numero(costo), uds * r.Numero(costoi)};
    });
    for (auto [t, pagina] : {std::pair{&tickets, kTickets}, std::pair{&albaranes, kAlbaranes}}) {
        // Reset for each table, as a field's position in one need not hold in the other.
        int uds = -1, neto = -1, total = -1;
        sumar(*t, s, pagina, [&](const datamodel::Registro& r) {
            if (uds < 0) {
                uds = r.Campo("CANTIDAD");
                neto = r.Campo("IMPORTEN");
                total = r.Campo("IMPORTE");
            }
            return Valores{r.Numero(uds), r.Numero(neto), r.Numero(total)};
        });
    }
    return s;
}

void ConfigurarComoModulo(engine::TDvDbf& tabla, const char* componente)
{
    // A copy, so dropping fields here leaves the shared declaration intact. `componente` must name
    // a declared table, since the result is dereferenced directly.
    datamodel::TableDecl decl = *datamodel::FindTable(componente);
    // The module's calculated fields answer to its own handlers, which these components lack.
    std::erase_if(decl.fields, [](const datamodel::FieldObject& f) { return f.kind == datamodel::FieldKind::Calculated; });
    datamodel::ConfigureTable(tabla, decl);
    tabla.CreateIfNotFound = false;
    tabla.SetExclusive(false);
    tabla.SetHideDeletedRecs(true);
}

void ConfigurarLineasCompra(engine::TDvDbf& lineas, engine::TDvDbf& cabeceras)
{
    datamodel::TableDecl decl = *datamodel::FindTable("TB_COMPRAS_DET");
    std::erase_if(decl.fields, [](const datamodel::FieldObject& f) { return f.kind == datamodel::FieldKind::Calculated; });
    CampoCalculado(decl, "FECHA", datamodel::FieldClass::TDvDateField);
    CampoCalculado(decl, "PROVEEDOR", datamodel::FieldClass::TStringField, 6);
    CampoCalculado(decl, "CPROVEEDOR", datamodel::FieldClass::TIntegerField);
    CampoCalculado(decl, "tcosto", datamodel::FieldClass::TFloatField);
    CampoCalculado(decl, "tcostoi", datamodel::FieldClass::TFloatField);
    datamodel::ConfigureTable(lineas, decl);
    lineas.CreateIfNotFound = false;
    lineas.SetExclusive(false);
    lineas.SetHideDeletedRecs(true);
    // The handler keeps this pointer, so `cabeceras` must live as long as `lineas` can calculate
    // its fields.
    engine::TDvDbf* cab = &cabeceras;
    lineas.OnCalcFields = [cab](platform::DataSet& t) {
        const double uds = t.FieldByName("CANTIDAD").AsFloat();
        // The costs come before the header look-up, so a line whose header is missing, or whose
        // header table is closed, still gets them and lacks only date and supplier.
        t.FieldByName("tcosto").SetAsFloat(platform::ProductoExacto(uds, t.FieldByName("COSTO_EU").AsFloat()));
        t.FieldByName("tcostoi").SetAsFloat(platform::ProductoExacto(uds, t.FieldByName("COSTOI_EU").AsFloat()));
        // The look-up moves the header table to the record found, so nothing else should count on
        // its position while lines are being read.
        if (!cab->Active() || !cab->FindExact(t.FieldByName("N_ALBARAN").AsString())) return;
        t.FieldByName("FECHA").SetValue(cab->FieldByName("FECHA").Value());
        // The names cross over: the header's C_PROVEEDO text fills PROVEEDOR, while its numeric
        // PROVEEDOR fills CPROVEEDOR.
        t.FieldByName("PROVEEDOR").SetAsString(cab->FieldByName("C_PROVEEDO").AsString());
        t.FieldByName("CPROVEEDOR").SetAsInteger(cab->FieldByName("PROVEEDOR").AsInteger());
    };
}

void FormatosCantidad(engine::TDvDbf& lineas, const std::string& opcionesGenerales)
{
    const datamodel::Formats f = datamodel::QuantityFormats(datamodel::Quantity::Short, opcionesGenerales);
    // A missing or non-numeric field gives null here, and the formats are then left alone.
    if (auto* n = dynamic_cast<platform::NumericField*>(lineas.FindField("CANTIDAD"))) {
        n->SetEditFormat(f.edit);
        n->SetDisplayFormat(f.display);
    }
}

}  // namespace statistics
