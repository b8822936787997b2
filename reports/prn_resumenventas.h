#pragma once
// What the eight sales-summary layouts share (the cash sales' Tprn_r_Ctdo*, the credit
// sales' Tprn_r_Cdto*): Letter with 10 mm margins, the logo at the top left of the page
// header, "Fecha Emisión :" and "Página " at the top right, the title `titulo` set by the
// form, bold column headings, 8 pt detail lines, the page header on the first page and the
// footer on the last; nothing prints when no sale passes. A layout is a table of columns:
// each layout class only names its own.
//
// Amounts print in the shop's format, thousands and two decimals. "Base" (`Qbase`) is the total less the four taxes,
// the net after discount, and its sum `Q_Base` the sum of the totals less the sums of the
// taxes; the sums are the report layer's sum(...) in its fixed-point money type.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class ResumenVentas : public report::Report {
public:
    // What a detail column prints.
    enum class Contenido {
        Campo,    // a field of the source (`campo`), amounts through the mask
        Contado,  // the fixed text "CLIENTE DE CONTADO"
        Base,     // the expression `Qbase`
        Marca,    // a label the row event fills (`lb_dto`, `lb_facturado`)
    };
    struct Columna {
        const char* titulo;  // heading; none for an untitled column
        const char* nombre;  // the element's name
        Contenido contenido;
        const char* campo;
        double ancho;                  // mm
        bool importe;                  // right-aligned through the amount mask
        const char* rotulo = nullptr;  // the heading label's name (lb_iva1 ..); generated when none
        bool derecha = false;          // right-aligned without a mask (codes and numbers)
    };
    // Where the sums go: the summary band once, or a footer after each group.
    enum class Sumas { Resumen, Grupo };
    struct Diseno {
        QString titulo;  // report title
        bool apaisado;
        std::vector<Columna> columnas;
        Sumas sumas;
        // The group key ("TEMP_Z.FCOBRO", "TB_CTDO_CAB.FPAGO") and the fields its head prints;
        // no group when the key is empty.
        QString grupo;
        std::vector<const char*> cabezaGrupo;
    };
    ~ResumenVentas() override;

    // The logo loads only while this is on (the form's "Sin Logotipo" not ticked).
    bool ImprimirLogotipo = true;
    // The heading `titulo` of the page header.
    void Titulo(const QString& texto);
    // The tax headings lb_iva1 .. lb_iva4 by the regime letter ("P", "C", "I") and the
    // slots' rates (percent x 10,000); under any other letter they keep "Base".
    void Impuestos(char regimen, const std::array<std::int64_t, 4>& tasas);

    report::ImageElement* QRImage1;

protected:
    // `nombreTabla`: the name qualified field names use ("TB_CTDO_CAB", "TEMP_Z").
    ResumenVentas(engine::TDvDbf& tabla, const QString& nombreTabla, const Diseno& diseno);

    // The column lists the layouts share.
    static Columna numero(const char* titulo);
    static Columna factura(const char* titulo);
    static Columna cliente(bool credito, double ancho);
    static Columna vendedor(const char* titulo);
    static Columna cobro(const char* titulo, const char* campo = "FCOBRO");
    static Columna fecha();
    static Columna hora();
    static Columna base();
    // `delante`, the four tax columns (headed "Base" until the form sets them), then `detras`.
    static std::vector<Columna> desglosado(std::vector<Columna> delante, const std::vector<Columna>& detras);
    static Columna total();
    static Columna marcaDto();        // "Dto.": "*" on a sale with a discount
    static Columna marcaFacturado();  // untitled: "S" or "N", invoiced or not
    static Columna abonado();         // "Abonado": the payment's part of the sale
    static Columna situacion();       // untitled: "*" on a sale paid with two methods

private:
    void antesDeFila(report::BandEvent& e);

    std::unique_ptr<report::DataSetSource> fuente_;
    report::Label* dto_ = nullptr;
    report::Label* facturado_ = nullptr;
};

}  // namespace reports::forms
