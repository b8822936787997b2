#pragma once
// The invoice of a client's delivery notes or cash tickets on paper: a title band with the
// company, the client and the number line; a page header from the second page on; each note
// under its own heading with its lines; and the tax summary at the foot of the last page. Each
// paper and kind of invoice is a member built from a TModeloFactura; the invoicing form fills
// the settable parts (TPartesFactura) before preparing it.
#include <QString>
#include <memory>

#include "documents/entorno.h"
#include "platform/qt/report.h"

namespace documents {

// The tables an invoice prints from, as record sources. The layout walks the notes and their
// lines and only reads the rest where the invoicing form left them.
struct TFuentesFactura {
    // The invoice's notes (TB_CDTO_CAB or TB_CTDO_CAB), limited to this invoice.
    report::RecordSource* notas = nullptr;
    // The lines of the current note (TB_CDTO_DET or TB_CTDO_DET).
    report::RecordSource* lineas = nullptr;
    // The invoice (TB_FAC_CDTO or TB_FAC_CTDO) with its payment method and account.
    report::RecordSource* factura = nullptr;
    // TB_CLIENTES on the invoice's client.
    report::RecordSource* clientes = nullptr;
    // TB_CONTROL on the work year.
    report::RecordSource* control = nullptr;
};

}  // namespace documents

namespace documents::forms {

struct TPiezasFactura;

// What sets one member apart.
struct TModeloFactura {
    enum class Papel { A4, Carta, A5 };
    Papel papel = Papel::A4;
    // The A5 members: no company block or page pictures, the client's telephone and fax only
    // when not 0, and the totals as a summary after the last line, set down at the foot of
    // the last page; their design zoom gives the single total's height.
    double zoomDiseno = 120;
    bool margenesLateralesCero = false;  // the invoicing form sets the side margins to 0
    bool credito = true;                 // series SerieFA; cash twins: SerieFS
    QString tituloTrabajo = QStringLiteral("Factura de Crédito");
    QString textoNota = QStringLiteral("Albarán nº");
    QString textoDtos = QStringLiteral("Dtos.Incl.");
    bool columnaTipo = true;   // the rate column and its heading
    bool logoCabecera = true;  // the logo again on the page header
    bool fotoPie = true;       // "vendaro_pie.jpg" at the foot of the page
    bool exento = true;        // "Factura Exenta de Impuestos"
    // Without the breakdown the cash twins turn off only the slots and the discount total; the
    // invoicing form turns off the rest.
    bool totalUnicoSoloRanuras = false;
    // The discount total over net prices; gross prices always take the gross expression.
    QString dtosNetos = QStringLiteral("sum(cantidad *DTO_eu)");
};

// What the invoicing form fills before preparing.
struct TPartesFactura {
    QString titulo = QStringLiteral("Factura");  // "Factura Rectificativa" for a negative total
    bool cantidadConDecimales = false;           // position 7 of the options
    bool preciosConImpuesto = true;
    int opcionImpresion = 0;  // 0 all, 1 without prices, 2 without the note headings
    bool desglosar = true;    // "Desglosar Impuestos"
};

class TFacturaVenta : public report::Report {
public:
    TFacturaVenta(const TModeloFactura& modelo, const TFuentesFactura& fuentes, TEntorno entorno);
    ~TFacturaVenta() override;

    // Fills the settable parts as the invoicing forms do.
    void Ajustar(const TPartesFactura& partes);
    // The height of the A5 members' totals with the breakdown off: 40 design pixels.
    double AlturaTotalUnicoA5() const;

    // The invoicing form's print option and "Desglosar Impuestos", read while the layout runs.
    int OpcionImpresion = 0;
    bool Desglosar = true;

    const TModeloFactura& modelo() const { return modelo_; }

private:
    void construirPagina();
    void construirTitulo();
    void construirCabecera();
    void construirEmpresa(report::Band& b, double top);
    void construirCliente(report::Band& b, double left, double top);
    void construirNumero(report::Band& b, double top, const QString& sufijo, int cual);
    void construirColumnas(report::Band& b, double top, const QString& sufijo, int cual);
    void construirNotas();
    void construirTotales();
    void construirImagenes();
    void alEmpezar();
    void antesNumero(int cual);
    void antesTitulo();
    void antesLinea();
    void antesTotales(report::BandEvent& ev);
    QString serie() const;
    bool a5() const { return modelo_.papel == TModeloFactura::Papel::A5; }
    report::Band& bandaTotales() { return a5() ? summary() : pageFooter(); }

    TModeloFactura modelo_;
    TFuentesFactura fuentes_;
    TEntorno entorno_;
    std::unique_ptr<TPiezasFactura> p_;
};

}  // namespace documents::forms
