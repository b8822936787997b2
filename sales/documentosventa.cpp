#include "sales/documentosventa.h"

#include <QCheckBox>
#include <QStringList>
#include <functional>
#include <memory>

#include "datamodel/fo_impre.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/eleccionalbaran.h"
#include "documents/entorno.h"
#include "documents/impresora.h"
#include "documents/prn_alb_cdo_s.h"
#include "documents/prn_f_cdto_c.h"
#include "documents/prn_f_cdto_s.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"
#include "sales/facturarventa.h"
#include "shell/menustate.h"

namespace sales::forms {

using shell::Opcion;

namespace {

QString texto(const std::string& s) { return QString::fromStdString(platform::ansiToUtf8(s)); }

// The tables of one print as record sources; they live as long as the print.
struct FuentesImpresion {
    FuentesImpresion(engine::TDvDbf& lineas, engine::TDvDbf& cabecera, engine::TDvDbf* clientes, engine::TDvDbf& control)
        : lineas_(lineas), cabecera_(cabecera), control_(control)
    {
        if (clientes) clientes_ = std::make_unique<report::DataSetSource>(*clientes);
    }
    documents::TFuentesVenta Venta() { return {&lineas_, &cabecera_, clientes_.get(), &control_}; }

    report::DataSetSource lineas_, cabecera_, control_;
    std::unique_ptr<report::DataSetSource> clientes_;
};

}  // namespace

DocumentosVenta::DocumentosVenta(shell::TMenuState& menu, bool contado, datamodel::TDM_TABLAS& dm, engine::TDvDbf& cabecera,
                                 engine::TDvDbf& lineas, std::function<bool()> tablasAbiertas,
                                 std::function<void()> filtroDetalles, QWidget* pantalla)
    : menu_(menu),
      contado_(contado),
      dm_(dm),
      cab_(cabecera),
      det_(lineas),
      tablasAbiertas_(std::move(tablasAbiertas)),
      filtroDetalles_(std::move(filtroDetalles)),
      pantalla_(pantalla)
{
}

bool DocumentosVenta::EsExento() { return !contado_ && cab_.FieldByName("exento").AsString() == "S"; }

void DocumentosVenta::VerDocumento(report::Report& r)
{
    // The company data of the work year.
    dm_.TB_CONTROL.FindExact(std::to_string(menu_.AnoTrabajo));
    report::PreparedReport paginas = r.prepare();
    paginasDocumento_ = paginas.pageCount();
    datamodel::forms::TQRStandardPreview w(std::move(paginas), &r, pantalla_);
    w.exec();
}

void DocumentosVenta::Imprimir()
{
    if (!tablasAbiertas_()) return;
    {
        datamodel::forms::TO_IMPRE o(pantalla_);
        o.setItems({QStringLiteral("Detalles Valorados"), QStringLiteral("Detalles SIN Valorar"),
                    QStringLiteral("Sin Valorar ni Totalizar")});
        o.setItemIndex(0);
        o.I_Netos->hide();
        // Leaving the box (Esc, Alt+F4, its close button) prints nothing.
        if (o.exec() != QDialog::Accepted) return;
        opcionImpresion_ = o.itemIndex();
        desgloseImpuestos_ = o.Desglosar->isChecked();
    }
    if (menu_.OpcionesGenerales.Si(Opcion::FacturacionDirecta)) {
        if (contado_) ImprimirTickets();
        else if (EsExento()) FacturaExenta();
        else FacturaConImpuestos();
        return;
    }
    filtroDetalles_();
    if (det_.IsEmpty()) return;
    const bool credito = !contado_;
    // The note's client, when the clients file has it; a client it does not have (client 0)
    // prints none rather than whichever record the file stands on.
    const bool conCliente = credito &&
                            datamodel::campos::SobreCliente(dm_.TB_CLIENTES, cab_.FieldByName("CLIENTE").AsInteger());
    FuentesImpresion f(det_, cab_, conCliente ? &dm_.TB_CLIENTES : nullptr, dm_.TB_CONTROL);
    std::unique_ptr<documents::forms::TAlbaranVenta> r = documents::forms::CrearAlbaranVenta(
        menu_.TipoPapel, credito, f.Venta(), documents::EntornoDelMenu());
    if (!r) return;
    documents::AsignarImpresora(*r, menu_.IdxImpresoraFactura);

    documents::forms::TPartesVenta p;
    if (menu_.TipoPapel == "A4") {
        // The payment lines: the method's name and the amount as the screen shows it (the
        // credit screen trims both ends, the cash screen the end only).
        auto linea = [&](const char* entrega, const char* fcobro) {
            QString importe = texto(cab_.FieldByName(entrega).DisplayText());
            if (credito) importe = importe.trimmed();
            else
                while (importe.endsWith(QLatin1Char(' '))) importe.chop(1);
            const std::string codigo = std::to_string(cab_.FieldByName(fcobro).AsInteger());
            engine::TDvDbf& fp = dm_.TB_FPAGOS;
            if (!fp.Active() || !fp.FindExact(codigo)) return QString();
            return documents::forms::LineaPago(texto(fp.FieldByName("FPAGO").AsString()), importe);
        };
        p.pago1 = linea("ENTREGA", "FCOBRO");
        p.pago2 = linea("ENTREGA1", "FCOBRO1");
    }
    p.cantidadConDecimales = menu_.OpcionesGenerales.Si(Opcion::DecimalesCantidad);
    p.preciosConImpuesto = menu_.ModoPrecios == "C";
    p.opcionImpresion = opcionImpresion_;
    p.desglosar = desgloseImpuestos_;
    r->Ajustar(p);
    VerDocumento(*r);
}

void DocumentosVenta::ImprimirTickets()
{
    if (!tablasAbiertas_()) return;
    filtroDetalles_();
    if (det_.IsEmpty()) return;
    FuentesImpresion f(det_, cab_, nullptr, dm_.TB_CONTROL);
    documents::forms::Tprn_albaran_ctos r(f.Venta(), documents::EntornoDelMenu());
    documents::AsignarImpresora(r, menu_.IdxImpresoraFactura);
    r.Ajustar(menu_.OpcionesGenerales.Si(Opcion::DecimalesCantidad));
    VerDocumento(r);
}

namespace {

// The credit sale's invoice in TB_FAC_CDTO, open with deleted records hidden for one print
// and closed after it, also when the print fails.
class FacturaAbierta {
public:
    explicit FacturaAbierta(engine::TDvDbf& t) : t_(t)
    {
        t_.SetHideDeletedRecs(true);
        t_.Open();
    }
    ~FacturaAbierta()
    {
        try {
            t_.Close();
        } catch (...) {  // a destructor never throws; the print's own error was reported
        }
    }
    FacturaAbierta(const FacturaAbierta&) = delete;
    FacturaAbierta& operator=(const FacturaAbierta&) = delete;
    // Exactly the invoice `numero`, on the invoice-number tag.
    bool Buscar(const std::string& numero)
    {
        bool esNumero = false;
        const long long n = QString::fromStdString(numero).toLongLong(&esNumero);
        return esNumero && t_.SetOrderToTag("DATOS_1") && t_.FindExact(std::to_string(n)) &&
               t_.FieldByName("FACTURA").AsInteger() == n;
    }

private:
    engine::TDvDbf& t_;
};

template <class Layout> void imprimirFacturaDirecta(datamodel::TDM_TABLAS& dm, engine::TDvDbf& cab, engine::TDvDbf& det,
                                                    const shell::TMenuState& menu, bool resumen,
                                                    const std::function<void(report::Report&)>& ver)
{
    FacturaAbierta abierta(dm.TB_FAC_CDTO);
    const std::string numero = FacturaDeVenta(cab);
    if (!abierta.Buscar(numero)) {
        // Never another invoice in its place.
        platform::qt::MD()->MessageDlg(numero.empty()
                                           ? QStringLiteral("No se puede Imprimir : \rEsta venta no está facturada.")
                                           : QStringLiteral("No se puede Imprimir : \rNo se encuentra la factura nº ") +
                                                 texto(numero) + QStringLiteral(" de esta venta."),
                                       platform::qt::mtWarning, platform::qt::mbOK);
        return;
    }
    report::DataSetSource notas(cab), lineas(det), factura(dm.TB_FAC_CDTO), clientes(dm.TB_CLIENTES), control(dm.TB_CONTROL);
    // The invoice's client when the clients file has it; one it does not have (client 0)
    // prints an empty client block rather than whichever record the file stands on.
    const bool conCliente = datamodel::campos::SobreCliente(dm.TB_CLIENTES, cab.FieldByName("CLIENTE").AsInteger());
    documents::TFuentesFactura f{&notas, &lineas, &factura, conCliente ? &clientes : nullptr, &control};
    Layout r(f, documents::EntornoDelMenu());
    documents::AsignarImpresora(r, menu.IdxImpresoraFactura);
    r.Ajustar(menu.OpcionesGenerales.Si(Opcion::DecimalesCantidad));
    if (resumen) {
        const auto [neto, dto] = documents::forms::TFacturaDirecta::TextosDeFactura(factura);
        r.TextosResumen(neto, dto);
    }
    ver(r);
}

}  // namespace

void DocumentosVenta::FacturaConImpuestos()
{
    if (!tablasAbiertas_()) return;
    filtroDetalles_();
    imprimirFacturaDirecta<documents::forms::Tprn_f_cdtoc>(dm_, cab_, det_, menu_, true,
                                                           [this](report::Report& r) { VerDocumento(r); });
}

void DocumentosVenta::FacturaExenta()
{
    if (!tablasAbiertas_()) return;
    filtroDetalles_();
    imprimirFacturaDirecta<documents::forms::Tprn_f_cdtos>(dm_, cab_, det_, menu_, false,
                                                           [this](report::Report& r) { VerDocumento(r); });
}

}  // namespace sales::forms
