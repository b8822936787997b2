#include "documents/presupuestoalbaran.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"
#include "documents/tablasformulario.h"
#include "documents/totalespresupuesto.h"
#include "platform/core/values.h"

namespace documents {

using namespace datamodel::campos;

namespace {

const char* const kCopiados[] = {"FECHA", "CODIGO", "REFERENCIA", "FAMILIA", "DESCRIPCIO", "CANTIDAD", "T_IVA",
                                 "COSTO", "COSTON", "PVP",        "PVPN",    "IMPORTE",    "IMPORTEN"};
constexpr std::size_t kNumCopiados = std::size(kCopiados);

struct LineaPresupuesto {
    std::int64_t numero = 0;
    std::int64_t codigo = 0;
    std::string referencia;
    platform::Variant valores[kNumCopiados];
    double dto = 0;    // the line's discount percent, where the document has one
    double dtoEu = 0;  // and its discount per unit
};

// The document's discount percent over its lines (a quote's), 0 for one without.
std::int64_t descuentoDocumento(engine::TDvDbf& cab) { return cab.FindField("DTO") ? I(cab, "DTO") : 0; }

// Opens a table of the note for the conversion and closes it again afterwards, when the
// conversion was the one that opened it.
class Abierta {
public:
    explicit Abierta(engine::TDvDbf& t) : t_(t)
    {
        if (t_.Active()) return;
        t_.SetHideDeletedRecs(true);
        t_.Open();
        abierta_ = true;
    }
    ~Abierta()
    {
        if (!abierta_) return;
        try {
            if (!t_.WhileText().empty()) t_.SetWhileTo("");
            t_.Close();
        } catch (...) {  // closing gives no answer anybody could act on
        }
    }
    Abierta(const Abierta&) = delete;
    Abierta& operator=(const Abierta&) = delete;

private:
    engine::TDvDbf& t_;
    bool abierta_ = false;
};

std::string motivo(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return {};
    }
}

// The document's discount taken off each tax slot of the note's lines, as the document
// worked out its own totals: the note charges what was quoted. The rates are the ones the
// note's totals gave its header (none for a client exempt from tax).
void descontarDocumento(engine::TDvDbf& cab, engine::TDvDbf& det, std::int64_t dto, const std::string& modo)
{
    datamodel::SumasVenta sumas;
    for (det.First(); !det.Eof(); det.Next())
        datamodel::Acumular(sumas, datamodel::LineaTotal{I(det, "T_IVA"), D(det, "IMPORTE"), D(det, "IMPORTEN"), 0, 0});
    static const char* const kIva[] = {"IVA1", "IVA2", "IVA3", "IVA4"};
    std::array<std::int64_t, 4> tipos{};
    for (std::size_t k = 0; k < 4; ++k) tipos[k] = std::llround(D(cab, kIva[k]) * 10000);
    FijarImportes(cab, CalcularTotalesPresupuesto(sumas, dto, tipos, modo));
}

// The note's header worked out from the lines it got (in edit, then posted), less the
// document's own discount.
void totalizar(datamodel::TDM_TABLAS& dm, std::int64_t dto)
{
    engine::TDvDbf& cab = dm.TB_CDTO_CAB;
    engine::TDvDbf& det = dm.TB_CDTO_DET;
    det.SetOrderToTag("DATOS_1");
    forms::FiltrarLineas(cab, "C_ALBARAN", det, "N_albaran");
    cab.Edit();
    try {
        dm.RecalcularTotalesCredito();
        if (dto != 0) descontarDocumento(cab, det, dto, ::MenuSettings().ModoPrecios());
        cab.Post();
    } catch (...) {
        cab.Cancel();
        det.SetWhileTo("");
        throw;
    }
    det.SetWhileTo("");
}

}  // namespace

ConversionPresupuesto PasarPresupuestoAlbaran(datamodel::TDM_TABLAS& dm)
{
    return PasarDocumentoAlbaran(dm, dm.TB_PRE_CAB, dm.TB_PRE_DET,
                                 [&dm](std::int64_t albaran) { SetI(dm.TB_PRE_CAB, kAlbaranDelPresupuesto, albaran); });
}

ConversionPresupuesto PasarDocumentoAlbaran(datamodel::TDM_TABLAS& dm, engine::TDvDbf& pcab, engine::TDvDbf& pdet,
                                            const std::function<void(std::int64_t albaran)>& anotar)
{
    ConversionPresupuesto r;

    // The quote's lines, read once, in their line order.
    std::vector<LineaPresupuesto> lineas;
    const bool conDescuentos = pdet.FindField("DTO_EU") != nullptr;
    if (!pdet.WhileText().empty()) {
        pdet.DisableControls();
        try {
            for (pdet.First(); !pdet.Eof(); pdet.Next()) {
                LineaPresupuesto l;
                l.numero = I(pdet, "N_LINEA");
                l.codigo = I(pdet, "CODIGO");
                l.referencia = S(pdet, "REFERENCIA");
                for (std::size_t k = 0; k < kNumCopiados; ++k) l.valores[k] = pdet.FieldByName(kCopiados[k]).Value();
                if (conDescuentos) {
                    l.dto = D(pdet, "DTO");
                    l.dtoEu = D(pdet, "DTO_EU");
                }
                lineas.push_back(std::move(l));
            }
        } catch (...) {
            pdet.EnableControls();
            throw;
        }
        pdet.EnableControls();
        pdet.First();
    }
    std::sort(lineas.begin(), lineas.end(),
              [](const LineaPresupuesto& a, const LineaPresupuesto& b) { return a.numero < b.numero; });
    if (lineas.empty()) {
        r.resultado = ConversionPresupuesto::Resultado::SinLineas;
        return r;
    }
    // Every article there before anything is written.
    for (const LineaPresupuesto& l : lineas)
        if (!dm.TB_ARTICULOS.FindExact(std::to_string(l.codigo))) {
            r.resultado = ConversionPresupuesto::Resultado::ArticuloInexistente;
            r.linea = l.numero;
            r.referencia = l.referencia;
            return r;
        }

    Abierta cabeceras(dm.TB_CDTO_CAB);
    Abierta detalles(dm.TB_CDTO_DET);
    engine::TDvDbf& cab = dm.TB_CDTO_CAB;
    engine::TDvDbf& det = dm.TB_CDTO_DET;
    const std::int32_t siguiente = dm.SiguienteLinea;  // the quote's own counter
    const std::int64_t dto = descuentoDocumento(pcab);

    // The header.
    try {
        cab.Insert();
        Copy(cab, "CLIENTE", pcab, "CLIENTE");
        Copy(cab, "FECHA", pcab, "FECHA");
        for (const char* f : {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU", "TTBASE_EU", "IVA1_EU", "IVA2_EU", "IVA3_EU",
                              "IVA4_EU", "TOTAL_EU", "IVA1", "IVA2", "IVA3", "IVA4"})
            Copy(cab, f, pcab, f);
        SetI(cab, "DTO", dto);
        SetS(cab, "C_CLIENTE", std::to_string(I(pcab, "CLIENTE")));
        cab.Post();
    } catch (...) {
        r.resultado = ConversionPresupuesto::Resultado::ErrorCabecera;
        r.motivo = motivo(std::current_exception());
        try {
            if (cab.State() != platform::DataSetState::Browse) cab.Cancel();
        } catch (...) {  // the header's own error is the one reported
        }
        dm.SiguienteLinea = siguiente;
        return r;
    }
    r.albaran = I(cab, "N_ALBARAN");

    // The lines, numbered 1..n.
    std::int32_t numero = 0;
    for (const LineaPresupuesto& l : lineas) {
        try {
            dm.SiguienteLinea = ++numero;
            det.Insert();
            for (std::size_t k = 0; k < kNumCopiados; ++k) det.FieldByName(kCopiados[k]).SetValue(l.valores[k]);
            // The line's discount goes with it: the credit line's rule works its amount
            // from the price less the discount per unit.
            SetD(det, "DTO", l.dto);
            SetD(det, "DTO_EU", l.dtoEu);
            det.Post();
        } catch (...) {
            r.resultado = ConversionPresupuesto::Resultado::ErrorLinea;
            r.linea = numero;
            r.referencia = l.referencia;
            r.motivo = motivo(std::current_exception());
            try {
                if (det.State() != platform::DataSetState::Browse) det.Cancel();
            } catch (...) {  // the line's own error is the one reported
            }
            break;
        }
    }

    // The note is worth what its lines are, re-priced as they were, less the document's
    // discount.
    try {
        totalizar(dm, dto);
    } catch (...) {
        if (r.resultado == ConversionPresupuesto::Resultado::Hecho) {
            r.resultado = ConversionPresupuesto::Resultado::ErrorCabecera;
            r.motivo = motivo(std::current_exception());
        }
    }
    dm.SiguienteLinea = siguiente;
    if (r.resultado != ConversionPresupuesto::Resultado::Hecho) return r;

    // The document posted again with what `anotar` keeps of the note.
    pcab.Edit();
    try {
        if (anotar) anotar(r.albaran);
        pcab.Post();
    } catch (...) {
        pcab.Cancel();
        throw;
    }
    return r;
}

}  // namespace documents
