#pragma once
// What the article and tariff listings (Tprn_Articulos1*, Tprn_Articulos2*) share: Letter
// portrait with 10 mm margins, a page header with the logo, the heading, the issue date and
// the page number, the silver family line of the grouped layouts, and the photograph each
// article prints with on the photograph layouts. Each layout adds its own columns.
//
// The layouts walk the article table, or (the picked articles of the article listing) the
// work table "datos_tmp.dbf"; the columns the work table lacks then read the article the
// row names, sought in the article table for each row.
#include <QString>
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class ListadoArticulos : public report::Report {
public:
    struct Diseno {
        QString titulo;    // report title
        QString cabecera;  // heading of the page header
        double logoLeft, logoWidth, logoHeight;
        double titulosTop;  // top of the column titles in the page header
        bool familias;      // a silver line heads each family
    };
    ~ListadoArticulos() override;

    // The designs of the two listings: the article listing ("Relación de Artículos") and
    // the tariff listing, whose grouped layouts take the smaller logo and another title.
    static Diseno Relacion(bool familias, bool fotos);
    static Diseno Tarifas(bool familias);

    report::ImageElement* QRImage1;
    report::ImageElement* gtQRImage1 = nullptr;  // the photograph, on the photograph layouts
    report::DataField* qrfoto = nullptr;         // the picture's path (printed on one layout only)

    // The picked articles: the detail walks `tabla` (the work table) and the fields named
    // here read it; every other column reads the article of the row's code.
    void PorSeleccion(engine::TDvDbf& tabla, const QStringList& campos);

protected:
    ListadoArticulos(engine::TDvDbf& articulos, const Diseno& diseno);

    // The article listing's five columns, titles in the page header (`mascaraMargen`: the
    // margin printed through "#,###,###").
    void columnasRelacion(double alto, bool mascaraMargen);
    // Its photograph block: description, then reference, secondary reference, code and price,
    // and the photograph; `rutaImpresa`: the picture's path printed on the last line.
    void bloqueRelacion(double alto, double fotoLeft, double fotoWidth, double fotoHeight, bool rutaImpresa);
    // The tariff listing's five columns; the cost title is `lb_costo`, named and worded as
    // the layout says.
    void columnasTarifa(double alto, const QString& nombreCosto, const QString& costo, const QString& venta);
    // Its photograph block: description, reference, then cost and price; no margin.
    void bloqueTarifa(double alto, double fotoLeft, double fotoWidth, double fotoHeight);

    // A detail column of the article table and a title (in the page header) or detail label.
    report::DataField& campo(const QString& nombre, const QString& field, double left, double top, double width,
                             const QString& mask = {}, bool derecha = false);
    report::Label& rotulo(const QString& nombre, double left, double top, double width, const QString& texto,
                          bool enCabecera, bool derecha = false);
    // The photograph, loaded before each article from its FOTO.
    void foto(double left, double top, double width, double height);
    // The article table as the layout reads it (group heads and sums name its fields).
    report::RecordSource* fuente() const;

private:
    void antesDeArticulo(report::BandEvent& e);

    double titulosTop_;
    engine::TDvDbf& tabla_;
    std::unique_ptr<report::DataSetSource> articulos_;
    std::unique_ptr<report::DataSetSource> seleccion_;
    engine::TDvDbf* tablaSeleccion_ = nullptr;
    std::vector<report::DataField*> deArticulo_;  // columns that read the article table
};

}  // namespace reports::forms
