#include "masters/importacionxls.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "datamodel/avanceproceso.h"
#include "datamodel/confirmartablas.h"
#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_settings.h"
#include "engine/dvdbflow.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "masters/recortar.h"
#include "masters/referenciaperdida.h"
#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/qt/hojacalculo.h"

namespace masters {

using platform::Money;
using platform::qt::Celda;

namespace {

constexpr int kColReferencia = 1, kColDescripcion = 2, kColTasa = 3, kColCosto = 4, kColPvp = 5, kColStock = 6,
              kColImpuestos = 7;
constexpr std::size_t kAnchoReferencia = 13;
// Above every price and stock field of the article file: a larger number is a mistake.
constexpr double kMayorNumero = 1e6;
// Rows written between two commits of the tables: a few commits for a sheet of thousands
// of rows, and what a power cut can take back is one batch (a kill takes nothing back).
constexpr std::size_t kFilasPorLote = 500;

QString Letra(int columna) { return QString(QChar(u'A' + (columna - 1))); }

QString Texto(const platform::qt::HojaCalculo& hoja, int fila, int columna) { return hoja.Texto(fila, columna).trimmed(); }

// A sheet refused for one cell: the row, the column and the cause, and that nothing was imported.
QString TextoRehuso(int fila, const QString& columna, const QString& causa)
{
    return QStringLiteral("Fila %1, columna %2: %3\rCorrija la hoja; no se ha importado nada.")
        .arg(fila)
        .arg(columna, causa);
}

// A number column's value; an error text naming the cell when it holds no number.
std::optional<Money> Numero(const platform::qt::HojaCalculo& hoja, int fila, int columna, QString* error)
{
    const Celda& c = hoja.En(fila, columna);
    if (c.tipo == Celda::Tipo::Vacia || (c.tipo == Celda::Tipo::Texto && c.texto.trimmed().isEmpty())) return Money();
    if (c.tipo == Celda::Tipo::Numero && std::isfinite(c.numero) && std::fabs(c.numero) < kMayorNumero)
        return Money::fromDouble(c.numero);
    *error = TextoRehuso(fila, Letra(columna),
                         QStringLiteral("\"%1\" no es un número válido.").arg(hoja.Texto(fila, columna)));
    return std::nullopt;
}

// The rates of the tax types 1-4 as a message lists them ("21, 10, 4 y 0").
QString TextoTipos()
{
    QStringList tasas;
    for (long long tipo = 1; tipo <= 4; ++tipo) tasas << TextoTasa(TasaIva(tipo));
    return tasas.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" y ") + tasas.back();
}

void Escribir(engine::TDvDbf& a, const char* campo, Money valor) { a.FieldByName(campo).SetAsFloat(valor.toDouble()); }

// The prices a row brings that are not 0 (a price left empty keeps the article's).
void EscribirPrecios(engine::TDvDbf& a, const PreciosXls& p)
{
    const std::pair<const char*, Money> campos[] = {
        {"COSTO_EU", p.costo}, {"COSTOI_EU", p.costoi}, {"PVP_EU", p.pvp}, {"PVP0_EU", p.pvp0}};
    for (const auto& [campo, valor] : campos)
        if (valor != Money()) Escribir(a, campo, valor);
}

// The files the import writes, committed: its rows' writes made with every commit off.
void ConfirmarEscrito()
{
    auto* dm = datamodel::DM_TABLAS;
    datamodel::ConfirmarTablas({&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TB_CONTROL});
}

// The tables the import needs in the orders it seeks in (articles by code, references by
// reference), opened shared when closed and closed again as found, their orders put back;
// for the rows' writes (`escritura`), committed as they are let go.
class Tablas {
public:
    explicit Tablas(bool escritura) : escritura_(escritura)
    {
        auto* dm = datamodel::DM_TABLAS;
        try {
            // The control record's file stays open too: each new article's number is taken
            // there, without opening and closing the file for every one.
            for (auto [t, tag] : {std::pair{&dm->TB_ARTICULOS, "Datos_a1"}, std::pair{&dm->TB_REFERENCIA, "Datos_2"},
                                  std::pair{&dm->TB_CONTROL, ""}}) {
                if (!t->Active()) {
                    t->SetHideDeletedRecs(true);
                    abiertas_.push_back(t);
                    t->Open();
                    // With the engine's errors only recorded a refused open leaves the table shut.
                    if (!t->Active()) platform::Abort();
                } else if (*tag) {
                    ordenes_.emplace_back(t, t->CurrentTag());
                }
                if (*tag) t->SetOrderToTag(tag);
            }
        } catch (...) {
            Soltar();
            throw;
        }
    }
    ~Tablas() { Soltar(); }
    Tablas(const Tablas&) = delete;
    Tablas& operator=(const Tablas&) = delete;

private:
    void Soltar()
    {
        // What the rows wrote since the last batch's commit (a stop), committed now.
        if (escritura_) platform::guarded([] { ConfirmarEscrito(); });
        for (const auto& orden : ordenes_)
            platform::guarded([&orden] {
                if (!orden.second.empty()) orden.first->SetOrderToTag(orden.second);
            });
        ordenes_.clear();
        for (engine::TDvDbf* t : abiertas_) platform::guarded([t] { t->Close(); });
        abiertas_.clear();
    }
    bool escritura_;
    std::vector<engine::TDvDbf*> abiertas_;
    std::vector<std::pair<engine::TDvDbf*, std::string>> ordenes_;
};

void Cancelar(engine::TDvDbf& t)
{
    platform::guarded([&] {
        if (t.Active() && platform::isEditState(t.State())) t.Cancel();
    });
}

// What a run works on: the operation and every row as it will be written.
std::uint64_t HuellaDe(const std::vector<ArticuloXls>& filas, OperacionXls operacion)
{
    datamodel::Huella h;
    h << static_cast<std::int64_t>(operacion) << static_cast<std::int64_t>(filas.size());
    for (const ArticuloXls& f : filas)
        h << static_cast<std::int64_t>(f.fila) << f.referencia << f.descripcion << f.tasa.toDouble() << f.costo.toDouble()
          << f.pvp.toDouble() << f.stock.toDouble() << static_cast<std::int64_t>(f.impuestos);
    return h.valor();
}

// Where the import stands: each row is noted before its first write, so that the next run
// of the same sheet goes on from it (the rows before it are done) and knows what it wrote.
struct Avance {
    datamodel::AvanceProceso& registro;
    std::uint64_t huella;
    std::int64_t indice;
    void Anotar(std::int64_t codigo, double antes, const std::string& referencia)
    {
        registro.Anotar({huella, 0, indice, codigo, antes, referencia});
    }
};

// One row: its article updated or made. Whether it counted as new (true) or updated
// (false); none when its reference's article no longer exists.
std::optional<bool> Importar(const ArticuloXls& f, OperacionXls operacion, Avance avance,
                             const std::set<std::string>& sinFila)
{
    auto* dm = datamodel::DM_TABLAS;
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    engine::TDvDbf& r = dm->TB_REFERENCIA;
    const PreciosXls precios = Precios(f);
    // Sought in the references file's reference order, which stays current the whole run:
    // one seek a row, however many references the shop has. An article an earlier run made
    // without its row (one of `sinFila`) is found through its own reference and completed.
    if (r.FindExact(f.referencia) || (sinFila.count(f.referencia) && CompletarReferenciaPerdida(a, r, f.referencia))) {
        if (!a.FindExact(std::to_string(std::atoll(Recortar(r.FieldByName("CODIGO").AsString()).c_str()))))
            return std::nullopt;
        a.Edit();
        const Money antes = Money::fromDouble(a.FieldByName("EXISTENCIA").AsFloat());
        // Noted under the article's lock, before its one write: a run that dies here
        // leaves the stock it found, and the next run tells from it whether the row landed.
        avance.Anotar(a.FieldByName("CODIGO").AsInteger(), antes.toDouble(), "");
        Escribir(a, "EXISTENCIA", operacion == OperacionXls::Actualizar ? f.stock : antes + f.stock);
        EscribirPrecios(a, precios);
        a.Post();
        return false;
    }
    avance.Anotar(0, 0, f.referencia);
    // The data module gives the code (and its text) from the work year's counter.
    a.Append();
    a.FieldByName("IVA").SetAsInteger(TipoIvaDeTasa(f.tasa));
    EscribirPrecios(a, precios);
    a.FieldByName("REFERENCIA").SetAsString(f.referencia);
    a.FieldByName("DESCRIPCIO").SetAsString(f.descripcion);
    Escribir(a, "EXISTENCIA", f.stock);
    a.Post();
    // The data module completes the row from the article just posted.
    r.Append();
    r.FieldByName("REFERENCIA").SetAsString(f.referencia);
    r.FieldByName("CODIGO").SetAsString(a.FieldByName("R_CODIGO").AsString());
    r.FieldByName("DESCRIPCIO").SetAsString(f.descripcion);
    r.Post();
    return true;
}

// Why a row would make an article sold at 0,00 (no prices, or no sale price); empty when it
// would not.
QString FaltaEnNuevo(const ArticuloXls& f)
{
    const QString referencia = QString::fromStdString(platform::ansiToUtf8(f.referencia));
    if (f.impuestos == 0)
        return TextoRehuso(f.fila, QStringLiteral("G"),
                           QStringLiteral("el artículo nuevo \"%1\" no indica si sus precios llevan impuestos (\"S\") "
                                          "o son netos (\"N\"): se daría de alta sin precios, a la venta a 0,00.")
                               .arg(referencia));
    if (f.pvp == Money())
        return TextoRehuso(f.fila, QStringLiteral("E"),
                           QStringLiteral("el artículo nuevo \"%1\" no tiene precio de venta: se daría de alta a la "
                                          "venta a 0,00.")
                               .arg(referencia));
    return {};
}

// The first row that would make a new article sold at 0,00, refused with its message
// before anything is written; empty when none would. A row whose reference an earlier row
// names is that row's article. Seeks only for the rows that would be refused as new.
QString RehusoDeNuevos(const std::vector<ArticuloXls>& filas)
{
    auto* dm = datamodel::DM_TABLAS;
    std::set<std::string> antes;
    for (const ArticuloXls& f : filas) {
        if (!antes.insert(f.referencia).second) continue;
        const QString falta = FaltaEnNuevo(f);
        if (falta.isEmpty() || dm->TB_REFERENCIA.FindExact(f.referencia) ||
            ArticuloConReferencia(dm->TB_ARTICULOS, f.referencia))
            continue;
        return falta;
    }
    return {};
}

// The rows written since the last batch go to the disk, then the progress record that
// names the last of them: on the disk the record never names a row the tables beside it
// have not got.
void ConfirmarLote(datamodel::AvanceProceso& registro)
{
    ConfirmarEscrito();
    registro.Confirmar();
}

// The references of the rows from `desde` on that no row of the references file holds but
// an article holds as its own: sought before the rows are written, in one change of the
// articles' order, instead of two changes for every new article.
std::set<std::string> ReferenciasSinFila(const std::vector<ArticuloXls>& filas, std::size_t desde)
{
    auto* dm = datamodel::DM_TABLAS;
    std::vector<std::string> nuevas;
    for (std::size_t i = desde; i < filas.size(); ++i)
        if (!dm->TB_REFERENCIA.FindExact(filas[i].referencia)) nuevas.push_back(filas[i].referencia);
    return ReferenciasConArticulo(dm->TB_ARTICULOS, nuevas);
}

// The row an earlier run of the same sheet was writing when it died. Whether it landed
// (and how it counts); none when it is still to be written.
std::optional<std::optional<bool>> Retomada(const ArticuloXls& f, OperacionXls operacion, const datamodel::PasoAvance& paso)
{
    auto* dm = datamodel::DM_TABLAS;
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    // A new article: landed when its reference is there now (its row was completed first).
    if (paso.codigo == 0) {
        if (dm->TB_REFERENCIA.FindExact(f.referencia)) return std::optional<bool>(true);
        return std::nullopt;
    }
    // An update replacing the stock is the same written twice; one adding to it landed
    // when the article's stock is no longer the one noted.
    if (operacion == OperacionXls::Actualizar || f.stock == Money()) return std::nullopt;
    if (!a.FindExact(std::to_string(paso.codigo))) return std::optional<bool>();
    if (Money::fromDouble(a.FieldByName("EXISTENCIA").AsFloat()) != Money::fromDouble(paso.antes))
        return std::optional<bool>(false);
    return std::nullopt;
}

}  // namespace

PreciosXls Precios(const ArticuloXls& a)
{
    PreciosXls p;
    if (a.impuestos == 'S') {
        p.pvp0 = a.pvp;
        p.costoi = a.costo;
        p.pvp = SinImpuesto(a.pvp, a.tasa);
        p.costo = SinImpuesto(a.costo, a.tasa);
    } else if (a.impuestos == 'N') {
        p.pvp = a.pvp;
        p.costo = a.costo;
        p.pvp0 = ConImpuesto(a.pvp, a.tasa);
        p.costoi = ConImpuesto(a.costo, a.tasa);
    }
    return p;
}

long long TipoIvaDeTasa(Money tasa)
{
    for (long long tipo = 4; tipo >= 1; --tipo)
        if (TasaIva(tipo) == tasa) return tipo;
    return 0;
}

HojaComprobada ComprobarHoja(const platform::qt::HojaCalculo& hoja)
{
    HojaComprobada r;
    std::map<std::string, int> vistas;  // each reference's first row
    auto rehusar = [](int fila, char columna, const QString& causa) {
        return HojaComprobada{{}, TextoRehuso(fila, QString(QChar::fromLatin1(columna)), causa)};
    };
    for (int fila = 2; fila <= hoja.UltimaFila(); ++fila) {
        ArticuloXls a;
        a.fila = fila;
        a.referencia = AAnsi(Texto(hoja, fila, kColReferencia));
        a.descripcion = AAnsi(Texto(hoja, fila, kColDescripcion));
        const QString g = Texto(hoja, fila, kColImpuestos);
        a.impuestos = g.toUpper() == QLatin1String("S") ? 'S' : g.toUpper() == QLatin1String("N") ? 'N' : 0;
        // Every number cell of the row is checked, a row skipped for its empty reference too:
        // the sheet is imported whole or not at all.
        const std::pair<int, Money*> numeros[] = {
            {kColTasa, &a.tasa}, {kColCosto, &a.costo}, {kColPvp, &a.pvp}, {kColStock, &a.stock}};
        for (const auto& [columna, destino] : numeros) {
            const std::optional<Money> v = Numero(hoja, fila, columna, &r.error);
            if (!v) return {{}, r.error};
            *destino = *v;
        }
        const QString referencia = Texto(hoja, fila, kColReferencia);
        if (a.referencia.size() > kAnchoReferencia)
            return rehusar(
                fila, 'A',
                QStringLiteral("la referencia \"%1\" tiene más de %2 caracteres.").arg(referencia).arg(kAnchoReferencia));
        // A row left wholly empty is no article; one with data and no reference would be
        // dropped without a word.
        if (a.referencia.empty()) {
            for (int columna = kColDescripcion; columna <= kColImpuestos; ++columna)
                if (!Texto(hoja, fila, columna).isEmpty())
                    return rehusar(fila, 'A', QStringLiteral("la fila tiene datos pero no tiene referencia."));
            continue;
        }
        // A second row of one reference would overwrite or add to what the first wrote.
        if (const auto [primera, nueva] = vistas.emplace(a.referencia, fila); !nueva)
            return rehusar(fila, 'A',
                           QStringLiteral("la referencia \"%1\" está repetida: ya está en la fila %2.")
                               .arg(referencia)
                               .arg(primera->second));
        if (!g.isEmpty() && a.impuestos == 0)
            return rehusar(fila, 'G',
                           QStringLiteral("\"%1\" no es \"S\" (precios con impuestos) ni \"N\" (precios netos).").arg(g));
        // The prices are converted with the row's rate: one no tax type has would leave them
        // apart from the article's type.
        if (a.impuestos != 0 && TipoIvaDeTasa(a.tasa) == 0)
            return rehusar(fila, 'C',
                           QStringLiteral("ningún tipo de impuesto es del %1 % (los tipos son %2).")
                               .arg(TextoTasa(a.tasa), TextoTipos()));
        r.filas.push_back(std::move(a));
    }
    return r;
}

namespace {

ResultadoXls Importacion(const std::vector<ArticuloXls>& filas, OperacionXls operacion,
                         const std::function<void(int fila)>& avance)
{
    ResultadoXls r;
    std::optional<Tablas> tablas;
    auto* dm = datamodel::DM_TABLAS;
    datamodel::AvanceProceso registro(MenuSettings().DirDatos(), datamodel::kAvanceImportacionXls);
    // Every commit off: the rows go to the disk a batch at a time (ConfirmarLote).
    const datamodel::CommitPorDocumento porLotes;
    try {
        // Taken first: another desktop's import under way may hold the tables' locks. The
        // record is made only once the sheet passes: a sheet refused leaves the data
        // folder as it was, byte for byte.
        const std::optional<bool> tomado = registro.TomarSiExiste();
        if (tomado && !*tomado) {
            r.ocupada = true;
            return r;
        }
        {
            const Tablas vista(false);
            r.rehuso = RehusoDeNuevos(filas);
        }
        if (!r.rehuso.isEmpty()) return r;
        if (!tomado && !registro.Tomar()) {
            r.ocupada = true;
            return r;
        }
        tablas.emplace(true);
    } catch (...) {
        r.sinTablas = true;
        return r;
    }
    const std::uint64_t huella = HuellaDe(filas, operacion);
    std::size_t desde = 0;
    std::set<std::string> sinFila;
    std::optional<datamodel::PasoAvance> anterior = registro.Anterior();
    try {
        // Before anything else, the article an earlier run (of whatever sheet) made
        // without its reference row gets it.
        if (anterior && !anterior->referencia.empty())
            CompletarReferenciaPerdida(dm->TB_ARTICULOS, dm->TB_REFERENCIA, anterior->referencia);
        if (anterior && anterior->huella == huella && anterior->indice >= 0 &&
            static_cast<std::size_t>(anterior->indice) < filas.size()) {
            desde = static_cast<std::size_t>(anterior->indice);
            r.reanudada = filas[desde].fila;
        } else {
            anterior.reset();
        }
        sinFila = ReferenciasSinFila(filas, desde);
    } catch (...) {
        Cancelar(dm->TB_REFERENCIA);
        r.filaFallida = filas.empty() ? 0 : filas.front().fila;
        return r;
    }
    for (std::size_t i = desde; i < filas.size(); ++i) {
        const ArticuloXls& f = filas[i];
        try {
            std::optional<std::optional<bool>> hecha;
            if (anterior && i == desde) hecha = Retomada(f, operacion, *anterior);
            const std::optional<bool> nuevo =
                hecha ? *hecha : Importar(f, operacion, {registro, huella, static_cast<std::int64_t>(i)}, sinFila);
            if (nuevo) ++(*nuevo ? r.nuevos : r.actualizados);
            if ((i + 1) % kFilasPorLote == 0 || i + 1 == filas.size()) ConfirmarLote(registro);
        } catch (...) {
            // A lock another desktop holds (or any failed write): nothing of this row is
            // half-posted, the rows before it stay, and the user is told where it stopped.
            // What they wrote goes to the disk as the tables close, and the record after it;
            // a full disk is told as the cause whatever those commits say after it.
            r.discoLleno = platform::takeDiskFull();
            Cancelar(dm->TB_REFERENCIA);
            Cancelar(dm->TB_ARTICULOS);
            r.filaFallida = f.fila;
            tablas.reset();
            platform::guarded([&] { registro.Confirmar(); });
            return r;
        }
        if (avance) avance(f.fila);
    }
    // Done once the tables are committed and closed, the record's clear the import's last
    // write: a later run of this sheet is a new import. A record the disk refuses to clear,
    // or loses in a power cut (its clear is not committed: the last batch's commit holds
    // the last row), is met again by the next run of this sheet, which finds that row landed.
    tablas.reset();
    platform::guarded([&] { registro.Terminar(); });
    return r;
}

}  // namespace

ResultadoXls ImportarArticulos(const std::vector<ArticuloXls>& filas, OperacionXls operacion,
                               const std::function<void(int fila)>& avance)
{
    platform::takeDiskFull();  // a note an earlier operation left is not this import's
    ResultadoXls r = Importacion(filas, operacion, avance);
    // A stop whatever step of it raised, when the disk refused a write for want of room,
    // is told as the full disk.
    const bool lleno = platform::takeDiskFull();
    r.discoLleno = (lleno || r.discoLleno) && (r.sinTablas || r.filaFallida);
    return r;
}

QString TextoFinImportacion(int nuevos, int actualizados)
{
    return QStringLiteral("Hemos Finalizado el Proceso :\r\r Se han añadido ") + QString::number(nuevos) +
           QStringLiteral(" Artículos nuevos ") + QStringLiteral("\r") + QStringLiteral(" Se han actualzado ") +
           QString::number(actualizados) + QStringLiteral(" Artículos existentes ");
}

QString TextoImportacionDetenida(const ResultadoXls& r)
{
    if (!r.rehuso.isEmpty()) return r.rehuso;
    if (r.sinTablas)
        return QStringLiteral("Error de Apertura :\rNo se pueden abrir los ficheros de artículos y referencias.\r") +
               (r.discoLleno ? QString::fromUtf8(platform::kDiskFullText) : QStringLiteral("No se ha importado nada."));
    if (r.ocupada)
        return QStringLiteral(
            "Importación en curso :\rOtro puesto está importando artículos en este momento.\r"
            "Espere a que termine; no se ha importado nada.");
    return QStringLiteral(
               "Proceso interrumpido en la fila %1 :\r%2\r"
               "Se han añadido %3 Artículos nuevos y se han actualizado %4 Artículos existentes "
               "antes de esa fila.")
        .arg(r.filaFallida.value_or(0))
        // The rows before stay imported: the message goes on to count them.
        .arg(r.discoLleno ? QString::fromUtf8(platform::kDiskFullStopText)
                          : QStringLiteral("Un registro está siendo editado por otro usuario."))
        .arg(r.nuevos)
        .arg(r.actualizados);
}

QString TextoResultadoXls(const ResultadoXls& r)
{
    const QString fin = TextoFinImportacion(r.nuevos, r.actualizados);
    if (!r.reanudada) return fin;
    return QStringLiteral(
               "La importación anterior de esta hoja se interrumpió en la fila %1 :\r"
               "se ha continuado desde ella, sin repetir las filas ya importadas.\r\r")
               .arg(*r.reanudada) +
           fin;
}

}  // namespace masters
