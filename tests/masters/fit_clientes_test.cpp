// The client form on an 800x600 display with a window manager, its routes and loyalty boxes
// shown: the window whole on the screen with every button and box inside it, in browsing and
// while a client is typed, and Esc closes it. Keys go through the X server as a keyboard sends
// them. The program runs on its own Xvfb with openbox; without them the test fails, it does
// not skip. A picture of the screen goes to VENDARO_CAPTURAS when it is set.
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "masters/ffclientes.h"
#include "tests/masters/mastersfixture.h"
#include "tests/support/entradax.h"

using masters::forms::TF_Clientes;

namespace {

testsupport::EscritorioX* escritorio = nullptr;

// X keysyms.
constexpr std::uint32_t kF4 = 0xffc1, kF6 = 0xffc3, kEscape = 0xff1b;

// The visible buttons and boxes of `f` that are not whole on the screen and in the window,
// and the window itself when it is not whole on the screen.
QStringList Fuera(QWidget& f)
{
    QCoreApplication::processEvents();
    QStringList fuera;
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    if (!pantalla.contains(f.frameGeometry())) fuera << QStringLiteral("window ") + QDebug::toString(f.frameGeometry());
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w))) continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!pantalla.contains(r) || !f.geometry().contains(r)) fuera << w->objectName();
        if (w->height() < w->minimumSizeHint().height()) fuera << w->objectName() + QStringLiteral(" squeezed");
    }
    return fuera;
}

void Captura(const QString& nombre)
{
    const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre +
                                                         QStringLiteral(".png"));
}

}  // namespace

class fit : public masterstest::MastersTest {};

TEST_F(fit, theClientFormIsWholeAt800x600)
{
    ASSERT_TRUE(escritorio);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
    menu->OpcionesGenerales.Poner(shell::Opcion::Rutas, 'S');
    menu->ModoPuntos = "P";
    add(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", "CONTADO"}}});
    add(dm->TB_CLIENTES, {{{"NOMBRE", "LUIS"}, {"F_PAGO", 1}}});
    testsupport::EntradaX entrada(*escritorio);
    entrada.Vigilar();
    TF_Clientes form;
    form.show();
    ASSERT_TRUE(testsupport::EntradaX::Esperar(
        [&form] { return QApplication::activeWindow() == &form && form.frameGeometry() != form.geometry(); }));
    EXPECT_EQ(Fuera(form), QStringList());
    Captura(QStringLiteral("clientes-800x600"));
    ASSERT_TRUE(entrada.Pulsar(kF4));
    EXPECT_EQ(Fuera(form), QStringList());
    ASSERT_TRUE(entrada.Pulsar(kF6));
    ASSERT_TRUE(entrada.Pulsar(kEscape));
    EXPECT_TRUE(testsupport::EntradaX::Esperar([&form] { return !form.isVisible(); }));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no desktop.
    if (::testing::GTEST_FLAG(list_tests)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    return testsupport::EnEscritorio(800, 600, [&](testsupport::EscritorioX& x) {
        escritorio = &x;
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    });
}
