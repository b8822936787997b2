// The goods receipt's line keys as the program receives them, Enter turned into Tab in
// every one-line box: a line passed with "N" starts the next one on its quantity, and each
// new quantity shows selected, so the first digit typed replaces the "0". Lines and stock
// are read back from the files.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "datamodel/cdbedit.h"
#include "shell/entertab.h"
#include "tests/purchasing/receiptsfixture.h"

using purchasing::forms::TF_Compras;
using purchasingtest::piezasCompra;

class receiptkeys : public purchasingtest::ReceiptsTest {
protected:
    // Removed from the application with the fixture.
    shell::EnterATab enterATab_;
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        qApp->installEventFilter(&enterATab_);
    }
    // The quantity box holds the focus with its whole text selected.
    static void cantidadSeleccionada(TF_Compras& f, const char* paso)
    {
        ASSERT_EQ(focusName(f), "CANTIDAD") << paso;
        EXPECT_FALSE(piezasCompra(f).CANTIDAD->text().isEmpty()) << paso;
        EXPECT_EQ(piezasCompra(f).CANTIDAD->selectedText(), piezasCompra(f).CANTIDAD->text()) << paso;
    }
    // Digits typed as they come, over whatever the box shows selected, then Enter.
    static void sobreescribir(TF_Compras& f, const QString& text)
    {
        reactivate(f);
        QTest::keyClicks(QApplication::focusWidget(), text);
        enter(f);
    }
};

TEST_F(receiptkeys, valueNAndEnterPostsTheLineAndTheNextStartsOnItsQuantity)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "R-1", "1");
    for (const auto& [cantidad, referencia] : {std::pair{"3", "R1"}, std::pair{"2", "R2"}}) {
        enter(form, cantidad);
        enter(form, referencia);
        ASSERT_EQ(focusName(form), "VALOR");
        enter(form, "N");
        // The new line waits on its quantity: no reference, nothing carried over.
        ASSERT_EQ(focusName(form), "CANTIDAD") << referencia;
        EXPECT_TRUE(piezasCompra(form).REFERENCIA->text().trimmed().isEmpty()) << referencia;
        EXPECT_DOUBLE_EQ(dm->TB_COMPRAS_DET.FieldByName("CANTIDAD").AsFloat(), 0) << referencia;
    }
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoCompra(), "Consulta");
    EXPECT_EQ(lineasDe("R-1"), (std::vector<std::string>{"1:R1:3.00", "2:R2:2.00"}));
    existenciasCuadran("after two lines passed with N");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(receiptkeys, eachNewQuantityIsSelectedAndTheFirstDigitReplacesIt)
{
    TF_Compras form;
    showActive(form);
    cabecera(form, "S-1", "1");
    cantidadSeleccionada(form, "first line");
    sobreescribir(form, "3");
    enter(form, "R1");
    enter(form, "N");
    cantidadSeleccionada(form, "after a line passed with N");
    sobreescribir(form, "5");
    enter(form, "R2");
    for (int box = 0; box < 7; ++box) enter(form);  // VALOR "S" to the price with tax, which posts
    cantidadSeleccionada(form, "after a line posted from its price");
    // Quick mode: each line goes with its reference.
    pulsar(form, Qt::Key_F9);
    ASSERT_TRUE(form.ModoRapido());
    cantidadSeleccionada(form, "quick mode switched on");
    sobreescribir(form, "4");
    enter(form, "R1");
    cantidadSeleccionada(form, "after a quick-mode line");
    sobreescribir(form, "2");
    enter(form, "R2");
    cantidadSeleccionada(form, "after a second quick-mode line");
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(lineasDe("S-1"), (std::vector<std::string>{"1:R1:3.00", "2:R2:5.00", "3:R1:4.00", "4:R2:2.00"}));
    existenciasCuadran("after lines typed over their selected quantities");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
