#pragma once
// Tprn_Familias: "Relación de Familias (Artículos)", one line per record of the table as it
// stands (filter and order included), a "*" beside a record marked deleted.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace masters::forms {

class Tprn_Familias : public report::Report {
public:
    explicit Tprn_Familias(engine::TDvDbf& table);
    ~Tprn_Familias() override;

private:
    engine::TDvDbf& table_;
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace masters::forms
