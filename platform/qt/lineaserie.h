#pragma once
// A serial line to a counter device (pole display, weighing scale) at 9600 baud, 8 data
// bits, no parity, 1 stop bit, with or without XON/XOFF flow control. Received bytes
// arrive on the main thread through `Recibido`.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <string>

class QSerialPort;

namespace platform::qt {

enum class Flujo { Ninguno, XonXoff };

// The line as a device holds it (read back from the device's terminal settings).
struct AjustesLinea {
    int baudios = 0;
    int bitsDatos = 0;
    char paridad = '?';  // 'N', 'E', 'O'
    int bitsParada = 0;
    bool xonXoff = false;
    bool rtsCts = false;
    bool operator==(const AjustesLinea&) const = default;
};

class TLineaSerie : public QObject {
    Q_OBJECT
public:
    explicit TLineaSerie(Flujo flujo, QObject* parent = nullptr);
    ~TLineaSerie() override;

    // Opens the device file at the line's settings; false and Error() when it cannot be
    // opened or set.
    bool Abrir(const std::string& dispositivo);
    // Sends the bytes and waits up to `esperaMs` milliseconds for them to leave.
    bool Escribir(const QByteArray& bytes, int esperaMs);
    void Cerrar();
    bool Abierta() const;
    QString Error() const { return error_; }
    // The settings the device held right after the last successful open.
    const AjustesLinea& AjustesAlAbrir() const { return alAbrir_; }

signals:
    void Recibido(const QByteArray& datos);

private:
    bool fallo();
    Flujo flujo_;
    QSerialPort* puerto_;
    QString error_;
    AjustesLinea alAbrir_;
};

}  // namespace platform::qt
