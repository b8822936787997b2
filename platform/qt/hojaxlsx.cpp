/*
 * Reads the first worksheet of a ZIP-packaged workbook by following the package's own
 * relationships instead of assuming part names. The root relationships lead to the workbook part,
 * whose first sheet entry gives an id; the workbook's relationships turn that id into the sheet
 * part and also locate the shared texts. Those texts are loaded before the sheet, because its
 * cells refer to them by index. Each step stops at the first error, and cells already stored then
 * stay in the caller's sheet, to be discarded there.
 */
#include "platform/qt/hojaxlsx.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <vector>

#include "platform/qt/ziparchive.h"

namespace platform::qt {

namespace {

// A part of the package read into memory; none when it is missing, and the reason when
// the archive cannot give it.
struct Parte {
    ZipResultado resultado = ZipResultado::Ok;
    QByteArray xml;
};

Parte LeerParte(const std::string& archivo, const QString& nombre)
{
    Parte p;
    std::string datos;
    // The size limit applies to each part separately, not to the package as a whole.
    p.resultado = LeerEntradaZip(archivo, nombre.toStdString(), kMaxBytesParteLibro, datos);
    p.xml = QByteArray::fromStdString(datos);
    return p;
}

ErrorHoja ErrorDeParte(ZipResultado r)
{
    switch (r) {
    case ZipResultado::Ok: return ErrorHoja::Ninguno;
    case ZipResultado::SinArchivo: return ErrorHoja::SinArchivo;
    case ZipResultado::EntradaGrande: return ErrorHoja::Excesivo;
    case ZipResultado::ClaveErronea: return ErrorHoja::ConClave;
    // A ZIP without one of the parts asked for is taken for some other kind of package, not for a
    // damaged workbook.
    case ZipResultado::SinEntrada: return ErrorHoja::NoEsLibro;
    default: return ErrorHoja::Danado;
    }
}

// A relationship's target as the part name it points to: relative to the folder of the
// part that holds it, or from the package's root when it starts with "/". The name only
// ever names an entry of the archive.
QString Resolver(const QString& carpeta, const QString& destino)
{
    // From folder "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", while
    // "/xl/styles.xml" starts with no folder and gives "xl/styles.xml". A ".." with nothing left
    // to remove is ignored, so the name cannot climb above the root.
    QStringList partes;
    if (!destino.startsWith(QLatin1Char('/'))) partes = carpeta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : destino.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("..")) {
            if (!partes.isEmpty()) partes.removeLast();
        } else if (p != QLatin1String(".")) {
            partes << p;
        }
    }
    return partes.join(QLatin1Char('/'));
}

QString CarpetaDe(const QString& parte)
{
    const int barra = parte.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : parte.left(barra);
}

QString RelacionesDe(const QString& parte)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash barra is -1, so mid(0)
    // keeps the whole name and the result starts at "_rels/".
    const int barra = parte.lastIndexOf(QLatin1Char('/'));
    return CarpetaDe(parte) + (barra < 0 ? QString() : QStringLiteral("/")) + QStringLiteral("_rels/") +
           parte.mid(barra + 1) + QStringLiteral(".rels");
}

struct Relacion {
    QString tipo, destino;
};

// Id -> relationship of a .rels part; none when its XML is broken.
std::optional<std::map<QString, Relacion>> Relaciones(const QByteArray& xml)
{
    std::map<QString, Relacion> r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
        const auto a = x.attributes();
        // An external target lies outside the package, so it has no part to read.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        r[a.value(QLatin1String("Id")).toString()] = {a.value(QLatin1String("Type")).toString(),
                                                      a.value(QLatin1String("Target")).toString()};
    }
    // A parse error also ends the loop, so it has to be told apart from a normal end here.
    if (x.hasError()) return std::nullopt;
    return r;
}

// The relationship id of the workbook's first sheet; empty when none, none when broken.
std::optional<QString> PrimeraHoja(const QByteArray& xml)
{
    QXmlStreamReader x(xml);
    QString id;
    while (!x.atEnd()) {
        x.readNext();
        // Once an id is found the loop still runs to the end, so that broken XML further on is
        // noticed.
        if (id.isEmpty() && x.isStartElement() && x.name() == QLatin1String("sheet")) {
            // name() leaves out the namespace prefix, so "r:id" matches here while "sheetId" does
            // not.
            for (const auto& a : x.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
        }
    }
    if (x.hasError()) return std::nullopt;
    return id;
}

// The text of an <si> or <is>: every <t> inside it but the phonetic runs.
QString TextoDe(QXmlStreamReader& x)
{
    // Copied, because the reader's name changes with each token. The reader must stand on the
    // opening tag when this is called, and is left on the matching closing one.
    const QString fin = x.name().toString();
    QString texto;
    // Depth inside phonetic runs, whose <t> holds a reading aid and not the cell's text.
    int fonetico = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh")) ++fonetico;
            else if (x.name() == QLatin1String("t") && fonetico == 0) texto += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh")) --fonetico;
            else if (x.name() == fin) break;
        }
    }
    return texto;
}

std::optional<std::vector<QString>> Compartidas(const QByteArray& xml)
{
    std::vector<QString> textos;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("si")) {
            if (textos.size() >= kMaxCeldasHoja) return std::nullopt;
            // An empty <si> is pushed too: cells refer to these texts by position, and skipping
            // one would shift all those after it.
            textos.push_back(TextoDe(x));
        }
    }
    if (x.hasError()) return std::nullopt;
    return textos;
}

// "BC12" -> column 55, row 12; false when the reference is not one.
bool Referencia(QStringView r, int* fila, int* columna)
{
    qsizetype i = 0;
    long long c = 0, f = 0;
    for (; i < r.size() && r[i].isLetter() && r[i].unicode() < 128; ++i) {
        // Letters are digits from 1 to 26 in base 26: "BC" is 2 * 26 + 3 = 55, and "XFD" is 16384,
        // the last column allowed. Testing the limit at each letter also keeps a long run from
        // overflowing.
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxColumnasHoja) return false;
    }
    // Only digits, or only letters, is no reference.
    if (i == 0 || i == r.size()) return false;
    for (; i < r.size(); ++i) {
        if (!r[i].isDigit() || r[i].unicode() >= 128) return false;
        f = f * 10 + (r[i].unicode() - '0');
        if (f > kMaxFilasHoja) return false;
    }
    *fila = static_cast<int>(f);
    *columna = static_cast<int>(c);
    // Row 0 passes the loop, as in "A0", but rows count from 1.
    return f >= 1;
}

// Walks the sheet's XML once, keeping the current row and column because the format lets rows and
// cells leave out their position. It holds references, so the shared texts and the sheet must
// outlive it.
class LectorHoja {
public:
    LectorHoja(const std::vector<QString>& compartidas, HojaCalculo& hoja) : compartidas_(compartidas), hoja_(hoja) {}

    ErrorHoja Leer(const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("row")) {
                const auto r = x.attributes().value(QLatin1String("r"));
                bool ok = true;
                // A row without a number follows the one before; after row 7 comes 8.
                fila_ = r.isEmpty() ? fila_ + 1 : r.toInt(&ok);
                if (!ok || fila_ < 1) return ErrorHoja::Danado;
                if (fila_ > kMaxFilasHoja) return ErrorHoja::Excesivo;
                columna_ = 0;
            } else if (x.name() == QLatin1String("c")) {
                const ErrorHoja e = Celda_(x);
                if (e != ErrorHoja::Ninguno) return e;
            }
        }
        return x.hasError() ? ErrorHoja::Danado : ErrorHoja::Ninguno;
    }

private:
    ErrorHoja Celda_(QXmlStreamReader& x)
    {
        const auto a = x.attributes();
        const QString tipo = a.value(QLatin1String("t")).toString();
        const auto ref = a.value(QLatin1String("r"));
        // The place right after the previous cell, used when the cell has no reference of its own.
        int fila = fila_, columna = columna_ + 1;
        if (!ref.isEmpty() && !Referencia(ref, &fila, &columna)) return ErrorHoja::Danado;
        // Kept even for a cell that ends up empty, so the next one without a reference still lands
        // right: after "C3" comes column 4.
        columna_ = columna;
        QString valor, enLinea;
        bool hayValor = false;
        // Consumes the cell up to its closing tag. Other elements, such as the formula in <f>, are
        // passed over, so a formula cell gives its saved result.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c")) break;
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("v")) {
                valor = x.readElementText();
                hayValor = true;
            } else if (x.name() == QLatin1String("is")) {
                enLinea = TextoDe(x);
                hayValor = true;
            }
        }
        if (x.hasError()) return ErrorHoja::Danado;
        // A cell that carries only a style has no value and is not stored.
        if (!hayValor) return ErrorHoja::Ninguno;
        Celda celda;
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            // The value is a zero-based index into the shared texts, so one equal to their count
            // is already out of range.
            const qulonglong i = valor.trimmed().toULongLong(&ok);
            if (!ok || i >= compartidas_.size()) return ErrorHoja::Danado;
            celda.tipo = Celda::Tipo::Texto;
            celda.texto = compartidas_[i];
        } else if (tipo == QLatin1String("inlineStr")) {
            celda.tipo = Celda::Tipo::Texto;
            celda.texto = enLinea;
        } else if (tipo.isEmpty() || tipo == QLatin1String("n")) {
            if (valor.trimmed().isEmpty()) return ErrorHoja::Ninguno;
            bool ok = false;
            celda.numero = valor.trimmed().toDouble(&ok);
            if (!ok) return ErrorHoja::Danado;
            celda.tipo = Celda::Tipo::Numero;
        } else {
            // Formula texts, booleans, errors and dates: text, no number.
            celda.tipo = Celda::Tipo::Texto;
            celda.texto = valor;
        }
        // Poner counts a text cell as filled even when its text is empty, which could move the
        // last row.
        if (celda.tipo == Celda::Tipo::Texto && celda.texto.isEmpty()) return ErrorHoja::Ninguno;
        return hoja_.Poner(fila, columna, std::move(celda)) ? ErrorHoja::Ninguno : ErrorHoja::Excesivo;
    }

    const std::vector<QString>& compartidas_;
    HojaCalculo& hoja_;
    int fila_ = 0;
    int columna_ = 0;
};

ErrorHoja Leer(const std::string& archivo, HojaCalculo& hoja)
{
    // The package's relationships name the workbook.
    const Parte paquete = LeerParte(archivo, QStringLiteral("_rels/.rels"));
    if (paquete.resultado != ZipResultado::Ok) return ErrorDeParte(paquete.resultado);
    const auto raiz = Relaciones(paquete.xml);
    if (!raiz) return ErrorHoja::Danado;
    QString libro;
    // Only the end of the type is compared, since the address before it differs between the
    // transitional and strict forms of the format.
    for (const auto& [id, rel] : *raiz)
        if (rel.tipo.endsWith(QLatin1String("/officeDocument"))) libro = Resolver(QString(), rel.destino);
    if (libro.isEmpty()) return ErrorHoja::NoEsLibro;

    const Parte parteLibro = LeerParte(archivo, libro);
    if (parteLibro.resultado != ZipResultado::Ok) return ErrorDeParte(parteLibro.resultado);
    const auto idHoja = PrimeraHoja(parteLibro.xml);
    if (!idHoja) return ErrorHoja::Danado;
    if (idHoja->isEmpty()) return ErrorHoja::NoEsLibro;
    const Parte relLibro = LeerParte(archivo, RelacionesDe(libro));
    if (relLibro.resultado != ZipResultado::Ok) return ErrorDeParte(relLibro.resultado);
    const auto rels = Relaciones(relLibro.xml);
    if (!rels) return ErrorHoja::Danado;
    const auto hojaRel = rels->find(*idHoja);
    // The id may have no entry, or an external one that Relaciones left out.
    if (hojaRel == rels->end()) return ErrorHoja::Danado;
    const QString carpeta = CarpetaDe(libro);
    const QString parteHoja = Resolver(carpeta, hojaRel->second.destino);

    // Stays empty when the workbook has no shared texts; a cell that refers to one then makes the
    // reading fail as Danado.
    std::vector<QString> compartidas;
    for (const auto& [id, rel] : *rels) {
        if (!rel.tipo.endsWith(QLatin1String("/sharedStrings"))) continue;
        const Parte p = LeerParte(archivo, Resolver(carpeta, rel.destino));
        if (p.resultado != ZipResultado::Ok) return ErrorDeParte(p.resultado);
        auto textos = Compartidas(p.xml);
        if (!textos) return ErrorHoja::Danado;
        compartidas = std::move(*textos);
    }

    const Parte sheet = LeerParte(archivo, parteHoja);
    if (sheet.resultado != ZipResultado::Ok) return ErrorDeParte(sheet.resultado);
    return LectorHoja(compartidas, hoja).Leer(sheet.xml);
}

}  // namespace

ErrorHoja LeerXlsx(const std::string& archivo, HojaCalculo& hoja)
{
    try {
        return Leer(archivo, hoja);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a workbook too large, so this exception does not
        // reach the caller.
        return ErrorHoja::Excesivo;
    }
}

}  // namespace platform::qt
