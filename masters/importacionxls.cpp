#include "masters/importacionxls.h"

#include <cmath>
#include <cstdlib>

#include "datamodel/udatos.h"
#include "engine/udvfds.h"
#include "masters/ficheroreferencias.h"
#include "masters/menu.h"
#include "masters/precios.h"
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

// The tables the import needs, opened shared when closed and closed again as found.
class Tablas {
public:
    Tablas()
    {
        auto* dm = datamodel::DM_TABLAS;
        for (engine::TDvDbf* t : {&dm->TB_ARTICULOS, &dm->TB_REFERENCIA, &dm->TEMP_REFERENCIA}) {
            if (t->Active()) continue;
            t->SetHideDeletedRecs(true);
            t->Open();
            abiertas_.push_back(t);
            if (!t->Active()) platform::Abort();
        }
        dm->TB_ARTICULOS.SetOrderToTag("Datos_a1");
    }
    ~Tablas()
    {
        for (engine::TDvDbf* t : abiertas_) platform::guarded([t] { t->Close(); });
    }
    Tablas(const Tablas&) = delete;
    Tablas& operator=(const Tablas&) = delete;

private:
    std::vector<engine::TDvDbf*> abiertas_;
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
    const PreciosXls precios = Precios(f);
    // Code -1 is no article's: every row holding the reference answers.
    if (const std::optional<long long> codigo = ArticuloConReferencia(dm->TEMP_REFERENCIA, f.referencia, -1)) {
        if (!a.FindExact(std::to_string(*codigo))) return std::nullopt;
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
    MantenerReferencias(dm->TB_REFERENCIA, dm->TEMP_REFERENCIA, a, std::string(), std::string());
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
