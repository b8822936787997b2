// The shipped program's registry, as main() fills it: every row of the main window's
// sections has its opener, every slot registered is one the program opens, and each opens
// the form it is there for. Each layer tests its own registrations; this sees them together.
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <set>

#include "app/registro.h"
#include "masters/registro.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"
#include "shell/preferencias.h"
#include "tests/masters/mastersfixture.h"

namespace {

using Slot = std::pair<int, int>;

// Every window other than a message box that shows while this lives: its class name (without
// its namespace) and its object name, in order. Each is closed as soon as it shows, as the
// cashier leaves it; a message box is answered by the fixture.
class Ventanas : public QObject {
public:
    Ventanas() { qApp->installEventFilter(this); }
    ~Ventanas() override { qApp->removeEventFilter(this); }
    QStringList vistas;
    std::vector<QPointer<QWidget>> abiertas;

    // Runs `abrir`, then lets every window it left open (a modeless one) close.
    QStringList Durante(const std::function<void()>& abrir)
    {
        vistas.clear();
        abrir();
        for (;;) {
            bool queda = false;
            for (const QPointer<QWidget>& w : abiertas) queda |= w && w->isVisible();
            if (!queda) break;
            QCoreApplication::processEvents();
        }
        abiertas.clear();
        return vistas;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || qobject_cast<QMessageBox*>(w)) return false;
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Window && tipo != Qt::Dialog) return false;
        QString clase = QString::fromLatin1(w->metaObject()->className());
        clase = clase.mid(clase.lastIndexOf(QLatin1Char(':')) + 1);
        vistas << clase << w->objectName();
        abiertas.emplace_back(w);
        QPointer<QWidget> p(w);
        QTimer::singleShot(0, w, [p] {
            if (!p) return;
            if (auto* d = qobject_cast<QDialog*>(p.data())) d->reject();
            else p->close();
        });
        return false;
    }
};

class registry : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        prefs = std::make_unique<shell::TPreferencias>(dir.path() + "/", "Vendaro.INI");
        shell::Preferencias = prefs.get();
        shell::ClearForms();
    }
    void TearDown() override
    {
        shell::ClearForms();
        shell::Preferencias = nullptr;
        prefs.reset();
        MastersTest::TearDown();
    }
    std::unique_ptr<shell::TPreferencias> prefs;
};

// What the main window and the screens open outside the sections' rows, and the form each
// slot is for.
std::map<Slot, QString> otrasEntradas()
{
    using namespace shell::extra;
    return {
        {{kSeccion, kNotaCopias}, "TFMENUINFO"},
        {{kSeccion, kAvisoEtiquetas}, "TFETI"},
        {{kSeccion, kNovedades}, "TF_NOVEDAD"},
        {{kSeccion, kImportacionXls}, "Tfxls"},
        {{kSeccion, kListadoContado}, "TF_IMP_ACTDO"},
        {{kSeccion, kListadoCredito}, "TF_IMP_ACDTO"},
        {{kSeccion, kListadoPtesFacturar}, "TF_IMP_ACDTO1"},
        {{masters::kSeccionArticulos, masters::kConsultaPrecio}, "TFB_Articulo"},
        {{masters::kSeccionClientes, masters::kPuntosVenta}, "TF_APuntos"},
    };
}

// The sections' buttons whose function is an action of the main window, not a form: the
// drawer kick.
bool esAccion(const shell::FuncionMenu& f) { return f.seccion == shell::kSeccionCajon; }

// The form of a row: the date button's row names its handler, which opens the work date.
QString formaDe(const shell::FuncionMenu& f)
{
    return f.seccion == shell::kSeccionFecha ? QStringLiteral("TFident") : QString::fromLatin1(f.forma);
}

}  // namespace

TEST_F(registry, everyRowAndEverySlotIsBoundToItsForm)
{
    app::RegisterAll();
    std::map<Slot, QString> esperadas = otrasEntradas();
    for (const shell::FuncionMenu& f : shell::TablaMenu())
        if (!esAccion(f)) esperadas[{f.seccion, f.boton}] = formaDe(f);

    // Every row of the sections has its opener, and nothing is registered that neither a row
    // nor a screen opens.
    std::set<Slot> registradas;
    for (const Slot& s : shell::RegisteredForms()) registradas.insert(s);
    for (const shell::FuncionMenu& f : shell::TablaMenu())
        EXPECT_TRUE(registradas.count(Slot(f.seccion, f.boton))) << f.seccion << "/" << f.boton << " " << f.caption;
    for (const Slot& s : registradas)
        EXPECT_TRUE(esperadas.count(s) || s == Slot(shell::kSeccionCajon, 0))
            << s.first << "/" << s.second << " is registered and nothing opens it";

    Ventanas ventanas;
    for (const auto& [slot, forma] : esperadas) {
        if (!registradas.count(slot)) continue;  // said above
        const Slot s = slot;
        const QStringList vistas = ventanas.Durante([s] { shell::OpenForm(s.first, s.second, "prueba"); });
        EXPECT_TRUE(vistas.contains(forma)) << slot.first << "/" << slot.second << " should open " << forma.toStdString()
                                            << ", opened: " << vistas.join(QLatin1Char(' ')).toStdString();
    }
}
