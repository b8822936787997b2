// The data module's side of the stock journal (diarioexistencias.h): what a line's write
// records before it is made, and the completion of what a dead desktop left owed.
//
// The moves of a line are recorded once its articles and the line are locked (so each
// article's stock read then is the one its move will start from) and cleared once the
// articles are written. Before a desktop writes a stock-moving line it completes the slots
// of dead desktops; and once it holds its articles, a slot still pending with a move one
// of them has not had (its owner died a moment ago: a live owner holds the articles whose
// moves it has not made) makes it give its locks up and wait for that slot to be
// completed, so an article owed a move is changed by nobody else first.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/diarioexistencias.h"
#include "datamodel/tablaenfichero.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "datamodel/udatos_settings.h"
#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"

namespace datamodel {

using namespace campos;

namespace {

// Quantities and stock are written with two decimals.
bool igual(double a, double b) { return std::fabs(a - b) < 0.004; }

// The article's stock as the file holds it now: sought, and read again (a seek that lands
// on the record the table already shows need not read it).
bool existencia(engine::TDvDbf& articulos, std::int64_t codigo, double& out)
{
    if (!articulos.FindExact(std::to_string(codigo))) return false;
    articulos.Skip(0);
    out = D(articulos, "EXISTENCIA");
    return true;
}

// What a record of a lines table holds now, read straight from its file.
struct LineaGuardada {
    bool existe = false;
    bool borrada = false;
    std::string documento, marca;
    std::int64_t linea = 0, codigo = 0;
    double cantidad = 0;
};

// A lines table read straight from its file, record by record.
class LineasEnFichero {
public:
    explicit LineasEnFichero(const std::string& path) : t_(path) {}

    bool ok() const { return t_.ok(); }
    std::int32_t count() const { return t_.registros(); }

    // Record `registro` as it stands (existe false past the end); false when unreadable.
    bool leer(std::int32_t registro, LineaGuardada& out)
    {
        out = LineaGuardada{};
        if (!t_.ok() || registro < 1 || registro > t_.registros()) return t_.ok();
        if (!t_.leer(registro)) return false;
        out.existe = true;
        out.borrada = t_.marca() == '*';
        for (const engine::TDbfField& f : t_.campos()) {
            std::string v = t_.valor(f);
            v.erase(0, v.find_first_not_of(' '));
            v.erase(v.find_last_not_of(' ') + 1);
            if (f.name == "N_ALBARAN") out.documento = v;
            else if (f.name == "NUEVO") out.marca = v;
            else if (f.name == "N_LINEA" || f.name == "LINEA") out.linea = std::atoll(v.c_str());
            else if (f.name == "CODIGO") out.codigo = std::atoll(v.c_str());
            else if (f.name == "CANTIDAD") out.cantidad = std::atof(v.c_str());
        }
        return true;
    }

private:
    TablaEnFichero t_;
};

// A new line whose record number the slot lost (to a power cut) is sought among the
// table's last records.
constexpr std::int32_t kUltimasLineas = 256;

// Whether the write the slot recorded reached the lines table.
bool lineaHecha(const ApunteDiario& a, const LineaGuardada& l)
{
    if (!l.existe) return false;
    switch (a.accion) {
    case AccionLinea::Baja: return l.borrada;
    case AccionLinea::Marca:
        return !l.borrada && l.marca == a.documento && l.codigo == a.codigo && igual(l.cantidad, a.cantidad);
    case AccionLinea::Cambio: return !l.borrada && l.codigo == a.codigo && igual(l.cantidad, a.cantidad);
    case AccionLinea::Alta:
        return !l.borrada && l.documento == a.documento && l.linea == a.linea && l.codigo == a.codigo &&
               igual(l.cantidad, a.cantidad);
    }
    return false;
}

}  // namespace

bool TDM_TABLAS::DiarioDebe(const std::vector<std::int64_t>& articles, bool held)
{
    for (const PendienteDiario& p : Diario().Pendientes())
        for (std::size_t i = 0; i < p.apunte.movimientos.size(); ++i) {
            const MovimientoDiario& m = p.apunte.movimientos[i];
            if (m.hecho || std::find(articles.begin(), articles.end(), m.articulo) == articles.end()) continue;
            double e = 0;
            if (!existencia(TB_ARTICULOS, m.articulo, e)) continue;
            if (igual(e, m.antes)) return true;
            // Moved from where the slot found it: its owner made the move (nobody else
            // changes an article a slot still owes one). Marked so before this desktop
            // changes the article, while it holds the article's lock.
            if (held) Diario().MarcarHecho(p.hueco, i, m.articulo);
        }
    return false;
}

DiarioExistencias& TDM_TABLAS::Diario()
{
    const std::string carpeta = MenuSettings().DirDatos();
    if (!diario_ || diario_->Carpeta() != carpeta) diario_ = std::make_unique<DiarioExistencias>(carpeta);
    return *diario_;
}

void TDM_TABLAS::ConfirmarDiario()
{
    if (diario_) diario_->Confirmar();
}

void TDM_TABLAS::AnotarLinea(engine::TDvDbf& l, const char* docField, const char* lineField, AccionLinea accion,
                             const std::vector<std::pair<std::int64_t, double>>& movimientos)
{
    ApunteDiario a;
    a.accion = accion;
    for (const auto& movimiento : movimientos) {
        // Named, not bound: clang does not capture structured bindings in a lambda.
        const std::int64_t codigo = movimiento.first;
        const double cantidad = movimiento.second;
        auto same = std::find_if(a.movimientos.begin(), a.movimientos.end(),
                                 [&](const MovimientoDiario& m) { return m.articulo == codigo; });
        if (same != a.movimientos.end()) {
            same->cantidad += cantidad;
            continue;
        }
        if (igual(cantidad, 0)) continue;
        // The stock as the file holds it: the article is locked, so its move starts here.
        double e = 0;
        if (!existencia(TB_ARTICULOS, codigo, e)) continue;
        a.movimientos.push_back({codigo, cantidad, e});
    }
    a.movimientos.erase(std::remove_if(a.movimientos.begin(), a.movimientos.end(),
                                       [](const MovimientoDiario& m) { return igual(m.cantidad, 0); }),
                        a.movimientos.end());
    if (a.movimientos.empty()) return;
    const std::string carpeta = MenuSettings().DirDatos() + "/";
    a.tabla = l.DbfFileName();
    if (a.tabla.compare(0, carpeta.size(), carpeta) == 0) a.tabla.erase(0, carpeta.size());
    // A new line's number is known once the append lock is held (AnotarRegistro).
    a.registro = accion == AccionLinea::Alta ? 0 : l.RecNo();
    a.documento = AllTrim(S(l, docField));
    a.linea = I(l, lineField);
    a.codigo = I(l, "CODIGO");
    a.cantidad = D(l, "CANTIDAD");
    Diario().Anotar(a);
}

void TDM_TABLAS::AnotarRegistro(engine::TDvDbf& lines)
{
    // The new line goes after the records there now.
    if (diario_) diario_->Registro(lines.RecCount() + 1);
}

void TDM_TABLAS::SaldarDiario(bool exigido)
{
    if (diario_) diario_->Saldar(exigido);
}

bool TDM_TABLAS::LineaEnFichero(engine::TDvDbf& lines, std::int64_t& codigo, double& cantidad)
{
    LineasEnFichero f(lines.DbfFileName());
    LineaGuardada l;
    if (!f.leer(lines.RecNo(), l) || !l.existe || l.borrada) return false;
    codigo = l.codigo;
    cantidad = l.cantidad;
    return true;
}

bool TDM_TABLAS::ExistenciaEnFichero(std::int64_t code, double& out) { return existencia(TB_ARTICULOS, code, out); }

bool TDM_TABLAS::CompletarApunte(int hueco, const ApunteDiario& a, std::vector<std::int64_t>& completados)
{
    DiarioExistencias& diario = Diario();
    const std::string path = a.tabla.empty() || a.tabla[0] == '/' ? a.tabla : diario.Carpeta() + "/" + a.tabla;
    bool hecha = false;
    if (!a.movimientos.empty()) {
        LineasEnFichero lineas(path);
        LineaGuardada l;
        bool leida = lineas.ok();
        if (a.registro > 0 || a.accion != AccionLinea::Alta) {
            leida = leida && lineas.leer(a.registro, l);
            hecha = leida && lineaHecha(a, l);
        } else {
            for (std::int32_t r = lineas.count(); leida && !hecha && r > lineas.count() - kUltimasLineas && r > 0; --r)
                hecha = (leida = lineas.leer(r, l)) && lineaHecha(a, l);
        }
        if (!leida) return false;
    }
    if (!hecha) return true;
    // The articles are taken in ascending code, as every line's write takes them
    // (LockLineAndArticles): a move left as made keeps its article locked until the slot
    // is done, so waiting for the next article this desktop must hold none that a write
    // holding that one waits for next.
    std::vector<std::size_t> orden(a.movimientos.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_sort(orden.begin(), orden.end(),
                     [&a](std::size_t x, std::size_t y) { return a.movimientos[x].articulo < a.movimientos[y].articulo; });
    try {
        for (const std::size_t i : orden) {
            const MovimientoDiario& m = a.movimientos[i];
            ChangeArticle(m.articulo, [&](engine::TDvDbf& art) {
                // A move marked made, or a stock that shows it, is left. The mark is read
                // under the article's lock: one written since the slot was taken may stand
                // beside a stock brought back to its value.
                if (m.hecho || diario.Marcado(hueco, i, m.articulo) || !igual(D(art, "EXISTENCIA"), m.antes)) return false;
                SetD(art, "EXISTENCIA", m.antes + m.cantidad);
                completados.push_back(m.articulo);
                return true;
            });
        }
    } catch (...) {
        TB_ARTICULOS.UnLock();
        throw;
    }
    TB_ARTICULOS.UnLock();
    return true;
}

void TDM_TABLAS::CompletarDiarios() { Completar(true); }

void TDM_TABLAS::Completar(bool deOtros)
{
    if (!TB_ARTICULOS.Active()) return;  // the first stock-moving write completes them
    DiarioExistencias& diario = Diario();
    ApunteDiario propio;
    const int hueco = diario.Propio(propio);
    std::vector<PendienteDiario> muertos;
    if (deOtros) muertos = diario.Pendientes();
    muertos.erase(std::remove_if(muertos.begin(), muertos.end(), [](const PendienteDiario& p) { return p.vivo; }),
                  muertos.end());
    if (hueco < 0 && muertos.empty()) return;
    // Articles are sought by code.
    const std::string orden = TB_ARTICULOS.CurrentTag();
    if (orden != "DATOS_A1") TB_ARTICULOS.SetOrderToTag("DATOS_A1");
    struct Orden {
        engine::TDvDbf& t;
        const std::string& tag;
        ~Orden()
        {
            if (tag != "DATOS_A1") t.SetOrderToTag(tag);
        }
    } restaurar{TB_ARTICULOS, orden};
    if (hueco >= 0) {
        // This desktop's own slot, left owing by a write the disk refused part of: completed
        // before anything else moves stock (its next line would write over it), as the next
        // start would complete it. Not named in the notice: the failure was told when it
        // happened. What cannot be completed now stays owed, and the write asking fails.
        std::vector<std::int64_t> propios;
        if (!CompletarApunte(hueco, propio, propios))
            throw platform::Exception("No se pueden leer las líneas de " + propio.tabla);
        diario.Completado();
    }
    std::vector<std::int64_t> completados;
    for (const PendienteDiario& p : muertos) {
        ApunteDiario a;
        if (!diario.Tomar(p.hueco, a)) continue;
        try {
            if (!CompletarApunte(p.hueco, a, completados)) {
                diario.Soltar(p.hueco);
                continue;
            }
            diario.Liberar(p.hueco);
        } catch (...) {
            diario.Soltar(p.hueco);
            throw;
        }
    }
    if (completados.empty()) return;
    std::sort(completados.begin(), completados.end());
    completados.erase(std::unique(completados.begin(), completados.end()), completados.end());
    std::string lista;
    for (const std::int64_t c : completados) lista += (lista.empty() ? "" : ", ") + std::to_string(c);
    MenuSettings().MD(
        "Un puesto se cerró sin terminar de mover existencias.\rSe han completado las de los "
        "artículos: " +
        lista + ".");
}

void TDM_TABLAS::CompletarPropio()
{
    try {
        Completar(false);
    } catch (...) {
        // Owed still: this desktop's next move or the next start completes it.
    }
}

void TDM_TABLAS::BloquearParaExistencias(LineKind kind, bool newLine, const char* what,
                                         const std::vector<std::int64_t>& articles, const std::function<void()>& anotar)
{
    CompletarDiarios();
    // The slot is written (and synced) with the articles held and before the line's lock,
    // which every desktop's lines wait for.
    auto held = [&] {
        if (!articles.empty() && DiarioDebe(articles, true)) return false;
        try {
            anotar();
        } catch (...) {
            ReleaseStockLocks(kind);
            throw;
        }
        return true;
    };
    while (!LockLineAndArticles(kind, newLine, what, articles, held)) {
        // Another desktop's slot owes one of these articles a move it has not made, yet
        // does not hold the article: its owner died a moment ago (its claim goes last).
        // Nothing is changed until the slot is completed.
        if (!WaitForLock(lockWait, [&] {
                CompletarDiarios();
                return !DiarioDebe(articles, false);
            })) {
            LockFailedNotice(what);
            platform::Abort();
        }
    }
    // Held, the articles are owed nothing by another slot until this write has moved them:
    // any other writer of them waits for these locks and then sees them moved.
    ENGINE_CHECK(articles.empty() || !DiarioDebe(articles, false),
                 "no other desktop's slot owes a move to an article a line's write holds");
}

void TDM_TABLAS::MoverConMarca(engine::TDvDbf& lineas, const std::string& antes, const std::string& marca, double cantidad,
                               const std::function<void(const std::string&)>& marcar,
                               const std::function<void(engine::TDvDbf&)>& cambiar)
{
    engine::TDvDbf& a = TB_ARTICULOS;
    const std::int64_t codigo = I(a, "CODIGO");
    // Sought and owed by code, as the journal knows its articles.
    const std::string orden = a.CurrentTag();
    struct Orden {
        engine::TDvDbf& t;
        const std::string& tag;
        std::int32_t registro;
        ~Orden()
        {
            platform::guarded([&] {
                if (tag != "DATOS_A1") t.SetOrderToTag(tag);
                t.Go(registro);
            });
        }
    } restaurar{a, orden, a.RecNo()};
    if (orden != "DATOS_A1") a.SetOrderToTag("DATOS_A1");
    CompletarDiarios();
    // Held, the article is owed nothing by another desktop's slot (as a line's write holds
    // its articles, BloquearParaExistencias).
    for (;;) {
        if (!a.FindExact(std::to_string(codigo)))
            throw platform::Exception("Artículo " + std::to_string(codigo) + " no encontrado");
        if (!WaitForLock(lockWait, [&] { return a.RLock(); })) {
            LockFailedNotice("Post");
            platform::Abort();
        }
        if (!DiarioDebe({codigo}, true)) break;
        a.UnLock();
        if (!WaitForLock(lockWait, [&] {
                CompletarDiarios();
                return !DiarioDebe({codigo}, false);
            })) {
            LockFailedNotice("Post");
            platform::Abort();
        }
    }
    try {
        a.Edit();  // the record as the file holds it now that no other desktop can change it
        const double existencia = D(a, "EXISTENCIA");
        const bool mueve = !igual(cantidad, 0);
        if (mueve) {
            ApunteDiario ap;
            ap.accion = AccionLinea::Marca;
            const std::string carpeta = MenuSettings().DirDatos() + "/";
            ap.tabla = lineas.DbfFileName();
            if (ap.tabla.compare(0, carpeta.size(), carpeta) == 0) ap.tabla.erase(0, carpeta.size());
            ap.registro = lineas.RecNo();
            ap.documento = marca;
            ap.codigo = I(lineas, "CODIGO");
            ap.cantidad = D(lineas, "CANTIDAD");
            ap.movimientos.push_back({codigo, cantidad, existencia});
            Diario().Anotar(ap);
        }
        try {
            marcar(marca);
        } catch (...) {
            if (mueve) SaldarDiario();  // the line's write failed: nothing is owed
            throw;
        }
        try {
            if (cambiar) cambiar(a);
            SetD(a, "EXISTENCIA", existencia + cantidad);
            a.Post();
        } catch (...) {
            platform::guarded([&] {
                if (platform::isEditState(a.State())) a.Cancel();
            });
            // The mark taken back, the slot owes nothing.
            bool devuelta = false;
            platform::guarded([&] {
                marcar(antes);
                devuelta = true;
            });
            if (mueve && devuelta) SaldarDiario();
            throw;
        }
        if (mueve) SaldarDiario();
    } catch (...) {
        platform::guarded([&] {
            if (platform::isEditState(a.State())) a.Cancel();
        });
        a.UnLock();
        throw;
    }
    a.UnLock();
}

void TDM_TABLAS::ConnectDiario()
{
    // Whoever opens a stock-moving lines table completes what dead desktops left owed.
    for (engine::TDvDbf* t : {&TB_CTDO_DET, &TB_CDTO_DET, &TB_COMPRAS_DET})
        t->AfterOpen = [this](platform::DataSet&) {
            // A completion that cannot be made now (an article locked for too long) stays
            // for the next stock-moving write, which reports it; the open goes on. With
            // the articles not open yet, the first stock-moving write completes them.
            try {
                CompletarDiarios();
            } catch (const std::exception&) {
            }
        };
}

}  // namespace datamodel
