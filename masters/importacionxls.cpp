#include "masters/importacionxls.h"

#include <cmath>
#include <cstdlib>

#include "datamodel/sincommit.h"
#include "datamodel/udatos.h"
#include "engine/dvdbflow.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "masters/recortar.h"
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

QString Letra(int columna) { return QString(QChar(u'A' + (columna - 1))); }

QString Texto(const platform::qt::HojaCalculo& hoja, int fila, int columna) { return hoja.Texto(fila, columna).trimmed(); }

// A number column's value; an error text naming the cell when it holds no number.
std::optional<Money> Numero(const platform::qt::HojaCalculo& hoja, int fila, int columna, QString* error)
{
    const Celda& c = hoja.En(fila, columna);
    if (c.tipo == Celda::Tipo::Vacia || (c.tipo == Celda::Tipo::Texto && c.texto.trimmed().isEmpty())) return Money();
    if (c.tipo == Celda::Tipo::Numero && std::isfinite(c.numero) && std::fabs(c.numero) < kMayorNumero)
        return Money::fromDouble(c.numero);
    *error = QStringLiteral(
                 "Fila %1, columna %2: \"%3\" no es un número válido.\r"
                 "Corrija la hoja; no se ha importado nada.")
                 .arg(fila)
                 .arg(Letra(columna), hoja.Texto(fila, columna));
    return std::nullopt;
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

// The tables the import needs in the orders it seeks in (articles by code, references by
// reference), opened shared when closed and closed again as found, their orders put back.
class Tablas {
public:
    Tablas()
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
        // The updates made without a commit each, committed now.
        platform::guarded([] {
            engine::TDvDbf& a = datamodel::DM_TABLAS->TB_ARTICULOS;
            if (!a.Active()) return;
            if (engine::TDbfWorkArea* area = engine::WorkAreaAt(a.WorkArea())) engine::FlushFile(area->table.file);
        });
        for (const auto& orden : ordenes_)
            platform::guarded([&orden] {
                if (!orden.second.empty()) orden.first->SetOrderToTag(orden.second);
            });
        ordenes_.clear();
        for (engine::TDvDbf* t : abiertas_) platform::guarded([t] { t->Close(); });
        abiertas_.clear();
    }
    std::vector<engine::TDvDbf*> abiertas_;
    std::vector<std::pair<engine::TDvDbf*, std::string>> ordenes_;
};

void Cancelar(engine::TDvDbf& t)
{
    platform::guarded([&] {
        if (t.Active() && platform::isEditState(t.State())) t.Cancel();
    });
}

// One row: its article updated or made. Whether it counted as new (true) or updated
// (false); none when its reference's article no longer exists.
std::optional<bool> Importar(const ArticuloXls& f, OperacionXls operacion)
{
    auto* dm = datamodel::DM_TABLAS;
    engine::TDvDbf& a = dm->TB_ARTICULOS;
    engine::TDvDbf& r = dm->TB_REFERENCIA;
    const PreciosXls precios = Precios(f);
    // Sought in the references file's reference order, which stays current the whole run:
    // one seek a row, however many references the shop has.
    if (r.FindExact(f.referencia)) {
        if (!a.FindExact(std::to_string(std::atoll(Recortar(r.FieldByName("CODIGO").AsString()).c_str()))))
            return std::nullopt;
        // Rewritten in place, the record is the other desktops' to read at once; its commit
        // to the disk waits for the end of the import, one for the whole file.
        const datamodel::SinCommitPorRegistro sinCommit;
        a.Edit();
        const Money antes = Money::fromDouble(a.FieldByName("EXISTENCIA").AsFloat());
        Escribir(a, "EXISTENCIA", operacion == OperacionXls::Actualizar ? f.stock : antes + f.stock);
        EscribirPrecios(a, precios);
        a.Post();
        return false;
    }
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
    for (int fila = 2; fila <= hoja.UltimaFila(); ++fila) {
        ArticuloXls a;
        a.fila = fila;
        a.referencia = AAnsi(Texto(hoja, fila, kColReferencia));
        a.descripcion = AAnsi(Texto(hoja, fila, kColDescripcion));
        const QString g = Texto(hoja, fila, kColImpuestos).toUpper();
        a.impuestos = g == QLatin1String("S") ? 'S' : g == QLatin1String("N") ? 'N' : 0;
        // Every number cell of the row is checked, a row skipped for its empty reference too:
        // the sheet is imported whole or not at all.
        const std::pair<int, Money*> numeros[] = {
            {kColTasa, &a.tasa}, {kColCosto, &a.costo}, {kColPvp, &a.pvp}, {kColStock, &a.stock}};
        for (const auto& [columna, destino] : numeros) {
            const std::optional<Money> v = Numero(hoja, fila, columna, &r.error);
            if (!v) return {{}, r.error};
            *destino = *v;
        }
        if (a.referencia.size() > kAnchoReferencia) {
            r.error = QStringLiteral(
                          "Fila %1, columna A: la referencia \"%2\" tiene más de %3 caracteres.\r"
                          "Corrija la hoja; no se ha importado nada.")
                          .arg(fila)
                          .arg(Texto(hoja, fila, kColReferencia))
                          .arg(kAnchoReferencia);
            return {{}, r.error};
        }
        if (!a.referencia.empty()) r.filas.push_back(std::move(a));
    }
    return r;
}

ResultadoXls ImportarArticulos(const std::vector<ArticuloXls>& filas, OperacionXls operacion,
                               const std::function<void(int fila)>& avance)
{
    ResultadoXls r;
    std::optional<Tablas> tablas;
    try {
        tablas.emplace();
    } catch (...) {
        r.sinTablas = true;
        return r;
    }
    auto* dm = datamodel::DM_TABLAS;
    for (const ArticuloXls& f : filas) {
        try {
            if (const std::optional<bool> nuevo = Importar(f, operacion)) ++(*nuevo ? r.nuevos : r.actualizados);
        } catch (...) {
            // A lock another desktop holds (or any failed write): nothing of this row is
            // half-posted, the rows before it stay, and the user is told where it stopped.
            Cancelar(dm->TB_REFERENCIA);
            Cancelar(dm->TB_ARTICULOS);
            r.filaFallida = f.fila;
            return r;
        }
        if (avance) avance(f.fila);
    }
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
    if (r.sinTablas)
        return QStringLiteral(
            "Error de Apertura :\rNo se pueden abrir los ficheros de artículos y referencias.\r"
            "No se ha importado nada.");
    return QStringLiteral(
               "Proceso interrumpido en la fila %1 :\rUn registro está siendo editado por otro usuario.\r"
               "Se han añadido %2 Artículos nuevos y se han actualizado %3 Artículos existentes "
               "antes de esa fila.")
        .arg(r.filaFallida.value_or(0))
        .arg(r.nuevos)
        .arg(r.actualizados);
}

}  // namespace masters
