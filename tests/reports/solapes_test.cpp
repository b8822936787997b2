// The listings of the statistics file, the sales summaries and the accountant's per-day
// summary printed from their forms over a shop of a whole year, whose sums reach nine
// digits before the decimal comma and whose lines carry the widest values their fields
// hold: on every page no two texts run into each other, no number is cut by its box and
// nothing leaves the printable width.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "reports/estadisticaarticulos.h"
#include "reports/fimp_cdto1.h"
#include "reports/fimp_eart.h"
#include "reports/r_gestoria.h"
#include "tests/reports/facturasfixture.h"
#include "tests/support/solapes.h"

namespace reportstest {

namespace {

// Articles of the statistics file: at 987.654,32 bought and 999.999,99 sold each, the sums
// of 170 pass 160 millions.
constexpr int kArticulos = 170;
// Sales of a year at 999.999,99 each (173.553,71 of tax): 200 pass 199 millions.
constexpr int kVentasAno = 200;

// The report's faults, each with the report's title, for the failure message.
QString fallos(const report::PreparedReport& r)
{
    const QStringList f = testsupport::FallosDeDibujo(r);
    return f.isEmpty() ? QString() : r.title + QStringLiteral(":\n  ") + f.mid(0, 12).join(QStringLiteral("\n  "));
}

}  // namespace

class overlap : public invoices {
protected:
    // Every preview shown so far, each drawn without a fault.
    void sinFallos(std::size_t previstas)
    {
        ASSERT_EQ(pages.shown.size(), previstas);
        for (std::size_t i = 0; i < pages.shown.size(); ++i) {
            const report::PreparedReport& r = pages.shown[i];
            testsupport::GuardarPaginas(
                r, QStringLiteral("%1_%2")
                       .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .arg(i));
            EXPECT_GT(r.pageCount(), 0);
            EXPECT_EQ(fallos(r), QString());
        }
    }

    void opcionDecimales(char s)
    {
        std::string opciones = menu->OpcionesGenerales.Texto();
        opciones[6] = s;
        menu->OpcionesGenerales.Asignar(opciones);
    }

    void estadisticas(engine::TDvDbf& t)
    {
        std::vector<Values> filas;
        for (int n = 1; n <= kArticulos; ++n) {
            const auto fecha = platform::encodeDate(2026, 1 + n % 12, 1 + n % 28);
            filas.push_back({{"CODIGO", 100000 + n},
                             {"DESCRIPCIO", "ARTICULO DE PRUEBA " + std::to_string(n)},
                             {"REFERENCIA", "R" + std::to_string(1000000000 + n)},
                             {"FAMILIA", 100 + n % 900},
                             {"CP_MI", 999999.99},
                             {"FECHACP_MI", fecha},
                             {"CP_MA", 999999.99},
                             {"FECHACP_MA", fecha},
                             {"UDS_CP", 99999.99},
                             {"IMP_CP", 987654.32},
                             {"CP_MED", 80.00},
                             {"VT_MI", 999999.99},
                             {"FECHAVT_MI", fecha},
                             {"VT_MA", 999999.99},
                             {"FECHAVT_MA", fecha},
                             {"UDS_VT", 50000.00},
                             {"IMP_VT", 999999.99},
                             {"VT_MED", 99.50},
                             {"EXISTENCIA", -9999.99},
                             {"ULT_CP", fecha},
                             {"ULT_VT", fecha}});
        }
        reports::ConfigurarEstadistica(t, menu->DirDatos);
        t.Open();
        add(t, filas);
        t.SetOrderToTag("DATOS_1");
        t.First();
    }

    // A year of cash sales and of delivery notes, one a day from 1 January, each the widest
    // a header holds.
    void ventasDelAno()
    {
        std::vector<Venta> contado, credito;
        for (int n = 0; n < kVentasAno; ++n) {
            contado.push_back({n + 1, n - 72, 999999.99, 173553.71, 600000.00, 1 + n % 3, 399999.99, 3, 0.0,
                               "FS" + std::to_string(100000 + n)});
            credito.push_back(contado.back());
            credito.back().cliente = 100000;
            credito.back().nombre = "CLIENTE DE CREDITO CON UN NOMBRE LARGO";
        }
        ventas(dm->TB_CTDO_CAB, contado);
        ventas(dm->TB_CDTO_CAB, credito);
    }
};

TEST_F(overlap, statistics_listings_full_and_short_with_and_without_decimal_units)
{
    engine::TDvDbf estadistica;
    estadisticas(estadistica);
    std::size_t previstas = 0;
    for (const char decimales : {'S', 'N'})
        for (const bool corto : {false, true}) {
            SCOPED_TRACE(std::string(1, decimales) + (corto ? " short" : " full"));
            opcionDecimales(decimales);
            reports::forms::TF_IMP_EART f(estadistica);
            showActive(f);
            if (corto) {
                QCheckBox* c = f.chk_resumen_corto;
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
            }
            imprimir(f);
            ++previstas;
            ASSERT_EQ(pages.shown.size(), previstas);
            // The sums are there, nine digits before the comma.
            const QStringList t = ultimo();
            const QString suma = !corto             ? QStringLiteral("167.901.234,40")
                                 : decimales == 'S' ? QStringLiteral("16.999.998,30")
                                                    : QStringLiteral("16.999.998");
            EXPECT_TRUE(t.contains(suma)) << suma.toStdString();
        }
    sinFallos(previstas);
    estadistica.Close();
}

TEST_F(overlap, cash_and_credit_sale_summaries_in_their_four_layouts)
{
    ventasDelAno();
    add(dm->TB_CLIENTES, {tercero(100000, "CLIENTE DE CREDITO CON UN NOMBRE LARGO")});
    std::size_t previstas = 0;
    for (const bool credito : {false, true})
        for (const bool desglose : {true, false})
            for (const bool fpagos : {false, true}) {
                SCOPED_TRACE(std::string(credito ? "credit" : "cash") + (desglose ? " taxes" : "") +
                             (fpagos ? " methods" : ""));
                std::unique_ptr<reports::forms::ConsultaImpresa> f;
                if (credito) f = std::make_unique<reports::forms::TF_IMP_ACDTO>();
                else f = std::make_unique<reports::forms::TF_IMP_ACTDO>();
                showActive(*f);
                marcar(*f, "desglose", desglose);
                marcar(*f, "fpagos", fpagos);
                imprimir(*f);
                ++previstas;
                ASSERT_EQ(pages.shown.size(), previstas);
                if (!fpagos) EXPECT_TRUE(ultimo().contains(QStringLiteral("199.999.998,00"))) << "the total of the year";
            }
    sinFallos(previstas);
}

TEST_F(overlap, the_accountants_summary_of_each_tab)
{
    const int y = menu->AnoTrabajo;
    std::vector<Cabecera> dias;
    for (int n = 0; n < kVentasAno; ++n) {
        const QDate d = QDate(y, 1, 1).addDays(n);
        dias.push_back({n + 1, d.month(), d.day(), 826446.28, 173553.71});
    }
    cabeceras(dm->TB_CTDO_CAB, y, dias);
    cabeceras(dm->TB_CDTO_CAB, y, dias);
    reports::forms::TRGestor form;
    showActive(form);
    QTest::mouseClick(form.rb_trimestres, Qt::LeftButton, {}, QPoint(6, form.rb_trimestres->height() / 2));
    QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    ASSERT_TRUE(form.Btn_Imprimir->isVisible());
    captura(form, QStringLiteral("trgestor_ano"));
    for (int tab : {0, 1}) {
        form.paginas->setCurrentIndex(tab);
        QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    }
    ASSERT_EQ(pages.shown.size(), 2u);
    EXPECT_TRUE(ultimo().contains(QStringLiteral("199.999.998,00"))) << "the total of the year";
    sinFallos(2);
}

}  // namespace reportstest
