#pragma once
// The alert sound of the counter: a sound file played over and over until the cashier
// answers (a reference that does not exist, an article on offer). The application
// installs the player; without one nothing plays, and the screens fall back to tones
// only when no sound file is set at all.
#include <functional>
#include <string>

namespace sales {

struct ReproductorAviso {
    std::function<void(const std::string& fichero)> empezar;  // plays the file looping
    std::function<void()> parar;
};

void SetReproductorAviso(ReproductorAviso reproductor);
void EmpezarAviso(const std::string& fichero);
void PararAviso();

// The alert of a screen: the sound file `fichero` playing over and over when one is set,
// otherwise `veces` tones of `frecuencia` Hz.
void SonarAviso(const std::string& fichero, int frecuencia, int veces);

}  // namespace sales
