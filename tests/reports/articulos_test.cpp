// The article and tariff listings driven as a person at the counter would: ranges, filter
// boxes, picking by keys and clicks into "datos_tmp.dbf", the family and photograph
// layouts, and the price column of each tariff.
#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include "engine/filtertext.h"
#include "engine/udvfds.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/reportformat.h"
#include "reports/datostmp.h"
#include "reports/fimp_art.h"
#include "reports/fimp_art1.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::TF_IMP_ART;
using reports::forms::TF_IMP_ART1;

struct Articulo {
    int codigo;
    std::string descripcion, referencia, secundaria;
    int familia;
    std::string tipo, diseno, talla, color;
};

// Five articles: families 1 and 2 named, family 3 not in the families table.
const std::vector<Articulo> kArticulos = {
    {1, "MESA", "A100", "S9", 1, "AB", "D1", "40", "ROJO"},
    {2, "SILLA", "B200", "S8", 2, "", "", "", ""},
    {10, "LAMPARA", "C300", "S7", 1, "A", "D1", "", "AZUL"},
    {100, "O'REILLY", "D400", "S6", 2, "A'B", "", "", "ROJO"},
    {5, "BANCO", "0050", "", 3, "", "", "", ""},
};

// Prices that tell every field apart: tariff n with tax code + n/10 + 0.05, without code + n/10.
double conIva(int codigo, int tarifa) { return codigo + tarifa / 10.0 + 0.05; }
double sinIva(int codigo, int tarifa) { return codigo + tarifa / 10.0; }

class articles : public reportstest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        add(dm->TB_FAMILIAS, {{{"CODIGO_F", 1}, {"FAMILIA", "MUEBLES"}}, {{"CODIGO_F", 2}, {"FAMILIA", "ASIENTOS"}}});
        std::vector<Values> filas;
        for (const Articulo& a : kArticulos) {
            Values v{{"CODIGO", a.codigo},
                     {"DESCRIPCIO", a.descripcion},
                     {"REFERENCIA", a.referencia},
                     {"REF_SECUN", a.secundaria},
                     {"FAMILIA", a.familia},
                     {"TIPO", a.tipo},
                     {"DISENO", a.diseno},
                     {"TALLA", a.talla},
                     {"COLOR", a.color},
                     {"COSTOI_EU", 1.0},
                     {"COSTO_EU", 0.8},
                     {"PVP0_EU", conIva(a.codigo, 0)},
                     {"PVP_EU", sinIva(a.codigo, 0)}};
            for (int t = 1; t <= 5; ++t) {
                v.emplace_back("PVP" + std::to_string(t) + "_EU", conIva(a.codigo, t));
                v.emplace_back("PVPN" + std::to_string(t) + "_EU", sinIva(a.codigo, t));
            }
            filas.push_back(v);
        }
        add(dm->TB_ARTICULOS, filas);
    }
    static void item(reports::forms::ConsultaImpresa& form, int n)
    {
        reactivate(form);
        auto* r = form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(n));
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    }
    // Enter from the chosen item of "Selección": the print.
    static void imprimir(reports::forms::ConsultaImpresa& form)
    {
        form.findChild<QAbstractButton*>(QStringLiteral("seleccion_%1").arg(form.Item()))->setFocus();
        key(form, Qt::Key_Return);
    }
    // The descriptions listed by the last preview, in order.
    QStringList descripciones() const
    {
        QStringList todas;
        if (pages.shown.empty()) return todas;
        for (const QString& t : pages.texts(pages.shown.size() - 1))
            for (const Articulo& a : kArticulos)
                if (t == QString::fromStdString(a.descripcion)) todas << t;
        return todas;
    }
    QStringList ultimo() const { return pages.shown.empty() ? QStringList() : pages.texts(pages.shown.size() - 1); }
    // The article under `codigo` clicked in the picking grid.
    static void clicEnRejilla(TF_IMP_ART& form, int codigo)
    {
        typeIn(form, form.b_codigo, QString::number(codigo));
        QAbstractItemModel* m = form.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            if (i.data().toString().trimmed() == QString::number(codigo)) {
                QTest::mouseClick(form.DBGrid1->viewport(), Qt::LeftButton, {}, form.DBGrid1->visualRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "code " << codigo << " not in the grid";
    }
};

TEST_F(articles, eachItemListsItsRangeInItsOrderNarrowedByTheFilterBoxes)
{
    struct Caso {
        int item;
        QString desde, hasta, tipo, color;
        QString desdeVisto, hastaVisto;
        QStringList listados;
    };
    const QString zetas(50, 'Z'), z13(13, 'z');
    const std::vector<Caso> casos = {
        {0, "", "", "", "", "0", "9999999", {"MESA", "SILLA", "BANCO", "LAMPARA", "O'REILLY"}},
        {0, "2", "10", "", "", "2", "10", {"SILLA", "BANCO", "LAMPARA"}},
        {1, "", "", "", "", "A", zetas, {"BANCO", "LAMPARA", "MESA", "O'REILLY", "SILLA"}},
        {1, "M", "P", "", "", "M", "P", {"MESA", "O'REILLY"}},
        {2, "", "", "", "", "0", "9999999", {"MESA", "LAMPARA", "SILLA", "O'REILLY", "BANCO"}},
        {3, "1", "2", "", "", "1", "2", {"LAMPARA", "MESA", "O'REILLY", "SILLA"}},
        {4, "", "", "", "", "", z13, {"BANCO", "MESA", "SILLA", "LAMPARA", "O'REILLY"}},
        {4, "B", "C9", "", "", "B", "C9", {"SILLA", "LAMPARA"}},
        {6, "", "", "", "", "", z13, {"BANCO", "O'REILLY", "LAMPARA", "SILLA", "MESA"}},
        // The filter boxes: the engine's "=" takes a field that starts with the text.
        {0, "", "", "AB", "", "0", "9999999", {"MESA"}},
        {0, "", "", "A", "ROJO", "0", "9999999", {"MESA", "O'REILLY"}},
        {1, "", "", "A'B", "", "A", zetas, {"O'REILLY"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.tipo.toStdString());
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        typeIn(form, form.pn_datos->Edit3, c.tipo);
        typeIn(form, form.pn_datos->Edit6, c.color);
        imprimir(form);
        EXPECT_EQ(form.EDIT1->text(), c.desdeVisto);
        EXPECT_EQ(form.EDIT2->text(), c.hastaVisto);
        ASSERT_EQ(pages.shown.size(), 1u);
        EXPECT_EQ(descripciones(), c.listados);
        EXPECT_EQ(pages.shown[0].title, "Relación de Artículos");
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(dm->TB_ARTICULOS.Active());
    }
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(articles, badBoundsAreToldAndPrintNothing)
{
    struct Caso {
        int item;
        QString desde, hasta, tipo, mensaje;
    };
    const std::vector<Caso> casos = {
        {0, "20", "3", "", "El Código Inicial no puede ser mayor que el final"},
        {1, "S", "B", "", "El Artículo Inicial no puede ser mayor que el Final"},
        {2, "3", "1", "", "La Familia Inicial no puede ser mayor que la final"},
        {4, "D", "A", "", "La Referencia Inicial no puede ser mayor que la Final"},
        {6, "S9", "S1", "", "La Referencia Inicial no puede ser mayor que la Final"},
        {0, "1X", "", "", "'1X' no es un número entero válido"},
        {3, "", "FAM", "", "'FAM' no es un número entero válido"},
        {0, "", "", "'\"", QString::fromLatin1(engine::FilterTextRefusedMessage())},
    };
    TF_IMP_ART form;
    showActive(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        boxes.seen.clear();
        item(form, c.item);
        typeIn(form, form.EDIT1, c.desde);
        typeIn(form, form.EDIT2, c.hasta);
        typeIn(form, form.pn_datos->Edit3, c.tipo);
        imprimir(form);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QString(c.mensaje).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
    }
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(dm->TB_ARTICULOS.Active());
}

TEST_F(articles, theFamilyLayoutsHeadEachFamilyOnce)
{
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        pages.shown.clear();
        TF_IMP_ART form;
        showActive(form);
        item(form, n);
        imprimir(form);
        const QStringList t = ultimo();
        for (const char* familia : {"MUEBLES", "ASIENTOS", "SIN DEFINIR"}) EXPECT_EQ(t.count(familia), 1) << familia;
        EXPECT_LT(t.indexOf("MUEBLES"), t.indexOf("MESA"));
        EXPECT_LT(t.indexOf("LAMPARA"), t.indexOf("ASIENTOS"));
        EXPECT_LT(t.indexOf("ASIENTOS"), t.indexOf("SILLA"));
        EXPECT_LT(t.indexOf("O'REILLY"), t.indexOf("SIN DEFINIR"));
        EXPECT_LT(t.indexOf("SIN DEFINIR"), t.indexOf("BANCO"));
    }
}

}  // namespace
