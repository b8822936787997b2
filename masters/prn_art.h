#pragma once
// Tprn_Articulos: "Relación de Artículos", one line per record of the table as it stands
// (filter and order included): the code, the description and both references of each article.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace masters::forms {

class Tprn_Articulos : public report::Report {
public:
    explicit Tprn_Articulos(engine::TDvDbf& table);
    ~Tprn_Articulos() override;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace masters::forms
