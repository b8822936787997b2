// A form on a real X desktop (Xvfb with openbox) without the 800x600 option. At the showing
// the form stands where it asked for its frame (centred, the frame kept on the screen), not
// yet framed; the manager's moves while it frames the window pass through other places (0,0
// among them), and each is put back. Once framed, the form stands at the place asked for
// (its frame there, or its own area with the frame built round it), whole on the screen:
// never at a passing place, never with its title bar above the screen, also for a form
// nearly as tall as the screen.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "platform/qt/formbase.h"
#include "tests/support/enescritorio.h"
#include "tests/support/escalatiempo.h"

using platform::qt::TFormBase;

namespace {

class Forma : public TFormBase {
public:
    QPoint pedido;        // where the frame was asked to stand, read at the showing
    QList<QPoint> pasos;  // the places of the frame at each move the form was told of
    explicit Forma(QSize tamano)
    {
        auto* l = new QLabel(QStringLiteral("Formulario"), this);
        l->move(10, 10);
        resize(tamano);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        TFormBase::showEvent(e);
        pedido = pos();
    }
    void moveEvent(QMoveEvent* e) override
    {
        pasos << pos();
        TFormBase::moveEvent(e);
    }
};

constexpr int kLimiteMs = 10000;  // a bound on a run gone wrong, never a measure

}  // namespace

class FormaEnMarco : public QObject {
    Q_OBJECT
public:
    explicit FormaEnMarco(testsupport::EscritorioX& x) : x_(x) {}

private slots:
    void aFramedFormStandsWhereItAskedTo_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("small form") << QSize(300, 200);
        QTest::newRow("form nearly as tall as the screen") << QSize(700, 560);
    }
    void aFramedFormStandsWhereItAskedTo()
    {
        QFETCH(QSize, tamano);
        Forma f(tamano);
        f.show();
        const auto ventana = static_cast<std::uint32_t>(f.winId());
        x_.Gestionada(ventana);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(f.pedido != QPoint(0, 0));
        // The frame as the server has it, read once for each look: at the place asked for,
        // or built round the form's own area standing there.
        QRect visto;
        auto enSuSitio = [&] {
            const testsupport::EscritorioX::Marco m = x_.Gestionada(ventana);
            visto = QRect(m.x, m.y, m.ancho, m.alto);
            return visto.topLeft() == f.pedido || QPoint(m.clienteX, m.clienteY) == f.pedido;
        };
        QTRY_VERIFY_WITH_TIMEOUT(enSuSitio(), testsupport::ScaledMs(kLimiteMs));
        QVERIFY(!f.pasos.isEmpty());  // the manager's moves came while it framed the form
        QVERIFY2(pantalla.contains(visto), qPrintable(QDebug::toString(visto)));
    }

private:
    testsupport::EscritorioX& x_;
};

int main(int argc, char** argv)
{
    return testsupport::EjecutarEnEscritorio(argc, argv, 800, 600,
                                             [](testsupport::EscritorioX& x) { return std::make_unique<FormaEnMarco>(x); });
}

#include "formbase_marco_test.moc"
