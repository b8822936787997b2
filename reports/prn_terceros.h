#pragma once
// The party listing both Tprn_clientes and Tprn_proveedores print: Letter landscape, a page
// header with the logo, the heading, the issue date and the page number, and one detail of
// three lines per party (name, NIF and code; address, phone and fax; post code, town and
// province). The two differ only in what `Diseno` holds.
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class Tprn_terceros : public report::Report {
public:
    struct Diseno {
        QString titulo;         // report title
        QString tabla;          // table name the fields are qualified with
        QString cabecera;       // heading of the page header
        double cabeceraLeft;    // its left edge, mm
        double logoLeft;        // the logo's left edge, mm
        QString fecha;          // text before the issue date
        double domicilioWidth;  // 0: the address runs to its text's length
    };
    Tprn_terceros(engine::TDvDbf& table, const Diseno& diseno);
    ~Tprn_terceros() override;

    report::ImageElement* QRImage1;

private:
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace reports::forms
