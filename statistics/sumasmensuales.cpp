#include "statistics/sumasmensuales.h"

#include <optional>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/recorridotabla.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/values.h"

namespace statistics {

namespace {

using platform::Money;

// Opens the table for one computation and leaves it closed, its condition cleared.
class Apertura {
public:
    explicit Apertura(engine::TDvDbf& t) : t_(t), calc_(std::move(t.OnCalcFields))
    {
        // The sums read no calculated field, and the module's handlers would seek the party
        // tables the forms are showing.
        t_.OnCalcFields = nullptr;
        t_.SetHideDeletedRecs(true);
        if (!t_.Active()) t_.Open();
    }
    ~Apertura()
    {
        try {
            if (t_.Active()) {
                t_.SetWhileTo("");
                t_.SetFilterTo("");
            }
            t_.Close();
        } catch (...) {
            // Already failing or closing: the table is left as the engine could leave it.
        }
        t_.OnCalcFields = std::move(calc_);
    }
    Apertura(const Apertura&) = delete;
    Apertura& operator=(const Apertura&) = delete;

private:
    engine::TDvDbf& t_;
    platform::DataSet::NotifyEvent calc_;
};

// `parte`: the party field and code every record read must carry (the seek of a code that
// no record holds can leave the walk on a neighbour's record).
SumasMensuales sumar(engine::TDvDbf& t, const std::optional<datamodel::Tramo>& tramo, const char* importe,
                     const char* parte = nullptr, std::int64_t codigo = 0)
{
    SumasMensuales s;
    int fecha = -1, cantidad = -1, campo = -1;
    datamodel::RecorrerTabla(
        t, tramo, [&] { s = SumasMensuales(); },
        [&](const datamodel::Registro& r) {
            if (fecha < 0) {
                fecha = r.Campo("FECHA");
                cantidad = r.Campo(importe);
                if (parte) campo = r.Campo(parte);
            }
            if (parte && r.Entero(campo) != codigo) return;
            // A blank date is day 0 of the calendar, 30 December 1899, as the field gives it.
            const long dia = r.Dia(fecha);
            const platform::DateTime d = dia == 0 ? platform::DateTime() : platform::dateTimeFromJulian(dia);
            const Money m = Money::fromDouble(r.Numero(cantidad));
            s.meses[static_cast<std::size_t>(::Month(d) - 1)] += m;
            s.total += m;
        });
    return s;
}

}  // namespace

SumasMensuales SumarParte(engine::TDvDbf& tabla, const char* tag, const char* campo, std::int64_t codigo,
                          const char* importe)
{
    Apertura a(tabla);
    tabla.SetOrderToTag(tag);
    if (tabla.IsEmpty()) return {};
    tabla.SetWhileTo("");
    const std::string clave = engine::FilterNumberLiteral(static_cast<double>(codigo), 0);
    return sumar(tabla, datamodel::Tramo{clave, std::string(campo) + " =" + clave}, importe, campo, codigo);
}

SumasMensuales SumarTodo(engine::TDvDbf& tabla, const char* tag, const char* importe)
{
    Apertura a(tabla);
    tabla.SetOrderToTag(tag);
    if (tabla.IsEmpty()) return {};
    return sumar(tabla, std::nullopt, importe);
}

}  // namespace statistics
