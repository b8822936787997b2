// The till payments form driven by keys: the amounts from the nets, the flags, the
// supplier's name, the drawer on each kind of ticket port, the empty-table answers, a
// payment another desktop holds, and its place in the main window.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "purchasing/fpcaja.h"
#include "purchasing/importespago.h"
#include "purchasing/registro.h"
#include "shell/cajon.h"
#include "shell/formregistry.h"
#include "shell/preferencias.h"
#include "tests/purchasing/purchasingfixture.h"
#include "tests/support/ptypair.h"

using platform::Money;
using purchasing::forms::TF_Pcaja;
using purchasingtest::shown;

// Works the payments form from the keyboard and checks what ends up in its boxes, in the messages
// and in the data files. The amounts are first checked on their own, then through a typed payment
// that is saved and edited again. Other tests cover lookups, record locks against a second
// program, and the drawer. Keys follow a fixed order: F2 or F4 starts an edit, and F5 saves it or
// F6 drops it before the form can close.
class tillpayments : public purchasingtest::PurchasingTest {};

namespace {
Money euros(double v) { return Money::fromDouble(v); }
}  // namespace

TEST_F(tillpayments, netsGiveTheirTaxesAndTheTotalInFixedPoint)
{
    // Each tax is its net by its own rate, and the total adds all nets and taxes. The third row
    // needs four decimals: 10.01 at 21% is 2.1021, 0.05 at 10% is 0.005, 3.33 at 4% is 0.1332, and
    // 20.39 + 2.2403 = 22.6303. Rounding to cents along the way would fail it. A negative net
    // gives a negative tax.
    struct Case {
        std::array<double, 4> netos, tasas;
        std::array<double, 4> cuotas;
        double importe;
    } const cases[] = {
        {{100, 50, 0, 0}, {21, 10, 4, 0}, {21, 5, 0, 0}, 176},
        {{0, 0, 0, 0}, {21, 10, 4, 0}, {0, 0, 0, 0}, 0},
        {{10.01, 0.05, 3.33, 7}, {21, 10, 4, 0}, {2.1021, 0.005, 0.1332, 0}, 22.6303},
        {{-20, 0, 0, 0}, {21, 10, 4, 0}, {-4.2, 0, 0, 0}, -24.2},
    };
    for (const Case& c : cases) {
        std::array<Money, 4> netos, tasas;
        for (std::size_t n = 0; n < 4; ++n) {
            netos[n] = euros(c.netos[n]);
            tasas[n] = euros(c.tasas[n]);
        }
        const purchasing::ImportesPago r = purchasing::CalcularImportes(netos, tasas);
        // Both sides are Money, so the comparison is exact and needs no tolerance.
        for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(r.cuotas[n], euros(c.cuotas[n])) << c.netos[0] << " " << n;
        EXPECT_EQ(r.importe, euros(c.importe)) << c.netos[0];
    }
}

TEST_F(tillpayments, aPaymentTypedByKeysIsStoredWithItsTaxesRatesAndFlags)
{
    TF_Pcaja form;
    showActive(form);
    EXPECT_EQ(form.windowTitle(), " Control de Gastos (Pagos a Proveedores)");
    EXPECT_EQ(form.StatusDerecha->text(), " Tabla en Modo Consulta.");
    EXPECT_EQ(form.IVA[0]->text(), "21");
    EXPECT_EQ(form.IVA[1]->text(), "10");
    key(form, Qt::Key_F2);
    ASSERT_TRUE(form.Editando());
    EXPECT_EQ(form.StatusDerecha->text(), " Añadiendo un registro");
    EXPECT_EQ(focusName(form), "FECHA");
    EXPECT_EQ(form.FECHA->text(), "15/03/2024");
    // The letter is dropped and the zero stays in the box; the code is stored as the number 7.
    typeIn(form, form.PROVEEDOR, "0x7");
    EXPECT_EQ(form.PROVEEDOR->text(), "07");
    typeIn(form, form.CONCEPTO, "Recibo de la luz");
    typeIn(form, form.NETO[0], "100.00");  // a point typed is a comma
    EXPECT_EQ(form.NETO[0]->text(), "100,00");
    typeIn(form, form.NETO[1], "50,00");
    QTest::mouseClick(form.IMPORTE, Qt::LeftButton);  // entering the total computes it
    // Thousands points are taken out so that the check depends on the amount and not on its
    // grouping.
    EXPECT_EQ(form.IMPORTE->text().remove(QLatin1Char('.')), "176,00");
    purchasingtest::Captura(form, QStringLiteral("tf_pcaja_edicion"));
    // The x is dropped and the n raised to upper case.
    typeIn(form, form.PAGADO, "xn");
    EXPECT_EQ(form.PAGADO->text(), "N");
    key(form, Qt::Key_F5);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(form.StatusDerecha->text(), " Consultando un registro");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // EFECTIVO left blank became "S"; the rates are stored with the payment.
    EXPECT_EQ(purchasingtest::dbfread(year("datos_cj.dbf"),
                                      {"FECHA", "PROVEEDOR", "CONCEPTO", "NETO1", "NETO2", "IVA1", "IVA2", "IVA3", "IVA4",
                                       "IVA1_EU", "IVA2_EU", "IMPORTE_EU", "PAGADO", "EFECTIVO"}),
              "FECHA=2024-03-15|PROVEEDOR=7|CONCEPTO=Recibo de la luz|NETO1=100.0|NETO2=50.0|IVA1=21.0|IVA2=10.0|"
              "IVA3=4.0|IVA4=0.0|IVA1_EU=21.0|IVA2_EU=5.0|IMPORTE_EU=176.0|PAGADO=N|EFECTIVO=S\n");

    // Later rates do not change a stored payment; a net left open counts as nothing.
    tasas(18, 10, 4, 0);
    // The rate is now 18, yet saving the edit must keep 21. Taking the current rate would store 18
    // of tax and a total of 173 instead of 176.
    key(form, Qt::Key_F4);
    ASSERT_TRUE(form.Editando());
    typeIn(form, form.CONCEPTO, "Luz");
    key(form, Qt::Key_F5);
    EXPECT_EQ(purchasingtest::dbfread(year("datos_cj.dbf"), {"IVA1", "IVA1_EU", "IMPORTE_EU"}),
              "IVA1=21.0|IVA1_EU=21.0|IMPORTE_EU=176.0\n");
}

TEST_F(tillpayments, anUnknownSupplierReadsAsInexistentAndCash)
{
    add(dm->TB_FPAGOS, {{{"CODIGO", 2}, {"FPAGO", "TRANSFERENCIA"}}});
    // The payment leads to the supplier by CODIGO, and the supplier's F_PAGO to the payment
    // method. Codes 0 and 77 break that chain at its first step, so both texts fall back.
    add(dm->TB_PROVEEDORES, {{{"CODIGO", 5}, {"NOMBRE", "ACME"}, {"F_PAGO", 2}}});
    add(dm->TB_PAGOS, {{{"FECHA", platform::encodeDate(2024, 3, 1)}, {"PROVEEDOR", 0}, {"CONCEPTO", "A"}},
                       {{"FECHA", platform::encodeDate(2024, 3, 2)}, {"PROVEEDOR", 5}, {"CONCEPTO", "B"}},
                       {{"FECHA", platform::encodeDate(2024, 3, 3)}, {"PROVEEDOR", 77}, {"CONCEPTO", "C"}}});
    TF_Pcaja form;
    showActive(form);
    const std::pair<const char*, const char*> expected[] = {
        {"PROVEEDOR INEXISTENTE", "CONTADO"}, {"ACME", "TRANSFERENCIA"}, {"PROVEEDOR INEXISTENTE", "CONTADO"}};
    key(form, Qt::Key_Home);
    for (const auto& [nombre, fpago] : expected) {
        EXPECT_EQ(form.N_proveedor->text(), nombre);
        EXPECT_EQ(form.D_FPAGO->text(), fpago);
        // The third press comes on the last record and must stay there, which the 3 : 3 below
        // confirms.
        key(form, Qt::Key_PageDown);
    }
    EXPECT_EQ(form.StatusIzquierda->text(), "Registro : 3 : 3");
    purchasingtest::Captura(form, QStringLiteral("tf_pcaja_consulta"));
}

TEST_F(tillpayments, anEmptyTableAnswersEachKeyWithItsMessage)
{
    TF_Pcaja form;
    showActive(form);
    const std::pair<Qt::Key, const char*> cases[] = {
        {Qt::Key_F3, "Tabla de Pagos por Caja Vacia :\rNo hay registros que borrar."},
        {Qt::Key_F4, "No se puede Modificar :\rNo hay ningun registro en la tabla."},
        {Qt::Key_F10, "Tabla de Pagos por Caja vacia  :\rNo hay ningun registro que modificar."},
        {Qt::Key_F11, "Tabla de Pagos por Caja Vacia  :\rNo hay ningun registro que imprimir."},
    };
    for (const auto& [k, text] : cases) {
        // Emptied on each turn, so that every key is matched with its own single message.
        boxes.seen.clear();
        key(form, k);
        EXPECT_EQ(boxes.texts(), QStringList{shown(text)});
        EXPECT_FALSE(form.Editando());
    }
    EXPECT_EQ(dm->TB_PAGOS.RecordCount(), 0);
}

TEST_F(tillpayments, aPaymentHeldByAnotherDesktopIsNeitherChangedNorDeleted)
{
    add(dm->TB_PAGOS, {{{"FECHA", platform::encodeDate(2024, 3, 1)}, {"PROVEEDOR", 3}, {"CONCEPTO", "AGUA"}}});
    // The whole file is kept byte for byte, to prove later that the refused edit and the refused
    // delete wrote nothing.
    const std::string before = dir.read("Datos/" + std::to_string(menu->AnoTrabajo) + "/datos_cj.dbf");
    // A separate program opens the same data folder and year, so the lock is met as it would be
    // from another desktop. It must report ready before it is asked for anything.
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    ASSERT_EQ(other.ask("lock TB_PAGOS 01/03/2024"), "locked");
    TF_Pcaja form;
    showActive(form);
    const QString locked = shown("Registro Bloqueado [Red Local] :\rEste Registro esta siendo editado por otro usuario.");
    key(form, Qt::Key_F4);
    EXPECT_FALSE(form.Editando());
    EXPECT_EQ(boxes.texts(), QStringList{locked});
    boxes.seen.clear();
    key(form, Qt::Key_F3);  // Yes to the question, then refused
    // The question comes before the lock is tried, so the user confirms first and is then told
    // that the record is held.
    EXPECT_EQ(boxes.texts(),
              QStringList({shown("Esta seguro de Borrar el Pago por Caja : AGUA\rAviso de Borrado"), locked}));
    EXPECT_EQ(dir.read("Datos/" + std::to_string(menu->AnoTrabajo) + "/datos_cj.dbf"), before);

    // Let go, it is deleted; while this desktop modifies one, the other is refused.
    ASSERT_EQ(other.ask("unlock"), "unlocked");
    add(dm->TB_PAGOS, {{{"FECHA", platform::encodeDate(2024, 3, 2)}, {"PROVEEDOR", 4}, {"CONCEPTO", "GAS"}}});
    boxes.seen.clear();
    // Home goes to the payment of 01/03, the one the other program asks for; F4 must hold it, or
    // the request would not be refused.
    key(form, Qt::Key_Home);
    key(form, Qt::Key_F4);
    ASSERT_TRUE(form.Editando());
    EXPECT_EQ(other.ask("lock TB_PAGOS 01/03/2024"), "refused");
    // Dropping the edit has to free the record. The other program then takes it and lets it go
    // again, as the delete below would be refused while it was held.
    key(form, Qt::Key_F6);
    EXPECT_EQ(other.ask("lock TB_PAGOS 01/03/2024"), "locked");
    EXPECT_EQ(other.ask("unlock"), "unlocked");
    key(form, Qt::Key_F3);
    EXPECT_EQ(purchasingtest::dbfread(year("datos_cj.dbf"), {"CONCEPTO"}), "CONCEPTO=GAS\n");
}

TEST_F(tillpayments, f12OpensTheDrawerOnEachKindOfTicketPort)
{
    shell::TPreferencias prefs(dir.path() + "/", "Vendaro.INI");
    prefs.CodigoCajon = "1";
    // A global pointer to a local object: it has to be cleared before the test ends, or later code
    // would read a destroyed one.
    shell::Preferencias = &prefs;
    testsupport::PtyPair ticket(dir.path());
    // COM3 leads to the pseudo-terminal, where the bytes sent can be read back. LPT1 leads to a
    // file that the test never creates, so it does not answer.
    menu->DispositivosPuerto = {{"COM3", ticket.device()}, {"LPT1", dir.file("no-hay-impresora")}};
    TF_Pcaja form;
    showActive(form);
    // The length is given because the third byte is zero; without it the string would end after
    // two bytes.
    const std::string kPatada = std::string("\x1b\x70\x00\x19\xfa\r\n", 7);

    // A serial ticket port gets the kick, from the key and from the button.
    menu->PtoTicket = "COM3";
    key(form, Qt::Key_F12);
    EXPECT_EQ(ticket.take(), kPatada);
    QTest::mouseClick(form.btn_cajon, Qt::LeftButton);
    // Equal to a single kick again, so the first reading emptied the line and the button sent just
    // one.
    EXPECT_EQ(ticket.take(), kPatada);

    // A parallel port that does not answer: the communication error, drawer kind.
    purchasingtest::Errores errores;
    menu->PtoTicket = "LPT1";
    key(form, Qt::Key_F12);
    EXPECT_EQ(errores.impresora, std::vector<bool>{false});

    // No ticket port: the message, and nothing sent.
    for (const char* puerto : {"", "Nada"}) {
        boxes.seen.clear();
        // The port changes while the form stays open, so F12 has to look at it on every press.
        menu->PtoTicket = puerto;
        key(form, Qt::Key_F12);
        EXPECT_EQ(boxes.texts(), QStringList{shown("Puerto Impresora no definido : \rVaya  a la opción del menú "
                                                   "utilidades/parámetros \ry seleccione el puerto por el que opera "
                                                   "la Impresora de Ticket.")});
    }
    // Covers the failed parallel port too: neither case may fall back on the serial line.
    EXPECT_EQ(ticket.take(), "");

    // A Windows ticket printer: the one-dot page, caught here as a PDF.
    menu->PtoTicket = "USB";
    const QString pdf = QString::fromStdString(dir.file("apertura.pdf"));
    std::vector<int> paginas;
    {
        // Printing is diverted only while this object lives. The page counts are copied out before
        // the block ends, and the PDF is examined afterwards.
        purchasingtest::AperturaEnPdf apertura(pdf);
        boxes.seen.clear();
        key(form, Qt::Key_F12);
        paginas = apertura.paginas;
    }
    shell::Preferencias = nullptr;
    EXPECT_EQ(paginas, std::vector<int>{1});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(boxes.seen.empty());
    // Still the one error from LPT1; the cases after it added none.
    EXPECT_EQ(errores.impresora, std::vector<bool>{false});
}

TEST_F(tillpayments, theFormIsOpenedFromControlCajaTwoAndClosesItsTables)
{
    // The registry is shared, so it is emptied before registering and again at the end. What is
    // found under 7, 2 then comes from this registration, and nothing is left for other tests.
    shell::ClearForms();
    purchasing::RegisterForms();
    ASSERT_NE(shell::FormFor(7, 2), nullptr);
    // Set up before the form is opened, since the tables are checked as soon as that call returns
    // and the form must have been closed by then.
    purchasingtest::whenShown<TF_Pcaja>([](TF_Pcaja& f) {
        EXPECT_TRUE(f.TablasAbiertas());
        f.close();
    });
    (*shell::FormFor(7, 2))();
    EXPECT_FALSE(dm->TB_PAGOS.Active());
    EXPECT_FALSE(dm->TB_PROVEEDORES.Active());
    EXPECT_TRUE(dm->TB_FPAGOS.Active());  // the payment methods stay open
    shell::ClearForms();
}

TEST_F(tillpayments, closingWhileTypingAPaymentIsRefused)
{
    TF_Pcaja form;
    showActive(form);
    key(form, Qt::Key_F2);
    key(form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes.texts(),
              QStringList{shown("No se puede cerrar la ventana :\rSe está insertando/editando un registro.")});
    // Once F6 drops the new payment, no record may remain from the F2 that started it.
    key(form, Qt::Key_F6);
    EXPECT_EQ(dm->TB_PAGOS.RecordCount(), 0);
}
