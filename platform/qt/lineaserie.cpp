/*
 * Opens a terminal device through QSerialPort, configures it, and then asks the system through
 * termios what the line really holds, so the stored settings are a reading and not an echo of the
 * request. Incoming data leaves as a signal from the event loop, while writing blocks the caller
 * until Qt's buffer is empty. A port failure during open or write also closes the port, so Abrir
 * must succeed again before the next write.
 */
#include "platform/qt/lineaserie.h"

#include "platform/qt/dispositivopuerto.h"

#include <termios.h>
#include <QSerialPort>

namespace platform::qt {

namespace {

// Buffers of the counter devices' serial components.
constexpr qint64 kBuffer = 4096;

// A speed outside the table gives 0, the same value as settings that were never read.
int baudiosDe(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

AjustesLinea leerAjustes(int fd)
{
    AjustesLinea a;
    termios t{};
    if (fd < 0 || ::tcgetattr(fd, &t) != 0) return a;
    a.baudios = baudiosDe(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: a.bitsDatos = 5; break;
    case CS6: a.bitsDatos = 6; break;
    case CS7: a.bitsDatos = 7; break;
    default: a.bitsDatos = 8; break;
    }
    // PARODD only counts when PARENB is set, so PARENB is tested first: both give 'O', PARENB
    // alone gives 'E'.
    a.paridad = !(t.c_cflag & PARENB) ? 'N' : (t.c_cflag & PARODD) ? 'O' : 'E';
    a.bitsParada = (t.c_cflag & CSTOPB) ? 2 : 1;
    a.xonXoff = (t.c_iflag & IXON) && (t.c_iflag & IXOFF);
    a.rtsCts = (t.c_cflag & CRTSCTS) != 0;
    return a;
}

}  // namespace

TLineaSerie::TLineaSerie(Flujo flujo, QObject* parent) : QObject(parent), flujo_(flujo), puerto_(new QSerialPort(this))
{
    connect(puerto_, &QSerialPort::readyRead, this, [this] {
        // Chunks follow the arrival of bytes, not the device's messages; a receiver has to join
        // the pieces itself.
        const QByteArray datos = puerto_->readAll();
        if (!datos.isEmpty()) emit Recibido(datos);
    });
}

TLineaSerie::~TLineaSerie() { Cerrar(); }

bool TLineaSerie::fallo()
{
    // The text is taken before closing, which may change the port's error state.
    error_ = puerto_->errorString();
    if (puerto_->isOpen()) puerto_->close();
    return false;
}

bool TLineaSerie::Abrir(const std::string& dispositivo)
{
    Cerrar();
    error_.clear();
    // A serial line is a device: a setting naming an ordinary file is never opened.
    std::string porque;
    if (!DispositivoAdmitido(dispositivo, &porque)) {
        error_ = QString::fromStdString(porque);
        return false;
    }
    puerto_->setPortName(QString::fromStdString(dispositivo));
    puerto_->setReadBufferSize(kBuffer);
    if (!puerto_->open(QIODevice::ReadWrite)) return fallo();
    // The chain stops at the first setting refused, and the port is then closed instead of left
    // half configured.
    const bool puesta = puerto_->setBaudRate(QSerialPort::Baud9600) && puerto_->setDataBits(QSerialPort::Data8) &&
                        puerto_->setParity(QSerialPort::NoParity) && puerto_->setStopBits(QSerialPort::OneStop) &&
                        puerto_->setFlowControl(flujo_ == Flujo::XonXoff ? QSerialPort::SoftwareControl
                                                                         : QSerialPort::NoFlowControl);
    if (!puesta) return fallo();
    alAbrir_ = leerAjustes(static_cast<int>(puerto_->handle()));
    return true;
}

bool TLineaSerie::Escribir(const QByteArray& bytes, int esperaMs)
{
    if (!puerto_->isOpen()) {
        error_ = QStringLiteral("port not open");
        return false;
    }
    if (puerto_->write(bytes) != bytes.size()) return fallo();
    // The wait starts afresh on each pass, so `esperaMs` bounds one wait and not the whole write.
    while (puerto_->bytesToWrite() > 0) {
        if (!puerto_->waitForBytesWritten(esperaMs)) return fallo();
    }
    return true;
}

void TLineaSerie::Cerrar()
{
    if (puerto_->isOpen()) puerto_->close();
}

bool TLineaSerie::Abierta() const { return puerto_->isOpen(); }

}  // namespace platform::qt
