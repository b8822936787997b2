// The article form as the shop sees it at 800x600: the stock's value at cost and at price
// (the data module's figures, read only), the pictures that say whether a reference's EAN
// check is applied, the whole window and its keys on the screen, and the date boxes taking
// a date typed as digits.
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "datamodel/cdbedit.h"
#include "masters/ffarticulos.h"
#include "masters/masterform.h"
#include "tests/masters/articulosfixture.h"

using masters::forms::TF_Articulos;

namespace {

class values : public masterstest::articles {};
class keys : public masterstest::articles {};

// The part of `w` the window shows, in the window's coordinates.
QRect enVentana(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// Whether the box shows its whole text.
bool cabe(const QLineEdit* e)
{
    const QMargins m = e->textMargins();
    return e->fontMetrics().horizontalAdvance(e->displayText()) + m.left() + m.right() + 8 <= e->width();
}

// The picture of the form, in the folder VENDARO_CAPTURAS names; on a real display the whole
// screen, the window manager's frame included.
void capturar(QWidget& form, const char* nombre)
{
    const char* carpeta = std::getenv("VENDARO_CAPTURAS");
    if (!carpeta) return;
    const QString archivo = QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + QLatin1String(nombre);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        form.repaint();
        QCoreApplication::processEvents();
        form.screen()->grabWindow(0).save(archivo);
    } else form.grab().save(archivo);
}

}  // namespace

TEST_F(values, areTheDataModulesForAStockedArticleAndFitAt800x600)
{
    articulos({{{"REFERENCIA", "8412345678905"},
                {"DESCRIPCIO", "JAMON SERRANO RESERVA"},
                {"EXISTENCIA", 1234.5},
                {"IVA", 1},
                {"COSTO_EU", 80.125},
                {"PVP_EU", 120.5},
                {"PVP0_EU", 145.805}}});
    TF_Articulos form;
    showActive(form);
    ASSERT_LE(form.width(), 800);
    ASSERT_LE(form.height(), 600 - 30);  // the title bar of the window manager above it
    capturar(form, "articulos_valores.png");

    engine::TDvDbf& a = dm->TB_ARTICULOS;
    ASSERT_EQ(a.FieldByName("EXISTENCIA").AsFloat(), 1234.5);
    // 1234,5 x 80,125 and 1234,5 x 120,5, in the data module's display form.
    EXPECT_EQ(form.VALOR->text(), QString::fromStdString(a.FieldByName("valor_eu").DisplayText()));
    EXPECT_EQ(form.VALOR_V->text(), QString::fromStdString(a.FieldByName("VALOR_V_EU").DisplayText()));
    EXPECT_EQ(form.VALOR->text(), "98.914,31");
    EXPECT_EQ(form.VALOR_V->text(), "148.757,25");
    for (const QLineEdit* e : {static_cast<QLineEdit*>(form.VALOR), static_cast<QLineEdit*>(form.VALOR_V)}) {
        EXPECT_TRUE(e->isVisible()) << e->objectName().toStdString();
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(cabe(e)) << e->objectName().toStdString() << " clips " << e->text().toStdString();
        EXPECT_TRUE(form.rect().contains(enVentana(e))) << e->objectName().toStdString();
    }
    // Every key is on the screen, and so is every box of the first page.
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->isVisible()) EXPECT_TRUE(form.rect().contains(enVentana(b))) << b->objectName().toStdString();
    for (QLineEdit* e : form.PN_DATOS->findChildren<QLineEdit*>())
        if (e->isVisible()) EXPECT_TRUE(form.rect().contains(enVentana(e))) << e->objectName().toStdString();

    // Typing never reaches them: F4 and a stock change, the values follow the data module.
    key(form, Qt::Key_F4);
    typeIn(form, form.EXISTENCIA, "10");
    QTest::mouseClick(form.TIPO, Qt::LeftButton);
    key(form, Qt::Key_F5);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_EQ(form.VALOR->text(), "801,25");
    EXPECT_EQ(form.VALOR_V->text(), "1.205,00");
}

// With sizes and colours in use the size group takes a row more; the form still fits.
TEST_F(values, theFormFitsWithSizesInUseToo)
{
    std::string opciones = shell::CompletarOpciones(menu->OpcionesGenerales.Texto());
    opciones[13] = 'S';
    menu->OpcionesGenerales = shell::TOpciones(opciones);
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    capturar(form, "articulos_tallas.png");
    EXPECT_LE(form.height(), 600 - 30);
    ASSERT_TRUE(form.GB_TALLAS->isVisible());
    for (QLineEdit* e :
         {static_cast<QLineEdit*>(form.TALLA), static_cast<QLineEdit*>(form.COLOR), static_cast<QLineEdit*>(form.TARA)})
        EXPECT_TRUE(form.rect().contains(enVentana(e))) << e->objectName().toStdString();
    key(form, Qt::Key_F6);
}

// The pictures beside each reference say whether its EAN check is applied: a numeric
// reference typed is completed when the check shows, and left as typed when the cross does.
TEST_F(values, eanPicturesFollowTheCheckOfEachReference)
{
    struct Caso {
        bool principal, secundaria;
        const char* referencia;          // stored from "84123456789" and the case's number
        const char* secundariaGuardada;  // stored from "123456" and the case's number
    };
    const Caso casos[] = {
        {true, true, "8412345678905", "12345601"},
        {true, false, "8412345678912", "1234561"},
        {false, true, "841234567892", "12345625"},
        {false, false, "841234567893", "1234563"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        std::string opciones = shell::CompletarOpciones(menu->OpcionesGenerales.Texto());
        opciones[17] = c.principal ? 'S' : 'N';
        opciones[23] = c.secundaria ? 'S' : 'N';
        menu->OpcionesGenerales = shell::TOpciones(opciones);
        TF_Articulos form;
        showActive(form);
        EXPECT_EQ(form.BARCODE_SI->isVisible(), c.principal);
        EXPECT_EQ(form.BARCODE_NO->isVisible(), !c.principal);
        EXPECT_EQ(form.BARCODE1_SI->isVisible(), c.secundaria);
        EXPECT_EQ(form.BARCODE1_NO->isVisible(), !c.secundaria);
        QLabel* visible = c.principal ? form.BARCODE_SI : form.BARCODE_NO;
        EXPECT_EQ(visible->toolTip(),
                  c.principal ? "Aplicamos la verificación del Codigo EAN" : "No aplicamos la verificación del Codigo EAN");
        // Drawn, not blank: a check is green, a cross red.
        const QImage dibujo = visible->pixmap().toImage();
        bool color = false;
        for (int y = 0; y < dibujo.height(); ++y)
            for (int x = 0; x < dibujo.width(); ++x) {
                const QColor p = dibujo.pixelColor(x, y);
                if (p.alpha() > 200)
                    color |= c.principal ? p.green() > 100 && p.red() < 60 : p.red() > 150 && p.green() < 60;
            }
        EXPECT_TRUE(color);
        if (n == 1) capturar(form, "articulos_ean.png");

        key(form, Qt::Key_F2);
        typeIn(form, form.REFERENCIA, QStringLiteral("84123456789%1").arg(n));
        typeIn(form, form.REF_SECUN, QStringLiteral("123456%1").arg(n));
        typeIn(form, form.DESCRIPCIO, QStringLiteral("ARTICULO %1").arg(n));
        key(form, Qt::Key_F5);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
        const auto row = articles_().back();
        EXPECT_EQ(row.at("REFERENCIA"), c.referencia);
        EXPECT_EQ(row.at("REF_SECUN"), c.secundariaGuardada);
        ++n;
    }
}

// The offer dates are masks: digits alone make the date, the separators come with the mask,
// and a date left untouched is no date.
TEST_F(keys, offerDatesTakeADateTypedAsDigits)
{
    TF_Articulos form;
    showActive(form);
    key(form, Qt::Key_F2);
    struct Caso {
        TF_Articulos::Box* box;
        const char* tecleado;
        const char* visto;
        const char* campo;
        const char* guardado;  // as the .dbf holds it
    };
    const Caso casos[] = {
        {form.OF_INICIO, "01122026", "01/12/2026", "OF_INICIO", "20261201"},
        {form.OF_FINAL, "31/12/2026", "31/12/2026", "OF_FINAL", "20261231"},
        {form.ULT_C, "15112026", "15/11/2026", "ULT_C", "20261115"},
        {form.ULT_V, "", "  /  /    ", "ULT_V", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.box->displayText(), "  /  /    ");
        typeIn(form, c.box, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(c.box->displayText(), c.visto);
    }
    typeIn(form, form.DESCRIPCIO, "TURRON");
    for (const Caso& c : casos) EXPECT_TRUE(cabe(c.box)) << c.campo << " clips " << c.box->displayText().toStdString();
    capturar(form, "articulos_fechas.png");
    key(form, Qt::Key_F5);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    const auto row = articles_().at(0);
    for (const Caso& c : casos) EXPECT_EQ(row.at(c.campo), c.guardado) << c.campo;
    EXPECT_EQ(form.OF_INICIO->text(), "01/12/2026");
}

// The stock box shows the stock in the quantity format of the option of decimal quantities:
// whole units without it, so a stock of 1234,5 reads 1.235 there; two decimals with it.
// Changing and accepting the article without touching the box keeps the stock as stored.
TEST_F(values, theStockBoxShowsTheQuantityFormatAndKeepsAnUntouchedStock)
{
    struct Caso {
        char decimales;
        const char* visto;
    };
    for (const Caso c : {Caso{'N', "1.235"}, Caso{'S', "1.234,50"}}) {
        SCOPED_TRACE(std::string("decimal quantities ") + c.decimales);
        menu->OpcionesGenerales.Poner(shell::Opcion::DecimalesCantidad, c.decimales);
        std::filesystem::remove(file("datos_a.dbf"));
        std::filesystem::remove(file("datos_a.mdx"));
        std::filesystem::remove(file("datos_r.dbf"));
        std::filesystem::remove(file("datos_r.mdx"));
        articulos({{{"REFERENCIA", "A1"}, {"DESCRIPCIO", "QUESO"}, {"EXISTENCIA", 1234.5}, {"IVA", 1}}});
        TF_Articulos form;
        showActive(form);
        EXPECT_EQ(form.EXISTENCIA->text(), c.visto);
        key(form, Qt::Key_F4);
        typeIn(form, form.DESCRIPCIO, "QUESO CURADO");
        key(form, Qt::Key_F5);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
        const auto rows = articles_();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at("DESCRIPCIO"), "QUESO CURADO");
        EXPECT_EQ(rows[0].at("EXISTENCIA"), "1234.50");
        key(form, Qt::Key_Escape);
    }
}
