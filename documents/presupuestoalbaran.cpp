#include "documents/presupuestoalbaran.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "documents/tablasformulario.h"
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
};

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

// The note's header worked out from the lines it got (in edit, then posted).
void totalizar(datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& cab = dm.TB_CDTO_CAB;
    engine::TDvDbf& det = dm.TB_CDTO_DET;
    det.SetOrderToTag("DATOS_1");
    forms::FiltrarLineas(cab, "C_ALBARAN", det, "N_albaran");
    cab.Edit();
    try {
        dm.RecalcularTotalesCredito();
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
    return PasarDocumentoAlbaran(dm, dm.TB_PRE_CAB, dm.TB_PRE_DET, {});
}

ConversionPresupuesto PasarDocumentoAlbaran(datamodel::TDM_TABLAS& dm, engine::TDvDbf& pcab, engine::TDvDbf& pdet,
                                            const std::function<void(std::int64_t albaran)>& anotar)
{
    ConversionPresupuesto r;

    // The quote's lines, read once, in their line order.
    std::vector<LineaPresupuesto> lineas;
    if (!pdet.WhileText().empty()) {
        pdet.DisableControls();
        try {
            for (pdet.First(); !pdet.Eof(); pdet.Next()) {
                LineaPresupuesto l;
                l.numero = I(pdet, "N_LINEA");
                l.codigo = I(pdet, "CODIGO");
                l.referencia = S(pdet, "REFERENCIA");
                for (std::size_t k = 0; k < kNumCopiados; ++k) l.valores[k] = pdet.FieldByName(kCopiados[k]).Value();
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

    // The header.
    try {
        cab.Insert();
        Copy(cab, "CLIENTE", pcab, "CLIENTE");
        Copy(cab, "FECHA", pcab, "FECHA");
        for (const char* f : {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU", "TTBASE_EU", "IVA1_EU", "IVA2_EU", "IVA3_EU",
                              "IVA4_EU", "TOTAL_EU", "IVA1", "IVA2", "IVA3", "IVA4"})
            Copy(cab, f, pcab, f);
        SetD(cab, "DTO", 0);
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
            SetD(det, "DTO", 0);
            SetD(det, "DTO_EU", 0);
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

    // The note is worth what its lines are, re-priced as they were.
    try {
        totalizar(dm);
    } catch (...) {
        if (r.resultado == ConversionPresupuesto::Resultado::Hecho) {
            r.resultado = ConversionPresupuesto::Resultado::ErrorCabecera;
            r.motivo = motivo(std::current_exception());
        }
    }
    dm.SiguienteLinea = siguiente;
    if (r.resultado != ConversionPresupuesto::Resultado::Hecho) return r;

    // The document posted again: nothing but what `anotar` keeps marks it as converted.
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
