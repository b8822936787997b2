#pragma once
// A sale held in memory as the layouts read it (lines, header, client, control record), the
// settings of a test shop, a scratch program folder for the pictures, and the PDF of a
// prepared layout read back as text.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "documents/entorno.h"
#include "documents/fuentesventa.h"
#include "platform/qt/report.h"
#include "shell/menustate.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/memorysource.h"

namespace doctest {

using testsupport::MemorySource;

// One sale line: quantity, reference, description, price with and without tax, discount %,
// discount per unit, amount with and without tax.
struct Linea {
    double cantidad;
    QString referencia;
    QString descripcion;
    double pvp, pvpn, dto, dtoEu, importe, importen;
};

inline QString pdfTexto(const QString& file, bool layout = true)
{
    QProcess p;
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    args << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF's text (pdftotext separates them with a form feed).
inline QStringList paginas(const QString& texto)
{
    QStringList p = texto.split(QChar(u'\f'));
    while (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
}

class VentaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu.OpcionesGenerales.Asignar("NNNNNNNNNNNNPNNNNNNNNNNNNNNNNN");
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.ImprimirMembrete = "S";
        menu.SerieFA = "FA";
        menu.SerieFS = "FS";
        menu.IdxImpresoraFactura = "-1";
        control.addRow({2014, QStringLiteral("FERRETERIA LOPEZ S.L.    "), QStringLiteral("B12345678"),
                        QStringLiteral("C/ MAYOR 5"), QStringLiteral("ALCALA"), 28801, QStringLiteral("MADRID"), 918887766,
                        0, QStringLiteral("Inscrita en el Registro Mercantil de Madrid"),
                        QStringLiteral("Gracias por su compra"), QStringLiteral("PEPE")});
        control.first();
        clientes.addRow({QStringLiteral("TALLERES GARCIA"), QStringLiteral("COMPRAS"), QStringLiteral("A87654321"),
                         QStringLiteral("AV. DEL SOL 12"), QStringLiteral("TORREJON"), 8001, QStringLiteral("MADRID"),
                         916665544, 916665545, QStringLiteral("N")});
        clientes.first();
    }

    // A header with these totals; the sale's number and date.
    void cabecera(int numero, QDate fecha, double base, std::array<double, 4> netos, std::array<double, 4> ivas,
                  double total)
    {
        cab.addRow({numero, QStringLiteral("%1").arg(numero, 8), fecha, base, netos[0], netos[1], netos[2], netos[3],
                    ivas[0], ivas[1], ivas[2], ivas[3], total, QStringLiteral("12:30")});
        cab.first();
    }
    void linea(const Linea& l)
    {
        lineas.addRow({l.cantidad, l.referencia, l.descripcion, l.pvp, l.pvpn, l.dto, l.dtoEu, l.importe, l.importen});
    }
    // n lines "ARTICULO 1".. of 2 units at 12.10 (10 net), 21 % tax.
    void lineasDe(int n)
    {
        for (int i = 1; i <= n; ++i)
            linea({2, QStringLiteral("REF%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("ARTICULO %1").arg(i), 12.1, 10, 0,
                   0, 24.2, 20});
    }
    documents::TFuentesVenta fuentes(bool credito = true)
    {
        return {&lineas, &cab, credito ? &clientes : nullptr, &control};
    }
    documents::TEntorno entorno() { return {menu, carpeta.path()}; }

    // Writes a picture of one colour into the program folder.
    void imagen(const QString& nombre, QColor color = Qt::red)
    {
        QImage i(40, 20, QImage::Format_RGB32);
        i.fill(color);
        ASSERT_TRUE(i.save(carpeta.filePath(nombre), "JPG"));
    }

    // The layout's pages as a PDF and its text.
    QString texto(report::Report& r, bool layout = true)
    {
        const QString file = carpeta.filePath(QStringLiteral("salida.pdf"));
        QString error;
        EXPECT_TRUE(r.exportPdf(file, &error)) << error.toStdString();
        return pdfTexto(file, layout);
    }

    // Pages already prepared, as a PDF and its text (layouts that print once).
    QString texto(const report::PreparedReport& out, bool layout = true)
    {
        const QString file = carpeta.filePath(QStringLiteral("salida.pdf"));
        QString error;
        EXPECT_TRUE(out.writePdf(file, &error)) << error.toStdString();
        return pdfTexto(file, layout);
    }

    shell::TMenuState menu;
    QTemporaryDir carpeta;
    MemorySource lineas{QStringLiteral("TB_CDTO_DET"),
                        {"CANTIDAD", "REFERENCIA", "DESCRIPCIO", "PVP", "PVPN", "DTO", "DTO_EU", "IMPORTE", "IMPORTEN"}};
    MemorySource cab{QStringLiteral("TB_CDTO_CAB"),
                     {"N_ALBARAN", "C_ALBARAN", "FECHA", "TTBASE_EU", "NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU",
                      "IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU", "TOTAL_EU", "HORA"}};
    MemorySource clientes{
        QStringLiteral("TB_CLIENTES"),
        {"NOMBRE", "DPTO", "NIF", "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "PROVINCIA", "TELEFONO", "FAX", "EXCENTO"}};
    MemorySource control{QStringLiteral("TB_CONTROL"),
                         {"REFERENCIA", "EMPRESA", "CIF", "DOMICILIO", "POBLACION", "COD_POSTAL", "PROVINCIA", "TELEFONO",
                          "FAX", "FACT_1", "FACT_2", "EMP1"}};
};

}  // namespace doctest
