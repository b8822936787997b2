// Document totals: the lines a document shows are summed per tax slot in fixed point
// (value x 10,000 in a 64-bit integer, rounded half to even at each addition); the taxes,
// bases and totals are then worked out from those sums and set into the header, which
// rounds them to its cents only when it is written.
#include <array>
#include <cmath>

#include "datamodel/marcaventa.h"
#include "datamodel/sumaslineas.h"
#include "datamodel/totalesdocumento.h"
#include "datamodel/totalesventa.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"

namespace datamodel {

using namespace campos;

namespace {
// The sale number field of the lines of both sale screens.
constexpr const char* kDocumentoLinea = "N_ALBARAN";
}  // namespace

SumasLineas* TDM_TABLAS::Guardadas(engine::TDvDbf& lines)
{
    if (&lines == &TB_CTDO_DET) return &sumasContado_;
    if (&lines == &TB_CDTO_DET) return &sumasCredito_;
    return nullptr;
}

std::string TDM_TABLAS::RangoDeLineas(engine::TDvDbf& lines)
{
    if (lines.Filtered() || lines.WhileText().empty() || !lines.IsWhileOn()) return {};
    return lines.WhileText() + '\n' + lines.CurrentTag();
}

void TDM_TABLAS::AnadirLineaGuardada(engine::TDvDbf& l)
{
    SumasLineas* guardadas = Guardadas(l);
    if (!guardadas) return;
    guardadas->Anadir(
        l, LineaSumada{S(l, kDocumentoLinea), static_cast<std::int32_t>(I(l, "N_LINEA")), LeerLineaTotal(l, true)});
}

void TDM_TABLAS::RecalcularTotales(engine::TDvDbf& header, engine::TDvDbf& lines, std::int32_t& nextLine, bool discount,
                                   bool exemptClient)
{
    SumasVenta sumas;
    auto finish = [&] {
        lines.EnableControls();
        const TotalesVenta t = Totales(sumas, MenuSettings().TiposIva(), MenuSettings().ModoPrecios(), exemptClient);
        PonerTotalesVenta(header, t, discount);
    };

    lines.DisableControls();
    // The sale's lines as the last walk or scan left them, while nobody else wrote the
    // table: summed again in the walk's order, nothing read but the change counter.
    SumasLineas* guardadas = Guardadas(lines);
    const std::string rango = guardadas ? RangoDeLineas(lines) : std::string();
    if (const std::vector<LineaSumada>* vigentes = guardadas ? guardadas->Vigentes(lines, rango, discount) : nullptr) {
        sumas = SumasLineas::Sumar(*vigentes);
        nextLine = (vigentes->empty() ? 0 : vigentes->front().numero) + 1;
        finish();
        return;
    }
    std::vector<LineaSumada> leidas;
    const char* docField = guardadas ? kDocumentoLinea : nullptr;
    try {
        // One run of reads for the whole walk, ended before the header is written. It may
        // run twice (another desktop wrote the lines meanwhile): the sums start from zero.
        lines.RunReads([&] {
            sumas = SumasVenta{};
            leidas.clear();
            lines.First();
            nextLine = static_cast<std::int32_t>(I(lines, "N_LINEA") + 1);
            while (!lines.Eof()) {
                // Orders carry no discount: it is left out of their sums.
                const LineaTotal linea = LeerLineaTotal(lines, discount);
                Acumular(sumas, linea);
                if (docField)
                    leidas.push_back(LineaSumada{S(lines, docField), static_cast<std::int32_t>(I(lines, "N_LINEA")), linea});
                lines.Next();
            }
        });
    } catch (...) {
        if (guardadas) guardadas->Olvidar();
        // The header gets what was summed so far; the error then reaches the caller.
        try {
            finish();
        } catch (...) {  // the summing's own error is the one reported
        }
        throw;
    }
    if (guardadas) guardadas->Guardar(lines, rango, discount, std::move(leidas));
    finish();
}

void TDM_TABLAS::RecalcularTotalesContado() { RecalcularTotales(TB_CTDO_CAB, TB_CTDO_DET, SiguienteLinea, true, false); }

void TDM_TABLAS::RecalcularTotalesCredito()
{
    RecalcularTotales(TB_CDTO_CAB, TB_CDTO_DET, SiguienteLinea, true, ClienteExento(LineKind::Credito));
}

void TDM_TABLAS::RecalcularTotalesPedido() { RecalcularTotales(TB_PED_CAB, TB_PED_DET, SiguienteLineaPedido, false, false); }

void TDM_TABLAS::RecalcularTotalesPedidoCliente()
{
    RecalcularTotales(TB_PEDC_CAB, TB_PEDC_DET, SiguienteLineaPedidoCliente, false, false);
}

bool TDM_TABLAS::CorregirTotales(engine::TDvDbf& header, const std::function<void()>& recalcular)
{
    if (header.State() != platform::DataSetState::Browse || header.IsEmpty()) return false;
    // What a till that died mid-sale leaves is its header's total of before its first
    // line: 0,00. Only such a header is worked out again; one whose total was written by
    // somebody (a finished sale, a sale brought from elsewhere) is left as it stands.
    auto centimos = [&header] { return std::llround(D(header, "TOTAL_EU") * 100); };
    if (centimos() != 0) return false;
    // A sale a till is selling now is that till's to finish.
    MarcaVenta marca;
    if (!marca.Tomar(header.DbfFileName(), I(header, "N_ALBARAN"))) return false;
    const std::int32_t siguiente = SiguienteLinea;  // the walk sets it; browsing keeps its own
    header.Edit();
    try {
        recalcular();
        SiguienteLinea = siguiente;
        if (centimos() == 0) {  // its lines add up to nothing: nothing was left undone
            header.Cancel();
            return false;
        }
        header.Post();
    } catch (...) {
        SiguienteLinea = siguiente;
        header.Cancel();
        throw;
    }
    return true;
}

bool TDM_TABLAS::CorregirTotalesContado()
{
    return CorregirTotales(TB_CTDO_CAB, [this] { RecalcularTotalesContado(); });
}

bool TDM_TABLAS::CorregirTotalesCredito()
{
    return CorregirTotales(TB_CDTO_CAB, [this] { RecalcularTotalesCredito(); });
}

void TDM_TABLAS::SiguienteLineaCompra()
{
    SinControles(TB_COMPRAS_DET, [this] {
        TB_COMPRAS_DET.First();
        SiguienteLinea = static_cast<std::int32_t>(I(TB_COMPRAS_DET, "LINEA") + 1);
    });
}

}  // namespace datamodel
