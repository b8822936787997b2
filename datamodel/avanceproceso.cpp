#include "datamodel/avanceproceso.h"

#include <cstring>
#include <fstream>

#include "platform/core/exceptions.h"

namespace datamodel {

namespace {

// Record layout (little-endian): state (1 running), -(7), fingerprint (8), stage (4), -(4),
// item (8), article (8), stock before (8), reference (32, zero-filled), checksum of the
// bytes before it (4).
constexpr std::size_t kLargo = 100;
constexpr std::size_t kReferencia = 64, kLargoReferencia = 32;
constexpr std::size_t kSuma = kReferencia + kLargoReferencia;
static_assert(kSuma + 4 == kLargo, "the checksum ends the record");
// The run's claim lies far past the record, where no read or write reaches.
constexpr std::uint64_t kReclamo = 0x100000;

template <class T> void poner(std::uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }
template <class T> T tomar(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t suma(const std::uint8_t* p)
{
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < kSuma; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

std::optional<PasoAvance> leer(const std::uint8_t* s)
{
    if (s[0] != 1 || tomar<std::uint32_t>(s + kSuma) != suma(s)) return std::nullopt;
    PasoAvance p;
    p.huella = tomar<std::uint64_t>(s + 8);
    p.fase = tomar<std::int32_t>(s + 16);
    p.indice = tomar<std::int64_t>(s + 24);
    p.codigo = tomar<std::int64_t>(s + 32);
    p.antes = tomar<double>(s + 40);
    const char* c = reinterpret_cast<const char*>(s + kReferencia);
    p.referencia.assign(c, strnlen(c, kLargoReferencia));
    return p;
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
        std::ofstream(ruta_, std::ios::binary | std::ios::app);
        if (file_.open(ruta_, platform::fmode::kSharedReadWrite) != 0)
            throw platform::Exception("No se puede abrir el registro de avance " + ruta_);
    }
    if (file_.lock(kReclamo, 1) != 0) return false;
    tomado_ = true;
    std::uint8_t s[kLargo] = {};
    anterior_.reset();
    if (file_.size() >= static_cast<std::int64_t>(kLargo) && file_.readAt(0, s, kLargo) == 0) anterior_ = leer(s);
    return true;
}

void AvanceProceso::escribir(const std::uint8_t* bytes)
{
    if (!tomado_) throw platform::Exception("El registro de avance " + ruta_ + " no es de este puesto");
    if (file_.writeAt(0, bytes, kLargo) != 0)
        throw platform::Exception("No se puede escribir el registro de avance " + ruta_);
}

void AvanceProceso::Anotar(const PasoAvance& paso)
{
    if (paso.referencia.size() >= kLargoReferencia)
        throw platform::Exception("Referencia demasiado larga para el registro de avance: " + paso.referencia);
    std::uint8_t s[kLargo] = {};
    s[0] = 1;
    poner(s + 8, paso.huella);
    poner(s + 16, paso.fase);
    poner(s + 24, paso.indice);
    poner(s + 32, paso.codigo);
    poner(s + 40, paso.antes);
    std::memcpy(s + kReferencia, paso.referencia.data(), paso.referencia.size());
    poner(s + kSuma, suma(s));
    escribir(s);
}

void AvanceProceso::Terminar()
{
    const std::uint8_t libre[kLargo] = {};
    escribir(libre);
    anterior_.reset();
}

}  // namespace datamodel
