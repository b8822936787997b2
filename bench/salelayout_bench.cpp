/*
 * Times how long a delivery note takes from in-memory rows to a finished PDF, with no database
 * behind it. Four record sources (lines, header, customer, shop) are filled once and handed to the
 * report, which reads them through the RecordSource interface by column name. Building the data
 * and pictures stays outside the timed loop, so an iteration covers only the layout and the
 * writing of the file. main sets up Qt before the benchmark library runs anything.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "documents/prn_alb_cto.h"
#include "platform/qt/reportpage.h"
#include "platform/qt/reportsource.h"

using namespace documents;

namespace {

// Rows held in memory, read by column name.
class Filas : public report::RecordSource {
public:
    Filas(QString name, QStringList columns) : name_(std::move(name)), columns_(std::move(columns)) {}
    void add(QVariantList row) { rows_.push_back(std::move(row)); }
    QString name() const override { return name_; }
    // The cursor goes back only here: after a full pass eof() stays true, so another pass over the
    // same rows must begin with this call.
    void first() override { pos_ = 0; }
    void next() override { ++pos_; }
    bool eof() const override { return pos_ >= static_cast<int>(rows_.size()); }
    bool hasField(const QString& f) const override { return column(f) >= 0; }
    QString text(const QString& f) const override { return value(f).toString(); }
    double number(const QString& f) const override { return value(f).toDouble(); }
    QDate date(const QString& f) const override { return value(f).toDate(); }

private:
    int column(const QString& f) const
    {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(f, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // An unknown column or an empty source gives an invalid QVariant, which the readers above turn
    // into an empty text, 0 or a null date.
    QVariant value(const QString& f) const
    {
        const int c = column(f);
        if (c < 0 || rows_.empty()) return {};
        // Past the end the last row is still read: with 300 rows and pos_ at 300, the index is
        // held at 299.
        return rows_[std::min<std::size_t>(pos_, rows_.size() - 1)].value(c);
    }
    QString name_;
    QStringList columns_;
    std::vector<QVariantList> rows_;
    int pos_ = 0;
};

// A credit sale of 300 lines (one text line in ten) on the A4 delivery note, with the shop's
// three pictures beside the program, prepared and written as a PDF.
void BM_DeliveryNoteOf300LinesToPdf(benchmark::State& state)
{
    // Deletes the pictures and the PDF when the function returns.
    QTemporaryDir dir;
    for (const char* name : {"vendaro.jpg", "vendaro_pie.jpg", "ven_cif.jpg"}) {
        QImage i(600, 200, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        i.save(dir.filePath(QString::fromLatin1(name)), "JPG");
    }
    Filas lineas(QStringLiteral("TB_CDTO_DET"),
                 {"CANTIDAD", "REFERENCIA", "DESCRIPCIO", "PVP", "PVPN", "DTO", "DTO_EU", "IMPORTE", "IMPORTEN"});
    for (int i = 1; i <= 300; ++i) {
        if (i % 10 == 0)
            lineas.add({0, QStringLiteral("**"), QStringLiteral("NOTA DEL PEDIDO %1").arg(i), 0, 0, 0, 0, 0, 0});
        else
            lineas.add({i % 7 + 1, QStringLiteral("84%1").arg(i, 11, 10, QChar(u'0')),
                        QStringLiteral("ARTICULO DE FERRETERIA NUMERO %1").arg(i), 12.1, 10, 5, 0.605, (i % 7 + 1) * 11.495,
                        (i % 7 + 1) * 9.5});
    }
    Filas cab(QStringLiteral("TB_CDTO_CAB"), {"N_ALBARAN", "FECHA", "TTBASE_EU", "NETO1_EU", "IVA1_EU", "TOTAL_EU"});
    // Fixed totals that agree with each other (1000 + 210 = 1210) and with the payment below; they
    // are not the sum of the lines.
    cab.add({125, QDate(2022, 3, 7), 1000.0, 1000.0, 210.0, 1210.0});
    Filas clientes(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "NIF", "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "EXCENTO"});
    clientes.add({QStringLiteral("TALLERES GARCIA"), QStringLiteral("A87654321"), QStringLiteral("AV. DEL SOL 12"),
                  QStringLiteral("TORREJON"), 28850, QStringLiteral("N")});
    Filas control(QStringLiteral("TB_CONTROL"), {"EMPRESA", "CIF", "DOMICILIO", "POBLACION", "COD_POSTAL", "PROVINCIA"});
    control.add({QStringLiteral("FERRETERIA LOPEZ S.L."), QStringLiteral("B12345678"), QStringLiteral("C/ MAYOR 5"),
                 QStringLiteral("ALCALA"), 28801, QStringLiteral("MADRID")});
    shell::TMenuState menu;
    menu.OpcionesGenerales.Asignar(shell::kOpcionesPorDefecto);
    menu.TiposIva = {210000, 100000, 40000, 0};
    menu.ImprimirMembrete = "S";

    forms::Tprn_albaran_cdo r({&lineas, &cab, &clientes, &control}, {menu, dir.path()});
    forms::TPartesVenta partes;
    partes.pago1 = forms::LineaPago(QStringLiteral("CONTADO"), QStringLiteral("1210,00"));
    r.Ajustar(partes);
    const QString file = dir.filePath(QStringLiteral("albaran.pdf"));
    int pages = 0;
    for (auto _ : state) {
        report::PreparedReport out = r.prepare();
        pages = out.pageCount();
        out.writePdf(file);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DeliveryNoteOf300LinesToPdf)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    report::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
