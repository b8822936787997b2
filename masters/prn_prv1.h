#pragma once
// Tprn_proveedores1: the record sheet of the suppliers table's records as they stand (the
// supplier form filters it to the current supplier).
#include <QString>
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace masters::forms {

class Tprn_proveedores1 : public report::Report {
public:
    explicit Tprn_proveedores1(engine::TDvDbf& table);
    ~Tprn_proveedores1() override;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

// The fields a supplier and a client sheet share, from the band's top, the name under
// `nameCaption`; answers the top (mm) of the next free line.
double FichaTercero(report::Band& band, report::RecordSource* source, const QString& nameCaption);
// The notes at `top`, stretching the band.
void NotasTercero(report::Band& band, report::RecordSource* source, double top);

}  // namespace masters::forms
