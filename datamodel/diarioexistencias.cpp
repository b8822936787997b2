#include "datamodel/diarioexistencias.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "datamodel/sincommit.h"
#include "engine/check.h"
#include "platform/core/exceptions.h"

namespace datamodel {

namespace {

constexpr int kHuecos = 64;
constexpr std::size_t kHueco = 256;
// The claims lie far past the slots, where no read or write reaches.
constexpr std::uint64_t kReclamo = 0x100000;

// Slot layout (little-endian): state, action, move count, -, -(4), line (8), code (8),
// quantity (8), document (20), table (96), moves of 24 bytes (code, quantity, stock
// before) from 152, then outside the checksum the moves' made marks (8 bytes each) from
// 224 and the record number at 248, and at 252 the checksum of the bytes before 224.
constexpr std::size_t kDocumento = 36, kLargoDocumento = 20;
constexpr std::size_t kTabla = 56, kLargoTabla = 96;
constexpr std::size_t kMovimientos = 152, kLargoMovimiento = 24;
constexpr std::size_t kMarcas = 224;
constexpr std::size_t kRegistro = 248;
constexpr std::size_t kSuma = 252;
static_assert(kMovimientos + kMaxMovimientos * kLargoMovimiento <= kMarcas, "the moves fit before the marks");
static_assert(kMarcas + kMaxMovimientos * 8 <= kRegistro, "the marks fit before the record number");

template <class T> void poner(std::uint8_t* p, T v) { std::memcpy(p, &v, sizeof v); }
template <class T> T tomar(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t suma(const std::uint8_t* p)
{
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < kMarcas; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

void texto(std::uint8_t* p, const std::string& s, std::size_t largo)
{
    if (s.size() >= largo) throw platform::Exception("Texto demasiado largo para el diario de existencias: " + s);
    std::copy(s.begin(), s.end(), p);  // a fixed-width field, zero-filled beyond the text
}

std::string texto(const std::uint8_t* p, std::size_t largo)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, largo));
}

}  // namespace

std::vector<std::uint8_t> SlotDeApunte(const ApunteDiario& a)
{
    if (a.movimientos.size() > kMaxMovimientos) throw platform::Exception("Demasiados movimientos de existencias");
    std::vector<std::uint8_t> s(kHueco, 0);
    s[0] = 1;
    s[1] = static_cast<std::uint8_t>(a.accion);
    s[2] = static_cast<std::uint8_t>(a.movimientos.size());
    poner(&s[kRegistro], a.registro);
    poner(&s[8], a.linea);
    poner(&s[16], a.codigo);
    poner(&s[24], a.cantidad);
    texto(&s[kDocumento], a.documento, kLargoDocumento);
    texto(&s[kTabla], a.tabla, kLargoTabla);
    for (std::size_t i = 0; i < a.movimientos.size(); ++i) {
        std::uint8_t* m = &s[kMovimientos + i * kLargoMovimiento];
        poner(m, a.movimientos[i].articulo);
        poner(m + 8, a.movimientos[i].cantidad);
        poner(m + 16, a.movimientos[i].antes);
    }
    poner(&s[kSuma], suma(s.data()));
    return s;
}

bool ApunteDeSlot(const std::uint8_t* s, ApunteDiario& a)
{
    if (s[0] != 1 || tomar<std::uint32_t>(s + kSuma) != suma(s)) return false;
    if (s[1] < 1 || s[1] > 4 || s[2] > kMaxMovimientos) return false;
    a = ApunteDiario{};
    a.accion = static_cast<AccionLinea>(s[1]);
    a.registro = tomar<std::int32_t>(s + kRegistro);
    a.linea = tomar<std::int64_t>(s + 8);
    a.codigo = tomar<std::int64_t>(s + 16);
    a.cantidad = tomar<double>(s + 24);
    a.documento = texto(s + kDocumento, kLargoDocumento);
    a.tabla = texto(s + kTabla, kLargoTabla);
    for (int i = 0; i < s[2]; ++i) {
        const std::uint8_t* m = s + kMovimientos + i * kLargoMovimiento;
        const std::int64_t articulo = tomar<std::int64_t>(m);
        a.movimientos.push_back(
            {articulo, tomar<double>(m + 8), tomar<double>(m + 16), tomar<std::int64_t>(s + kMarcas + 8 * i) == articulo});
    }
    return true;
}

DiarioExistencias::DiarioExistencias(std::string carpetaDatos) : carpeta_(std::move(carpetaDatos)) {}

DiarioExistencias::~DiarioExistencias()
{
    // A slot still pending stays so for whoever comes next; the claim goes with the file.
    file_.close();
}

bool DiarioExistencias::abrir()
{
    if (file_.isOpen()) return true;
    const std::string path = carpeta_ + "/" + kDiarioExistencias;
    if (file_.open(path, platform::fmode::kSharedReadWrite) == 0) return true;
    // Created without emptying: another desktop may have created and written it meanwhile.
    {
        std::ofstream(path, std::ios::binary | std::ios::app);
    }
    return file_.open(path, platform::fmode::kSharedReadWrite) == 0;
}

bool DiarioExistencias::reclamar()
{
    if (propio_ >= 0) return true;
    if (!abrir()) return false;
    std::uint8_t estado = 0;
    for (int h = 0; h < kHuecos; ++h) {
        if (file_.lock(kReclamo + h, 1) != 0) continue;
        // A pending slot whose owner died is left for the completion, not taken over.
        const std::int64_t at = static_cast<std::int64_t>(h) * kHueco;
        if (file_.size() > at && file_.readAt(at, &estado, 1) == 0 && estado != 0) {
            file_.unlock(kReclamo + h, 1);
            continue;
        }
        propio_ = h;
        return true;
    }
    return false;
}

void DiarioExistencias::escribir(int hueco, const std::uint8_t* bytes)
{
    if (file_.writeAt(static_cast<std::int64_t>(hueco) * kHueco, bytes, kHueco) != 0) fallo();
    comprometer();
}

// Each write is synced as it is made, but inside a document written whole, which leaves
// the journal's writes for its commit (Confirmar): a power cut inside it may lose its
// moves with its lines, never an earlier document's.
void DiarioExistencias::comprometer()
{
    if (CommitAlEscribir() && file_.commit() != 0) fallo();
}

void DiarioExistencias::fallo() const
{
    throw platform::Exception("No se puede escribir el diario de existencias " + carpeta_ + "/" + kDiarioExistencias);
}

void DiarioExistencias::Confirmar()
{
    if (file_.isOpen() && file_.commit() != 0) fallo();
}

void DiarioExistencias::Anotar(const ApunteDiario& apunte)
{
    // A slot still pending from a write that never reached its end is completed by its
    // owner before its next move (TDM_TABLAS::CompletarDiarios): this desktop is alive,
    // so nobody else completes it, and writing over it would lose what it owes.
    ENGINE_CHECK(!pendiente_, "a slot that owes a move is completed before it takes another");
    if (!reclamar())
        throw platform::Exception("No se puede abrir el diario de existencias " + carpeta_ + "/" + kDiarioExistencias);
    const std::vector<std::uint8_t> bytes = SlotDeApunte(apunte);
    escribir(propio_, bytes.data());
    pendiente_ = true;
}

void DiarioExistencias::Registro(std::int32_t registro)
{
    if (!pendiente_) return;
    std::uint8_t r[4];
    poner(r, registro);
    file_.writeAt(static_cast<std::int64_t>(propio_) * kHueco + kRegistro, r, sizeof r);
}

void DiarioExistencias::Saldar(bool exigido)
{
    if (!pendiente_) return;
    ENGINE_CHECK(propio_ >= 0, "only a claimed slot is pending");
    // Synced: a clear lost to a power cut while later writes of the same articles were
    // kept would bring back moves whose stock may since have returned to the slot's value,
    // and completing would make them twice.
    const std::uint8_t libre[kHueco] = {};
    try {
        escribir(propio_, libre);
        pendiente_ = false;
    } catch (const platform::Exception&) {
        // The line and its articles are written; a slot left pending by a live owner is
        // only marked made by the next writer of its articles and completed (finding
        // nothing owed) before this desktop's next line, so a sale is not reported as
        // failed for it. Still pending here, the next clear tries again. A caller that goes on to further lines
        // (a deletion's cascade) stops instead, and says so.
        if (exigido) throw;
    }
}

int DiarioExistencias::Propio(ApunteDiario& apunte)
{
    apunte = ApunteDiario{};
    if (!pendiente_) return -1;
    ENGINE_CHECK(propio_ >= 0, "only a claimed slot is pending");
    std::uint8_t s[kHueco] = {};
    if (file_.readAt(static_cast<std::int64_t>(propio_) * kHueco, s, kHueco) != 0)
        throw platform::Exception("No se puede leer el diario de existencias " + carpeta_ + "/" + kDiarioExistencias);
    if (!ApunteDeSlot(s, apunte)) apunte = ApunteDiario{};  // torn: its line was not written
    return propio_;
}

void DiarioExistencias::Completado()
{
    Saldar();
    // A clear refused leaves bytes whose moves are all made: a completer finds each article
    // moved from the slot's value (or marked), and this desktop's next line replaces it.
    pendiente_ = false;
}

std::vector<PendienteDiario> DiarioExistencias::Pendientes()
{
    std::vector<PendienteDiario> out;
    if (!abrir()) return out;
    // Every slot there is, in one read that stops at the file's end (no size asked
    // first: on a network folder each call is a round trip, and a line asks twice). The
    // file grows by whole slots; a read answered short inside one goes on from there.
    std::vector<std::uint8_t> bytes(kHuecos * kHueco);
    std::size_t have = 0;
    for (;;) {
        std::size_t got = 0;
        if (file_.readAtUpTo(static_cast<std::int64_t>(have), bytes.data() + have, bytes.size() - have, &got) != 0)
            return out;
        have += got;
        if (got == 0 || have == bytes.size() || have % kHueco == 0) break;
    }
    const std::size_t whole = have / kHueco * kHueco;
    for (std::size_t h = 0; h < whole / kHueco; ++h) {
        if (static_cast<int>(h) == propio_ || bytes[h * kHueco] == 0) continue;
        PendienteDiario p;
        p.hueco = static_cast<int>(h);
        if (!ApunteDeSlot(&bytes[h * kHueco], p.apunte)) p.apunte = ApunteDiario{};  // torn: owes nothing
        p.vivo = file_.isLockedByOther(kReclamo + h, 1);
        out.push_back(std::move(p));
    }
    return out;
}

bool DiarioExistencias::Tomar(int hueco, ApunteDiario& apunte)
{
    ENGINE_CHECK(hueco != propio_, "a desktop completes only other desktops' slots");
    if (!abrir() || file_.lock(kReclamo + hueco, 1) != 0) return false;
    std::uint8_t s[kHueco] = {};
    const std::int64_t at = static_cast<std::int64_t>(hueco) * kHueco;
    if (file_.readAt(at, s, kHueco) != 0 || s[0] == 0) {
        file_.unlock(kReclamo + hueco, 1);
        return false;
    }
    if (!ApunteDeSlot(s, apunte)) apunte = ApunteDiario{};  // torn: nothing to complete
    return true;
}

void DiarioExistencias::Liberar(int hueco)
{
    const std::uint8_t libre[kHueco] = {};
    try {
        escribir(hueco, libre);
    } catch (...) {
        file_.unlock(kReclamo + hueco, 1);
        throw;
    }
    file_.unlock(kReclamo + hueco, 1);
}

void DiarioExistencias::Soltar(int hueco) { file_.unlock(kReclamo + hueco, 1); }

void DiarioExistencias::MarcarHecho(int hueco, std::size_t i, std::int64_t articulo)
{
    ENGINE_CHECK(hueco != propio_ && i < kMaxMovimientos, "marks go into other desktops' moves");
    std::uint8_t marca[8];
    poner(marca, articulo);
    // Synced before the caller changes the article, for the same reason as a clear.
    if (file_.writeAt(static_cast<std::int64_t>(hueco) * kHueco + kMarcas + 8 * i, marca, sizeof marca) != 0) fallo();
    comprometer();
}

bool DiarioExistencias::Marcado(int hueco, std::size_t i, std::int64_t articulo)
{
    ENGINE_CHECK(i < kMaxMovimientos, "marks are read from a slot's moves");
    std::uint8_t marca[8] = {};
    if (file_.readAt(static_cast<std::int64_t>(hueco) * kHueco + kMarcas + 8 * i, marca, sizeof marca) != 0)
        throw platform::Exception("No se puede leer el diario de existencias " + carpeta_ + "/" + kDiarioExistencias);
    return tomar<std::int64_t>(marca) == articulo;
}

}  // namespace datamodel
