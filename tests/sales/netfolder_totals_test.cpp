// The sale's totals after each scan on the cash screen, which no longer reads the whole
// sale again while nobody else wrote the lines: the header holds, after every scan, exactly
// what a full read of the stored lines gives, on a long sale, and when another desktop
// (a process of its own, stepped through its pipes) changed one of the sale's lines
// between two scans.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "datamodel/totalesdocumento.h"
#include "tests/sales/escaneo.h"
#include "tests/support/testsupport.h"

using namespace salestest;
using datamodel::LineaTotal;
using datamodel::TotalesVenta;

namespace {

// The sale's lines as another table on the file reads them, in the main tag's order
// (its last line first), summed.
TotalesVenta TotalesDelFichero(const Tienda& t, std::int64_t venta)
{
    engine::TDvDbf det;
    det.SetDbfFileName(t.anoDir() + "/datos_cl.dbf");
    det.Open();
    det.SetHideDeletedRecs(true);
    std::vector<std::pair<std::int64_t, LineaTotal>> lineas;
    for (det.First(); !det.Eof(); det.Next()) {
        if (std::stoll("0" + ::AllTrim(det.FieldByName("N_ALBARAN").AsString())) != venta) continue;
        lineas.emplace_back(det.FieldByName("N_LINEA").AsInteger(),
                            LineaTotal{det.FieldByName("T_IVA").AsInteger(), det.FieldByName("IMPORTE").AsFloat(),
                                       det.FieldByName("IMPORTEN").AsFloat(), det.FieldByName("DTO_EU").AsFloat(),
                                       det.FieldByName("CANTIDAD").AsFloat()});
    }
    det.Close();
    std::stable_sort(lineas.begin(), lineas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<LineaTotal> orden;
    for (const auto& l : lineas) orden.push_back(l.second);
    return datamodel::TotalizarLineas(orden, t.menu->TiposIva, t.menu->ModoPrecios, false);
}

// What differs between the header's totals and `esperados`, "" when nothing: each value
// as the header keeps it, to the last bit.
std::string Diferencias(engine::TDvDbf& cab, const TotalesVenta& esperados)
{
    std::string d;
    auto mirar = [&](const char* campo, double esperado) {
        const double tiene = cab.FieldByName(campo).AsFloat();
        if (tiene != esperado)
            d += std::string(" ") + campo + " " + std::to_string(tiene) + " != " + std::to_string(esperado);
    };
    static const char* const kCuota[] = {"IVA1_EU", "IVA2_EU", "IVA3_EU", "IVA4_EU"};
    static const char* const kBase[] = {"NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU"};
    for (std::size_t k = 0; k < 4; ++k) {
        mirar(kCuota[k], esperados.cuota[k]);
        mirar(kBase[k], esperados.base[k]);
    }
    mirar("TTBASE_EU", esperados.ttBase);
    mirar("TOTAL_EU", esperados.total);
    mirar("IMP_DTO", esperados.impDto);
    return d;
}

}  // namespace

class NetFolderTotalsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    std::unique_ptr<Surtido> surtido;

private slots:
    void init() { TiendaConSurtido(tienda, surtido); }

    void cleanup()
    {
        surtido.reset();
        tienda.reset();
    }

    // Sixty scans of three tax types, several quantities and references: after each, the
    // header as a full read of the stored lines gives it.
    void aLongSaleAsAFullReadGivesIt()
    {
        const char* referencias[] = {"1001", "8410000000017", "2002", "2003", "#07"};
        const char* cantidades[] = {"", "3", "2", "7", "12"};
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());  // the operator
            const std::int64_t venta = v.VentaEnCurso();
            engine::TDvDbf& cab = tienda->dm().TB_CTDO_CAB;
            for (int i = 0; i < 60; ++i) {
                Escanear(v, referencias[i % 5], QString::fromLatin1(cantidades[(i / 5) % 5]));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pv::cantidad(v)));
                const std::string d = Diferencias(cab, TotalesDelFichero(*tienda, venta));
                QVERIFY2(d.empty(), ("after scan " + std::to_string(i + 1) + ":" + d).c_str());
            }
            QVERIFY(cab.FieldByName("TOTAL_EU").AsFloat() > 0);
        }));
    }

    // Another desktop changes the quantity of the sale's second line between two scans: the
    // next scan's totals take its new amount, as a full read gives them.
    void aLineChangedElsewhereIsReadAgain()
    {
        QVERIFY(tienda->Pantalla(1, [&](TfVenta& v) {
            QCOMPARE(Tienda::Tecla(v, Qt::Key_F2), QString());
            Teclear(QString());
            const std::int64_t venta = v.VentaEnCurso();
            engine::TDvDbf& cab = tienda->dm().TB_CTDO_CAB;
            for (const char* r : {"1001", "2003", "1001"}) Escanear(v, r);
            const double antes = cab.FieldByName("TOTAL_EU").AsFloat();
            const std::string previas = Diferencias(cab, TotalesDelFichero(*tienda, venta));
            QVERIFY2(previas.empty(), previas.c_str());

            testsupport::ProgramSession oficina(
                {VENDARO_OFICINAPROBE, tienda->menu->DirDatos, std::to_string(Tienda::kAno)});
            QCOMPARE(oficina.next(), std::string("ready"));
            const std::string r = oficina.ask("cantidad " + std::to_string(venta) + " 2 5");
            QVERIFY2(r.rfind("ok ", 0) == 0, r.c_str());

            Escanear(v, "2003");
            const TotalesVenta leidos = TotalesDelFichero(*tienda, venta);
            const std::string d = Diferencias(cab, leidos);
            QVERIFY2(d.empty(), d.c_str());
            // The second line went from one unit of 2,42 to five, and a fourth line of 2,42 came.
            QCOMPARE(std::llround(cab.FieldByName("TOTAL_EU").AsFloat() * 100), std::llround(antes * 100) + 4 * 242 + 242);
        }));
    }
};

QTEST_MAIN(NetFolderTotalsTest)
#include "netfolder_totals_test.moc"
