// The till-payments listing: the filters its selection writes from the typed bounds, the
// bounds it refuses, and the preview with its sums and the current rates in its titles.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <map>

#include "purchasing/fimp_caja.h"
#include "purchasing/fpcaja.h"
#include "purchasing/seleccioncaja.h"
#include "tests/purchasing/purchasingfixture.h"
#include "tests/support/escalatiempo.h"

using purchasing::PagosListados;
using purchasing::SeleccionPor;
using purchasing::forms::TF_IMP_caja;
using purchasing::forms::TF_Pcaja;
using purchasingtest::shown;

// Drives the payments selection dialog from the payments form and checks the filter text it
// builds, the preview that follows and the state left behind. The tests share three stored
// payments, and the helper that opens the dialog also checks, after each opening, that the table
// is back to three visible records in date order. The filter function is tested directly with
// typed bounds. The dialog tests then type the same kind of bounds with real keys and read the
// last filter while the dialog is still at hand.
class tillpayments : public purchasingtest::PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        add(dm->TB_PROVEEDORES, {{{"CODIGO", 5}, {"NOMBRE", "ACME"}}});
        // Builds one payment whose net, rate and tax go into the slot given by `tipo`, leaving the
        // other slots unset. Slot 1 is stored at 21% and slot 2 at 10%, so pago(20, 9, 1, 10, 2.1,
        // "S") fills NETO1, IVA1 and IVA1_EU with a total of 12.10.
        auto pago = [](int dia, int proveedor, int tipo, double neto, double cuota, const char* pagado) {
            const std::string k = std::to_string(tipo);
            return Values{{"FECHA", platform::encodeDate(2024, 3, dia)},
                          {"PROVEEDOR", proveedor},
                          {"CONCEPTO", "PAGO " + std::to_string(dia)},
                          {"NETO" + k, neto},
                          {"IVA" + k, tipo == 1 ? 21.0 : 10.0},
                          {"IVA" + k + "_EU", cuota},
                          {"IMPORTE_EU", neto + cuota},
                          {"PAGADO", pagado},
                          {"EFECTIVO", "S"}};
        };
        // Only supplier 5 exists; 0 and 9 have no record, which the listing must cope with. The
        // single pending payment is the one of day 2, so a filter on PAGADO can be told apart from
        // one on dates.
        add(dm->TB_PAGOS, {pago(1, 5, 1, 100, 21, "S"), pago(2, 0, 2, 50, 5, "N"), pago(20, 9, 1, 10, 2.1, "S")});
    }

    // F11 on the form, `step` run on the selection once it shows; the form closed after.
    void seleccion(const std::function<void(TF_IMP_caja&)>& step)
    {
        TF_Pcaja form;
        showActive(form);
        bool ran = false;
        // Registered before the key, because the checks right after F11 expect the step to have
        // run and the dialog to be closed.
        purchasingtest::whenShown<TF_IMP_caja>([&](TF_IMP_caja& d) {
            step(d);
            ran = true;
            // A step may leave the dialog open or close it by listing or leaving; only an open one
            // is rejected here.
            if (d.isVisible()) d.reject();
        });
        key(form, Qt::Key_F11);
        EXPECT_TRUE(ran);
        // Closing the selection clears its filter and puts the date order back.
        EXPECT_EQ(dm->TB_PAGOS.GetFilteredCount(), 3);
        EXPECT_EQ(QString::fromStdString(dm->TB_PAGOS.CurrentTag()).toUpper(), "DATOS_1");
    }
    // A click on a choice's round mark, where a person clicks it.
    static void marcar(QRadioButton* choice)
    {
        // With no position QTest clicks the centre of the widget, which in a button wider than its
        // label can fall outside the area that answers.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    }
    static void teclear(QLineEdit* box, const QString& text)
    {
        // The text goes in as key presses and not through setText, so that whatever the box does
        // with each key takes part. The old bound is selected and erased first, or the new one
        // would be added to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
};

TEST_F(tillpayments, theSelectionWritesItsFilterFromTheParsedBounds)
{
    // The work date stands in for an empty date bound. With "29/02/2024" and nothing as the upper
    // bound, the filter runs from 29/02/2024 to 15/03/2024.
    const platform::DateTime trabajo = platform::encodeDate(2024, 3, 15);
    struct Case {
        SeleccionPor por;
        PagosListados que;
        // Bounds are parsed and written again, not pasted: " 8 " becomes 8, "007" becomes 7 and
        // "1/3/2024" becomes 01/03/2024. The comparison is exact, down to the two spaces before
        // the last .AND. of the date filters.
        const char *desde, *hasta, *filtro;
    } const cases[] = {
        {SeleccionPor::Proveedor, PagosListados::Todos, "", "", "proveedor>=0 .AND. proveedor<=9999999"},
        {SeleccionPor::Proveedor, PagosListados::Realizados, "3", " 8 ",
         "proveedor>=3 .AND. proveedor<=8 .AND. pagado ='S'"},
        {SeleccionPor::Proveedor, PagosListados::Pendientes, "007", "007",
         "proveedor>=7 .AND. proveedor<=7 .AND. pagado <>'S'"},
        {SeleccionPor::Fecha, PagosListados::Todos, "1/3/2024", "31/03/2024",
         "Fecha>=ctod('01/03/2024') .AND. Fecha<=ctod('31/03/2024')"},
        {SeleccionPor::Fecha, PagosListados::Realizados, "", "",
         "Fecha>=ctod('15/03/2024') .AND. Fecha<=ctod('15/03/2024')  .AND. pagado ='S'"},
        {SeleccionPor::Fecha, PagosListados::Pendientes, "29/02/2024", "",
         "Fecha>=ctod('29/02/2024') .AND. Fecha<=ctod('15/03/2024')  .AND. pagado <>'S'"},
    };
    for (const Case& c : cases) {
        const purchasing::FiltroPagos f = purchasing::FiltroSeleccion(c.por, c.que, c.desde, c.hasta, trabajo);
        EXPECT_TRUE(f.ok()) << f.mensaje;
        EXPECT_EQ(f.filtro, c.filtro);
    }
    namespace t = purchasing::textos_seleccion;
    // The message tells which bound failed: true for the first, false for the second. Refused are
    // text that would close the ctod literal and add a condition, days the calendar lacks,
    // two-digit years, dashes, negative codes and reversed bounds. Equal bounds are valid, as the
    // accepted cases show.
    const struct Refused {
        SeleccionPor por;
        const char *desde, *hasta, *mensaje;
    } refused[] = {
        {SeleccionPor::Fecha, "01/03/2024') .OR. (.T.", "31/03/2024", t::FechaNoValida(true)},
        {SeleccionPor::Fecha, "31/02/2024", "", t::FechaNoValida(true)},
        {SeleccionPor::Fecha, "01/03/2024", "1/3/24", t::FechaNoValida(false)},
        {SeleccionPor::Fecha, "01/03/2024", "01-03-2024", t::FechaNoValida(false)},
        {SeleccionPor::Fecha, "02/03/2024", "01/03/2024", t::FechaMayor()},
        {SeleccionPor::Proveedor, "1 .OR. .T.", "", t::ProveedorNoValido(true)},
        {SeleccionPor::Proveedor, "", "-1", t::ProveedorNoValido(false)},
        {SeleccionPor::Proveedor, "9", "3", t::ProveedorMayor()},
    };
    for (const Refused& r : refused) {
        const purchasing::FiltroPagos f = purchasing::FiltroSeleccion(r.por, PagosListados::Todos, r.desde, r.hasta,
                                                                      trabajo);
        EXPECT_FALSE(f.ok()) << r.desde;
        EXPECT_EQ(f.mensaje, r.mensaje) << r.desde;
        // A refusal leaves the filter empty, so no half-built condition can be applied.
        EXPECT_EQ(f.filtro, "") << r.desde;
    }
}

TEST_F(tillpayments, theListingShowsItsPaymentsSumsAndTheCurrentRates)
{
    tasas(18, 10, 4, 0);  // the stored payments keep the rates they were entered with
    masterstest::Previews previews;
    std::string filtro;
    seleccion([&](TF_IMP_caja& d) {
        EXPECT_EQ(d.windowTitle(), "\"Pagos por Caja\"");
        EXPECT_TRUE(d.RB_PROVEEDOR->isChecked());
        EXPECT_EQ(d.EDIT1->text(), "0");
        // Six nines, as the dialog fills the box in; an empty bound handed straight to the filter
        // function gives seven.
        EXPECT_EQ(d.EDIT2->text(), "999999");
        purchasingtest::Captura(d, QStringLiteral("tf_imp_caja"), false);
        // Enter in either bound box starts the listing, here from the first and in the date case
        // below from the second.
        QTest::keyClick(d.EDIT1, Qt::Key_Return);
        filtro = d.UltimoFiltro();
    });
    EXPECT_EQ(filtro, "proveedor>=0 .AND. proveedor<=999999");
    ASSERT_EQ(previews.shown.size(), 1);
    const QString all = previews.shown[0];
    // The title says 18% but the tax sum keeps the stored amounts: 21 + 2.10 = 23,10, where 18% of
    // 110 would give 19,80. The grand total is 121 + 55 + 12.10 = 188,10. Suppliers 0 and 9 give
    // the inexistent name.
    for (const char* text :
         {"Control de Gastos (Pagos a Proveedores)", "Neto 18%", "Neto 10%", "Neto 4%", "Neto 0%", "Nombre / Concepto",
          "ACME", "PROVEEDOR INEXISTENTE", "PAGO 1", "PAGO 2", "PAGO 20", "110,00", "23,10", "188,10", "50,00", "5,00"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
    EXPECT_TRUE(boxes.seen.empty());

    // By date, the pending ones: the choices reset the bounds to the work date first.
    previews.shown.clear();
    seleccion([&](TF_IMP_caja& d) {
        marcar(d.RB_FECHA);
        EXPECT_EQ(d.EDIT1->text(), "15/03/2024");
        // Typed only to be lost: the next choice must overwrite it with the work date. Bounds
        // therefore have to be typed after the last choice is marked.
        teclear(d.EDIT1, "01/03/2024");
        marcar(d.RB_PENDIENTES);
        EXPECT_EQ(d.EDIT1->text(), "15/03/2024");
        EXPECT_EQ(d.EDIT2->text(), "15/03/2024");
        teclear(d.EDIT1, "01/03/2024");
        teclear(d.EDIT2, "31/03/2024");
        QTest::keyClick(d.EDIT2, Qt::Key_Return);
        filtro = d.UltimoFiltro();
    });
    EXPECT_EQ(filtro, "Fecha>=ctod('01/03/2024') .AND. Fecha<=ctod('31/03/2024')  .AND. pagado <>'S'");
    ASSERT_EQ(previews.shown.size(), 1);
    // This text is also the start of "PAGO 20", so the check needs the one below that rules that
    // payment out. All three dates lie within the bounds; only the PAGADO condition leaves the
    // other two out.
    EXPECT_TRUE(previews.shown[0].contains("PAGO 2"));
    EXPECT_FALSE(previews.shown[0].contains("PAGO 1\n"));
    EXPECT_FALSE(previews.shown[0].contains("PAGO 20"));
    // The total of the one pending payment, 50 + 5.
    EXPECT_TRUE(previews.shown[0].contains("55,00"));
}

TEST_F(tillpayments, aBoundThatIsNoDateOrCodeIsRefusedAndNothingIsListed)
{
    masterstest::Previews previews;
    seleccion([&](TF_IMP_caja& d) {
        marcar(d.RB_FECHA);
        // Both bounds are tried in the same opening, since a refusal must leave the dialog up. The
        // boxes are emptied on each turn so that exactly one message is compared.
        for (const char* bound : {"01/03/2024') .OR. (.T.", "31/02/2024"}) {
            boxes.seen.clear();
            teclear(d.EDIT1, QString::fromUtf8(bound));
            QTest::keyClick(d.EDIT1, Qt::Key_Return);
            EXPECT_EQ(boxes.texts(), QStringList{shown(purchasing::textos_seleccion::FechaNoValida(true))}) << bound;
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.UltimoFiltro(), "");
        }
        // In supplier mode only digits reach the bounds; reversed ones are refused.
        marcar(d.RB_PROVEEDOR);
        teclear(d.EDIT1, "9'x");
        EXPECT_EQ(d.EDIT1->text(), "9");
        teclear(d.EDIT2, "3");
        boxes.seen.clear();
        QTest::keyClick(d.EDIT1, Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList{shown(purchasing::textos_seleccion::ProveedorMayor())});
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.Btn_Salir, Qt::LeftButton);
    });
    EXPECT_TRUE(previews.shown.isEmpty());
}

TEST_F(tillpayments, eachChoiceHasAnAltKeyOfItsOwn)
{
    seleccion([&](TF_IMP_caja& d) {
        std::map<QChar, QString> letras;
        for (const QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            const QString t = b->text();
            const qsizetype at = t.indexOf(QLatin1Char('&'));
            if (at < 0 || at + 1 >= t.size()) continue;
            // Alt keys take no account of case, so letters are compared in upper case;
            // "Pe&ndientes" gives N.
            const QChar letra = t.at(at + 1).toUpper();
            EXPECT_EQ(letras.count(letra), 0u) << "Alt+" << QString(letra).toStdString() << ": \""
                                               << letras[letra].toStdString() << "\" and \"" << t.toStdString() << "\"";
            letras[letra] = t;
        }
        EXPECT_EQ(d.RB_PENDIENTES->text(), "Imprimir solo los Pagos Pe&ndientes");
        // Each key clicks its choice once the button has shown pressed a moment: the click is
        // awaited, the bound only stops a key that clicks nothing.
        const struct {
            Qt::Key tecla;
            QRadioButton* eleccion;
        } teclas[] = {{Qt::Key_N, d.RB_PENDIENTES}, {Qt::Key_F, d.RB_FECHA}, {Qt::Key_P, d.RB_PROVEEDOR}};
        for (const auto& t : teclas) {
            // The spy has to exist before the key. The count is looked at before waiting, because
            // wait() only answers to a new click and would miss one already received.
            QSignalSpy clic(t.eleccion, &QAbstractButton::clicked);
            key(d, t.tecla, Qt::AltModifier);
            EXPECT_TRUE(clic.count() > 0 || clic.wait(testsupport::ScaledMs(5000))) << t.eleccion->text().toStdString();
        }
        // What to select by and which payments to list are separate groups: choosing date and then
        // supplier leaves the pending choice marked.
        EXPECT_TRUE(d.RB_PROVEEDOR->isChecked());
        EXPECT_TRUE(d.RB_PENDIENTES->isChecked());
        EXPECT_EQ(d.EDIT1->text(), "0");  // the supplier selection applied again
    });
}
