// The port table, raw writes to a port and the counter devices' serial line, on pty pairs
// made by socat, on FIFOs and on plain files (refused).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>

#include "platform/qt/lineaserie.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

using platform::qt::AjustesLinea;
using platform::qt::Flujo;
using platform::qt::TablaPuertos;
using platform::qt::TLineaSerie;
using platform::qt::TPuertoRaw;
using testsupport::PtyPair;
using testsupport::ScratchDir;

namespace {

// Appends one character at a time, so a 0x00 in the list stays inside the string; one made from a
// plain literal would end at the first zero. Values over 0x7F keep their bit pattern in the cast.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

}  // namespace

TEST(ports, every_port_name_of_the_table_has_its_usual_device_and_no_other_name_has_one)
{
    const TablaPuertos t;
    // The device number is one less than the port number, so COM10 gives /dev/ttyS9. A name has to
    // match exactly: lower case, an added blank or a number out of range gives an empty device.
    const std::pair<const char*, const char*> casos[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM2", "/dev/ttyS1"},
        {"COM9", "/dev/ttyS8"},
        {"COM10", "/dev/ttyS9"},
        {"LPT1", "/dev/lp0"},
        {"LPT4", "/dev/lp3"},
        {"USB", ""},
        {"Nada", ""},
        {"", ""},
        {"com1", ""},
        {" COM1", ""},
        {"COM1 ", ""},
        {"COM11", ""},
        {"COM0", ""},
        {"LPT5", ""},
        {"PRN", ""},
    };
    for (const auto& [nombre, dispositivo] : casos) {
        EXPECT_EQ(t.Dispositivo(nombre), dispositivo) << nombre;
        EXPECT_EQ(TablaPuertos::Conocido(nombre), *dispositivo != '\0') << nombre;
    }
}

TEST(ports, the_settings_name_another_device_for_a_port_of_the_table_only)
{
    // An entry counts only when its name is in the table and its path is not empty: COM5 falls
    // back to /dev/ttyS4, and "com4" neither moves COM4 nor becomes a port itself.
    const TablaPuertos t({{"COM3", "/dev/ttyUSB0"},
                          {"COM10", "/tmp/x"},
                          {"LPT2", "/dev/usb/lp0"},
                          {"USB", "/tmp/usb"},
                          {"com4", "/tmp/c4"},
                          {"COM5", ""}});
    EXPECT_EQ(t.Dispositivo("COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(t.Dispositivo("COM10"), "/tmp/x");
    EXPECT_EQ(t.Dispositivo("LPT2"), "/dev/usb/lp0");
    EXPECT_EQ(t.Dispositivo("COM5"), "/dev/ttyS4");
    EXPECT_EQ(t.Dispositivo("COM4"), "/dev/ttyS3");
    EXPECT_EQ(t.Dispositivo("USB"), "");
    EXPECT_EQ(t.Dispositivo("com4"), "");
}

TEST(ports, a_raw_write_reaches_the_far_end_of_a_tty_byte_for_byte)
{
    ScratchDir dir;
    PtyPair par(dir.path());
    // The tty starts as a terminal would: output processing on, LF turned into CR LF.
    {
        const int fd = ::open(par.device().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios t{};
        ASSERT_EQ(::tcgetattr(fd, &t), 0);
        // With these flags left on, each 0x0A sent below would arrive as 0x0D 0x0A, so the
        // comparison at the end holds only if the raw port turns output processing off.
        t.c_oflag |= OPOST | ONLCR;
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
        ::close(fd);
    }
    const TablaPuertos tabla({{"COM10", par.device()}});
    const std::string enviado = bytes({0x1B, 0x70, 0x00, 0x3C, 0xF0, 0x0D, 0x0A, 'a', 0x0A, 0xFF, 0x00, 0x80});
    TPuertoRaw p;
    ASSERT_TRUE(p.Abrir(tabla.Dispositivo("COM10"))) << p.Error();
    ASSERT_TRUE(p.Escribir(enviado)) << p.Error();
    ASSERT_TRUE(p.Cerrar());
    EXPECT_EQ(par.take(), enviado);
}

TEST(ports, a_raw_write_to_a_plain_file_is_refused_and_a_missing_device_is_never_created)
{
    ScratchDir dir;
    dir.write("lp", "old contents that are longer");
    TPuertoRaw p;
    EXPECT_FALSE(p.Abrir(dir.file("lp")));
    EXPECT_FALSE(p.Error().empty());
    // After a refused open the write has to fail too. The old contents are longer than the bytes
    // offered, so truncation and overwriting would both show.
    EXPECT_FALSE(p.Escribir("\x1b@\r\n"));
    EXPECT_EQ(dir.read("lp"), "old contents that are longer");

    TPuertoRaw q;
    EXPECT_FALSE(q.Abrir(dir.file("nothing")));
    EXPECT_FALSE(q.Error().empty());
    EXPECT_FALSE(q.Escribir("x"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nothing")));
}

TEST(ports, a_device_that_takes_nothing_fails_the_write_instead_of_holding_the_counter)
{
    ScratchDir dir;
    const std::string fifo = dir.file("stuck");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never reads: the pipe fills and then takes no more.
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    // The reader has to be there first: opening a FIFO for writing with no reader blocks, or fails
    // with ENXIO when non-blocking.
    TPuertoRaw p;
    ASSERT_TRUE(p.Abrir(fifo)) << p.Error();
    // A pipe holds 64 KiB by default on Linux, so one MiB cannot go in whole; the write has to
    // give up at the limit of 200 and leave a message.
    EXPECT_FALSE(p.Escribir(std::string(1 << 20, 'x'), 200));
    EXPECT_FALSE(p.Error().empty());
    EXPECT_TRUE(p.Cerrar());
    ::close(lector);
}

TEST(ports, a_serial_line_holds_9600_8N1_with_the_flow_control_asked_for)
{
    ScratchDir dir;
    PtyPair par(dir.path());
    const struct {
        Flujo flujo;
        bool xon;
    } casos[] = {{Flujo::XonXoff, true}, {Flujo::Ninguno, false}};
    // Both rounds use one pty, so the second also shows that Ninguno gives a line without XON/XOFF
    // after a round that had it on.
    for (const auto& c : casos) {
        TLineaSerie linea(c.flujo);
        ASSERT_TRUE(linea.Abrir(par.device())) << linea.Error().toStdString();
        AjustesLinea esperado;
        esperado.baudios = 9600;
        esperado.bitsDatos = 8;
        esperado.paridad = 'N';
        esperado.bitsParada = 1;
        esperado.xonXoff = c.xon;
        esperado.rtsCts = false;
        EXPECT_EQ(linea.AjustesAlAbrir(), esperado) << c.xon;
        ASSERT_TRUE(linea.Escribir(QByteArray("\x1b@\x0c", 3), 1000)) << linea.Error().toStdString();
        linea.Cerrar();
        EXPECT_EQ(par.take(), "\x1b@\x0c");
    }
}

TEST(ports, a_serial_line_delivers_what_the_device_sends_and_a_missing_device_fails_to_open)
{
    ScratchDir dir;
    PtyPair par(dir.path());
    TLineaSerie linea(Flujo::XonXoff);
    QByteArray recibido;
    // The reply may come in several pieces, so they are joined here.
    QObject::connect(&linea, &TLineaSerie::Recibido, [&](const QByteArray& d) { recibido += d; });
    ASSERT_TRUE(linea.Abrir(par.device()));
    ASSERT_TRUE(linea.Escribir("$", 1000));
    std::string pedido;
    ASSERT_TRUE(par.read(pedido, 1));
    EXPECT_EQ(pedido, "$");
    par.send("W0.500\r\n");
    QElapsedTimer bound;
    bound.start();
    // Recibido arrives while events are processed, so the loop has to run them. It ends at eight
    // bytes, the length of W0.500 with CR and LF, or at the time bound, so a lost reply fails the
    // comparison instead of hanging the test.
    while (recibido.size() < 8 && bound.elapsed() < testsupport::ScaledMs(30000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(recibido, QByteArray("W0.500\r\n"));
    linea.Cerrar();

    TLineaSerie otra(Flujo::Ninguno);
    EXPECT_FALSE(otra.Abrir(dir.file("none")));
    EXPECT_FALSE(otra.Abierta());
    EXPECT_FALSE(otra.Escribir("x", 100));
}

int main(int argc, char** argv)
{
    // Built before the tests run, because the serial line's signals need Qt's event processing.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
