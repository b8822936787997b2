// The client and supplier monthly statistics driven with keys: a client's and a supplier's
// twelve bars and total (paid and unpaid payments, a refund lowering its month, another
// supplier's payments on the same dates and a deleted payment left out), every supplier
// together, the navigation clearing the chart, the search, the currency word of option 26,
// a clients file that does not open, and the four entries of the main window.
#include <QApplication>
#include <QImage>
#include <fstream>

#include "shell/formregistry.h"
#include "statistics/fe_partes.h"
#include "statistics/fe_proveedores1.h"
#include "statistics/registro.h"
#include "tests/statistics/busquedavisor.h"
#include "tests/statistics/mensualfixture.h"

using masterstest::shown;
using statistics::forms::TFE_Clientes;
using statistics::forms::TFE_Proveedores;
using statistics::forms::TFE_Proveedores1;

namespace statstest {

namespace {

QStringList partes(const statistics::forms::TEstadParte& f) { return {f.codigo->text(), f.nombre->text(), f.cif->text()}; }

}  // namespace

TEST_F(monthly, a_clients_twelve_bars_and_total)
{
    clientes();
    auto f = abrir<TFE_Clientes>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Estadisticas de Compras de Clientes"));
    EXPECT_EQ(partes(*f), (QStringList{"5", "ALMACENES LUIS", "B11111111"}));
    EXPECT_TRUE(f->lb_total->text().isEmpty());
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    key(*f, Qt::Key_F5);
    // January 100; March 10,50 + 20,25 - 5,25 (the refund); December 7; client 7's March
    // note is not counted.
    EXPECT_EQ(barras(*f), doce({100.00, 0, 25.50, 0, 0, 0, 0, 0, 0, 0, 0, 7.00}));
    EXPECT_EQ(f->Chart1->Modelo().titulo, QStringLiteral("Estadisticas Mensuales"));
    EXPECT_FALSE(f->Chart1->Modelo().marcas);
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Venta Total :   132,50 Euros"));
    // The notes' table is left closed with no condition.
    EXPECT_FALSE(dm->TB_CDTO_CAB.Active());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(monthly, moving_to_another_client_clears_the_chart_until_f5)
{
    clientes();
    auto f = abrir<TFE_Clientes>();
    key(*f, Qt::Key_F5);
    ASSERT_FALSE(f->Chart1->Modelo().barras.empty());
    key(*f, Qt::Key_PageDown);
    EXPECT_EQ(partes(*f), (QStringList{"7", "BAR PACO", "B22222222"}));
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    EXPECT_TRUE(f->lb_total->text().isEmpty());
    key(*f, Qt::Key_F5);
    EXPECT_EQ(barras(*f), doce({0, 0, 999.00, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Venta Total :   999,00 Euros"));

    // A client without notes in the year: twelve bars of 0 and a total of 0,00.
    key(*f, Qt::Key_End);
    EXPECT_EQ(partes(*f), (QStringList{"9", "ZAPATERIA ROSA", "B33333333"}));
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    key(*f, Qt::Key_F5);
    EXPECT_EQ(barras(*f), doce({}));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Venta Total :     0,00 Euros"));

    key(*f, Qt::Key_Home);
    EXPECT_EQ(f->codigo->text(), QStringLiteral("5"));
    EXPECT_TRUE(f->lb_total->text().isEmpty());
    key(*f, Qt::Key_PageUp);  // already the first client
    EXPECT_EQ(f->codigo->text(), QStringLiteral("5"));
    QTest::mouseClick(f->btn_ultimo, Qt::LeftButton);
    EXPECT_EQ(f->codigo->text(), QStringLiteral("9"));
    QTest::mouseClick(f->btn_anterior, Qt::LeftButton);
    EXPECT_EQ(f->codigo->text(), QStringLiteral("7"));
}

TEST_F(monthly, the_currency_word_of_option_26)
{
    clientes();
    auto f = abrir<TFE_Clientes>();
    const std::pair<char, const char*> casos[] = {{'0', "Venta Total :   132,50 Euros"},
                                                  {'1', "Venta Total :   132,50 Dolares"},
                                                  {'2', "Venta Total :   132,50 Pesos"},
                                                  {'3', "Venta Total :   132,50 Colon"},
                                                  {'4', "Venta Total :   132,50 Pesos"},
                                                  {'5', "Venta Total :   132,50 CVEsc"},
                                                  // Any other value leaves the label as it was.
                                                  {'9', "Venta Total :   132,50 CVEsc"}};
    for (const auto& [valor, texto] : casos) {
        SCOPED_TRACE(valor);
        opcion(26, valor);
        key(*f, Qt::Key_F5);
        EXPECT_EQ(f->lb_total->text(), QString::fromUtf8(texto));
    }
}

TEST_F(monthly, a_suppliers_payments_paid_or_not_among_anothers)
{
    proveedores();
    auto f = abrir<TFE_Proveedores>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Estadisticas de Compras de Proveedores"));
    EXPECT_EQ(partes(*f), (QStringList{"3", "DISTRIBUCIONES SUR", "A44444444"}));
    // PgDn, Home and End move nothing on the suppliers' form.
    for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_PageUp}) key(*f, k);
    EXPECT_EQ(f->codigo->text(), QStringLiteral("3"));
    // Its paid and unpaid February payments and its June refund, not its deleted December
    // payment nor supplier 4's payments on the same days.
    key(*f, Qt::Key_F5);
    EXPECT_EQ(barras(*f), doce({0, 75.00, 0, 0, 0, -10.00, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Compra Total :    65,00 Euros"));

    // The button moves to supplier 4 and clears the chart.
    QTest::mouseClick(f->btn_siguiente, Qt::LeftButton);
    EXPECT_EQ(partes(*f), (QStringList{"4", "MAYORISTA NORTE", "A55555555"}));
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    key(*f, Qt::Key_F5);
    EXPECT_EQ(barras(*f), doce({0, 80.00, 0, 0, 0, 20.00, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Compra Total :   100,00 Euros"));
    EXPECT_EQ(partes(*f), (QStringList{"4", "MAYORISTA NORTE", "A55555555"}));
    EXPECT_FALSE(dm->TB_PAGOS.Active());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(monthly, the_search_moves_to_the_chosen_party_and_esc_changes_nothing)
{
    proveedores();
    auto f = abrir<TFE_Proveedores>();
    key(*f, Qt::Key_F5);
    enBusqueda([](datamodel::forms::TfrmVisor1& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Busqueda en el Fichero de Proveedores"));
        QTest::keyClicks(v.ed_buscar, QStringLiteral("MAY"));
        QTest::keyClick(v.ed_buscar, Qt::Key_Return);
    });
    key(*f, Qt::Key_F10);
    reactivate(*f);
    EXPECT_EQ(partes(*f), (QStringList{"4", "MAYORISTA NORTE", "A55555555"}));
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    EXPECT_TRUE(f->lb_total->text().isEmpty());
    EXPECT_EQ(focusName(*f), QStringLiteral("Btn_aceptar"));

    key(*f, Qt::Key_F5);
    enBusqueda([](datamodel::forms::TfrmVisor1& v) { QTest::keyClick(v.ed_buscar, Qt::Key_Escape); });
    QTest::mouseClick(f->Btn_Busca, Qt::LeftButton);
    reactivate(*f);
    EXPECT_EQ(f->codigo->text(), QStringLiteral("4"));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Compra Total :   100,00 Euros"));
}

TEST_F(monthly, every_suppliers_payments_together)
{
    proveedores();
    auto f = abrir<TFE_Proveedores1>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Estadísticas General de Compras de Proveedores"));
    EXPECT_TRUE(f->lb_nota->isVisible());
    EXPECT_TRUE(f->lb_nota->text().startsWith(QStringLiteral("Este  proceso  puede  durar")));
    EXPECT_TRUE(f->pn_proceso->isHidden());
    key(*f, Qt::Key_F5);
    EXPECT_EQ(barras(*f), doce({0, 155.00, 0, 0, 0, 10.00, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f->Chart1->Modelo().titulo, QStringLiteral("Resumen General de Compras por Meses"));
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Compra Total :   165,00 Euros"));
    // The note and "F5" stay hidden; the key still computes.
    EXPECT_TRUE(f->pn_proceso->isHidden());
    EXPECT_TRUE(f->lb_nota->isHidden());
    EXPECT_TRUE(f->Btn_aceptar->isHidden());
    EXPECT_FALSE(dm->TB_PAGOS.Active());
    escribir(dm->TB_PAGOS, {{{"PROVEEDOR", 4}, {"FECHA", el(2, 11)}, {"IMPORTE_EU", 1.05}}});
    key(*f, Qt::Key_F5);
    EXPECT_EQ(f->lb_total->text(), QStringLiteral("Compra Total :   166,05 Euros"));
}

TEST_F(monthly, a_clients_file_that_does_not_open)
{
    clientes();
    {
        std::ofstream damaged(fileOf(dm->TB_CLIENTES), std::ios::binary | std::ios::trunc);
        damaged << "not a table";
    }
    auto f = abrir<TFE_Clientes>();
    EXPECT_EQ(boxes.texts(), QStringList{shown("Se ha producido un Error :\rNo se puede abrir el Fichero de Clientes.")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(partes(*f), (QStringList{"", "", ""}));
    // Nothing to sum and nowhere to move.
    key(*f, Qt::Key_F5);
    key(*f, Qt::Key_PageDown);
    EXPECT_TRUE(f->Chart1->Modelo().barras.empty());
    EXPECT_TRUE(f->lb_total->text().isEmpty());
    EXPECT_EQ(partes(*f), (QStringList{"", "", ""}));
    key(*f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(monthly, the_main_window_entries_and_a_picture_at_800x600)
{
    shell::ClearForms();
    statistics::RegisterForms();
    for (auto [seccion, boton] : {std::pair{3, 4}, std::pair{2, 4}, std::pair{2, 5}, std::pair{4, 8}}) {
        SCOPED_TRACE(seccion * 10 + boton);
        EXPECT_NE(shell::FormFor(seccion, boton), nullptr);
    }
    shell::ClearForms();

    clientes();
    proveedores();
    // Each form after F5, at 800x600: the total wide enough for its text.
    auto foto = [](statistics::forms::TEstadMensual& f, const char* nombre) {
        const char* carpeta = std::getenv("VENDARO_CAPTURAS");
        if (carpeta)
            f.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/antes-") + QString::fromLatin1(nombre));
        key(f, Qt::Key_F5);
        const QImage imagen = f.grab().toImage();
        EXPECT_EQ(imagen.size(), QSize(800, 600));
        EXPECT_FALSE(f.lb_total->text().isEmpty());
        EXPECT_GE(f.lb_total->width(), f.lb_total->sizeHint().width());
        if (carpeta) imagen.save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + QString::fromLatin1(nombre));
    };
    foto(*abrir<TFE_Clientes>(), "fe_clientes.png");
    foto(*abrir<TFE_Proveedores>(), "fe_proveedores.png");
    foto(*abrir<TFE_Proveedores1>(), "fe_proveedores1.png");
}

}  // namespace statstest
