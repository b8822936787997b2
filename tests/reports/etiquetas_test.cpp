// The address labels as printed from their selection forms: two columns of nine on Letter,
// filled down then across, the form staying open for the next range.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include "engine/udvfds.h"
#include "reports/eti_prv.h"
#include "reports/fimp_cli1.h"
#include "reports/fimp_prv1.h"
#include "reports/registro.h"
#include "shell/formregistry.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::TF_IMP_CLI1;
using reports::forms::TF_IMP_PRV1;

using reportstest::parties;

QString nombre(int n) { return QStringLiteral("CLIENTE %1").arg(n, 2, 10, QLatin1Char('0')); }

// The name lines of a page: their left edge on the paper, in printing order.
std::vector<double> nombres(const report::Page& page)
{
    std::vector<double> x;
    for (const auto& i : page.items)
        if (i.text.startsWith(QLatin1String("CLIENTE "))) x.push_back(i.rect.left());
    return x;
}

TEST_F(parties, twentyClientLabelsFillAPageDownThenAcrossAndTwoOnTheNext)
{
    std::vector<Values> clientes;
    for (int n = 1; n <= 20; ++n)
        clientes.push_back(tercero(n, nombre(n).toStdString(), "CALLE " + std::to_string(n), "SORIA", 42000 + n, "SORIA"));
    clientes.push_back(tercero(21, "SOLO NOMBRE"));
    add(dm->TB_CLIENTES, clientes);

    TF_IMP_CLI1 form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Consultas Impresas \"Etiquetas  Clientes\"");
    ASSERT_NE(form.findChild<QPushButton*>(QStringLiteral("btn_imrpimir")), nullptr);
    typeIn(form, form.EDIT1, QStringLiteral("1"));
    typeIn(form, form.EDIT2, QStringLiteral("20"));
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 1u);
    const report::PreparedReport& hoja = pages.shown[0];
    EXPECT_EQ(hoja.title, "Impresion de Etiquetas Cliente");
    EXPECT_FALSE(hoja.setup.landscape);
    EXPECT_EQ(hoja.setup.paper, report::Paper::Letter);
    ASSERT_EQ(hoja.pageCount(), 2);
    // Page 1: nine down the left column, then nine down the right one; no header of any kind.
    const std::vector<double> primera = nombres(hoja.pages[0]);
    ASSERT_EQ(primera.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i) EXPECT_NEAR(primera[i], i < 9 ? 11.5 : 10 + 97.95 + 1.5, 0.01) << i;
    const QStringList textos = hoja.pages[0].texts();
    EXPECT_EQ(textos.first(), nombre(1));
    EXPECT_EQ(textos.indexOf(nombre(10)) > textos.indexOf(nombre(9)), true);
    EXPECT_FALSE(textos.join(' ').contains(QLatin1String("Página")));
    // The ninth label of a column ends inside the page; the tenth would not fit.
    for (const auto& i : hoja.pages[0].items) {
        if (i.text == nombre(9)) {
            EXPECT_NEAR(i.rect.top(), 10 + 8 * 28.7 + 3.7, 0.01);
        }
    }
    const std::vector<double> segunda = nombres(hoja.pages[1]);
    ASSERT_EQ(segunda.size(), 2u);
    for (double x : segunda) EXPECT_NEAR(x, 11.5, 0.01);
    EXPECT_TRUE(hoja.pages[1].texts().contains(QStringLiteral("42020")));

    // The form stays open; a second range replaces the first filter.
    EXPECT_TRUE(form.isVisible());
    typeIn(form, form.EDIT1, QStringLiteral("21"));
    typeIn(form, form.EDIT2, QStringLiteral("21"));
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 2u);
    EXPECT_EQ(dm->TB_CLIENTES.GetFilteredCount(), 1);
    // A client without address lines: its name and nothing under it.
    QStringList escritos;
    for (const QString& t : pages.texts(1))
        if (!t.trimmed().isEmpty()) escritos << t;
    EXPECT_EQ(escritos, QStringList({"SOLO NOMBRE"}));
    EXPECT_TRUE(form.isVisible());
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(parties, supplierLabelsByNameAndTheirCaptions)
{
    add(dm->TB_PROVEEDORES, {tercero(1, "NORTE", "POLIGONO 4", "BURGOS", 9001, "BURGOS"), tercero(2, "SUR")});
    TF_IMP_PRV1 form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), "Consultas Impresas \"Etiquetas de Proveedores\" - Ordenados por Códigos");
    EXPECT_EQ(form.Btn_Imprimir->objectName(), "Btn_Imprimir");
    EXPECT_EQ(form.Btn_Imprimir->toolTip(), "Impresión de Etiquetas de Proveedores");
    QTest::mouseClick(form.findChild<QAbstractButton*>(QStringLiteral("seleccion_1")), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(form.windowTitle(), "Consultas Impresas \"Etiquetas de Proveedores\" - Ordenados por Nombres");
    typeIn(form, form.EDIT1, QStringLiteral("N"));
    typeIn(form, form.EDIT2, QStringLiteral("NZ"));
    QTest::mouseClick(form.Btn_Imprimir, Qt::LeftButton);
    ASSERT_EQ(pages.shown.size(), 1u);
    EXPECT_EQ(pages.shown[0].title, "Impresion de Etiquetas Proveedores");
    EXPECT_EQ(pages.texts(0), QStringList({"NORTE", "POLIGONO 4", "BURGOS", "09001", "BURGOS"}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(parties, theMainWindowOpensTheListingsAndLabelsOfItsSections)
{
    shell::ClearForms();
    reports::RegisterForms();
    struct Caso {
        int seccion, boton;
        QString forma;
    };
    const std::vector<Caso> casos = {
        {3, 2, "TF_IMP_CLI"}, {3, 3, "TF_IMP_CLI1"}, {2, 2, "TF_IMP_PRV"}, {2, 3, "TF_IMP_PRV1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma.toStdString());
        QString visto;
        // The form that shows is left with Esc.
        QTimer::singleShot(0, [&visto] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            visto = w->objectName();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_TRUE(shell::OpenForm(c.seccion, c.boton, c.forma.toStdString()));
        EXPECT_EQ(visto, c.forma);
    }
    shell::ClearForms();
    EXPECT_FALSE(dm->TB_CLIENTES.Active());
    EXPECT_FALSE(dm->TB_PROVEEDORES.Active());
}

}  // namespace
