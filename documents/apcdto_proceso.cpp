/*
 * Gathers the pending notes client by client and turns each group into one invoice. Ejecutar
 * alternates siguienteCliente, which finds a client and collects its note numbers, with
 * facturarCliente, which stamps those notes, adds them up and posts the invoice. One Cliente
 * object lives through the whole run and carries the last code and the clients already taken. The
 * steps change the filter and order of the notes table as they go, so each sets what it needs, and
 * Ejecutar puts the pending list back at the end.
 */
#include "documents/apcdto_proceso.h"

#include <array>
#include <set>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "platform/core/exceptions.h"
#include "platform/core/money.h"

namespace documents {

struct TFacturacionAutomatica::Cliente {
    int codigo = 0;
    std::vector<std::string> notas;  // their C_ALBARAN, trimmed
    std::set<int> hechos;            // clients invoiced in this run
};

namespace {

// The positions count: facturarCliente reads 0 to 3 as NETO, 4 to 7 as IVA and 8 as the base, so a
// new field cannot be inserted without changing those indexes.
const std::array<const char*, 9> kSumas = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU", "IVA1_EU",
                                           "IVA2_EU",  "IVA3_EU",  "IVA4_EU",  "TTBASE_EU"};

std::string Texto(engine::TDvDbf& t, const char* campo) { return AllTrim(t.FieldByName(campo).AsString()); }

// Rethrows the stored exception just to sort it by type. An EAbort gets a fixed sentence in place
// of its own text.
std::string Motivo(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const platform::EAbort&) {
        return "La operación no se ha completado.";
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "Error desconocido.";
    }
}

}  // namespace

TFacturacionAutomatica::TFacturacionAutomatica(datamodel::TDM_TABLAS& dm, platform::DateTime fecha) : dm_(dm), fecha_(fecha)
{
}

void TFacturacionAutomatica::MostrarPendientes()
{
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    n.SetFilterTo("");
    n.SetFilterTo(kFiltroPendientes);
    n.GoTop();
}

// Counts under whatever filter is set, so the result means pending notes only after
// MostrarPendientes or MarcarNoFacturable.
int TFacturacionAutomatica::ContarPendientes() { return dm_.TB_CDTO_CAB.GetFilteredCount(); }

bool TFacturacionAutomatica::MarcarNoFacturable()
{
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    if (!n.Active() || n.IsEmpty()) return false;
    n.Edit();
    n.FieldByName("FACTURA").SetAsString("00000000");
    n.FieldByName("FACTURADO").SetAsString("S");
    n.Post();
    // The note no longer has a blank FACTURA; setting the filter again makes the list leave it
    // out.
    n.SetFilterTo(kFiltroPendientes);
    return true;
}

bool TFacturacionAutomatica::siguienteCliente(Cliente& c)
{
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    n.SetFilterTo("");
    n.SetOrderToTag("DATOS_3");
    // Clients are invoiced in the order of their codes, so the next one starts past the last
    // one invoiced: the walk to it reads that stretch of the order only, not the whole list.
    if (c.hechos.empty()) n.GoTop();
    else n.FindNear(std::to_string(c.codigo + 1));
    // A client invoiced already whose notes are still pending kept notes the run could not
    // stamp: they stay pending, and the run goes past them and ends.
    const auto pendiente = [&] {
        return AllTrim(n.FieldByName("FACTURA").AsString()).empty() && n.FieldByName("CLIENTE").AsInteger() != 0 &&
               !c.hechos.count(n.FieldByName("CLIENTE").AsInteger());
    };
    while (!n.Eof() && !n.IsEmpty() && !pendiente()) n.Next();
    if (n.Eof() || n.IsEmpty() || !pendiente()) return false;
    // From here the filter skips this client's notes that already hold a number or "00000000",
    // which is why the loop below compares only the client.
    n.SetFilterTo(kFiltroPendientes);
    c.codigo = n.FieldByName("CLIENTE").AsInteger();
    c.notas.clear();
    // The order by client keeps the client's notes together.
    while (!n.Eof() && n.FieldByName("CLIENTE").AsInteger() == c.codigo) {
        c.notas.push_back(Texto(n, "C_ALBARAN"));
        n.Next();
    }
    // Recorded before any invoice exists, so each successful call yields a new client and the run
    // must end even when no note can be stamped.
    c.hechos.insert(c.codigo);
    return true;
}

// Expects the pending filter to be off, because the notes it looks for may already carry a number.
// Leaves the table in the DATOS_1 order.
void TFacturacionAutomatica::estampar(const std::vector<std::string>& notas, const std::string& factura,
                                      const std::string& facturado)
{
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    n.SetOrderToTag("DATOS_1");
    for (const std::string& numero : notas) {
        if (!n.FindExact(numero)) continue;
        n.Edit();
        n.FieldByName("FACTURA").SetAsString(factura);
        n.FieldByName("FACTURADO").SetAsString(facturado);
        n.Post();
    }
}

void TFacturacionAutomatica::facturarCliente(Cliente& c, TResultadoFacturacion& r)
{
    engine::TDvDbf& f = dm_.TB_FAC_CDTO;
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    std::vector<std::string> estampadas;
    try {
        f.Append();
        const std::string propuesto = Texto(f, "C_FACTURA");
        f.FieldByName("CLIENTE").SetAsInteger(c.codigo);
        f.FieldByName("C_CLIENTE").SetAsString(std::to_string(c.codigo));
        f.FieldByName("FECHA").SetAsDateTime(fecha_);
        if (alProponer) alProponer();
        // Stamping takes a note out of the pending filter, so the filter is removed before the
        // first one is written.
        n.SetFilterTo("");
        n.SetOrderToTag("DATOS_1");
        // Amounts are added as whole Money units, not as doubles, so 0.10 and 0.20 give exactly
        // 0.30 however many notes there are.
        std::array<std::int64_t, kSumas.size()> suma{};
        for (const std::string& numero : c.notas) {
            if (!n.FindExact(numero)) {
                r.omitidas.push_back(numero);
                continue;
            }
            n.Edit();
            n.FieldByName("FACTURA").SetAsString(propuesto);
            n.FieldByName("FACTURADO").SetAsString("S");
            n.Post();
            // Added only after Post: the list holds just the notes really written, which are the
            // ones to restamp or give back.
            estampadas.push_back(numero);
            for (std::size_t k = 0; k < kSumas.size(); ++k)
                suma[k] += platform::Money::fromDouble(n.FieldByName(kSumas[k]).AsFloat()).raw();
        }
        if (estampadas.empty()) {
            // Nothing of this client could be stamped: no invoice and no number used.
            f.Cancel();
            return;
        }
        // The total is the base plus the four IVA sums: a base of 100.00 with 21.00 and 10.00 of
        // IVA gives 131.00. The NETO sums are not added, only copied.
        std::int64_t total = suma[8];
        for (int k = 0; k < 4; ++k) {
            const std::string i = std::to_string(k + 1);
            f.FieldByName("NETO" + i + "_EU").SetAsFloat(platform::Money::fromRaw(suma[k]).toDouble());
            f.FieldByName("IVA" + i + "_EU").SetAsFloat(platform::Money::fromRaw(suma[4 + k]).toDouble());
            // No equivalence surcharge here, whatever the client.
            f.FieldByName("REQ" + i + "_EU").SetAsFloat(0);
            total += suma[4 + k];
        }
        f.FieldByName("IMPORTE_EU").SetAsFloat(platform::Money::fromRaw(suma[8]).toDouble());
        f.FieldByName("TOTAL_EU").SetAsFloat(platform::Money::fromRaw(total).toDouble());
        f.Post();
        const std::string guardado = Texto(f, "C_FACTURA");
        if (guardado != propuesto) estampar(estampadas, guardado, "S");
        if (r.facturas == 0) r.primera = guardado;
        r.ultima = guardado;
        ++r.facturas;
    } catch (...) {
        r.error = "No se ha podido facturar al cliente " + std::to_string(c.codigo) + " :\r" +
                  Motivo(std::current_exception());
        // The client's notes are pending again and the invoice is not written.
        platform::guarded([&] {
            // A note left half edited is dropped first, because estampar has to move through the
            // same table.
            if (n.State() != platform::DataSetState::Browse) n.Cancel();
            // Insert means the invoice was never stored. Only then are the notes given back, with
            // the eight blanks that kFiltroPendientes looks for.
            if (f.State() == platform::DataSetState::Insert) {
                f.Cancel();
                estampar(estampadas, "        ", "N");
            }
        });
    }
}

TResultadoFacturacion TFacturacionAutomatica::Ejecutar()
{
    engine::TDvDbf& n = dm_.TB_CDTO_CAB;
    TResultadoFacturacion r;
    Cliente c;
    // Keeps the grid from following every move and stamp; both ways out of the method enable it
    // again.
    n.DisableControls();
    try {
        while (r.error.empty() && siguienteCliente(c)) facturarCliente(c, r);
        n.SetOrderToTag("DATOS_5");
        MostrarPendientes();
    } catch (...) {
        n.EnableControls();
        throw;
    }
    n.EnableControls();
    return r;
}

}  // namespace documents
