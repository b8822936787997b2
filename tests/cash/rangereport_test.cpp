// The daily cash form's report of a range of days: the two dates typed into the range
// dialog, the preview's pages printed to a PDF and read back with pdftotext, a reversed
// range that prints nothing, an empty cash table, and the logo and printer set before
// printing.
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "cash/o_caja.h"
#include "cash/prn_r_cajas.h"
#include "cash/resultado.h"
#include "datamodel/qrprev.h"
#include "platform/qt/reportdataset.h"
#include "platform/qt/reportpage.h"
#include "tests/cash/closingfixture.h"
#include "tests/support/testsupport.h"

namespace cashtest {
namespace {

using cash::forms::TF_resultado;
using cash::forms::TO_CAJA;
using datamodel::forms::TQRStandardPreview;

// Answers the range dialog with two dates and Enter, and prints what the preview shows to
// a PDF before closing it.
class RangeDriver : public QObject {
public:
    RangeDriver(QString desde, QString hasta, std::string pdf)
        : pdf(std::move(pdf)), desde_(std::move(desde)), hasta_(std::move(hasta))
    {
        qApp->installEventFilter(this);
    }
    ~RangeDriver() override { qApp->removeEventFilter(this); }
    bool escape = false;  // the dialog closed with Esc, its dates as they are
    int dialogs = 0;
    int previews = 0;
    int pages = -1;
    std::string pdf;
    std::string text() const { return testsupport::runProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"}).output; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show) return false;
        if (auto* d = qobject_cast<TO_CAJA*>(o)) {
            ++dialogs;
            QPointer<TO_CAJA> p(d);
            QTimer::singleShot(0, d, [this, p] {
                if (!p) return;
                if (escape) {
                    QTest::keyClick(p.data(), Qt::Key_Escape);
                    return;
                }
                p->Fecha_I->setText(desde_);
                p->Fecha_F->setText(hasta_);
                QTest::keyClick(p->Fecha_F, Qt::Key_Return);
            });
        } else if (auto* v = qobject_cast<TQRStandardPreview*>(o)) {
            ++previews;
            pages = v->pages().pageCount();
            if (pages > 0) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(pdf));
                v->pages().print(printer, nullptr);
            }
            QPointer<TQRStandardPreview> p(v);
            QTimer::singleShot(0, v, [p] {
                if (p) p->close();
            });
        }
        return false;
    }

private:
    QString desde_, hasta_;
};

void press(QPushButton* b)
{
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

}  // namespace

TEST_F(closing, range_three_days_with_both_lines_and_the_sums)
{
    dias();
    auto f = std::make_unique<TF_resultado>(shell::fMenu);
    showActive(*f);
    RangeDriver driver(QString::fromStdString(texto(-1)), QString::fromStdString(texto(1)), dir.path() + "/cajas.pdf");
    press(f->BOTON_RESUMEN);
    EXPECT_EQ(driver.dialogs, 1);
    ASSERT_EQ(driver.previews, 1);
    EXPECT_EQ(driver.pages, 1);
    const std::string text = driver.text();
    for (const char* s : {"Resumenes de Cajas", "Fecha Emisión :", "Página 1", "Fecha", "Fact.Simp.", "Albaranes",
                          "Pagos Caja", "Pend.Cobros", "Pend.Cobrado", "Cambio Dia", "Caja Total", "Efect.Caja",
                          "Cobro Efect.", "Cobro Otros", "Vales Ent.", "Vales Sal.", "Req. F.S.", "Req. Alb.", "Recuento"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    for (int n : {-1, 0, 1}) {
        EXPECT_NE(text.find(texto(n)), std::string::npos) << n;
        EXPECT_NE(text.find(std::to_string(100 + n) + ",00"), std::string::npos) << n;
        EXPECT_NE(text.find(std::to_string(10 + n) + ",00"), std::string::npos) << n;
    }
    for (int n : {-5, 5}) {
        EXPECT_EQ(text.find(texto(n)), std::string::npos) << n;
        EXPECT_EQ(text.find(std::to_string(100 + n) + ",00"), std::string::npos) << n;
    }
    // The sums: 99 + 100 + 101, 9 + 10 + 11, three times 2 and three times 1.
    EXPECT_NE(text.find("300,00"), std::string::npos);
    EXPECT_NE(text.find("30,00"), std::string::npos);
    EXPECT_NE(text.find("6,00"), std::string::npos);
    EXPECT_NE(text.find("3,00"), std::string::npos);
    // The table shows every day again, on the last.
    EXPECT_EQ(dm->TB_CAJA.GetFilteredCount(), 5);
    EXPECT_EQ(dm->TB_CAJA.FieldByName("FECHA").AsString(), texto(5));
}

TEST_F(closing, range_reversed_dates_print_nothing)
{
    dias();
    auto f = std::make_unique<TF_resultado>(shell::fMenu);
    showActive(*f);
    RangeDriver driver(QString::fromStdString(texto(1)), QString::fromStdString(texto(-1)), dir.path() + "/cajas.pdf");
    press(f->BOTON_RESUMEN);
    EXPECT_EQ(driver.pages, 0);
    EXPECT_EQ(dm->TB_CAJA.GetFilteredCount(), 5);
}

TEST_F(closing, range_empty_cash_table_says_so)
{
    auto f = std::make_unique<TF_resultado>(shell::fMenu);
    showActive(*f);
    RangeDriver driver(QString::fromStdString(texto(0)), QString::fromStdString(texto(0)), dir.path() + "/cajas.pdf");
    press(f->BOTON_RESUMEN);
    EXPECT_EQ(driver.dialogs, 0);
    EXPECT_EQ(driver.previews, 0);
    EXPECT_TRUE(
        boxes.texts().contains(masterstest::shown("Tabla de Resumenes de Cajas Vacia :\rNo hay registros que Imprimir.")));
}

TEST_F(closing, range_logo_and_invoice_printer_before_printing)
{
    dias();
    engine::TDvDbf& caja = dm->TB_CAJA;
    caja.Open();
    report::DataSetSource fuente(caja, QStringLiteral("TB_Caja"));
    struct Case {
        bool logo;
        const char* idx;
        int printer;
    };
    for (const Case& c : {Case{false, "-1", -1}, Case{true, "3", 3}, Case{true, " ", -1}}) {
        const std::string logo = menu->DirAplicacion + "vendaro.jpg";
        std::filesystem::remove(logo);
        if (c.logo) {
            QImage img(20, 10, QImage::Format_RGB32);
            img.fill(Qt::red);
            ASSERT_TRUE(img.save(QString::fromStdString(logo), "JPG"));
        }
        menu->IdxImpresoraFactura = c.idx;
        cash::forms::Tprn_r_Cajas listado(&fuente, *menu);
        EXPECT_EQ(listado.page.paper, report::Paper::Letter);
        EXPECT_TRUE(listado.page.landscape);
        const report::PreparedReport out = listado.prepare();
        EXPECT_EQ(out.pageCount(), 1);
        EXPECT_EQ(listado.QRImage1->image.isNull(), !c.logo) << c.idx;
        EXPECT_EQ(listado.printerIndex, c.printer) << c.idx;
    }
    caja.Close();
}

// The range dialog by keys: the focus starts on the first date, leaving the last date goes
// to the print button, and a dialog closed with Esc still prints the dates it shows.
TEST_F(closing, range_dialog_keys)
{
    TO_CAJA d(QStringLiteral("14/03/2026"));
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(QApplication::focusWidget(), d.Fecha_I);
    EXPECT_EQ(d.Fecha_I->text(), QStringLiteral("14/03/2026"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Resumen de  Cajas"));
    d.Fecha_F->setFocus();
    QTest::keyClick(d.Fecha_F, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.Btn_Imprimir);
    QTest::keyClick(d.Btn_Imprimir, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    dias();
    auto f = std::make_unique<TF_resultado>(shell::fMenu);
    showActive(*f);
    // Esc instead of Enter: the work date both ways, day 0 alone.
    RangeDriver preview({}, {}, dir.path() + "/esc.pdf");
    preview.escape = true;
    press(f->BOTON_RESUMEN);
    ASSERT_EQ(preview.previews, 1);
    const std::string text = preview.text();
    EXPECT_NE(text.find(texto(0)), std::string::npos);
    EXPECT_EQ(text.find(texto(1)), std::string::npos);
    EXPECT_EQ(text.find(texto(-1)), std::string::npos);
}

}  // namespace cashtest
