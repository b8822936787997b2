/*
 * Times a printed invoice from its in-memory rows to a finished PDF, with no database file
 * involved. The report reads its tables by column name through small record sources, and the
 * source of lines follows the current row of the source of notes, so it has to be rewound each
 * time the notes move. Rows, pictures and settings are built before the timed loop, which holds
 * only the preparation and the PDF writing. The Qt application is created before the benchmarks
 * run, as text drawing needs it.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "documents/prn_f_cdto.h"
#include "platform/qt/reportpage.h"
#include "platform/qt/reportsource.h"

using namespace documents;

namespace {

// Rows held in memory, read by column name; with a master, only the rows whose first column
// equals the master's first column, as the lines of the current note.
class Filas : public report::RecordSource {
public:
    Filas(QString name, QStringList columns, const Filas* master = nullptr)
        : name_(std::move(name)), columns_(std::move(columns)), master_(master)
    {
    }
    void add(QVariantList row) { rows_.push_back(std::move(row)); }
    QString name() const override { return name_; }
    void first() override
    {
        // Starting one before the first row lets the step below apply the master's filter to row 0
        // as well.
        pos_ = -1;
        next();
    }
    void next() override
    {
        // With the master on A-00002, a rewind skips rows 0 to 29 and stops at 30; after row 59 no
        // key matches, so the position runs to 600 and reads as the end.
        ++pos_;
        while (master_ && pos_ < static_cast<int>(rows_.size()) && rows_[pos_].value(0) != master_->clave()) ++pos_;
    }
    // A source that was never rewound also counts as at its end, so its fields read as empty.
    bool eof() const override { return pos_ < 0 || pos_ >= static_cast<int>(rows_.size()); }
    bool hasField(const QString& f) const override { return column(f) >= 0; }
    QString text(const QString& f) const override { return value(f).toString(); }
    double number(const QString& f) const override { return value(f).toDouble(); }
    QDate date(const QString& f) const override { return value(f).toDate(); }
    QVariant clave() const { return eof() ? QVariant() : rows_[pos_].value(0); }

private:
    int column(const QString& f) const
    {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(f, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QVariant value(const QString& f) const
    {
        const int c = column(f);
        // An unknown column or no current row gives an invalid QVariant, which the readers turn
        // into empty text, zero or a null date.
        if (c < 0 || eof()) return {};
        return rows_[pos_].value(c);
    }
    QString name_;
    QStringList columns_;
    // Not owned: the master must outlive this source, so it is declared first.
    const Filas* master_;
    std::vector<QVariantList> rows_;
    int pos_ = -1;
};

// An invoice of 20 delivery notes of 30 lines each (one text line in ten) on the A4 layout,
// with the shop's three pictures beside the program, prepared and written as a PDF.
void BM_InvoiceOf600LinesIn20NotesToPdf(benchmark::State& state)
{
    // Holds the pictures and the PDF, and removes them all when the benchmark function returns.
    QTemporaryDir dir;
    for (const char* name : {"vendaro.jpg", "vendaro_pie.jpg", "ven_cif.jpg"}) {
        QImage i(600, 200, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        i.save(dir.filePath(QString::fromLatin1(name)), "JPG");
    }
    Filas notas(QStringLiteral("TB_CDTO_CAB"), {"C_ALBARAN"});
    Filas lineas(QStringLiteral("TB_CDTO_DET"),
                 {"C_ALBARAN", "CANTIDAD", "REFERENCIA", "DESCRIPCIO", "PVP", "PVPN", "DTO", "DTO_EU", "T_IVA", "IMPORTE",
                  "IMPORTEN"},
                 &notas);
    for (int n = 1; n <= 20; ++n) {
        const QString nota = QStringLiteral("A-%1").arg(n, 5, 10, QChar(u'0'));
        notas.add({nota});
        for (int i = 1; i <= 30; ++i) {
            if (i % 10 == 0)
                lineas.add(
                    {nota, 0, QStringLiteral("**"), QStringLiteral("NOTA DEL PEDIDO %1").arg(i), 0, 0, 0, 0, 0, 0, 0});
            else
                lineas.add({nota, i % 7 + 1, QStringLiteral("84%1").arg(i, 11, 10, QChar(u'0')),
                            QStringLiteral("ARTICULO DE FERRETERIA NUMERO %1").arg(i), 12.1, 10, 5, 0.605, i % 3 + 1,
                            (i % 7 + 1) * 11.495, (i % 7 + 1) * 9.5});
        }
    }
    Filas factura(QStringLiteral("TB_FAC_CDTO"),
                  {"C_FACTURA", "FECHA", "IMPORTE_EU", "NETO1_EU", "IVA1_EU", "REQ1_EU", "TOTAL_EU", "DFPAGO"});
    factura.add({QStringLiteral("     125"), QDate(2022, 3, 7), 5000.0, 5000.0, 1050.0, 0.0, 6050.0,
                 QStringLiteral("TRANSFERENCIA")});
    Filas clientes(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "NIF", "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "EXCENTO"});
    clientes.add({QStringLiteral("TALLERES GARCIA"), QStringLiteral("A87654321"), QStringLiteral("AV. DEL SOL 12"),
                  QStringLiteral("TORREJON"), 28850, QStringLiteral("N")});
    Filas control(QStringLiteral("TB_CONTROL"), {"EMPRESA", "CIF", "DOMICILIO", "POBLACION", "COD_POSTAL", "PROVINCIA"});
    control.add({QStringLiteral("FERRETERIA LOPEZ S.L."), QStringLiteral("B12345678"), QStringLiteral("C/ MAYOR 5"),
                 QStringLiteral("ALCALA"), 28801, QStringLiteral("MADRID")});
    // These single-row tables must stand on their row before the report reads them.
    for (Filas* f : {&factura, &clientes, &control}) f->first();
    shell::TMenuState menu;
    menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
    menu.TiposIva = {210000, 100000, 40000, 0};
    menu.TiposReq = {52000, 14000, 5000, 0};
    menu.ImprimirMembrete = "S";

    forms::Tprn_f_cdto r({&notas, &lineas, &factura, &clientes, &control}, {menu, dir.path()});
    r.Ajustar({});
    const QString file = dir.filePath(QStringLiteral("factura.pdf"));
    int pages = 0;
    for (auto _ : state) {
        report::PreparedReport out = r.prepare();
        pages = out.pageCount();
        out.writePdf(file);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_InvoiceOf600LinesIn20NotesToPdf)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    report::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
