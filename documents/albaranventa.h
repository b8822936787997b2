#pragma once
// The page-sized document of one counter sale (delivery note, simplified invoice): title
// block with the company, the client and the number line, a page header from the second page
// on, one detail band per line and the totals at the foot of the last page. Each paper and
// kind of sale is a member built from a TModeloAlbaran; the sale screen fills the settable
// parts (TPartesVenta) before preparing it.
#include <QString>
#include <array>
#include <memory>

#include "documents/columnasventa.h"
#include "documents/entorno.h"
#include "documents/fuentesventa.h"
#include "platform/qt/report.h"

namespace documents::forms {

struct TPiezasAlbaran;

// What sets one member apart.
struct TModeloAlbaran {
    enum class Papel { A4, Carta, A5 };
    enum class Numero { Serie, AlbaranN, FacturaN };
    enum class Empresa { Ninguna, Conmutable, Fija, Compacta };
    enum class Cliente { Ninguno, Completo, SinFaxNiDpto, Compacto };
    enum class Totales { Completos, SinTotalUnico, SoloEtiquetas };

    Papel papel = Papel::A4;
    bool credito = true;  // series SerieFA; cash: SerieFS
    QString titulo = QStringLiteral("Albarán ");
    QString tituloTrabajo = QStringLiteral("Ventas - Albarán");
    Numero numero = Numero::Serie;
    Empresa empresa = Empresa::Conmutable;
    bool codPostalEmpresaCinco = false;  // the company's postal code as five digits
    Cliente cliente = Cliente::Completo;
    bool pagos = true;
    bool fotoPie = true;
    bool tiraLateral = true;
    bool exento = true;
    Totales totales = Totales::Completos;
    QString textoDtos = QStringLiteral("Dtos. Incl.");
    QString mascaraImporte = QStringLiteral("##,###,##0.00");
    QString mascaraPvf = QStringLiteral("##,###,##0.000");
    QString mascaraTotalUnico = QStringLiteral("##,###,##0.00");
    // Print option 1 with the breakdown off leaves the single total off as well.
    bool sinTotalUnicoEnOpcion1 = false;
};

// What the sale screen fills before preparing.
struct TPartesVenta {
    bool cantidadConDecimales = false;  // position 7 of the options
    bool preciosConImpuesto = true;     // ModoPrecios "C"
    QString pago1, pago2;               // made with LineaPago
    int opcionImpresion = 0;            // 0 with prices, 1 without, 2 without prices or totals
    bool desglosar = true;              // "Desglosar Impuestos"
};

// A payment line: the method's description, " : " and the amount typed; empty when the
// amount is empty, "0" or "0,00".
QString LineaPago(const QString& formaPago, const QString& importe);

class TAlbaranVenta : public report::Report {
public:
    TAlbaranVenta(const TModeloAlbaran& modelo, const TFuentesVenta& fuentes, TEntorno entorno);
    ~TAlbaranVenta() override;

    // Fills the settable parts as the sale screens do.
    void Ajustar(const TPartesVenta& partes);
    // The height of the totals band of the A5 members: 120 design pixels with the breakdown,
    // 37 without, at the design zoom of 120 %.
    static double AlturaTotalesA5(bool desglosar);

    // The screen's "Desglosar Impuestos" choice, read while the layout runs.
    bool Desglosar = true;

    const TModeloAlbaran& modelo() const { return modelo_; }
    TColumnasDetalle columnas;

private:
    void construirPagina();
    void construirTitulo();
    void construirCabecera();
    void construirEmpresa(report::Band& b, double top);
    void construirCliente(report::Band& b, double left, double top);
    void construirTotales();
    void construirImagenes();
    report::Label* numeroEn(report::Band& b, const QString& etiqueta, const QString& textoDiseno, double top,
                            const QString& sufijo);
    void alEmpezar();
    void antesTitulo(report::BandEvent& ev);
    void antesDetalle(report::BandEvent& ev);
    void antesTotales(report::BandEvent& ev);
    void mostrarDesglose(bool desglose);
    QString serie() const;

    TModeloAlbaran modelo_;
    TFuentesVenta fuentes_;
    TEntorno entorno_;
    std::array<report::Label*, 4> titulosPrecio1_{}, titulosPrecio2_{};
    std::unique_ptr<TPiezasAlbaran> p_;
};

}  // namespace documents::forms
