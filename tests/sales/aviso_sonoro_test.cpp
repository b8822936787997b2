// A screen's alert: the sound file when one is set, the tones otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/events.h"
#include "sales/avisosonoro.h"

namespace {

// Stands in for the sound player and the beep hook while it lives, so a test reads back what would
// have sounded.
struct Oido {
    std::vector<std::string> ficheros;
    std::vector<unsigned> tonos;
    Oido()
    {
        sales::SetReproductorAviso({[this](const std::string& f) { ficheros.push_back(f); }, [] {}});
        platform::setBeepHook([this](unsigned f, int) { tonos.push_back(f); });
    }
    // Both hooks hold this object's address, so they must go before it does; a copy's end would
    // clear them early.
    ~Oido()
    {
        sales::SetReproductorAviso({});
        platform::setBeepHook(nullptr);
    }
    Oido(const Oido&) = delete;
    Oido& operator=(const Oido&) = delete;
};

}  // namespace

TEST(alertsound, TheSoundFilePlaysInsteadOfTheTones)
{
    Oido oido;
    sales::SonarAviso("aviso.wav", 900, 10);
    EXPECT_EQ(oido.ficheros, std::vector<std::string>{"aviso.wav"});
    EXPECT_TRUE(oido.tonos.empty());
}

TEST(alertsound, WithoutASoundFileTheTonesSound)
{
    Oido oido;
    sales::SonarAviso("", 900, 10);
    EXPECT_TRUE(oido.ficheros.empty());
    EXPECT_EQ(oido.tonos, std::vector<unsigned>(10, 900));
    sales::SonarAviso("", 1000, 1);
    // The list keeps growing over both calls: 10 tones at 900 and 1 at 1000 make 11.
    EXPECT_EQ(oido.tonos.size(), 11u);
    EXPECT_EQ(oido.tonos.back(), 1000u);
}
