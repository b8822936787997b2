/*
 * Asks a scale for a weight over a serial line and reports the answer as a signal. Pedir empties
 * the buffer and sends the request; Recibido gathers the pieces until a line is whole, then cuts,
 * filters and checks it before emitting Peso.
 */
#include "sales/bascula.h"

#include <QRegularExpression>

#include "datamodel/_func3.h"
#include "platform/core/codepage.h"
#include "platform/qt/puertos.h"
#include "shell/menustate.h"

namespace sales {

// The range from ',' to '9' also lets '-' and '/' through; EsCantidad rejects a misplaced one
// later. " 1.250 kg" gives "1,250".
QString FiltrarPeso(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    QString r;
    for (QChar c : t)
        if (c >= QLatin1Char(',') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString PesoDeLinea(const QString& linea)
{
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    // Without '=' the first character is dropped, whatever it is.
    return igual >= 0 ? linea.mid(igual + 1) : linea.mid(1);
}

bool EsCantidad(const QString& texto)
{
    // Takes "12", "12," and ",5", but neither an empty text nor a lone comma.
    static const QRegularExpression numero(QStringLiteral("^-?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    return numero.match(texto).hasMatch();
}

TBascula::TBascula(const shell::TMenuState& menu, QObject* parent)
    : QObject(parent), menu_(menu), linea_(platform::qt::Flujo::XonXoff, this)
{
    setObjectName(QStringLiteral("nrComm1"));
    connect(&linea_, &platform::qt::TLineaSerie::Recibido, this, &TBascula::Recibido);
}

void TBascula::Pedir()
{
    memo_.clear();
    esperando_ = true;
    if (!linea_.Abierta()) {
        const std::string dispositivo =
            platform::qt::TablaPuertos(menu_.DispositivosPuerto).Dispositivo(::AllTrim(menu_.PtoBascula));
        if (dispositivo.empty() || !linea_.Abrir(dispositivo)) return;
    }
    linea_.Escribir(QByteArrayLiteral("$"), 100);
}

void TBascula::Recibido(const QByteArray& datos)
{
    memo_ += datos;
    if (!esperando_) return;
    // Only a whole line counts: a fragment without its end sets nothing yet.
    qsizetype fin = 0;
    while (fin < memo_.size() && memo_[fin] != '\r' && memo_[fin] != '\n') ++fin;
    if (fin == memo_.size()) return;
    // Cleared before emitting, so a receiver may call Pedir again at once.
    esperando_ = false;
    const QString linea = QString::fromStdString(
        platform::ansiToUtf8(std::string(memo_.constData(), static_cast<std::size_t>(fin))));
    const QString peso = FiltrarPeso(PesoDeLinea(linea));
    emit Peso(EsCantidad(peso) ? peso : QString(), linea);
}

}  // namespace sales
