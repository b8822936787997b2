/*
 * Saves an article's fields to an ini file and loads them back into a dataset. Both directions
 * walk the same table of keys, whose class decides how each value is written, checked and
 * converted. Loading checks the whole file before it touches a field, so a bad value leaves the
 * dataset as it was. Neither direction posts the record.
 */
#include "masters/ultimoarticulo.h"

#include <QRegularExpression>
#include <vector>

#include "masters/menu.h"
#include "platform/core/dataset.h"
#include "platform/core/fields.h"
#include "platform/core/inifile.h"
#include "platform/core/money.h"

namespace masters {

namespace {
enum class Clase { Texto, Entero, Importe };

// Ties an ini key to its dataset field and to the class that governs its format.
struct Clave {
    const char* key;
    const char* field;
    Clase clase;
};

// The keys in file order, each with its field; a missing number reads as "0", a missing
// text (and "comision") as empty.
const std::vector<Clave>& claves()
{
    // Built once, on the first call. A field added here is both saved and loaded with no other
    // change.
    static const std::vector<Clave> all = {
        {"descripcion", "DESCRIPCIO", Clase::Texto},
        {"familia", "FAMILIA", Clase::Entero},
        {"iva", "IVA", Clase::Entero},
        {"costos", "COSTO_EU", Clase::Importe},
        {"costoc", "COSTOI_EU", Clase::Importe},
        {"pvp", "PVP_EU", Clase::Importe},
        {"pvpn1", "PVPN1_EU", Clase::Importe},
        {"pvpn2", "PVPN2_EU", Clase::Importe},
        {"pvpn3", "PVPN3_EU", Clase::Importe},
        {"pvpn4", "PVPN4_EU", Clase::Importe},
        {"pvpn5", "PVPN5_EU", Clase::Importe},
        {"pvp0", "PVP0_EU", Clase::Importe},
        {"pvp1", "PVP1_EU", Clase::Importe},
        {"pvp2", "PVP2_EU", Clase::Importe},
        {"pvp3", "PVP3_EU", Clase::Importe},
        {"pvp4", "PVP4_EU", Clase::Importe},
        {"pvp5", "PVP5_EU", Clase::Importe},
        {"tipo", "TIPO", Clase::Texto},
        {"comision", "COMISION", Clase::Entero},
        {"diseno", "DISENO", Clase::Texto},
        {"act_stock", "ACT_STOCK", Clase::Texto},
        {"talla", "TALLA", Clase::Texto},
        {"color", "COLOR", Clase::Texto},
    };
    return all;
}

// "12,1" from 12.1: the shortest text with a decimal comma.
std::string numero(double value)
{
    // Stripping zeros counts on a decimal part being there: "12.1000" becomes "12.1", and "5.0000"
    // becomes "5." and then "5", once the point goes too.
    std::string text = platform::Money::fromDouble(value).toText();
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    for (char& c : text)
        if (c == '.') c = ',';
    // A tiny negative rounded to zero can strip down to "-0", which is written as plain zero.
    return text == "-0" ? "0" : text;
}

// Amounts take a decimal comma only: "12", "12," and ",5" pass, "12.5" and a lone "," do not.
// Whole numbers take digits and a sign.
bool esNumero(const QString& text, Clase clase)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression importe(QStringLiteral("^[+-]?[0-9]+(,[0-9]*)?$|^[+-]?,[0-9]+$"));
    return (clase == Clase::Entero ? entero : importe).match(text).hasMatch();
}
}  // namespace

std::string FicheroUltimoArticulo() { return CarpetaDelPrograma() + kFicheroUltimoArticulo; }

void GuardarUltimoArticulo(const std::string& path, platform::DataSet& articles)
{
    platform::IniFile ini(path);
    for (const Clave& c : claves()) {
        platform::Field& f = articles.FieldByName(c.field);
        std::string value;
        // Texts are converted from the table's encoding here and back with AAnsi on loading; the
        // two calls have to stay paired.
        if (c.clase == Clase::Texto) value = DeAnsi(f.AsString()).toStdString();
        else if (c.clase == Clase::Entero) value = std::to_string(f.AsInteger());
        else value = numero(f.AsFloat());
        ini.WriteString(kSeccionArticulos, c.key, value);
    }
}

// Answers the key of the first value that fails its check, or an empty text when all the fields
// were set.
QString CargarUltimoArticulo(const std::string& path, platform::DataSet& articles)
{
    const platform::IniFile ini(path);
    std::vector<QString> values;
    for (const Clave& c : claves()) {
        // "comision" is a number that may be blank, so it shares the empty default of texts but is
        // still checked when it holds something.
        const bool texto = c.clase == Clase::Texto || std::string(c.key) == "comision";
        QString v = QString::fromStdString(ini.ReadString(kSeccionArticulos, c.key, texto ? "" : "0")).trimmed();
        // A blank value is refused for the other numbers: a key present with nothing after it does
        // not count as 0.
        if (c.clase != Clase::Texto && !(v.isEmpty() && texto) && !esNumero(v, c.clase)) return QString::fromLatin1(c.key);
        values.push_back(v);
    }
    // Second pass, reached only when every value passed; values[i] belongs to claves()[i] because
    // both loops follow the same order.
    for (std::size_t i = 0; i < claves().size(); ++i) {
        const Clave& c = claves()[i];
        platform::Field& f = articles.FieldByName(c.field);
        const QString& v = values[i];
        if (c.clase == Clase::Texto) f.SetAsString(AAnsi(v));
        else if (v.isEmpty()) f.Clear();
        else if (c.clase == Clase::Entero) f.SetAsInteger(v.toLongLong());
        else f.SetAsFloat(QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
    return {};
}

}  // namespace masters
