// A second desktop at the counter: the cash sale screen opened on a shared data folder
// and driven with keys as a cashier drives it.
//
//   vendaro_saleprobe DATADIR YEAR SALES
//
// It opens the screen and prints "ready"; on one release byte it makes SALES sales, each
// F2, Enter on the operator and one line of reference "1001", except every fourth, which
// is given up with Esc in the operator field; a sale made is stored as the finishing step
// will store it (the header posted, the waiting empty line dropped). It then prints
// "done sold <n,n,...> abandoned <n,...> notices <count>" and ends when its input ends.
// A write another desktop's lock refused is confirmed again, as the cashier confirms it
// (tryagain.h); one refused every time ends the sales with "error <what>".
#include <QApplication>
#include <QtTest>
#include <cstdlib>
#include <iostream>
#include <string>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/sales/pantallaventa.h"
#include "tests/sales/sondaventas.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace pv = salestest::pv;

namespace {

std::string lista(const std::vector<std::int64_t>& numeros)
{
    std::string s;
    for (std::int64_t n : numeros) s += (s.empty() ? "" : ",") + std::to_string(n);
    return s.empty() ? "-" : s;
}

void teclear(const QString& texto)
{
    if (!texto.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR SALES\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int avisos = 0;
    salestest::ArrancarSonda(avisos);
    int rc = 0;
    {
        shell::TfMenu menu;
        salestest::EscritorioDeRed(menu, argv[1], argv[2]);
        menu.OpcionesGenerales.Asignar("NS" + std::string(28, 'N'));
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.ModoPrecios = "C";
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        datamodel::CreateDataModule();
        {
            sales::forms::Tf_vcdo v(menu, *datamodel::DM_TABLAS);
            v.show();
            v.activateWindow();
            if (!QTest::qWaitForWindowActive(&v) || !v.TablasAbiertas()) {
                testsupport::probe::say("error the screen did not open");
                rc = 1;
            } else {
                testsupport::probe::say("ready");
                if (testsupport::probe::awaitRelease()) {
                    std::vector<std::int64_t> vendidas, abandonadas;
                    engine::TDvDbf& cab = datamodel::DM_TABLAS->TB_CTDO_CAB;
                    engine::TDvDbf& det = datamodel::DM_TABLAS->TB_CTDO_DET;
                    const int ventas = std::atoi(argv[3]);
                    for (int i = 1; i <= ventas; ++i) {
                        QTest::keyClick(&v, Qt::Key_F2);
                        const std::int64_t numero = v.VentaEnCurso();
                        if (v.ModoVenta() != sales::forms::TfVenta::Modo::Edicion ||
                            QApplication::focusWidget() != pv::operador(v)) {
                            testsupport::probe::say("error F2 began no sale");
                            rc = 1;
                            break;
                        }
                        if (i % 4 == 0) {
                            QTest::keyClick(pv::operador(v), Qt::Key_Escape);
                            abandonadas.push_back(numero);
                            continue;
                        }
                        teclear(QString());  // the operator
                        teclear(QString());  // the quantity
                        teclear(QStringLiteral("1001"));
                        // A line refused keeps the cashier in the reference, which still
                        // shows it: Enter confirms it again. A line taken puts the focus
                        // back on the quantity.
                        const bool tomada = QApplication::focusWidget() == pv::cantidad(v) ||
                                            testsupport::probe::confirmAgain("line of sale " + std::to_string(numero), [&v] {
                                                QTest::keyClick(pv::referencia(v), Qt::Key_Return);
                                                return QApplication::focusWidget() == pv::cantidad(v);
                                            });
                        if (!tomada) {
                            testsupport::probe::say("error the line of sale " + std::to_string(numero) + " was refused");
                            rc = 1;
                            break;
                        }
                        // What the finishing step does with the sale's records.
                        det.Cancel();
                        try {
                            testsupport::probe::confirm("sale " + std::to_string(numero), [&cab] { cab.Post(); });
                        } catch (const platform::EAbort&) {
                            testsupport::probe::say("error sale " + std::to_string(numero) + " was refused");
                            rc = 1;
                            break;
                        }
                        v.ModoConsulta();
                        vendidas.push_back(numero);
                    }
                    if (rc == 0)
                        testsupport::probe::say("done sold " + lista(vendidas) + " abandoned " + lista(abandonadas) +
                                                " notices " + std::to_string(avisos));
                    std::string linea;
                    while (std::getline(std::cin, linea) && linea != "quit") {}
                }
            }
        }
        datamodel::FreeDataModule();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    engine::ShutdownAreas();
    return rc;
}
