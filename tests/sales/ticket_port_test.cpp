// The sale ticket on its port: both passes of a cash ticket reaching a socat pty named in
// [Puertos], a credit ticket in a FIFO standing in for a port (an ordinary file is refused),
// and every port that prints nothing with what the cashier is told.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "sales/ticketpuerto.h"
#include "tests/support/boxwatch.h"
#include "tests/support/ptypair.h"

using namespace sales;
using platform::qt::TablaPuertos;
using testsupport::BoxWatch;
using testsupport::PtyPair;

namespace {

// Passes an expected text through the message box's own display conversion, so it compares equal
// to what BoxWatch recorded from the box.
QString visto(const QString& texto) { return platform::qt::TMessageBox::displayText(texto); }

// Fills the caller's three structures for a sale of 1 PAN at 3. The payment fields keep their
// defaults, so a test needing a payment or a credit ticket sets them after this call.
void venta(TAjustesTicket& a, TEmpresaTicket& e, TVentaTicket& v)
{
    a.config = "SSSSSSSSSSSSSSSSSS2NS";
    a.opciones = std::string(30, 'N');
    a.codigos = {"0", "0", "0", "0", "0"};
    a.serie = "FS";
    e.empresa = "TIENDA";
    v.numero = 5;
    v.fecha = "01/02/2026";
    v.hora = "09:15";
    v.total = 3;
    TLineaTicket l;
    l.descripcion = "PAN";
    l.cantidad = 1;
    l.pvp = 3;
    l.importe = 3;
    v.lineas = {l};
}

}  // namespace

class TicketPortTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString cwd;

private slots:
    // Qt Test runs this before each test function. In a fresh current directory, a port name
    // wrongly opened as a relative file would land where the entryList checks see it.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        cwd = QDir::currentPath();
        QDir::setCurrent(dir->path());
    }
    void cleanup()
    {
        // Goes back first, as the reset below deletes the directory the process is standing in.
        QDir::setCurrent(cwd);
        dir.reset();
    }

    void cashPassesReachTheSerialPortOfThePortTable()
    {
        PtyPair pty(dir->path().toStdString());
        const TablaPuertos puertos({{"COM10", pty.device()}});
        TAjustesTicket a;
        TEmpresaTicket e;
        TVentaTicket v;
        venta(a, e, v);
        BoxWatch boxes;
        // The trailing blank is part of the case: the name must still match the COM10 entry.
        const TPuertoTicket p = ElegirPuertoTicket("COM10 ", false, puertos);
        QCOMPARE(p.ruta, TRutaTicket::Puerto);
        const TPasadaTicket cabecera = CabeceraTicket(a, e, v);
        QVERIFY(EnviarPasada(p.dispositivo, cabecera));
        // Both sides come from the same pass, so this checks the transport, not the layout. take()
        // also empties the pty, leaving only the totals for the second read.
        QCOMPARE(pty.take(), BytesPuerto(cabecera));
        const TPasadaTicket totales = TotalesTicket(a, e, v);
        QVERIFY(EnviarPasada(p.dispositivo, totales));
        const std::string llegado = pty.take();
        QCOMPARE(llegado, BytesPuerto(totales));
        QVERIFY(llegado.size() > 4 && llegado.substr(llegado.size() - 6) == "\r\n\r\n\x1bi");
        QCOMPARE(boxes.texts, QStringList());
    }

    void creditTicketInAFifoStandingForThePort()
    {
        const std::string fifo = dir->filePath("lpt2").toStdString();
        QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0);
        // The reading end is opened before anything is sent, because opening a FIFO for writing
        // waits or fails while nobody reads it. O_NONBLOCK lets this open return without a writer.
        const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        QVERIFY(lector >= 0);
        const TablaPuertos puertos({{"LPT2", fifo}});
        TAjustesTicket a;
        TEmpresaTicket e;
        TVentaTicket v;
        venta(a, e, v);
        a.credito = true;
        a.serie = "FA";
        v.cliente = "CLIENTE";
        BoxWatch boxes;
        const TPuertoTicket p = ElegirPuertoTicket(" LPT2 ", true, puertos);
        QCOMPARE(p.ruta, TRutaTicket::Puerto);
        const TPasadaTicket t = TicketCompleto(a, e, v);
        QVERIFY(EnviarPasada(p.dispositivo, t));
        // The 16 spare bytes let surplus output show up as a longer string instead of being cut
        // off at the expected length.
        std::string llegado(BytesPuerto(t).size() + 16, '\0');
        const ssize_t n = ::read(lector, llegado.data(), llegado.size());
        ::close(lector);
        ::unlink(fifo.c_str());
        // Checked after the descriptor is closed and the FIFO removed, because a failing QVERIFY
        // returns at once, and before the resize, where -1 would become a huge size.
        QVERIFY(n >= 0);
        llegado.resize(static_cast<std::size_t>(n));
        QCOMPARE(llegado, BytesPuerto(t));
        QVERIFY(BytesPuerto(t).find("Fact. Simplificada :  FA-5\r\n") != std::string::npos);
        QCOMPARE(boxes.texts, QStringList());
    }

    void noPortSetShowsEachScreensTextAndPrintsNothing()
    {
        const TablaPuertos puertos;
        for (const char* pto : {"", "   ", "Nada", "Nada  "}) {
            for (bool credito : {true, false}) {
                BoxWatch boxes;
                QCOMPARE(ElegirPuertoTicket(pto, credito, puertos).ruta, TRutaTicket::Ninguna);
                QCOMPARE(boxes.texts, QStringList{visto(textos_ticket::PuertoNoDefinido(credito))});
            }
            // The passes the finishing of a cash sale runs say nothing.
            BoxWatch boxes;
            // The fourth argument silences the box; the route is still Ninguna.
            QCOMPARE(ElegirPuertoTicket(pto, false, puertos, false).ruta, TRutaTicket::Ninguna);
            QCOMPARE(boxes.texts, QStringList());
        }
        QVERIFY(textos_ticket::PuertoNoDefinido(true).contains(QStringLiteral("menu utilidades/parametros")));
        QVERIFY(textos_ticket::PuertoNoDefinido(false).contains(QStringLiteral("menú utilidades/paramétros")));
        // The current directory is the temporary one, so a file created under the name Nada would
        // be listed here.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    }

    void usbTakesTheWindowsPrinterRoad()
    {
        BoxWatch boxes;
        // The route is Usb without any device being mapped here, for the bare name and for one
        // with a number.
        QCOMPARE(ElegirPuertoTicket("USB", true, TablaPuertos()).ruta, TRutaTicket::Usb);
        QCOMPARE(ElegirPuertoTicket("USB001", false, TablaPuertos()).ruta, TRutaTicket::Usb);
        QCOMPARE(boxes.texts, QStringList());
    }

    void aNameOutsideThePortTableIsRefusedNeverWrittenAsAFile()
    {
        // Near matches count as unknown too: com1 differs from a port name by its case. The text
        // is the one for no port at all.
        for (const char* pto : {"PRN", "ticket.txt", "com1", "COM11"}) {
            BoxWatch boxes;
            QCOMPARE(ElegirPuertoTicket(pto, false, TablaPuertos()).ruta, TRutaTicket::Ninguna);
            QCOMPARE(boxes.texts, QStringList{visto(textos_ticket::PuertoNoDefinido(false))});
        }
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    }

    void aPortThatWillNotOpenShowsThePrinterErrorAndRaisesNothing()
    {
        // A missing device, and an ordinary file (a table, say) that is no port at all.
        const std::string falta = dir->filePath("no-such-folder/ttyUSB9").toStdString();
        // This file exists with known contents beforehand, so the end of the test can show it was
        // left unchanged.
        const std::string fichero = dir->filePath("datos_a.dbf").toStdString();
        QFile f(QString::fromStdString(fichero));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("articles");
        f.close();
        for (const std::string& dispositivo : {falta, fichero}) {
            const TablaPuertos puertos({{"COM3", dispositivo}});
            TAjustesTicket a;
            TEmpresaTicket e;
            TVentaTicket v;
            venta(a, e, v);
            BoxWatch boxes;
            const TPuertoTicket p = ElegirPuertoTicket("COM3", false, puertos);
            // The name is in the table, so choosing the port succeeds; the failure appears only
            // when EnviarPasada tries the device.
            QCOMPARE(p.ruta, TRutaTicket::Puerto);
            QVERIFY(!EnviarPasada(p.dispositivo, CabeceraTicket(a, e, v)));
            QCOMPARE(boxes.texts, QStringList{visto(textos_ticket::ErrorImpresora())});
        }
        QVERIFY(!QFileInfo::exists(QString::fromStdString(falta)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("articles"));
        f.close();
        QVERIFY(f.remove());
    }

    void aPassStoppedOnABadTenderWritesItsBytesAndShowsThePrinterError()
    {
        PtyPair pty(dir->path().toStdString());
        TAjustesTicket a;
        TEmpresaTicket e;
        TVentaTicket v;
        venta(a, e, v);
        v.conPago = true;
        // The text tres is no number, although the value beside it is 3. With conPago set,
        // TotalesTicket stops on it and marks the pass with fallo.
        v.pago.entrega = {"tres", 3, "EFECTIVO"};
        const TPasadaTicket t = TotalesTicket(a, e, v);
        QVERIFY(t.fallo);
        BoxWatch boxes;
        // The port works here, so the false result comes from fallo. The bytes built before the
        // stop are still sent, without the cut that closes a complete pass.
        QVERIFY(!EnviarPasada(pty.device(), t));
        QCOMPARE(pty.take(), BytesPuerto(t));
        QVERIFY(BytesPuerto(t).find("\x1bi") == std::string::npos);
        QCOMPARE(boxes.texts, QStringList{visto(textos_ticket::ErrorImpresora())});
    }
};

QTEST_MAIN(TicketPortTest)
#include "ticket_port_test.moc"
