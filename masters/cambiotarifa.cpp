#include "masters/cambiotarifa.h"

#include <cstdlib>

#include "engine/ucommon.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace masters {

namespace {
std::string recortar(const std::string& t)
{
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

std::string tarifa(int k, bool conImpuestos)
{
    if (k == 0) return conImpuestos ? "PVP0_EU" : "PVP_EU";
    return (conImpuestos ? "PVP" : "PVPN") + std::to_string(k) + "_EU";
}

// The engine's raising of errors as it was before the change, put back on every exit.
class ErroresApagados {
public:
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
    f.base = c.base == 6 ? (c.conImpuestos ? "COSTOI_EU" : "COSTO_EU") : tarifa(c.base, c.conImpuestos);
    return f;
}

std::optional<double> LeerNumero(const std::string& text)
{
    std::string t = recortar(text);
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
    if (c.rango == CambioTarifa::Rango::Referencias) return recortar(c.desde) > recortar(c.hasta);
    const std::optional<double> desde = LeerNumero(c.desde), hasta = LeerNumero(c.hasta);
    if (!desde || !hasta) return std::nullopt;
    return *desde > *hasta;
}

bool EnRango(const CambioTarifa& c, engine::TDvDbf& a)
{
    switch (c.rango) {
    case CambioTarifa::Rango::Todos: return true;
    case CambioTarifa::Rango::Familias:
    case CambioTarifa::Rango::Codigos: {
        const double v = static_cast<double>(
            a.FieldByName(c.rango == CambioTarifa::Rango::Familias ? "FAMILIA" : "CODIGO").AsInteger());
        return LeerNumero(c.desde).value_or(0) <= v && v <= LeerNumero(c.hasta).value_or(0);
    }
    case CambioTarifa::Rango::Referencias: {
        // std::string compares bytes as unsigned: the code order of the engine's texts.
        const std::string ref = recortar(a.FieldByName("REFERENCIA").AsString());
        return recortar(c.desde) <= ref && ref <= recortar(c.hasta);
    }
    }
    return false;
}

void CambiarPrecio(const CambioTarifa& c, engine::TDvDbf& a, const std::function<double(long long)>& tasa)
{
    const CamposTarifa f = Campos(c);
    const double base = a.FieldByName(f.base).AsFloat();
    const double cambio = c.porcentaje / 100 * base;
    const double nuevo = c.bajar ? base - cambio : base + cambio;
    const double rate = tasa(a.FieldByName("IVA").AsInteger());
    a.FieldByName(f.destino).SetAsFloat(nuevo);
    a.FieldByName(f.gemelo).SetAsFloat(c.conImpuestos ? nuevo / (1 + rate / 100) : nuevo + nuevo * rate / 100);
}

bool AplicarTarifa(const CambioTarifa& c, engine::TDvDbf& articulos, engine::TDvDbf& familias,
                   const std::function<double(long long)>& tasa, const std::function<void(int, int)>& progreso)
{
    const ErroresApagados apagados;
    bool hecho = true;
    try {
        int hechos = 0;
        if (progreso) progreso(hechos, 0);
        familias.SetHideDeletedRecs(true);
        familias.Open();
        articulos.SetHideDeletedRecs(true);
        articulos.SetExclusive(true);
        articulos.Open();
        // With the engine's errors only recorded an open refused may leave the table shut
        // without raising: nothing is walked then either.
        if (!articulos.Active()) platform::Abort();
        const int total = articulos.RecCount();
        articulos.First();
        while (!articulos.Eof()) {
            if (EnRango(c, articulos)) {
                articulos.Edit();
                CambiarPrecio(c, articulos, tasa);
                articulos.Post();
            }
            ++hechos;
            if (progreso) progreso(hechos, total);
            articulos.Next();
        }
    } catch (...) {
        hecho = false;
        platform::guarded([&] {
            if (articulos.Active() && (articulos.State() == platform::DataSetState::Edit ||
                                       articulos.State() == platform::DataSetState::Insert))
                articulos.Cancel();
        });
    }
    platform::guarded([&] { articulos.Close(); });
    platform::guarded([&] { familias.Close(); });
    platform::guarded([&] { articulos.SetExclusive(false); });
    return hecho;
}

}  // namespace masters
