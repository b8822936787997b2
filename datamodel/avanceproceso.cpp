#include "datamodel/avanceproceso.h"

#include <cstddef>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "platform/core/exceptions.h"

namespace datamodel {

namespace {

// The record as it lies in the file, in the machine's byte order (the data folder's
// desktops share one architecture, as with the stock journal).
struct Registro {
    std::uint8_t estado;  // 1 running, 0 idle
    std::uint8_t relleno[7];
    std::uint64_t huella;
    std::int32_t fase;
    std::int32_t relleno2;
    std::int64_t indice;
    std::int64_t codigo;
    double antes;
    char referencia[32];  // zero-filled past the text
    std::uint32_t suma;   // FNV-1a of every byte before it
    std::uint32_t relleno3;
};
static_assert(std::is_trivially_copyable_v<Registro> && offsetof(Registro, suma) == 80 && sizeof(Registro) == 88,
              "the record's layout is the file's");
constexpr std::size_t kLargo = sizeof(Registro);
// The run's claim lies far past the record, where no read or write reaches.
constexpr std::uint64_t kReclamo = 0x100000;

std::uint32_t suma(const Registro& r)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < offsetof(Registro, suma); ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

std::optional<PasoAvance> leer(const Registro& r)
{
    if (r.estado != 1 || r.suma != suma(r)) return std::nullopt;
    return PasoAvance{r.huella, r.fase,  r.indice,
                      r.codigo, r.antes, std::string(r.referencia, strnlen(r.referencia, sizeof r.referencia))};
}

}  // namespace

void Huella::bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
}

Huella& Huella::operator<<(const std::string& texto)
{
    *this << static_cast<std::int64_t>(texto.size());
    bytes(texto.data(), texto.size());
    return *this;
}

Huella& Huella::operator<<(std::int64_t numero)
{
    bytes(&numero, sizeof numero);
    return *this;
}

Huella& Huella::operator<<(double numero)
{
    bytes(&numero, sizeof numero);
    return *this;
}

AvanceProceso::AvanceProceso(std::string carpetaDatos, const char* nombre) : ruta_(std::move(carpetaDatos) + "/" + nombre) {}

// The claim goes with the file; a record still running stays so for the next run.
AvanceProceso::~AvanceProceso() { file_.close(); }

bool AvanceProceso::Tomar()
{
    if (!file_.isOpen() && file_.open(ruta_, platform::fmode::kSharedReadWrite) != 0) {
        // Created without emptying: another desktop may have created and written it meanwhile.
        {
            const std::ofstream crear(ruta_, std::ios::binary | std::ios::app);
        }
        if (file_.open(ruta_, platform::fmode::kSharedReadWrite) != 0)
            throw platform::Exception("No se puede abrir el registro de avance " + ruta_);
    }
    if (file_.lock(kReclamo, 1) != 0) return false;
    tomado_ = true;
    Registro r{};
    anterior_.reset();
    if (file_.size() >= static_cast<std::int64_t>(kLargo) && file_.readAt(0, &r, kLargo) == 0) anterior_ = leer(r);
    return true;
}

std::optional<bool> AvanceProceso::TomarSiExiste()
{
    if (!file_.isOpen() && file_.open(ruta_, platform::fmode::kSharedReadWrite) != 0) return std::nullopt;
    return Tomar();
}

void AvanceProceso::propio() const
{
    if (!tomado_) throw platform::Exception("El registro de avance " + ruta_ + " no es de este puesto");
}

void AvanceProceso::escribir(const void* bytes)
{
    propio();
    if (file_.writeAt(0, bytes, kLargo) != 0)
        throw platform::Exception("No se puede escribir el registro de avance " + ruta_);
}

void AvanceProceso::Anotar(const PasoAvance& paso)
{
    Registro r{};
    if (paso.referencia.size() >= sizeof r.referencia)
        throw platform::Exception("Referencia demasiado larga para el registro de avance: " + paso.referencia);
    r.estado = 1;
    r.huella = paso.huella;
    r.fase = paso.fase;
    r.indice = paso.indice;
    r.codigo = paso.codigo;
    r.antes = paso.antes;
    std::memcpy(r.referencia, paso.referencia.data(), paso.referencia.size());
    r.suma = suma(r);
    escribir(&r);
}

void AvanceProceso::Terminar()
{
    const Registro libre{};
    escribir(&libre);
    anterior_.reset();
}

void AvanceProceso::Confirmar()
{
    propio();
    if (file_.commit() != 0) throw platform::Exception("No se puede guardar en el disco el registro de avance " + ruta_);
}

}  // namespace datamodel
