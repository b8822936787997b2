/*
 * Converts a client order by handing its header and lines to PasarDocumentoAlbaran, with a
 * callback that takes the new note's number and records it in NOTAS.
 */
#include "documents/pedidoclientealbaran.h"

#include <string>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "engine/udvfds.h"

namespace documents {

ConversionPresupuesto PasarPedidoClienteAlbaran(datamodel::TDM_TABLAS& dm)
{
    engine::TDvDbf& cab = dm.TB_PEDC_CAB;
    return PasarDocumentoAlbaran(dm, cab, dm.TB_PEDC_DET, [&cab](std::int64_t albaran) {
        auto& notas = cab.FieldByName("NOTAS");
        // ANSI, as the engine holds text: "º" is 0xBA.
        const std::string linea = "Pasado a albaran n\xBA " + std::to_string(albaran);
        // Trimming serves only the blank test; existing notes are joined untrimmed.
        const std::string antes = notas.AsString();
        notas.SetAsString(::AllTrim(antes).empty() ? linea : antes + "\r\n" + linea);
    });
}

}  // namespace documents
