#pragma once
// The address labels both Tprn_eticli and Tprn_etiprv print: Letter portrait, two columns
// with no space between them filled down then across, nine labels a column; each label the
// party's name, address, town, post code and province. No header, logo or printer of its
// own: the preview's printer setup chooses where it prints.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class Tprn_etiquetas : public report::Report {
public:
    // `tabla`: the table name the fields are qualified with.
    Tprn_etiquetas(engine::TDvDbf& table, const QString& titulo, const QString& tabla);
    ~Tprn_etiquetas() override;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace reports::forms
