// The parameters form's Puertos tab as a shop sets up its counter: beside each port list
// the device behind the chosen port, its usual one or the one [Puertos] names; a device
// typed there is written to [Puertos] and used by the next open of the port, without
// starting the program again; a device not given by its full path is refused.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "cajas.h"
#include "platform/qt/puertos.h"
#include "shell/cajon.h"
#include "tests/shell/paramsfixture.h"
#include "tests/support/ptypair.h"

using namespace shell;
using forms::TFConta;

class cashier : public shelltest::params {};

TEST_F(cashier, ThePortsTabShowsAndSetsTheDeviceBehindEachPort)
{
    controlRecord("2026", {});
    {
        platform::IniFile f = ini();
        f.WriteString("Opciones", "Pto. Impresora Ticket", "COM3");
        f.WriteString("Opciones", "Pto. Visor", "COM2");
        f.WriteString("Opciones", "Pto. Bascula", "Nada");
        f.WriteString("Puertos", "COM2", "/dev/ttyUSB0");
    }
    testsupport::PtyPair cajon(dir.path());
    shelltest::Cajas cajas;
    formulario([&](TFConta& f) {
        QLineEdit* ticket = w(f, "imp_disp");
        QLineEdit* visor = w(f, "visor_disp");
        QLineEdit* bascula = w(f, "pbascula_disp");
        EXPECT_EQ(ticket->text(), QStringLiteral("/dev/ttyS2"));  // COM3's usual device
        EXPECT_EQ(visor->text(), QStringLiteral("/dev/ttyUSB0"));
        EXPECT_FALSE(bascula->isEnabled());  // "Nada" has no device
        EXPECT_EQ(bascula->text(), QString());
        // Another port chosen shows its own device; back again, the one set apart.
        w<QComboBox>(f, "visor_port")->setCurrentText(QStringLiteral("COM4"));
        EXPECT_EQ(visor->text(), QStringLiteral("/dev/ttyS3"));
        w<QComboBox>(f, "visor_port")->setCurrentText(QStringLiteral("COM2"));
        EXPECT_EQ(visor->text(), QStringLiteral("/dev/ttyUSB0"));
        // A bare name is refused and the port keeps its usual device.
        teclear(f, "imp_disp", QStringLiteral("ttyUSB1"));
        activa(f);
        ASSERT_EQ(cajas.vistas(), 1);
        EXPECT_EQ(cajas.textos[0], QStringLiteral("Dispositivo incorrecto :\nIndique la ruta completa del dispositivo del "
                                                  "puerto COM3 (por ejemplo /dev/ttyUSB0)."));
        EXPECT_EQ(ticket->text(), QStringLiteral("/dev/ttyS2"));
        // The drawer's printer on a cable of its own; the display back on its usual device.
        teclear(f, "imp_disp", QString::fromStdString(cajon.device()));
        teclear(f, "visor_disp", QString());
        EXPECT_EQ(visor->text(), QStringLiteral("/dev/ttyS1"));
        aceptar(f);
    });
    EXPECT_EQ(cajas.vistas(), 1);
    const platform::IniFile f = ini();
    EXPECT_EQ(f.ReadString("Puertos", "COM3", "(missing)"), cajon.device());
    EXPECT_EQ(f.ReadString("Puertos", "COM2", "(missing)"), "");
    EXPECT_EQ(f.ReadString("Puertos", "COM4", "(missing)"), "(missing)");  // never set apart: no line
    // The next open of the port, in this same run, reaches the new device.
    AbrirCajon(state.PtoTicket, "0", platform::qt::TablaPuertos(state.DispositivosPuerto), "-1");
    EXPECT_EQ(cajon.take(), SecuenciaCajon("0") + "\r\n");  // the kick and its line end
    EXPECT_EQ(platform::qt::TablaPuertos(state.DispositivosPuerto).Dispositivo("COM2"), "/dev/ttyS1");
}
