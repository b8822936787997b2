/*
 * Recalculates one sale tariff, and the same price with or without tax, for the articles in a
 * range. The field names come from the change itself, the bounds are read once, and one helper
 * object then tests and changes the record the table stands on. The bulk walk opens the article
 * table exclusively, edits and posts record by record, and turns a failure into a false result.
 * The closing steps run on success and on failure alike.
 */
#include "masters/cambiotarifa.h"

#include <cstdlib>

#include "datamodel/sincommit.h"
#include "engine/dvcommon.h"
#include "engine/ucommon.h"
#include "engine/udvfds.h"
#include "masters/recortar.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/core/redondeo.h"

namespace masters {

namespace {
// Name of a tariff's price field. Tariff 0 has its own pattern, the others carry their number: 3
// with tax gives PVP3_EU, 3 without tax gives PVPN3_EU.
std::string tarifa(int k, bool conImpuestos)
{
    if (k == 0) return conImpuestos ? "PVP0_EU" : "PVP_EU";
    return (conImpuestos ? "PVP" : "PVPN") + std::to_string(k) + "_EU";
}

// The engine's raising of errors as it was before the change, put back on every exit.
class ErroresApagados {
public:
    // Switching off also answers the setting found, and the destructor chooses by it; an outer
    // caller that already had errors off keeps them off.
    ErroresApagados() : antes_(engine::EngineExceptionsOff()) {}
    ~ErroresApagados()
    {
        if (antes_) engine::EngineExceptionsOn();
        else engine::EngineExceptionsOff();
    }
    ErroresApagados(const ErroresApagados&) = delete;
    ErroresApagados& operator=(const ErroresApagados&) = delete;

private:
    bool antes_;
};
}  // namespace

CamposTarifa Campos(const CambioTarifa& c)
{
    CamposTarifa f;
    f.destino = tarifa(c.tarifa, c.conImpuestos);
    f.gemelo = tarifa(c.tarifa, !c.conImpuestos);
    // Base 6 is the cost and has no tariff number, so it is named here and never reaches tarifa().
    f.base = c.base == 6 ? (c.conImpuestos ? "COSTOI_EU" : "COSTO_EU") : tarifa(c.base, c.conImpuestos);
    return f;
}

std::optional<double> LeerNumero(const std::string& text)
{
    std::string t = Recortar(text);
    if (t.empty()) return std::nullopt;
    for (char& ch : t)
        if (ch == ',') ch = '.';
    bool digit = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (ch != '.' && ch != '-' && ch != '+') return std::nullopt;
    }
    if (!digit) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up. "1.234,5" becomes "1.234.5", strtod stops at the second
    // point and the answer is none; so does "12-3", whose sign is in the wrong place.
    if (end != t.c_str() + t.size()) return std::nullopt;
    return v;
}

std::string DesdePorDefecto() { return "0"; }

std::string HastaPorDefecto(CambioTarifa::Rango rango)
{
    switch (rango) {
    case CambioTarifa::Rango::Familias: return "999";
    case CambioTarifa::Rango::Codigos: return "999999";
    case CambioTarifa::Rango::Referencias: return std::string(13, 'v');
    case CambioTarifa::Rango::Todos: break;
    }
    return {};
}

std::optional<bool> RangoInvertido(const CambioTarifa& c)
{
    if (c.rango == CambioTarifa::Rango::Todos) return false;
    // Texts compare character by character: from "9" to "10" is inverted for references, since "1"
    // sorts before "9", but in order for families and codes.
    if (c.rango == CambioTarifa::Rango::Referencias) return Recortar(c.desde) > Recortar(c.hasta);
    const std::optional<double> desde = LeerNumero(c.desde), hasta = LeerNumero(c.hasta);
    if (!desde || !hasta) return std::nullopt;
    return *desde > *hasta;
}

namespace {
// The fields and bounds of a change, looked up once for the whole walk.
class Aplicacion {
public:
    Aplicacion(const CambioTarifa& c, engine::TDvDbf& a)
        : c_(c),
          destino_(a.FieldByName(Campos(c).destino)),
          gemelo_(a.FieldByName(Campos(c).gemelo)),
          base_(a.FieldByName(Campos(c).base)),
          iva_(a.FieldByName("IVA")),
          rango_(a.FieldByName(c.rango == CambioTarifa::Rango::Familias  ? "FAMILIA"
                               : c.rango == CambioTarifa::Rango::Codigos ? "CODIGO"
                                                                         : "REFERENCIA")),
          desdeNumero_(LeerNumero(c.desde).value_or(0)),
          hastaNumero_(LeerNumero(c.hasta).value_or(0)),
          desdeTexto_(Recortar(c.desde)),
          hastaTexto_(Recortar(c.hasta))
    {
    }

    bool EnRango() const
    {
        switch (c_.rango) {
        case CambioTarifa::Rango::Todos: return true;
        case CambioTarifa::Rango::Familias:
        case CambioTarifa::Rango::Codigos: {
            const double v = static_cast<double>(rango_.AsInteger());
            return desdeNumero_ <= v && v <= hastaNumero_;
        }
        case CambioTarifa::Rango::Referencias: {
            // std::string compares bytes as unsigned: the code order of the engine's texts.
            const std::string ref = Recortar(rango_.AsString());
            return desdeTexto_ <= ref && ref <= hastaTexto_;
        }
        }
        return false;
    }

    void Cambiar(const std::function<double(long long)>& tasa) const
    {
        // Read before anything is written, because the base may be the very field being changed or
        // its twin.
        const double base = base_.AsFloat();
        // A percentage of two decimals of a price of three: the new price is exact at seven
        // decimals, so the field rounds it from its true value.
        const double cambio = platform::ProductoExacto(c_.porcentaje, base) / 100;
        // With a base of 12.50 and 10 per cent, cambio is 1.25 and the new price 13.75, or 11.25
        // when lowering.
        const double nuevo = platform::Redondear(c_.bajar ? base - cambio : base + cambio, 7);
        // Asked for before the first write, so a failing tasa leaves both price fields as they
        // were.
        const double rate = tasa(iva_.AsInteger());
        destino_.SetAsFloat(nuevo);
        // The twin comes from nuevo, not from the stored field, so the field's rounding does not
        // enter it. At 21 per cent a new price of 11.25 with tax gives 11.25 / 1.21, about 9.298
        // net; a net 11.25 gives 13.6125 with tax.
        gemelo_.SetAsFloat(c_.conImpuestos ? nuevo / (1 + rate / 100) : nuevo + nuevo * rate / 100);
    }

private:
    const CambioTarifa& c_;
    platform::Field &destino_, &gemelo_, &base_, &iva_, &rango_;
    double desdeNumero_, hastaNumero_;
    std::string desdeTexto_, hastaTexto_;
};
}  // namespace

bool EnRango(const CambioTarifa& c, engine::TDvDbf& a) { return Aplicacion(c, a).EnRango(); }

void CambiarPrecio(const CambioTarifa& c, engine::TDvDbf& a, const std::function<double(long long)>& tasa)
{
    Aplicacion(c, a).Cambiar(tasa);
}

bool AplicarTarifa(const CambioTarifa& c, engine::TDvDbf& articulos, engine::TDvDbf& familias,
                   const std::function<double(long long)>& tasa, const std::function<void(int, int)>& progreso)
{
    // Declared first, so destroyed last: errors stay off until the tables are closed and the
    // commit setting has been released.
    const ErroresApagados apagados;
    // The file is this desktop's alone: no other desktop reads it meanwhile, and each
    // record is still written whole at once.
    const datamodel::SinCommitPorRegistro sinCommit;
    bool hecho = true;
    try {
        int hechos = 0;
        if (progreso) progreso(hechos, 0);
        familias.SetHideDeletedRecs(true);
        familias.Open();
        articulos.SetHideDeletedRecs(true);
        // The mode is set before Open, which is the call that has to obtain the file.
        articulos.SetExclusive(true);
        articulos.Open();
        // With the engine's errors only recorded an open refused may leave the table shut
        // without raising: nothing is walked then either.
        if (!articulos.Active()) platform::Abort();
        const int total = articulos.RecCount();
        // Built once the table is known to be open and kept for the whole walk, which saves
        // looking the fields up for every article.
        const Aplicacion aplicacion(c, articulos);
        articulos.First();
        while (!articulos.Eof()) {
            if (aplicacion.EnRango()) {
                articulos.Edit();
                aplicacion.Cambiar(tasa);
                articulos.Post();
            }
            // Counts the articles outside the range too, so the progress measures the walk against
            // total and not the number of prices changed.
            ++hechos;
            if (progreso) progreso(hechos, total);
            articulos.Next();
        }
    } catch (...) {
        hecho = false;
        // Only the record still being edited is dropped; those already posted stay changed.
        platform::guarded([&] {
            if (articulos.Active() && (platform::isEditState(articulos.State()))) articulos.Cancel();
        });
    }
    // Each step has its own guard, so a failing close does not keep the following ones from being
    // tried. The shared mode comes back only after the article table's close.
    platform::guarded([&] { articulos.Close(); });
    platform::guarded([&] { familias.Close(); });
    platform::guarded([&] { articulos.SetExclusive(false); });
    return hecho;
}

}  // namespace masters
