#pragma once
// The weighing scale of a sale screen: asked with "$", it answers with a line carrying the
// weight. The port is the one the settings name (whatever its number); it is opened at the
// first weighing and stays open until the screen goes.
#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/qt/lineaserie.h"

namespace shell {
struct TMenuState;
}

namespace sales {

// The quantity text of a weight: every "." becomes ","; then only the characters from ","
// to "9" remain (comma, minus, point, slash, digits), in their order.
QString FiltrarPeso(const QString& texto);
// The weight text of the reply's first line: after its first "=", or, without one, the
// line without its first character.
QString PesoDeLinea(const QString& linea);
// A filtered weight that is a quantity: an optional minus, digits, an optional decimal part.
bool EsCantidad(const QString& texto);

class TBascula : public QObject {
    Q_OBJECT
public:
    TBascula(const shell::TMenuState& menu, QObject* parent);

    // Opens the port when it is not open, forgets what came before and sends "$"; a port
    // that fails is left for the next weighing.
    void Pedir();
    // What came since the last request.
    const QByteArray& Memo() const { return memo_; }

signals:
    // The reply's first line is complete: its quantity text, empty when it is not a number,
    // and the line as it came (for the cashier to see what the scale said).
    void Peso(const QString& cantidad, const QString& linea);

private:
    void Recibido(const QByteArray& datos);
    const shell::TMenuState& menu_;
    platform::qt::TLineaSerie linea_;
    QByteArray memo_;
    bool esperando_ = false;
};

}  // namespace sales
