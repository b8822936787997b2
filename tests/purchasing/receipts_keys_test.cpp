// The goods receipt's line keys as the program receives them, Enter turned into Tab in
// every one-line box: a line passed with "N" starts the next one on its quantity. Lines
// and stock are read back from the files.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "datamodel/cdbedit.h"
#include "shell/entertab.h"
#include "tests/purchasing/receiptsfixture.h"

using purchasing::forms::TF_Compras;

class receiptkeys : public purchasingtest::ReceiptsTest {
protected:
    // Removed from the application with the fixture.
    shell::EnterATab enterATab_;
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        qApp->installEventFilter(&enterATab_);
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
        EXPECT_TRUE(form.REFERENCIA->text().trimmed().isEmpty()) << referencia;
        EXPECT_DOUBLE_EQ(dm->TB_COMPRAS_DET.FieldByName("CANTIDAD").AsFloat(), 0) << referencia;
    }
    pulsar(form, Qt::Key_Escape);
    EXPECT_EQ(form.ModoCompra, "Consulta");
    EXPECT_EQ(lineasDe("R-1"), (std::vector<std::string>{"1:R1:3.00", "2:R2:2.00"}));
    existenciasCuadran("after two lines passed with N");
    EXPECT_TRUE(errors.empty()) << errors.front();
}
