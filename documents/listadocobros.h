#pragma once
// What the two list reports of the pending collections share: Letter portrait, the list
// header, five columns with the sale as "number/kind", and the amounts and their sum in
// "##,###,##0.00".
#include <QString>
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace documents::forms {

struct ColumnasCobros {
    QString tabla;   // the source's name in the sum's expression
    QString titulo;  // page title
    QString fecha, tituloFecha;
    QString importe1, titulo1;  // fourth column
    QString importe2, titulo2;  // fifth column
    QString suma;               // the summary expression, under the column it sums
    bool sumaEnQuinta = true;
};

class TListadoCobros : public report::Report {
public:
    TListadoCobros(engine::TDvDbf& tabla, const QString& trabajo, const ColumnasCobros& c);
    ~TListadoCobros() override;

private:
    engine::TDvDbf& tabla_;
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace documents::forms
