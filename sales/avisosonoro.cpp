#include "sales/avisosonoro.h"

#include <utility>

namespace sales {

namespace {
ReproductorAviso& reproductor()
{
    static ReproductorAviso r;
    return r;
}
}  // namespace

void SetReproductorAviso(ReproductorAviso r) { reproductor() = std::move(r); }

void EmpezarAviso(const std::string& fichero)
{
    if (reproductor().empezar) reproductor().empezar(fichero);
}

void PararAviso()
{
    if (reproductor().parar) reproductor().parar();
}

}  // namespace sales
