// A line's and an article's fields for the line pricing rule.
#include "datamodel/camposlinea.h"

namespace datamodel {

namespace {

double numero(platform::DataSet& t, const char* campo)
{
    platform::Field* f = t.FindField(campo);
    return f ? f->AsFloat() : 0.0;
}

// A blank date and a missing column both give 0.0; the null test comes before the conversion.
double dia(platform::DataSet& t, const char* campo)
{
    platform::Field* f = t.FindField(campo);
    return f && !f->IsNull() ? f->AsDateTime().value : 0.0;
}

// The numeric fields of a line, each with where the rule keeps it.
struct CampoNumero {
    const char* nombre;
    double LineaPrecio::*valor;
    bool siempre;  // the rule's own result: written even when it reads the same
};
// Drives both the reading and the writing of a line, so a row added here takes part in both. T_IVA
// and OFERTA are not doubles and are handled apart.
constexpr CampoNumero kNumeros[] = {
    {"CANTIDAD", &LineaPrecio::cantidad, false},  {"DTO", &LineaPrecio::dto, false},
    {"DTO_EU", &LineaPrecio::dtoEu, false},       {"PVP", &LineaPrecio::pvp, false},
    {"PVPN", &LineaPrecio::pvpn, false},          {"IVA", &LineaPrecio::iva, false},
    {"IMPORTE", &LineaPrecio::importe, true},     {"IMPORTEN", &LineaPrecio::importen, true},
    {"COSTO", &LineaPrecio::costo, true},         {"COSTON", &LineaPrecio::coston, true},
    {"BENEFICIO", &LineaPrecio::beneficio, true}, {"BENEFICION", &LineaPrecio::beneficion, true},
};

}  // namespace

PreciosArticulo LeerPreciosArticulo(platform::DataSet& a)
{
    // Paired by position with the list below: slot k of both belongs together. Slot 0 breaks the
    // naming pattern, PVP0_EU going with PVP_EU, so the names can't be built from k.
    static const char* const kConIva[] = {"PVP0_EU", "PVP1_EU", "PVP2_EU", "PVP3_EU", "PVP4_EU", "PVP5_EU"};
    static const char* const kSinIva[] = {"PVP_EU", "PVPN1_EU", "PVPN2_EU", "PVPN3_EU", "PVPN4_EU", "PVPN5_EU"};
    PreciosArticulo p;
    p.tipoIva = a.FieldByName("IVA").AsInteger();
    p.descripcion = a.FieldByName("DESCRIPCIO").AsString();
    for (std::size_t k = 0; k < 6; ++k) {
        p.conIva[k] = numero(a, kConIva[k]);
        p.sinIva[k] = numero(a, kSinIva[k]);
    }
    p.costo = numero(a, "COSTO_EU");
    p.costoI = numero(a, "COSTOI_EU");
    p.ofInicio = dia(a, "OF_INICIO");
    p.ofFinal = dia(a, "OF_FINAL");
    p.ofPvp = numero(a, "OF_PVP");
    p.ofPvpI = numero(a, "OF_PVPI");
    return p;
}

LineaPrecio LeerLineaPrecio(platform::DataSet& t)
{
    LineaPrecio l;
    l.referencia = t.FieldByName("REFERENCIA").AsString();
    l.descripcion = t.FieldByName("DESCRIPCIO").AsString();
    // The member pointer picks the destination: the row for PVP puts that column's value in l.pvp.
    for (const CampoNumero& c : kNumeros) l.*c.valor = numero(t, c.nombre);
    if (platform::Field* f = t.FindField("T_IVA")) l.tIva = f->AsInteger();
    // Exactly "S" counts as an offer; a blank or other text reads as false.
    if (platform::Field* f = t.FindField("OFERTA")) l.oferta = f->AsString() == "S";
    return l;
}

void EscribirLineaPrecio(platform::DataSet& t, const LineaPrecio& antes, const LineaPrecio& despues)
{
    for (const CampoNumero& c : kNumeros) {
        // Exact comparison is enough, since a value the rule left alone is a copy of the one read.
        // A blank DTO reads 0 and, still 0, is skipped; a blank IMPORTE that stays 0 is written as
        // 0.
        if (!c.siempre && antes.*c.valor == despues.*c.valor) continue;
        if (platform::Field* f = t.FindField(c.nombre)) f->SetAsFloat(despues.*c.valor);
    }
    if (antes.descripcion != despues.descripcion) t.FieldByName("DESCRIPCIO").SetAsString(despues.descripcion);
    // Written without comparing, so a blank T_IVA becomes a number even when the rule did not
    // change it.
    if (platform::Field* f = t.FindField("T_IVA")) f->SetAsInteger(despues.tIva);
    // Compared as a flag, so a text other than "S" survives while the line stays off offer;
    // leaving the offer writes an empty text.
    if (antes.oferta != despues.oferta)
        if (platform::Field* f = t.FindField("OFERTA")) f->SetAsString(despues.oferta ? "S" : "");
}

}  // namespace datamodel
