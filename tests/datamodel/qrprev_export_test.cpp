// The preview's export engines on two real listings (the article listing and the cash-sale
// summary with its tax breakdown), each file read back by an independent reader: the
// workbook by python3-openpyxl, the Lotus sheet by LibreOffice turned into CSV, the GIF
// pictures by Qt; the clipboard as another program would paste it; and names of a type no
// engine writes refused with a message.
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "datamodel/qrprev.h"
#include "reports/fimp_art.h"
#include "tests/reports/ventasfixture.h"
#include "tests/support/boxwatch.h"

namespace {

using datamodel::forms::TQRStandardPreview;
using Rows = std::vector<QStringList>;

// A cell as the readers give it: "n:<value>" for a number, "s:<text>" for a text, "" empty.
QString numberCell(double v) { return QStringLiteral("n:") + QString::number(v, 'g', 15); }

QString run(const QString& program, const QStringList& args, const QString& dir = {})
{
    QProcess p;
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(testsupport::ScaledMs(120000)) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

Rows split(const QString& out)
{
    Rows rows;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split(u'\t');
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        rows.push_back(cells);
    }
    return rows;
}

// The first sheet's rows, read by openpyxl.
Rows xlsxRows(const QString& file)
{
    static const char* kLector = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def cell(v):
    if v is None: return ''
    if isinstance(v, (int, float)) and not isinstance(v, bool): return 'n:%.15g' % v
    return 's:' + str(v).replace('\t', ' ').replace('\n', ' ')
for row in ws.iter_rows(values_only=True):
    print('\t'.join(cell(v) for v in row))
)";
    return split(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kLector), file}));
}

// The Lotus sheet turned into CSV (UTF-8) by LibreOffice, each field read back as a number
// when it is one.
Rows wk1Rows(const QString& file, const QString& work)
{
    const QString profile = QUrl::fromLocalFile(work + QStringLiteral("/perfil")).toString();
    run(QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"), work, file},
        work);
    static const char* kLector = R"(
import sys, csv
for row in csv.reader(open(sys.argv[1], encoding='utf-8')):
    out = []
    for v in row:
        try:
            out.append('n:%.15g' % float(v) if v.strip() else '')
        except ValueError:
            out.append('s:' + v.replace('\n', ' '))
    print('\t'.join(out))
)";
    const QString csv = work + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".csv");
    EXPECT_TRUE(QFile::exists(csv)) << csv.toStdString();
    return split(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kLector), csv}));
}

// The printed lines of the report: the lines pdftotext reads from its PDF, blank ones left out.
int printedLines(const report::PreparedReport& r, const QString& work)
{
    const QString pdf = work + QStringLiteral("/lineas.pdf");
    EXPECT_TRUE(r.writePdf(pdf));
    int n = 0;
    for (const QString& line :
         run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\n'))
        if (!line.trimmed().isEmpty() && line.trimmed() != QStringLiteral("\f")) ++n;
    return n;
}

// The first row holding `cell` (none: empty).
QStringList rowWith(const Rows& rows, const QString& cell)
{
    for (const QStringList& r : rows)
        if (r.contains(cell)) return r;
    return {};
}

// The share of pixels that differ by more than a quarter of the grey scale.
double differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1;
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++n;
    return static_cast<double>(n) / (a.width() * static_cast<double>(a.height()));
}

// Five articles, prices that tell them apart; descriptions in the engine's Windows-1252.
const std::vector<std::tuple<int, std::string, double>> kArticulos = {
    {1, "MESA", 12.5},
    {2, "SILLA", 1234.75},
    {10, "LAMPARA", 3.1},
    {100,
     "CA\xd1"
     "A DE PESCAR",
     0.05},
    {5, "BANCO", 99},
};

class listings : public reportstest::sales {
protected:
    void SetUp() override
    {
        sales::SetUp();
        std::vector<Values> filas;
        for (const auto& [codigo, descripcion, precio] : kArticulos)
            filas.push_back({{"CODIGO", codigo},
                             {"DESCRIPCIO", descripcion},
                             {"REFERENCIA", "R" + std::to_string(codigo)},
                             {"FAMILIA", 1},
                             {"PVP0_EU", precio},
                             {"PVP_EU", precio}});
        add(dm->TB_ARTICULOS, filas);
    }

    // The article listing as F11 on the listing form prints it.
    report::PreparedReport articulos()
    {
        pages.shown.clear();
        reports::forms::TF_IMP_ART form;
        showActive(form);
        imprimir(form);
        EXPECT_EQ(pages.shown.size(), 1u);
        return pages.shown.empty() ? report::PreparedReport() : pages.shown.back();
    }
    // The cash-sale summary with the tax breakdown.
    report::PreparedReport resumen()
    {
        pages.shown.clear();
        imprimirCon(true, false);
        EXPECT_EQ(pages.shown.size(), 1u);
        return pages.shown.empty() ? report::PreparedReport() : pages.shown.back();
    }

    // The listing in a preview of its own, saved under `name` through the filter described.
    bool save(TQRStandardPreview& w, const QString& name, const QString& description)
    {
        const QStringList filters = w.saveFilters();
        int index = -1;
        for (int i = 0; i < filters.size(); ++i)
            if (filters[i].startsWith(description + QStringLiteral(" (*."))) index = i;
        EXPECT_GE(index, 2) << description.toStdString();
        return w.SaveTo(dir.filePath(name), index);
    }

    QTemporaryDir dir;
};

// Every printed line a row, every amount a number, the same table in both sheets.
TEST_F(listings, spreadsheetsHoldOneRowPerPrintedLineAndNumbersAsNumbers)
{
    const bool lotusReader = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    struct Caso {
        const char* que;
        report::PreparedReport pages;
        // A cell ("s:" text, "n:" number) with the numbers its row must hold.
        std::vector<std::pair<QString, std::vector<double>>> filas;
    };
    const std::vector<Caso> casos = {
        {"articles",
         articulos(),
         {{"s:MESA", {1}}, {"s:SILLA", {2}}, {"s:LAMPARA", {10}}, {"s:CAÑA DE PESCAR", {100}}, {"s:BANCO", {5}}}},
        // Each sale with its base, tax and total; the sums.
        {"cash sales",
         resumen(),
         {{"n:101", {7.02, 1.48, 8.5}},
          {"n:102", {41.32, 8.68, 50}},
          {"n:103", {16.53, 3.47, 20}},
          {"n:104", {10, 2.1, 12.1}},
          {"n:90.6", {74.87, 15.73}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_GT(c.pages.pageCount(), 0);
        TQRStandardPreview w(c.pages);
        testsupport::BoxWatch boxes;
        ASSERT_TRUE(save(w, QStringLiteral("hoja"), QStringLiteral("Hoja Calculo (XLS)")));
        ASSERT_TRUE(save(w, QStringLiteral("hoja.wk1"), QStringLiteral("Lotus 1-2-3")));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();

        const Rows xlsx = xlsxRows(dir.filePath(QStringLiteral("hoja.XLSX")));
        EXPECT_EQ(static_cast<int>(xlsx.size()), printedLines(c.pages, dir.path()));
        for (const auto& [texto, numeros] : c.filas) {
            const QStringList fila = rowWith(xlsx, texto);
            ASSERT_FALSE(fila.isEmpty()) << texto.toStdString();
            for (double n : numeros)
                EXPECT_TRUE(fila.contains(numberCell(n)))
                    << texto.toStdString() << " " << n << ": " << fila.join(u'|').toStdString();
        }
        // No printed amount is left as a text.
        static const QRegularExpression kImporte(QStringLiteral("^s:-?[0-9.]+,[0-9]+$"));
        for (const QStringList& fila : xlsx)
            for (const QString& celda : fila) EXPECT_FALSE(kImporte.match(celda).hasMatch()) << celda.toStdString();

        if (!lotusReader) continue;
        const Rows wk1 = wk1Rows(dir.filePath(QStringLiteral("hoja.wk1")), dir.path());
        EXPECT_EQ(wk1, xlsx);
    }
    if (!lotusReader)
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui, installed by scripts/setup) is missing: "
                        "the Lotus sheets were written but not read back";
}

TEST_F(listings, gifPicturesAreThePagesOneFileEach)
{
    const report::PreparedReport pages = resumen();
    TQRStandardPreview w(pages);
    testsupport::BoxWatch boxes;
    ASSERT_TRUE(save(w, QStringLiteral("resumen.gif"), QStringLiteral("Formato Gráfico (GIF)")));
    for (int i = 0; i < pages.pageCount(); ++i) {
        const QString name = i == 0 ? QStringLiteral("resumen.gif") : QStringLiteral("resumen_%1.gif").arg(i + 1);
        QImage gif(dir.filePath(name));
        ASSERT_FALSE(gif.isNull()) << name.toStdString();
        const QImage page = pages.image(i, 96);
        EXPECT_EQ(gif.size(), page.size());
        EXPECT_LT(differing(gif.convertToFormat(QImage::Format_RGB32), page), 0.002);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("resumen_%1.gif").arg(pages.pageCount() + 1))));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(listings, theClipboardGetsTheTextAndPictureOfThePageShown)
{
    const report::PreparedReport pages = articulos();
    TQRStandardPreview w(pages);
    w.show();
    w.LastPageClick();
    ASSERT_TRUE(save(w, QStringLiteral("portapapeles"), QStringLiteral("Clipboard de Windows")));
    const QMimeData* pegado = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pegado, nullptr);
    const QString texto = pegado->text();
    EXPECT_EQ(texto, pages.pages.back().texts().join(u'\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("CAÑA DE PESCAR"))) << texto.toStdString();
    EXPECT_EQ(qvariant_cast<QImage>(pegado->imageData()).size(), pages.image(pages.pageCount() - 1, 96).size());
    // No file is written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Typed in the save dialog as a person would, a name of a type no engine writes.
TEST_F(listings, aNameNoEngineWritesIsRefusedWithItsMessage)
{
    const report::PreparedReport pages = articulos();
    for (const QString& nombre : {QStringLiteral("listado.xls"), QStringLiteral("listado.csv"), QStringLiteral("l.xml")}) {
        SCOPED_TRACE(nombre.toStdString());
        TQRStandardPreview w(pages);
        w.show();
        const QString ruta = dir.filePath(nombre);
        QTimer::singleShot(0, [ruta] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Put in the name box as typed, then accepted (typing key by key opens the box's
            // completion list, which takes the Enter).
            name->setText(ruta);
            QMetaObject::invokeMethod(fd, "accept");
        });
        testsupport::BoxWatch boxes;
        QTest::keyClick(&w, Qt::Key_F12);
        ASSERT_EQ(boxes.texts.size(), 1);
        const QString ext = QFileInfo(nombre).suffix().toUpper();
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Formato no disponible :\nNo se puede guardar el informe como .%1.\n"
                                                 "Elija uno de los tipos de la lista (hoja de cálculo: .xlsx).")
                                      .arg(ext));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

}  // namespace
