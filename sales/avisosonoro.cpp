/*
 * Passes the counter's alert to the one player installed for the whole program, or sounds tones
 * when no file is given.
 */
#include "sales/avisosonoro.h"

#include <utility>

#include "datamodel/bleeper.h"

namespace sales {

namespace {
ReproductorAviso& reproductor()
{
    // Created on first use with both functions empty, so calls made before a player is installed
    // do nothing.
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

void SonarAviso(const std::string& fichero, int frecuencia, int veces)
{
    if (!fichero.empty()) {
        EmpezarAviso(fichero);
        return;
    }
    for (int i = 0; i < veces; ++i) Bleep(static_cast<unsigned short>(frecuencia), 100);
}

}  // namespace sales
