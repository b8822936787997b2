#include "purchasing/numerocompra.h"

#include <vector>

#include "datamodel/udatos_campos.h"
#include "engine/check.h"
#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"

namespace purchasing {

namespace {

bool editando(const engine::TDvDbf& t) { return platform::isEditState(t.State()); }

constexpr std::size_t kAnchoNumero = 15;

}  // namespace

std::string ClaveCompra(const std::string& numero)
{
    std::string k = numero.substr(0, std::min(numero.size(), kAnchoNumero));
    k.resize(kAnchoNumero, ' ');
    return k;
}

bool NumeroCompraValido(const std::string& numero) { return engine::FilterTextLiteral(ClaveCompra(numero)).has_value(); }

std::string NumeroCompraRehusado(const std::string& numero)
{
    if (numero.empty()) return "Albarán en Blanco :\rNo puede dejar en blanco el numero de albarán";
    return NumeroCompraValido(numero) ? std::string() : std::string(engine::FilterTextRefusedMessage());
}

std::optional<CompraNumerada> CompraConNumero(engine::TDvDbf& tp, const std::string& numero, int propio)
{
    if (!tp.FindExact(ClaveCompra(numero)) || (propio > 0 && tp.RecNo() == propio)) return std::nullopt;
    return CompraNumerada{tp.FieldByName("FECHA").AsString(), datamodel::campos::S(tp, "NOMBRE")};
}

std::string TextoCompraDuplicada(const CompraNumerada& otra)
{
    return "Albarán Duplicado :\rEl Nº Albarán introducido ya existe en la base de datos.\rAlbarán de Fecha : " +
           otra.fecha + "\rdel Proveedor    : " + platform::ansiToUtf8(otra.nombre);
}

void LimitarLineasCompra(engine::TDvDbf& det, const std::string& numero)
{
    const std::string k = ClaveCompra(numero);
    const std::optional<std::string> literal = engine::FilterTextLiteral(k);
    det.SetWhileTo("");
    if (!literal) {
        det.SetWhileTo(".F.");
        return;
    }
    det.Find(k);
    det.SetWhileTo("N_albaran==" + *literal);
}

Renumeracion CambiarNumeroLineas(engine::TDvDbf& det, const std::string& anterior, const std::string& nuevo)
{
    Renumeracion r;
    std::vector<int> movidas;  // record numbers of the lines already on the new number
    try {
        // The lines still on the old number, found afresh after each move.
        auto quedan = [&] {
            LimitarLineasCompra(det, anterior);
            if (det.IsEmpty()) return false;
            det.First();
            return !det.Eof();
        };
        const std::size_t lineas = quedan() ? static_cast<std::size_t>(det.GetFilteredCount()) : 0;
        while (quedan()) {
            // A line that does not leave the old number would be moved for ever.
            if (movidas.size() >= lineas) platform::Abort();
            r.linea = static_cast<int>(datamodel::campos::I(det, "LINEA"));
            const int rec = det.RecNo();
            // Posted with no range set: a line that left the old number's range as it was
            // written would take the table off it before the purchase-line rules read it
            // back, and its article would get its quantity back without receiving it again.
            det.SetWhileTo("");
            det.Go(rec);
            det.Edit();
            det.FieldByName("N_ALBARAN").SetAsString(nuevo);
            det.Post();
            movidas.push_back(rec);
        }
        ENGINE_CHECK(movidas.size() == lineas, "every line of the purchase is on its new number");
        r.hecho = true;
    } catch (...) {
        platform::guarded([&] {
            if (editando(det)) det.Cancel();
        });
    }
    if (!r.hecho) {
        // Back onto the old number, last moved first, so the purchase is whole again.
        platform::guarded([&] { det.SetWhileTo(""); });
        for (auto it = movidas.rbegin(); it != movidas.rend(); ++it)
            r.vuelta &= platform::guarded([&] {
                det.Go(*it);
                det.Edit();
                det.FieldByName("N_ALBARAN").SetAsString(anterior);
                det.Post();
            });
    }
    ENGINE_CHECK(!editando(det), "no line is left in edit by a renumbering");
    return r;
}

std::string TextoRenumeracion(const Renumeracion& r)
{
    if (r.hecho) return {};
    return "No se puede cambiar el Nº de albarán :\rLa línea " + std::to_string(r.linea) +
           " está bloqueada por otro puesto." +
           (r.vuelta ? "\rEl albarán sigue con su número anterior."
                     : "\rAlgunas líneas tienen el número nuevo: pulse F4 y escríbalo otra vez para reunirlas.");
}

}  // namespace purchasing
