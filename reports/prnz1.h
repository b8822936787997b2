#pragma once
// Tprn_z1: the accountant's per-day summary of one work table ("datos_z1.dbf" or
// "datos_z2.dbf"): Letter portrait, the logo "VENDARX.JPG", "Fecha Emisión :" and "Página ",
// the title, one row of captions, one line a day (the day, the total base, the four bases,
// the four taxes and the total) and the sums of every amount column, every amount in the
// shop's format with thousands and two decimals.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class Tprn_z1 : public report::Report {
public:
    explicit Tprn_z1(engine::TDvDbf& dias);
    ~Tprn_z1() override;

    // The heading `titulo`, and the captions base1 .. base4 (`prefijoBase` + rate + "%") and
    // iva1 .. iva4 ("Iva " + rate + "%") from the rates (percent x 10,000).
    void Titulos(const QString& titulo, const QString& prefijoBase, const std::array<std::int64_t, 4>& tasas);

    report::ImageElement* QRImage1;

private:
    std::unique_ptr<report::DataSetSource> fuente_;
};

}  // namespace reports::forms
