/*
 * Two separate passes compare sale headers with sale lines and append each disagreement to a memo.
 * In the first, every move of the header table fires a scroll link that narrows the lines to that
 * header, so the sum taken next covers its lines alone. The second walks the lines and seeks each
 * one's number among the headers. Both drive a gauge through callbacks that may be empty.
 */
#include "shell/revisionventas.h"

#include <cstdlib>

#include "datamodel/_func3.h"
#include "engine/filtertext.h"
#include "platform/core/codepage.h"
#include "platform/core/money.h"
#include "platform/core/values.h"

namespace shell {

namespace {

std::string ansi(const char* utf8) { return platform::utf8ToAnsi(utf8); }

// Binds the lines to the header the headers stand on.
void enlazar(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas)
{
    lineas.DisableControls();
    if (lineas.RecCount() > 0) {  // the file's count: the last header's range may be empty
        // The previous header's range goes first, so that the seek below runs over the whole file
        // and not inside the old range.
        lineas.SetWhileTo("");
        const std::string clave = cabeceras.FieldAsKey("C_ALBARAN");
        lineas.Find(clave);
        const std::optional<std::string> literal = engine::FilterTextLiteral(clave);
        // A key that cannot be written as a filter literal gets a condition that is never true:
        // the header then has no lines and its sum is 0.
        lineas.SetWhileTo(literal ? "N_albaran==" + *literal : ".F.");
    }
    lineas.EnableControls();
}

// The sum of the bound lines' amounts, each rounded to four decimals half to even.
platform::Money sumaLineas(engine::TDvDbf& lineas)
{
    platform::Money suma;
    lineas.DisableControls();
    lineas.First();
    while (!lineas.Eof()) {
        suma += platform::Money::fromDouble(lineas.FieldByName("IMPORTE").AsFloat());
        lineas.Next();
    }
    lineas.EnableControls();
    return suma;
}

void revisarCabecera(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas, int tolerancia, const TextosRevision& textos,
                     std::vector<std::string>& memo)
{
    const platform::Money suma = sumaLineas(lineas);
    const double total = cabeceras.FieldByName("TOTAL_EU").AsFloat();
    // Amounts that print alike are never reported, whatever the tolerance, since the memo would
    // show the same figure twice.
    if (ImporteRevision(suma.toDouble()) == ImporteRevision(total)) return;
    const std::int64_t diferencia = (suma - platform::Money::fromDouble(total)).raw();
    // raw() counts ten-thousandths, so a tolerance in whole units is multiplied by 10000. With
    // tolerance 1 and total 100, a sum of 101 differs by 10000 and passes, while 101,01 differs by
    // 10100 and is reported. The cast comes before the product so that it is made in 64 bits.
    if (std::llabs(diferencia) <= static_cast<std::int64_t>(tolerancia) * 10000) return;
    memo.push_back(textos.cabecera + cabeceras.FieldByName("C_ALBARAN").AsString());
    memo.push_back("   Importes  Cabecera   : " + ImporteRevision(total));
    memo.push_back("   Importes  Detalles   : " + ImporteRevision(suma.toDouble()));
}

void finMarcador(const MarcadorRevision& m, int maximo)
{
    if (maximo == 0 && m.maximo) m.maximo(100);
}

}  // namespace

const TextosRevision& TextosContado()
{
    static const TextosRevision t{ansi("* Ticket nº "), ansi("* Ticket  nº ")};
    return t;
}

const TextosRevision& TextosCredito()
{
    static const TextosRevision t{ansi("* Albaran N º "), ansi("* Albarán  nº ")};
    return t;
}

std::string ImporteRevision(double valor) { return platform::floatToStr(valor); }

void RevisarCabeceras(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas, int tolerancia, const TextosRevision& textos,
                      std::vector<std::string>& memo, const MarcadorRevision& marcador)
{
    const int maximo = cabeceras.RecordCount();
    if (marcador.maximo) marcador.maximo(maximo);
    // Set before First(), so that the first header has its lines bound too.
    cabeceras.SetScrollLink([&cabeceras, &lineas] { enlazar(cabeceras, lineas); });
    cabeceras.First();
    while (!cabeceras.Eof()) {
        if (marcador.paso) marcador.paso();
        revisarCabecera(cabeceras, lineas, tolerancia, textos, memo);
        cabeceras.Next();
    }
    finMarcador(marcador, maximo);
    cabeceras.SetScrollLink(nullptr);
    lineas.SetWhileTo("");
}

void RevisarLineas(engine::TDvDbf& cabeceras, engine::TDvDbf& lineas, const TextosRevision& textos,
                   std::vector<std::string>& memo, const MarcadorRevision& marcador)
{
    lineas.Close();
    lineas.SetHideDeletedRecs(true);
    lineas.Open();
    const int maximo = lineas.RecordCount();
    if (marcador.maximo) marcador.maximo(maximo);
    // Record order: the lines' tag leaves out a line whose number is not a number.
    lineas.SetOrderToTag("");
    lineas.First();
    while (!lineas.Eof()) {
        if (marcador.paso) marcador.paso();
        const std::string numero = lineas.FieldByName("N_ALBARAN").AsString();
        // The seek uses the order the headers already have; the caller must have chosen the one
        // keyed by the number. A missing header is reported once per line, so three orphan lines
        // of one sale give three entries.
        if (!cabeceras.FindExact(::AllTrim(numero))) {
            memo.push_back(textos.sinCabecera + numero);
            memo.push_back("  Existe en Detalle y no existe en Cabecera.");
        }
        lineas.Next();
    }
    finMarcador(marcador, maximo);
}

}  // namespace shell
