#pragma once
// Tprn_clientes1: the record sheet of the clients table's records as they stand (the
// client form filters it to the current client): the supplier sheet's fields and the
// client's tariff, discount, payment method, bank account, surcharge and exemption.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace masters::forms {

class Tprn_clientes1 : public report::Report {
public:
    explicit Tprn_clientes1(engine::TDvDbf& table);
    ~Tprn_clientes1() override;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace masters::forms
