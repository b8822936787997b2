// Hostile [Puertos] values: a port set to a table of the data folder, an ordinary file
// elsewhere, a link to one, a folder or a missing path is refused by the raw writer and the
// serial line alike, and no byte of any file changes; a pty, a FIFO with a reader and a local
// socket are ports and get the bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/qt/dispositivopuerto.h"
#include "platform/qt/lineaserie.h"
#include "platform/qt/puertoraw.h"
#include "platform/qt/puertos.h"
#include "tests/support/ptypair.h"
#include "tests/support/testsupport.h"

using platform::qt::DispositivoAdmitido;
using platform::qt::Flujo;
using platform::qt::TablaPuertos;
using platform::qt::TLineaSerie;
using platform::qt::TPuertoRaw;
using testsupport::PtyPair;
using testsupport::ScratchDir;

namespace {

const std::string kPatada = "\x1bp\x00<\xf0\r\n";

// Every ordinary file under a folder with its bytes.
std::map<std::string, std::string> contenido(const std::string& carpeta)
{
    // Keyed by path, so comparing two of these maps shows a file added, removed or changed. Links
    // are left out because is_regular_file follows them, and the target is already counted under
    // its own path.
    std::map<std::string, std::string> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta))
        if (e.is_regular_file() && !e.is_symlink()) {
            std::string bytes;
            FILE* f = std::fopen(e.path().c_str(), "rb");
            char buf[4096];
            std::size_t n;
            while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
            if (f) std::fclose(f);
            // A file that cannot be opened is still listed, with no bytes, so its presence is
            // compared all the same.
            r[e.path().string()] = bytes;
        }
    return r;
}

// A folder set up as a shop: a data folder with tables, an ordinary file elsewhere.
struct Tienda {
    ScratchDir dir;
    Tienda()
    {
        std::filesystem::create_directories(dir.file("Datos"));
        // The length is given because the header bytes contain zeros; without it the string would
        // stop at the first one, after 5 bytes instead of 8.
        dir.write("Datos/control.dbf", std::string("\x03\x7e\x0c\x0f\x01\x00\x00\x00", 8) + "control record");
        dir.write("Datos/datos_a.dbf", std::string("\x03\x7e\x0c\x0f\x02\x00\x00\x00", 8) + "articles");
        dir.write("notas.txt", "a note kept by the shop");
        std::filesystem::create_directories(dir.file("carpeta"));
        // A write through this link would land in the table, and contenido would show it under the
        // table's own path.
        std::filesystem::create_symlink(dir.file("Datos/datos_a.dbf"), dir.file("enlace"));
    }
};

struct Hostil {
    const char* que;
    std::string ruta;
};

// Each entry pairs a path with a description that is printed when a check on it fails. The paths
// come from the Tienda passed in, whose folder must outlive their use.
std::vector<Hostil> hostiles(const Tienda& t)
{
    return {
        {"a table of the data folder", t.dir.file("Datos/control.dbf")},
        {"another table of the data folder", t.dir.file("Datos/datos_a.dbf")},
        {"an ordinary file elsewhere", t.dir.file("notas.txt")},
        {"a link to a table", t.dir.file("enlace")},
        {"a folder", t.dir.file("carpeta")},
        {"the data folder itself", t.dir.file("Datos")},
        {"a missing path", t.dir.file("no-such-device")},
        {"a path under a missing folder", t.dir.file("nothing/ttyUSB0")},
        {"empty", ""},
    };
}

}  // namespace

TEST(hostile, a_raw_port_on_anything_but_a_device_is_refused_and_no_file_changes)
{
    Tienda t;
    PtyPair pty(t.dir.path());
    // Taken after the pty is set up, so whatever that leaves in the folder is in both snapshots.
    const auto antes = contenido(t.dir.path());
    for (const Hostil& h : hostiles(t)) {
        // The bad port shares its table with a good one, to show that refusing LPT1 leaves COM2
        // working on every pass.
        const TablaPuertos puertos({{"LPT1", h.ruta}, {"COM2", pty.device()}});
        TPuertoRaw p;
        EXPECT_FALSE(p.Abrir(puertos.Dispositivo("LPT1"))) << h.que;
        EXPECT_FALSE(p.Error().empty()) << h.que;
        // Writing after a refused open must report failure, and must not open the path on the way.
        EXPECT_FALSE(p.Escribir(kPatada)) << h.que;
        EXPECT_FALSE(p.Abierto()) << h.que;
        TPuertoRaw bueno;
        ASSERT_TRUE(bueno.Abrir(puertos.Dispositivo("COM2"))) << bueno.Error();
        ASSERT_TRUE(bueno.Escribir(kPatada));
        ASSERT_TRUE(bueno.Cerrar());
        EXPECT_EQ(pty.take(), kPatada) << h.que;
    }
    EXPECT_EQ(contenido(t.dir.path()), antes);
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("no-such-device")));
    // Needs its own check: contenido lists only ordinary files, so an empty folder created on the
    // way to ttyUSB0 would not show in the comparison.
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("nothing")));
}

TEST(hostile, a_serial_line_on_anything_but_a_device_is_refused_and_no_file_changes)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
    // locals declared ahead of it.
    int argc = 1;
    char nombre[] = "test";
    char* argv[] = {nombre, nullptr};
    QCoreApplication app(argc, argv);
    Tienda t;
    PtyPair pty(t.dir.path());
    const auto antes = contenido(t.dir.path());
    for (const Hostil& h : hostiles(t)) {
        TLineaSerie linea(Flujo::Ninguno);
        EXPECT_FALSE(linea.Abrir(h.ruta)) << h.que;
        EXPECT_FALSE(linea.Error().isEmpty()) << h.que;
        EXPECT_FALSE(linea.Escribir("\x1b@\x0c", 100)) << h.que;
    }
    // A new line on a real pty, opened after all the refusals, shows that the same class does
    // deliver bytes when the path is a device.
    TLineaSerie linea(Flujo::Ninguno);
    ASSERT_TRUE(linea.Abrir(pty.device())) << linea.Error().toStdString();
    ASSERT_TRUE(linea.Escribir("\x1b@\x0c", 5000));
    linea.Cerrar();
    EXPECT_EQ(pty.take(), "\x1b@\x0c");
    EXPECT_EQ(contenido(t.dir.path()), antes);
}

TEST(hostile, a_fifo_with_a_reader_and_a_local_socket_are_ports)
{
    ScratchDir dir;
    // A FIFO: the reader is there before the port opens.
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Non-blocking, so the open returns at once though no writer exists yet. With no reader in
    // place, opening the FIFO for writing would wait or fail.
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    // A socket: listening before the port connects.
    const std::string sock = dir.file("sock");
    const int oyente = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(oyente, 0);
    sockaddr_un dirSock{};
    dirSock.sun_family = AF_UNIX;
    // Copies at most one byte less than the field; the structure was zeroed, so the path stays
    // terminated.
    std::strncpy(dirSock.sun_path, sock.c_str(), sizeof(dirSock.sun_path) - 1);
    ASSERT_EQ(::bind(oyente, reinterpret_cast<sockaddr*>(&dirSock), sizeof dirSock), 0);
    // Once the socket listens, the kernel completes a connection without waiting for accept. One
    // thread can therefore open, write and close the port first and accept it afterwards.
    ASSERT_EQ(::listen(oyente, 1), 0);
    EXPECT_TRUE(DispositivoAdmitido(fifo));
    EXPECT_TRUE(DispositivoAdmitido(sock));

    for (const std::string& ruta : {fifo, sock}) {
        TPuertoRaw p;
        ASSERT_TRUE(p.Abrir(ruta)) << p.Error();
        ASSERT_TRUE(p.Escribir(kPatada)) << p.Error();
        ASSERT_TRUE(p.Cerrar());
    }
    char buf[64] = {};
    // The port is already closed, so everything it wrote is waiting in the pipe and one read
    // collects it.
    EXPECT_EQ(::read(lector, buf, sizeof buf), static_cast<ssize_t>(kPatada.size()));
    EXPECT_EQ(std::string(buf, kPatada.size()), kPatada);
    const int par = ::accept(oyente, nullptr, nullptr);
    ASSERT_GE(par, 0);
    std::string llegado;
    ssize_t n;
    while ((n = ::read(par, buf, sizeof buf)) > 0) llegado.append(buf, static_cast<std::size_t>(n));
    // The loop above ends when read returns 0, which happens because the port closed its end; left
    // open, it would block here.
    EXPECT_EQ(llegado, kPatada);
    ::close(par);
    ::close(oyente);
    ::close(lector);
}

// Writing to a pipe with no reader raises SIGPIPE, whose default action ends the process. Reaching
// the checks at all is therefore part of what is tested.
TEST(hostile, a_fifo_whose_reader_has_gone_fails_the_write_instead_of_ending_the_program)
{
    ScratchDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    TPuertoRaw p;
    // The reader has to be there for the open and gone before the write, so the failure falls on
    // Escribir and not on Abrir.
    ASSERT_TRUE(p.Abrir(fifo)) << p.Error();
    ::close(lector);
    EXPECT_FALSE(p.Escribir(kPatada));
    EXPECT_FALSE(p.Error().empty());
    // A failed write does not spoil the close, which still reports success.
    EXPECT_TRUE(p.Cerrar());
}
