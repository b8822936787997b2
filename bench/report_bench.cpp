/*
 * Times a complete report run, from generated rows to a PDF on disk. The layout is built once
 * outside the timing, and each iteration then pulls the rows through the need-data source, lays
 * out the pages and writes them. The source's lambda and the loop share one row counter, which has
 * to be reset before each preparation.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/qt/report.h"
#include "platform/qt/reportsource.h"

using namespace report;

namespace {
// A client listing of 2,490 records: 50 A4 pages of 50 lines with a header and a footer.
void BM_ListingOf50PagesToPdf(benchmark::State& state)
{
    // The rows come from a need-data source, as a listing of computed lines does; every run
    // starts again from the first.
    constexpr int kRecords = 2490;
    int last = 0;
    NeedDataSource src(
        [&last](Row& row) {
            // Returning false ends the data: the row numbered 2490 is the last one, and the next
            // call stops here with the row untouched.
            if (last == kRecords) return false;
            const int i = ++last;
            row.insert(QStringLiteral("CODIGO"), i);
            row.insert(QStringLiteral("NOMBRE"), QStringLiteral("CLIENTE NUMERO %1").arg(i));
            row.insert(QStringLiteral("DOMICILIO"), QStringLiteral("CALLE MAYOR %1").arg(i % 300));
            row.insert(QStringLiteral("IMPORTE"), i * 1.37);
            return true;
        },
        QStringLiteral("TB_CLIENTES"));
    Report r(QStringLiteral("Relación de Clientes"));
    r.setSource(&src);
    r.page.setMargins(10, 10, 10, 10);
    Band& h = r.pageHeader();
    h.height = 17;
    h.add<Label>("titulo", 60, 2, 80, 6, "LISTADO DE CLIENTES").font.size = 12;
    h.add<SystemData>("fecha", 130, 2, 50, 5, SystemData::Date, QStringLiteral("Fecha Emisión : "));
    h.add<SystemData>("pagina", 150, 8, 30, 5, SystemData::PageNumber, QStringLiteral("Página ")).align = Align::Right;
    DataBand& d = r.detail();
    // With 10 taken by each margin, an A4 height of 297 leaves 277; less 17 of header and 10 of
    // footer, that is 250, or 50 rows of 5. The last page gets 40 rows, so the summary of 8 still
    // fits.
    d.height = 5;
    auto& code = d.add<DataField>("CODIGO", 0, 0, 15, 4.5, &src, "CODIGO");
    code.mask = "#,###,###";
    code.align = Align::Right;
    d.add<DataField>("NOMBRE", 20, 0, 60, 4.5, &src, "NOMBRE").autoSize = false;
    d.add<DataField>("DOMICILIO", 85, 0, 60, 4.5, &src, "DOMICILIO").autoSize = false;
    auto& imp = d.add<DataField>("IMPORTE", 150, 0, 30, 4.5, &src, "IMPORTE");
    imp.mask = "##,###,##0.00";
    imp.align = Align::Right;
    r.summary().height = 8;
    auto& total = r.summary().add<ExprField>("total", 150, 1, 30, 5, "sum(IMPORTE)");
    total.mask = "##,###,##0.00";
    total.align = Align::Right;
    r.pageFooter().height = 10;
    r.pageFooter().add<Label>("pie", 80, 2, 40, 5, "Vendaro");

    QTemporaryDir dir;
    const QString file = dir.filePath("listado.pdf");
    int pages = 0;
    for (auto _ : state) {
        // Without this, a second iteration would find the counter at 2490 and prepare a listing
        // with no rows.
        last = 0;
        PreparedReport out = r.prepare();
        pages = out.pageCount();
        // Each iteration writes to the same path; the folder goes when the function returns.
        out.writePdf(file);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ListingOf50PagesToPdf)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // Set before the application is constructed, because Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
