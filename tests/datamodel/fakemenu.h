/*
 * Feeds settings to the code under test from public fields, which a test can change at any time
 * because each getter reads its field anew. Messages passed to MD are not displayed but collected
 * in shown, in call order, so a test can check them afterwards.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/udatos_settings.h"

namespace testsupport {

// The main window's settings as a test sets them.
class FakeMenu : public TMenuSettings {
public:
    std::string dirDatos = "/shop/Datos";
    std::string dirRed;
    int ano = 2014;
    std::string opciones = std::string(30, 'N');
    std::string idxTicket = "-1";
    // Percentages times 10000: 210000 is 21 %.
    std::array<std::int64_t, 4> tipos = {210000, 100000, 40000, 0};
    std::string modo = "C";
    std::vector<std::string> shown;

    std::string DirDatos() const override { return dirDatos; }
    std::string DirRed() const override { return dirRed; }
    int AnoTrabajo() const override { return ano; }
    std::array<std::int64_t, 4> TiposIva() const override { return tipos; }
    std::string ModoPrecios() const override { return modo; }
    std::string OpcionesGenerales() const override { return opciones; }
    std::string IdxImpresoraTicket() const override { return idxTicket; }
    void MD(const std::string& text) override { shown.push_back(text); }
};

}  // namespace testsupport
