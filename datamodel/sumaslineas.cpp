// A sale's lines kept between scans, checked by the lines table's change counter.
#include "datamodel/sumaslineas.h"

#include <utility>

#include "platform/core/clock.h"

namespace datamodel {

namespace {

// The counter after `secciones` write sections from `contador`: after 65,534 comes 0.
std::uint16_t Tras(std::uint16_t contador, std::uint64_t secciones)
{
    return static_cast<std::uint16_t>((contador + secciones) % 65535);
}

}  // namespace

SumasVenta SumasLineas::Sumar(const std::vector<LineaSumada>& lineas)
{
    SumasVenta s;
    for (const LineaSumada& l : lineas) Acumular(s, l.total);
    return s;
}

bool SumasLineas::Confirmada(const engine::TDvFileDataSet::ChangeMark& marca) const
{
    const std::uint64_t ahora = platform::tickCountMs();
    return marca.quiet && ahora >= confirmada_ && ahora - confirmada_ <= kConfirmMs;
}

void SumasLineas::Guardar(engine::TDvDbf& lineas, std::string rango, bool descuento, std::vector<LineaSumada> leidas)
{
    valido_ = false;
    if (rango.empty()) return;
    const engine::TDvFileDataSet::ChangeMark marca = lineas.CurrentChangeMark(false);
    if (!marca.quiet) return;
    tabla_ = &lineas;
    rango_ = std::move(rango);
    descuento_ = descuento;
    lineas_ = std::move(leidas);
    contador_ = marca.counter;
    propias_ = marca.ownWrites;
    confirmada_ = platform::tickCountMs();
    valido_ = true;
}

const std::vector<LineaSumada>* SumasLineas::Vigentes(engine::TDvDbf& lineas, const std::string& rango, bool descuento)
{
    if (!valido_ || tabla_ != &lineas || rango.empty() || rango != rango_ || descuento != descuento_) return nullptr;
    const engine::TDvFileDataSet::ChangeMark marca = lineas.CurrentChangeMark(true);
    if (!Confirmada(marca) || marca.counter != contador_ || marca.ownWrites != propias_) {
        valido_ = false;
        return nullptr;
    }
    confirmada_ = platform::tickCountMs();
    return &lineas_;
}

void SumasLineas::Anadir(engine::TDvDbf& lineas, const LineaSumada& nueva)
{
    if (!valido_ || tabla_ != &lineas) return;
    valido_ = false;
    // The section's own image of the counter, written by this process as it ended.
    const engine::TDvFileDataSet::ChangeMark marca = lineas.CurrentChangeMark(false);
    if (!Confirmada(marca) || marca.ownWrites != propias_ + 2 || marca.counter != Tras(contador_, 1)) return;
    // A sale's lines all carry its number; the first line of a sale is read with the
    // walk, whose range names the sale.
    if (lineas_.empty() || lineas_.front().documento != nueva.documento || nueva.numero <= lineas_.front().numero) return;
    lineas_.insert(lineas_.begin(), nueva);
    contador_ = marca.counter;
    propias_ = marca.ownWrites;
    confirmada_ = platform::tickCountMs();
    valido_ = true;
}

}  // namespace datamodel
