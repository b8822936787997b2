// The maintenance section of the main window opens the packing, the data tools and the
// annual closing once their forms are registered; a network desktop is advised before
// the packing and refused the closing.
#include <QApplication>
#include <QTimer>

#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/mantenimiento.h"
#include "tests/shell/maintfixture.h"

using namespace shelltest;

// Checks which form each maintenance sub-button opens and which message comes with it. Each case
// builds a main window, gives it the fixture's state and clicks, while a timer notes the dialog
// that appears and closes it so that the click can return. On a network desktop button 1 advises
// and still opens its form, but button 5 shows its message and opens none.
class menu : public maint {};

TEST_F(menu, theMaintenanceSubButtonsOpenTheirForms)
{
    shell::ClearForms();
    shell::RegisterMantenimiento();
    const struct {
        int boton;
        bool red;
        const char* forma;  // empty: none opens
        QStringList cajas;
    } casos[] = {
        {1, false, "Tf_sort", {}},
        {4, false, "TF_M_Desastre", {}},
        {5, false, "TF_Cierre", {}},
        {1,
         true,
         "Tf_sort",
         {caja(QStringLiteral("Es preferible que ejecute este proceso desde el servidor central.\rLa velocidad y "
                              "seguridad en el proceso sera mucho\rmayor que desde este terminal."))}},
        {5,
         true,
         "",
         {caja(QStringLiteral("Ejecute este proceso desde el servidor central.\rLa velocidad y seguridad en el "
                              "proceso sera mucho\rmayor que desde este terminal."))}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.boton) + (c.red ? " network" : ""));
        shell::TfMenu ventana;
        static_cast<shell::TMenuState&>(ventana) = state;
        // Set after the state is copied, which would otherwise overwrite it.
        if (c.red) ventana.DirRed = program() + "red/";
        shell::fMenu = &ventana;
        QString abierta;
        QTimer vigia;
        vigia.setInterval(0);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // Message boxes are left out because Cajas accounts for them.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &ventana && w->isVisible() && w->inherits("QDialog") && !w->inherits("QMessageBox")) {
                    abierta = w->objectName();
                    w->close();
                }
        });
        vigia.start();
        Cajas cajas;
        // Selects the maintenance section first, since the sub-button numbers are used within it.
        ventana.BTN_1Click(9);
        ventana.SBTN_Click(c.boton);
        EXPECT_EQ(abierta, QString::fromLatin1(c.forma));
        EXPECT_EQ(cajas.textos, c.cajas);
        // Cleared before the window it points to goes out of scope.
        shell::fMenu = nullptr;
    }
    shell::ClearForms();
}
