#pragma once
// Where the texts of a prepared report stand once drawn, measured with the fonts the pages
// are painted with: the ink of each text (its blanks at either end left out), so that a
// test can tell two texts that run into each other or over each other, and a text that its
// box, the paper or the printable width cuts.
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "platform/qt/reportpage.h"

namespace testsupport {

struct TextoPintado {
    int pagina;  // 1-based
    QString texto;
    QRectF tinta;  // mm on the paper: from the first to the last drawn character, the
                   // height of the capitals and digits
    QRectF caja;   // the element's box, mm
    bool recortado;
    double espacio;  // the width of a blank in the text's font, mm
};

// Every text of the pages that is not blank, as it is drawn. A one-line text placed by its
// alignment in its box (trailing blanks do not count, as drawing leaves them out of the
// alignment); `recortado` when its box clips it and the ink does not fit in the box.
inline std::vector<TextoPintado> TextosPintados(const report::PreparedReport& r)
{
    std::vector<TextoPintado> out;
    for (std::size_t p = 0; p < r.pages.size(); ++p)
        for (const report::PageItem& it : r.pages[p].items) {
            if (it.kind != report::PageItem::Text) continue;
            QString t = it.text;
            t.replace(report::kPageCountMark, QStringLiteral("99"));
            while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
            qsizetype delante = 0;
            while (delante < t.size() && t[delante].isSpace()) ++delante;
            if (t.trimmed().isEmpty()) continue;
            const QFontMetricsF fm(report::layoutFont(it.font));
            const double ancho = report::unitsToMm(fm.horizontalAdvance(t));
            const double blancos = report::unitsToMm(fm.horizontalAdvance(t.left(delante)));
            const QRectF& c = it.rect;
            double x = c.left();
            if (it.flags & Qt::AlignRight) x = c.right() - ancho;
            else if (it.flags & Qt::AlignHCenter) x = c.center().x() - ancho / 2;
            const double alto = report::unitsToMm(fm.height());
            double y = c.top();
            if (it.flags & Qt::AlignBottom) y = c.bottom() - alto;
            else if (it.flags & Qt::AlignVCenter) y = c.center().y() - alto / 2;
            const double ascenso = report::unitsToMm(fm.ascent());
            const double mayusculas = report::unitsToMm(fm.capHeight());
            TextoPintado tp;
            tp.pagina = static_cast<int>(p) + 1;
            tp.texto = t.trimmed();
            tp.tinta = QRectF(x + blancos, y + ascenso - mayusculas, ancho - blancos, mayusculas);
            tp.caja = c;
            constexpr double kHolgura = 0.05;
            tp.recortado = it.clip && (tp.tinta.left() < c.left() - kHolgura || tp.tinta.right() > c.right() + kHolgura);
            // What the box cuts off is not drawn.
            if (it.clip) {
                tp.tinta.setLeft(std::max(tp.tinta.left(), c.left()));
                tp.tinta.setRight(std::min(tp.tinta.right(), c.right()));
            }
            tp.espacio = report::unitsToMm(fm.horizontalAdvance(QLatin1Char(' ')));
            out.push_back(tp);
        }
    return out;
}

// What is wrong with the drawing of a report, one line a fault: two texts of a page that
// overlap or stand closer than a blank on the same line (so they read as one), a text cut
// by its box (a figure), and a text that leaves the printable width of the paper.
// A figure, a date or an hour: digits and their signs and separators only. A longer text
// (a name, a description) may be cut by a box of fixed width; a figure never.
inline bool EsCifra(const QString& t)
{
    bool digito = false;
    for (QChar c : t) {
        if (c.isDigit()) digito = true;
        else if (!QStringLiteral(".,-+%/: \u20ac").contains(c)) return false;
    }
    return digito;
}

inline QStringList FallosDeDibujo(const report::PreparedReport& r)
{
    QStringList fallos;
    const std::vector<TextoPintado> textos = TextosPintados(r);
    const double izquierda = r.setup.leftMargin, derecha = r.setup.paperWidth() - r.setup.rightMargin;
    auto donde = [](const TextoPintado& t) {
        return QStringLiteral("p%1 \"%2\" [%3..%4 mm]")
            .arg(t.pagina)
            .arg(t.texto)
            .arg(t.tinta.left(), 0, 'f', 1)
            .arg(t.tinta.right(), 0, 'f', 1);
    };
    for (std::size_t i = 0; i < textos.size(); ++i) {
        const TextoPintado& a = textos[i];
        if (a.recortado && EsCifra(a.texto)) fallos << QStringLiteral("cut by its box: ") + donde(a);
        if (a.tinta.left() < izquierda - 0.5 || a.tinta.right() > derecha + 0.5)
            fallos << QStringLiteral("outside the printable width: ") + donde(a);
        for (std::size_t j = i + 1; j < textos.size(); ++j) {
            const TextoPintado& b = textos[j];
            if (a.pagina != b.pagina) continue;
            const bool mismaLinea = a.tinta.top() < b.tinta.bottom() && b.tinta.top() < a.tinta.bottom();
            if (!mismaLinea) continue;
            const double hueco = std::max(a.tinta.left(), b.tinta.left()) - std::min(a.tinta.right(), b.tinta.right());
            // The ink of texts of 8 points is never closer than this when a blank parts them.
            const double minimo = 0.6 * std::min(a.espacio, b.espacio);
            if (hueco < minimo) fallos << QStringLiteral("run together: ") + donde(a) + QStringLiteral(" and ") + donde(b);
        }
    }
    return fallos;
}

// With VENDARO_CAPTURAS=<folder>, the first and the last page as pictures for a person to
// look at: <nombre>_1.png and <nombre>_<last>.png.
inline void GuardarPaginas(const report::PreparedReport& r, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
    if (carpeta.isEmpty() || r.pages.empty()) return;
    for (int p : {0, r.pageCount() - 1})
        r.image(p, 110).save(carpeta + QLatin1Char('/') + nombre + QStringLiteral("_%1.png").arg(p + 1));
}

}  // namespace testsupport
