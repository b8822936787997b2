#include "sales/facturarventa.h"

#include <cmath>
#include <exception>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/exceptions.h"
#include "platform/core/money.h"
#include "shell/menustate.h"

namespace sales {

namespace {

using engine::TDvDbf;

std::string recortar(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

double F(TDvDbf& t, const std::string& campo) { return t.FieldByName(campo).AsFloat(); }
void SetF(TDvDbf& t, const std::string& campo, double v) { t.FieldByName(campo).SetAsFloat(v); }

bool enEdicion(TDvDbf& t)
{
    const platform::DataSetState s = t.State();
    return platform::isEditState(s);
}

// Puts the table in the order of `tag`; false when it cannot (no index file), whether the
// engine raises its errors or only records them.
bool enEtiqueta(TDvDbf& t, const std::string& tag)
{
    try {
        return t.SetOrderToTag(tag);
    } catch (const std::exception&) {
        return false;
    }
}

// A surcharge amount as its field keeps it: the product in the money type, then rounded to
// cents half away from zero as the field rounds; in ten-thousandths.
std::int64_t recargo(double base, std::int64_t tipo)
{
    // base x rate in the money type; its value / 100 is the amount, so its whole hundredths
    // of a euro are the product's raw value / 10,000.
    const platform::Money m = platform::Money::fromDouble(base) * platform::Money::fromRaw(tipo);
    const std::int64_t resto = m.raw() % 10000;
    std::int64_t centimos = m.raw() / 10000;
    if (resto >= 5000) ++centimos;
    else if (resto <= -5000) --centimos;
    return centimos * 100;
}

// The client of an invoice, found by its code in the clients' code tag; the table's order
// is given back as it was.
bool buscarCliente(TDvDbf& clientes, std::int64_t codigo)
{
    const std::string antes = clientes.CurrentTag();
    if (!clientes.SetOrderToTag("DATOS_C1")) return false;
    bool hallado = false;
    try {
        hallado = clientes.FindExact(std::to_string(codigo));
    } catch (...) {
        clientes.SetOrderToTag(antes);
        throw;
    }
    clientes.SetOrderToTag(antes);
    return hallado;
}

// The fields the sale gives the invoice. `cliente` is the invoice's client: a new invoice
// takes it, a cash invoice rewritten keeps its own.
void copiarVenta(TDvDbf& fac, TDvDbf& cab, bool contado, std::int64_t cliente, bool nueva)
{
    if (nueva || !contado) fac.FieldByName("CLIENTE").SetAsInteger(cliente);
    fac.FieldByName("FECHA").SetValue(cab.FieldByName("FECHA").Value());
    for (int k = 1; k <= 4; ++k) SetF(fac, "NETO" + std::to_string(k) + "_EU", F(cab, "NETO" + std::to_string(k) + "_EU"));
    SetF(fac, "IMPORTE_EU", F(cab, "TTBASE_EU"));
    for (int k = 1; k <= 4; ++k) SetF(fac, "IVA" + std::to_string(k) + "_EU", F(cab, "IVA" + std::to_string(k) + "_EU"));
    if (!contado) SetF(fac, "TOTAL_EU", F(cab, "TOTAL_EU"));  // until the surcharge is known
    fac.FieldByName("DTO").SetAsInteger(cab.FieldByName("DTO").AsInteger());
    // Whole rates, halves to the even neighbour.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = "IVA" + std::to_string(k);
        SetF(fac, n, std::nearbyint(F(cab, n)));
    }
    if (!contado) fac.FieldByName("C_CLIENTE").SetAsString(std::to_string(cliente));
}

// What the invoice's client decides: (cash, new invoice) its name, its payment method, the
// surcharge on each base for a client who pays it, and the total with it. A client that is
// not there leaves the invoice with no payment method and no surcharge.
void aplicarCliente(TDvDbf& fac, TDvDbf& cab, TDvDbf& clientes, const shell::TMenuState& menu, std::int64_t cliente,
                    bool contado, bool nueva)
{
    const bool hallado = buscarCliente(clientes, cliente);
    if (contado && nueva) fac.FieldByName("D_CLIENTE").SetAsString(hallado ? clientes.FieldByName("NOMBRE").AsString() : "");
    fac.FieldByName("FPAGO").SetAsInteger(hallado ? clientes.FieldByName("F_PAGO").AsInteger() : 0);
    const bool conRecargo = hallado && recortar(clientes.FieldByName("RECARGO").AsString()) == "S";
    platform::Money total = platform::Money::fromDouble(F(cab, "TOTAL_EU"));
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const std::int64_t req = conRecargo
                                     ? recargo(F(cab, "NETO" + n + "_EU"), menu.TiposReq[static_cast<std::size_t>(k - 1)])
                                     : 0;
        SetF(fac, "REQ" + n + "_EU", platform::Money::fromRaw(req).toDouble());
        total += platform::Money::fromRaw(req);
    }
    SetF(fac, "TOTAL_EU", total.toDouble());
}

// The invoice record from the sale alone.
void rellenar(TDvDbf& fac, TDvDbf& cab, TDvDbf& clientes, const TipoVenta& tipo, const shell::TMenuState& menu,
              std::int64_t cliente, bool nueva)
{
    copiarVenta(fac, cab, tipo.EsContado(), cliente, nueva);
    aplicarCliente(fac, cab, clientes, menu, cliente, tipo.EsContado(), nueva);
}

// Runs `paso` on a table open with deleted records hidden; closes it afterwards when
// `cerrar` says so (also when the step fails).
template <class Paso> auto conTabla(TDvDbf& t, bool cerrar, Paso&& paso)
{
    if (!t.Active()) {
        t.SetHideDeletedRecs(true);
        t.Open();
        // With the engine's exceptions off a refused open only leaves the table closed.
        if (!t.Active()) throw platform::Exception("No se puede abrir " + t.Name());
    }
    try {
        auto r = paso();
        if (cerrar) t.Close();
        return r;
    } catch (...) {
        if (cerrar) {
            try {
                if (enEdicion(t)) t.Cancel();
                t.Close();
            } catch (...) {  // already leaving with an error: the first one is the one reported
            }
        }
        throw;
    }
}

}  // namespace

engine::TDvDbf& TablaFacturas(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo)
{
    return tipo.EsContado() ? dm.TB_FAC_CTDO : dm.TB_FAC_CDTO;
}

std::string FacturaDeVenta(engine::TDvDbf& cabecera) { return recortar(cabecera.FieldByName("FACTURA").AsString()); }

bool VentaConFactura(const TipoVenta& tipo, engine::TDvDbf& cabecera)
{
    if (tipo.EsContado()) return recortar(cabecera.FieldByName("FACTURADO").AsString()) == "S";
    return !FacturaDeVenta(cabecera).empty();
}

int OtrasVentasEnFactura(const TipoVenta& tipo, engine::TDvDbf& cabecera, const std::string& numero)
{
    // A component of its own, so the screen's header stays where it is.
    TDvDbf otras;
    otras.SetDbfFileName(cabecera.DbfFileName());
    otras.IndexList = cabecera.IndexList;
    otras.CreateIfNotFound = false;
    otras.SetHideDeletedRecs(true);
    otras.Open();
    const std::int64_t esta = cabecera.FieldByName("N_ALBARAN").AsInteger();
    int n = 0;
    auto cuenta = [&] {
        if (recortar(otras.FieldByName("FACTURA").AsString()) == numero &&
            otras.FieldByName("N_ALBARAN").AsInteger() != esta)
            ++n;
    };
    try {
        // The sales of an invoice lie together on the invoice tag; without it every sale is read.
        if (enEtiqueta(otras, tipo.EsContado() ? "DATOS_4" : "DATOS_5")) {
            std::string clave = numero;
            clave.resize(8, ' ');
            if (otras.Find(clave)) {
                for (; !otras.Eof() && recortar(otras.FieldByName("FACTURA").AsString()) == numero; otras.Next()) cuenta();
            }
        } else {
            for (otras.First(); !otras.Eof(); otras.Next()) cuenta();
        }
    } catch (...) {
        otras.Close();
        throw;
    }
    otras.Close();
    return n;
}

TResultadoFactura CrearFactura(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu,
                               const std::string& clienteFactura)
{
    TDvDbf& cab = tipo.Cabecera(dm);
    TDvDbf& fac = TablaFacturas(dm, tipo);
    std::int64_t cliente = 0;
    if (tipo.EsContado()) {
        try {
            cliente = std::stoll(recortar(clienteFactura));
        } catch (const std::exception&) {
            cliente = 0;
        }
    } else {
        cliente = cab.FieldByName("CLIENTE").AsInteger();
    }
    fac.Append();  // the data module proposes the number
    try {
        rellenar(fac, cab, dm.TB_CLIENTES, tipo, menu, cliente, true);
        fac.Post();  // the number is taken now
    } catch (...) {
        if (enEdicion(fac)) fac.Cancel();
        throw;
    }
    TResultadoFactura r{EstadoFactura::Creada, fac.FieldByName("FACTURA").AsInteger()};

    // The sale names the number its invoice finally got.
    const bool suya = !enEdicion(cab);
    if (suya) cab.Edit();
    try {
        cab.FieldByName("FACTURA").SetAsString(std::to_string(r.numero));
        cab.FieldByName("FACTURADO").SetAsString("S");
        if (suya) cab.Post();
    } catch (...) {
        try {
            if (suya && enEdicion(cab)) cab.Cancel();
        } catch (...) {  // already leaving: the sale unmarked is what is reported
        }
        throw EVentaSinMarcar(r.numero);
    }
    return r;
}

TResultadoFactura ActualizarFactura(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu)
{
    TDvDbf& cab = tipo.Cabecera(dm);
    TDvDbf& fac = TablaFacturas(dm, tipo);
    const std::string numero = FacturaDeVenta(cab);
    TResultadoFactura r{EstadoFactura::NoEncontrada, 0};
    try {
        r.numero = std::stoll(numero);
    } catch (const std::exception&) {
        return r;
    }
    // Sought on the invoice-number tag, whatever order the table had.
    if (!fac.SetOrderToTag("DATOS_1") || !fac.FindExact(std::to_string(r.numero))) return r;
    if (fac.FieldByName("FACTURA").AsInteger() != r.numero) return r;
    if (OtrasVentasEnFactura(tipo, cab, numero) > 0) {
        r.estado = EstadoFactura::Agrupada;
        return r;
    }
    const std::int64_t cliente = tipo.EsContado() ? fac.FieldByName("CLIENTE").AsInteger()
                                                  : cab.FieldByName("CLIENTE").AsInteger();
    fac.Edit();
    try {
        rellenar(fac, cab, dm.TB_CLIENTES, tipo, menu, cliente, false);
        fac.Post();
    } catch (...) {
        if (enEdicion(fac)) fac.Cancel();
        throw;
    }
    r.estado = EstadoFactura::Actualizada;
    return r;
}

TResultadoFactura FacturarVenta(datamodel::TDM_TABLAS& dm, const TipoVenta& tipo, const shell::TMenuState& menu,
                                const std::string& clienteFactura)
{
    TDvDbf& cab = tipo.Cabecera(dm);
    if (FacturaDeVenta(cab) == kNoFacturable) return {EstadoFactura::NoFacturable, 0};
    const bool facturada = VentaConFactura(tipo, cab);
    // The cash side closes the clients table after it, as the screen found it or not; the
    // credit screen keeps its own open.
    const bool cerrarClientes = tipo.EsContado() || !dm.TB_CLIENTES.Active();
    return conTabla(dm.TB_CLIENTES, cerrarClientes, [&] {
        return conTabla(TablaFacturas(dm, tipo), true, [&] {
            return facturada ? ActualizarFactura(dm, tipo, menu) : CrearFactura(dm, tipo, menu, clienteFactura);
        });
    });
}

}  // namespace sales
