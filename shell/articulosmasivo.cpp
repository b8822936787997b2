/*
 * Rewrites or prunes whole article tables in a single pass from First to Eof. Each loop must move
 * on by itself: by Next after a Post or a kept record, or by Delete, which already brings up the
 * following one. The order tag is set before First because it decides the path of the walk.
 */
#include "shell/articulosmasivo.h"

#include <cmath>
#include <string>

#include "datamodel/_func3.h"
#include "platform/core/codepage.h"

namespace shell {

namespace {

void avisar(const PasoMasivo& paso)
{
    // Calling an empty std::function throws, and the callers' default is an empty one.
    if (paso) paso();
}

// Stock fields hold two decimals: a value is zero when it shows as 0,00.
bool esCero(double valor) { return std::fabs(valor) < 0.005; }

// Whether an article has the code `texto` (the reference's code as a decimal number).
bool existeArticulo(engine::TDvDbf& articulos, const std::string& texto)
{
    const std::string codigo = ::AllTrim(texto);
    // Only digits may reach std::stoll, which throws on text it cannot convert. The round trip
    // through a number drops leading zeros, so "007" is looked up as "7".
    if (codigo.empty() || codigo.find_first_not_of("0123456789") != std::string::npos) return false;
    return articulos.Find(std::to_string(std::stoll(codigo)));
}

}  // namespace

void BorrarStock(engine::TDvDbf& articulos, bool inicial, const PasoMasivo& paso)
{
    articulos.SetOrderToTag("");
    articulos.First();
    while (!articulos.Eof()) {
        articulos.Edit();
        articulos.FieldByName("EXISTENCIA").SetAsFloat(0);
        if (inicial) articulos.FieldByName("STOCK_I").SetAsFloat(0);
        articulos.Post();
        avisar(paso);
        articulos.Next();
    }
}

void BorrarArticulos(engine::TDvDbf& articulos, engine::TDvDbf& referencias, bool inicialACero, const PasoMasivo& paso)
{
    articulos.SetOrderToTag("DATOS_A1");
    articulos.First();
    while (!articulos.Eof()) {
        avisar(paso);
        // 0.004 counts as zero, while 0.01 and -1 keep the article. STOCK_I is looked at only with
        // `inicialACero`.
        const bool cero = esCero(articulos.FieldByName("EXISTENCIA").AsFloat()) &&
                          (!inicialACero || esCero(articulos.FieldByName("STOCK_I").AsFloat()));
        if (cero) articulos.Delete();  // the table is then on the next article
        else articulos.Next();
    }
    // This pass must follow the deletion of articles, so that references to those just removed
    // find no article and go too.
    referencias.SetOrderToTag("DATOS_4");
    referencias.First();
    while (!referencias.Eof()) {
        avisar(paso);
        if (!existeArticulo(articulos, referencias.FieldByName("CODIGO").AsString())) referencias.Delete();
        else referencias.Next();
    }
}

void DescripcionesAMayusculas(engine::TDvDbf& tabla, const PasoMasivo& paso)
{
    tabla.SetOrderToTag("");
    tabla.First();
    while (!tabla.Eof()) {
        platform::Field& descripcion = tabla.FieldByName("DESCRIPCIO");
        const std::string mayusculas = platform::ansiUpper(descripcion.AsString());
        tabla.Edit();
        descripcion.SetAsString(mayusculas);
        tabla.Post();
        avisar(paso);
        tabla.Next();
    }
}

}  // namespace shell
