#pragma once
// What the three article label layouts (Tlabel_eti, Tlabel_art, Tlabel_super) share: Letter
// portrait, two labels across with no space between them, filled down then across, one
// label per record, no header, footer or summary, nothing printed when there is no record,
// and the printer chosen in the preview. Each layout places its own texts.
//
// A layout starts on the article table; the form that prints picked articles or import
// lines points it at its own table. The price prints in the display format of the field it
// is bound to: three decimals from the article table, two from the work tables.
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

class EtiquetaArticulo : public report::Report {
public:
    ~EtiquetaArticulo() override;

    // The layout and its data fields pointed at `tabla` (named `nombre` for qualified
    // fields), the price read from `precio`.
    void Enlazar(engine::TDvDbf& tabla, const QString& nombre, const QString& precio);

    // The price field (PsQRDBText4).
    report::DataField* Precio() const { return precio_; }

protected:
    // `alto`: the label's height; `izquierda`: the sheet's left margin.
    EtiquetaArticulo(engine::TDvDbf& articulos, double alto, double izquierda);

    // A data text of the label, 10 pt bold unless said, one line clipped to its width.
    report::DataField& texto(const QString& nombre, const QString& campo, double left, double top, double width,
                             double puntos = 10);
    // A caption, regular 10 pt unless said (bold with a size).
    report::Label& rotulo(const QString& nombre, const QString& caption, double left, double top, double width,
                          double puntos = 10, bool negrita = false);
    // The price right-aligned between `left` and `right`, followed by "€" at `euroLeft`.
    void precio(double left, double right, double top, double euroLeft, double euroTop, double puntos);

private:
    engine::TDvDbf* tabla_;
    std::unique_ptr<report::DataSetSource> source_;
    report::DataField* precio_ = nullptr;
};

}  // namespace reports::forms
