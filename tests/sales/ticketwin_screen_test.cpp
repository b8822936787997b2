// F9 on both sale screens with "USB" as the ticket port prints the shown sale's ticket on the
// Windows ticket printer: the 76 mm sale ticket layout, sent here to a PDF file and read back
// with pdftotext; the sale being entered with its payment rows, an older sale without them;
// a printer that is missing or fails is told and the screen goes on.
#include <QProcess>
#include <QRegularExpression>

#include "documents/prn_tk_varios2.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/report.h"
#include "sales/impresionticketwin.h"
#include "sales/ticketpuerto.h"
#include "tests/sales/tienda.h"
#include "tests/support/boxwatch.h"
#include "tests/support/escalatiempo.h"

using namespace salestest;
using testsupport::BoxWatch;

namespace {

const std::vector<Venta> kVentas = {{{{"A", 2}, {"B", 1}}, "", 3, 1}, {{{"C", 1}}, "", 5, 1}};

QString programa(const QString& p, const QStringList& args)
{
    QProcess proc;
    proc.start(p, args);
    proc.waitForFinished(testsupport::ScaledMs(30000));
    return QString::fromUtf8(proc.readAllStandardOutput());
}

}  // namespace

class TicketWinScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Tienda> tienda;
    QStringList pdfs;     // the tickets printed, as PDF files
    QStringList titulos;  // their report titles

    void empresa()
    {
        QVERIFY(tienda->CambiarControl([](engine::TDvDbf& c) {
            c.FieldByName("EMPRESA").SetAsString(
                "TIENDA PE\xd1"
                "A");
            c.FieldByName("DOMICILIO").SetAsString("C/ MAYOR 5");
            c.FieldByName("CIF").SetAsString("B12345678");
            c.FieldByName("COD_POSTAL").SetAsInteger(8001);
            c.FieldByName("PROVINCIA").SetAsString("BARCELONA");
            c.FieldByName("TELEFONO").SetAsInteger(934445566);
            c.FieldByName("EMP3").SetAsString("ANA");
        }));
    }

    // The tendered amount stored on the first sale of a kind, in cash.
    void entrega(bool credito, double importe)
    {
        auto& cab = credito ? tienda->dm().TB_CDTO_CAB : tienda->dm().TB_CTDO_CAB;
        cab.Open();
        cab.First();
        cab.Edit();
        cab.FieldByName("ENTREGA").SetAsFloat(importe);
        cab.FieldByName("FCOBRO").SetAsInteger(0);
        cab.Post();
        cab.Close();
    }

    // The layouts go to PDF files of the shop's folder.
    void aPdf()
    {
        sales::SetImpresionTicketWin([this](report::Report& r, QString* error) {
            const QString f = QString::fromStdString(tienda->dir.file("ticket" + std::to_string(pdfs.size()) + ".pdf"));
            pdfs << f;
            titulos << r.title;
            return r.exportPdf(f, error);
        });
    }

private slots:
    void init()
    {
        tienda = std::make_unique<Tienda>();
        pdfs.clear();
        titulos.clear();
        tienda->Abrir(kVentas, kVentas);
        empresa();
        tienda->menu->PtoTicket = "USB";
        tienda->menu->OpcionesGenerales.Poner(13, 'P');
        tienda->menu->OpcionesGenerales.Poner(15, 'S');
        tienda->menu->CabecerasTicket[0] =
            "Espa\xc3\xb1"
            "a";
        tienda->menu->FinalesTicket[0] = "GRACIAS";
    }
    void cleanup()
    {
        sales::SetImpresionTicketWin(nullptr);
        tienda.reset();
    }

    void f9PrintsTheWindowsTicketOfTheShownSale_data() { AmbasPantallas(); }
    void f9PrintsTheWindowsTicketOfTheShownSale()
    {
        QFETCH(int, boton);
        const bool credito = boton == 2;
        entrega(credito, 10);
        aPdf();
        BoxWatch boxes;
        std::int64_t antes = 0, despues = 0;
        QString hora;
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            auto& cab = credito ? tienda->dm().TB_CDTO_CAB : tienda->dm().TB_CTDO_CAB;
            QTest::keyClick(&v, Qt::Key_Home);
            antes = Tienda::Mostrada(v, cab);
            hora = QString::fromStdString(cab.FieldByName("HORA").AsString()).trimmed();
            QTest::keyClick(&v, Qt::Key_F9);  // an older sale: no payment rows
            QCOMPARE(Tienda::Mostrada(v, cab), antes);
            AccesoVenta::PonerVentaEnCurso(v, antes);  // the same sale as the one being entered
            AccesoVenta::PonerImporteCambio(v, 21600);
            // The payment panel shows the same change, as its amounts leave it.
            if (pv::cambio(v)) pv::cambio(v)->setText(QStringLiteral("    2,16"));
            QTest::keyClick(&v, Qt::Key_F9);
            despues = Tienda::Mostrada(v, cab);
            QVERIFY(!v.ModoRegalo());
        }));
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(antes, std::int64_t(1));
        QCOMPARE(despues, antes);
        QCOMPARE(pdfs.size(), 2);
        QCOMPARE(titulos,
                 QStringList(2, credito ? QStringLiteral("Fact. Simplificada") : QStringLiteral("Factura Simplificada")));
        const QString info = programa(QStringLiteral("pdfinfo"), {pdfs[0]});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+215(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
                 qPrintable(info));
        const QString viejo = programa(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), pdfs[0], QStringLiteral("-")});
        const QString actual = programa(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), pdfs[1], QStringLiteral("-")});
        const QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString serie = credito ? QStringLiteral("FA") : QStringLiteral("FS");
        // The header captions, the column heading, the rows in order.
        const QStringList orden = {QStringLiteral("TIENDA PEÑA"),
                                   QStringLiteral("C/ MAYOR 5"),
                                   QStringLiteral("CIF : B12345678"),
                                   QStringLiteral("CP. : 08001 BARCELONA"),
                                   QStringLiteral("TLF.: 934445566"),
                                   QStringLiteral("Fact. Simplificada Nº ") + serie + QStringLiteral("-1"),
                                   fecha + QStringLiteral("   ") + hora,
                                   credito ? QStringLiteral("CLIENTE : CLIENTE N") : QStringLiteral("ARTÍCULOS"),
                                   QStringLiteral("ARTÍCULOS"),
                                   QStringLiteral("España"),
                                   QStringLiteral("ARTICULO"),
                                   QStringLiteral("TOTAL  :"),
                                   QStringLiteral("IMPUESTOS INCLUIDOS"),
                                   QStringLiteral("DESGLOSE"),
                                   QStringLiteral("IVA %      Base Imp.     Cuota"),
                                   QStringLiteral("GRACIAS"),
                                   QStringLiteral("LE ATENDIÓ ANA")};
        for (const QString* t : {&viejo, &actual}) {
            // pdftotext gives runs of blanks as it places the words: compare words.
            const QString palabras = t->simplified();
            qsizetype desde = 0;
            for (const QString& s : orden) {
                const qsizetype en = palabras.indexOf(s.simplified(), desde);
                QVERIFY2(en >= 0, qPrintable(s + QStringLiteral("\n") + *t));
                desde = en;
            }
            QVERIFY(t->contains(QRegularExpression(QStringLiteral("ARTICULO A\\s+2,00\\s+1,21\\s+2,42"))));
            QVERIFY(t->contains(QRegularExpression(QStringLiteral("ARTICULO B\\s+1,00\\s+2,42\\s+2,42"))));
            QVERIFY(t->contains(QRegularExpression(QStringLiteral("TOTAL\\s+:\\s+4,84"))));
            QVERIFY(!t->contains(QStringLiteral("ARTICULO C")));
        }
        // The reprint of an older sale shows no tendered amount and no change.
        QVERIFY(!viejo.contains(QStringLiteral("EFECTIVO")));
        QVERIFY(!viejo.contains(QStringLiteral("DEVOLUCIÓN")));
        QVERIFY2(actual.contains(QRegularExpression(QStringLiteral("EFECTIVO :\\s+10,00"))), qPrintable(actual));
        QVERIFY(actual.contains(QRegularExpression(QStringLiteral("DEVOLUCIÓN :\\s+2,16"))));
    }

    // A printer that is not there, a job the printer refuses and a printer setting that is
    // not a number: each told to the cashier; the screen stays and prints on afterwards.
    void aFailingPrinterIsToldAndTheScreenGoesOn_data() { AmbasPantallas(); }
    void aFailingPrinterIsToldAndTheScreenGoesOn()
    {
        QFETCH(int, boton);
        BoxWatch boxes;
        QStringList errores;  // what the program's general error handler was given
        platform::setExceptionReporter([&errores](const std::string& m) { errores << QString::fromStdString(m); });
        tienda->menu->IdxImpresoraTicket = "7";
        QVERIFY(tienda->Pantalla(boton, [&](TfVenta& v) {
            QTest::keyClick(&v, Qt::Key_F9);  // the print system has no printer 7
            sales::SetImpresionTicketWin([](report::Report&, QString*) { return false; });
            QTest::keyClick(&v, Qt::Key_F9);
            tienda->menu->IdxImpresoraTicket = "X";
            aPdf();
            QTest::keyClick(&v, Qt::Key_F9);
            tienda->menu->IdxImpresoraTicket = "-1";
            QTest::keyClick(&v, Qt::Key_F9);
            QVERIFY(v.isVisible());
        }));
        platform::setExceptionReporter(nullptr);
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.texts[0], QStringLiteral("No existe la impresora número 7."));
        QCOMPARE(boxes.texts[1], platform::qt::TMessageBox::displayText(sales::textos_ticket::ErrorImpresora()));
        QCOMPARE(errores.size(), 1);
        QVERIFY(errores[0].contains(QStringLiteral("'X'")));
        QCOMPARE(pdfs.size(), 2);  // the setting "X" stopped its ticket; "-1" printed
        QVERIFY(QFileInfo(pdfs.last()).size() > 0);
    }
};

QTEST_MAIN(TicketWinScreenTest)
#include "ticketwin_screen_test.moc"
