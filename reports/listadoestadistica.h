#pragma once
// What the two listings of the article statistics file share: the statistics table as the
// source ("TB_ESTADISTICA"), a Letter page with 10 mm margins and the header of both (logo,
// issue date, page number, heading, a line below), the texts placed by their left edge or
// by the edge they end at, and the units' mask, which follows the option of quantities with
// decimals at each article.
#include <QString>
#include <memory>

#include "engine/udvfds.h"
#include "platform/qt/report.h"
#include "platform/qt/reportdataset.h"

namespace reports::forms {

class ListadoEstadistica : public report::Report {
public:
    ~ListadoEstadistica() override;

    report::ImageElement* QRImage1;

    // "##,##0.00" with decimals, "#,###,##0" without.
    static QString MascaraUnidades(bool decimales);

protected:
    // Where the page header's texts stand: the right edge of the issue date and of the page
    // number with their tops, and the heading's corner.
    struct Cabecera {
        bool apaisado;
        double fechaDerecha, fechaTop, paginaDerecha, paginaTop, tituloLeft, tituloTop;
    };
    ListadoEstadistica(engine::TDvDbf& tabla, const Cabecera& cabecera);

    // A field of the table in the detail; `derecha`: right-aligned, its box ending at `x`,
    // otherwise starting there.
    report::DataField& campo(const char* field, double x, double top, bool derecha, double size = 8,
                             const QString& mask = {});
    // A text of `band`; `derecha` as for the fields.
    report::Label& rotulo(report::Band& band, const char* nombre, double x, double top, const QString& texto,
                          double size = 8, bool bold = false, bool derecha = false);
    // A sum of the summary band, its box ending at `derecha`.
    report::ExprField& suma(const char* nombre, double derecha, double top);

    engine::TDvDbf& tabla() const { return tabla_; }
    // The units fields of the detail take the mask of the option as it stands.
    void mascarasUnidades();

private:
    engine::TDvDbf& tabla_;
    std::unique_ptr<report::DataSetSource> source_;
};

}  // namespace reports::forms
