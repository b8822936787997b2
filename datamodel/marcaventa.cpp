#include "datamodel/marcaventa.h"

#include "engine/check.h"

namespace datamodel {

namespace {
// Sale numbers have six digits: the marks end long before the engine's lock base.
constexpr std::uint64_t kMarcaBase = 0x20000000u;
constexpr std::int64_t kMayorNumero = 999999;
}  // namespace

bool MarcaVenta::Tomar(const std::string& cabeceras, std::int64_t numero)
{
    if (numero_ == numero && cabeceras_ == cabeceras && file_.isOpen()) return true;
    Soltar();
    if (numero <= 0 || numero > kMayorNumero) return false;
    if (file_.open(cabeceras, platform::fmode::kSharedReadWrite) != 0) {
        file_.close();
        return false;
    }
    if (file_.lock(kMarcaBase + static_cast<std::uint64_t>(numero), 1) != 0) {
        file_.close();
        return false;
    }
    cabeceras_ = cabeceras;
    numero_ = numero;
    ENGINE_CHECK(file_.isOpen() && numero_ > 0, "a held sale mark has its own open of the header file");
    return true;
}

void MarcaVenta::Soltar()
{
    ENGINE_CHECK(numero_ == 0 || file_.isOpen(), "a held sale mark has its own open of the header file");
    // Closing the open releases its lock with it.
    file_.close();
    cabeceras_.clear();
    numero_ = 0;
}

}  // namespace datamodel
