#pragma once
// TprnPuntos: the clients' points as the points list filters them, one line per client
// with its code, name and balance.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace masters::forms {

class TprnPuntos : public report::Report {
public:
    explicit TprnPuntos(engine::TDvDbf& table);
    ~TprnPuntos() override;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace masters::forms
