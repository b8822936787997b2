#pragma once
// The data module's settings as the benchmarks run it without the main window: a data
// folder and a work year, the Spanish rates, prices with taxes, every option off, no ticket
// printer and messages dropped.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "datamodel/udatos_settings.h"

namespace benchajustes {

class Ajustes : public TMenuSettings {
public:
    Ajustes(std::string datos, int ano) : datos_(std::move(datos)), ano_(ano) {}
    std::string DirDatos() const override { return datos_; }
    std::string DirRed() const override { return ""; }
    int AnoTrabajo() const override { return ano_; }
    std::array<std::int64_t, 4> TiposIva() const override { return {210000, 100000, 40000, 0}; }
    std::string ModoPrecios() const override { return "C"; }
    std::string OpcionesGenerales() const override { return std::string(30, 'N'); }
    std::string IdxImpresoraTicket() const override { return "-1"; }
    void MD(const std::string&) override {}

private:
    std::string datos_;
    int ano_;
};

}  // namespace benchajustes
