#pragma once
// A shop for the sale screens: a scratch data folder with the work year's control record,
// a few articles and finished cash and credit sales with their lines, all written through
// the data module as the counter writes them; the main window's settings as a test sets
// them; and helpers that drive a sale screen opened from the main window's registry.
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/_func3.h"
#include "datamodel/cdbedit.h"
#include "datamodel/udatos.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/codepage.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "sales/ventas.h"
#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menusettings.h"
#include "tests/sales/pantallaventa.h"
#include "tests/support/boxanswer.h"
#include "tests/support/testsupport.h"

namespace salestest {

using sales::forms::TfVenta;

// One finished sale: its lines' references and quantities.
struct Venta {
    std::vector<std::pair<const char*, double>> lineas;
    const char* factura = "";
    int operador = 1;
    int cliente = 0;  // credit sales: the client's code
};

class Tienda {
public:
    static constexpr int kAno = 2014;

    Tienda()
    {
        QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL "));
        engine::EngineStartup();
        engine::EngineExceptionsOff();
        SetProgramNumberFormat();
        platform::setSystemMessageHandler([this](const std::string& text, const std::string&, int) {
            avisosMotor.push_back(text);
            return platform::mb::kIdOk;
        });
        menu = std::make_unique<shell::TfMenu>();
        shell::fMenu = menu.get();
        menu->DirDatos = dir.file("Datos");
        menu->AnoTrabajo = kAno;
        menu->MesTrabajo = QDate::currentDate().month();
        const QDate hoy = QDate::currentDate();
        menu->FechaTrabajo = platform::encodeDate(hoy.year(), hoy.month(), hoy.day());
        menu->OpcionesGenerales.Asignar(std::string(30, 'N'));
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->ModoPrecios = "C";
        std::filesystem::create_directories(anoDir());
        vista = std::make_unique<shell::MenuSettingsView>(*menu);
        SetMenuSettings(vista.get());
        datamodel::CreateDataModule();
        shell::ClearForms();
        sales::RegisterForms();
    }
    ~Tienda()
    {
        datamodel::FreeDataModule();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
        menu.reset();
        engine::ShutdownAreas();
        platform::setSystemMessageHandler(nullptr);
        engine::EngineStartup();
    }

    std::string anoDir() const { return menu->DirDatos + "/" + std::to_string(kAno); }
    datamodel::TDM_TABLAS& dm() const { return *datamodel::DM_TABLAS; }

    // The work year's control record changed by `cambiar` and posted, the table closed again;
    // false when the record is not there.
    bool CambiarControl(const std::function<void(engine::TDvDbf&)>& cambiar) const
    {
        auto& c = dm().TB_CONTROL;
        c.Open();
        if (!c.FindExact(std::to_string(kAno))) return false;
        c.Edit();
        cambiar(c);
        c.Post();
        c.Close();
        return true;
    }

    // The control record, three articles (references A, B, C) and the sales given, all
    // tables closed again afterwards as a screen finds them.
    void Abrir(const std::vector<Venta>& contado, const std::vector<Venta>& credito = {})
    {
        auto& d = dm();
        d.TB_CONTROL.Open();
        d.TB_CONTROL.Append();
        d.TB_CONTROL.FieldByName("REFERENCIA").SetAsString(std::to_string(kAno));
        for (const char* c : {"N_CONTADO", "N_CREDITO", "N_PRESUP", "N_PEDIDO", "N_PEDIDOC"})
            d.TB_CONTROL.FieldByName(c).SetAsInteger(0);
        for (int i = 0; i < 20; ++i) {
            char campo[16];
            std::snprintf(campo, sizeof campo, "ACCESO%02d", i + 1);
            d.TB_CONTROL.FieldByName(campo).SetAsString(std::string("CLAVE") + std::to_string(i + 1));
        }
        d.TB_CONTROL.Post();
        d.TB_ARTICULOS.Open();
        const char* refs[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            d.TB_ARTICULOS.Append();
            d.TB_ARTICULOS.FieldByName("REFERENCIA").SetAsString(refs[i]);
            d.TB_ARTICULOS.FieldByName("DESCRIPCIO").SetAsString(std::string("ARTICULO ") + refs[i]);
            d.TB_ARTICULOS.FieldByName("IVA").SetAsInteger(1);
            d.TB_ARTICULOS.FieldByName("PVP0_EU").SetAsFloat(1.21 * (i + 1));
            d.TB_ARTICULOS.FieldByName("PVP_EU").SetAsFloat(1.0 * (i + 1));
            d.TB_ARTICULOS.FieldByName("EXISTENCIA").SetAsFloat(100);
            d.TB_ARTICULOS.Post();
            codigos[refs[i]] = d.TB_ARTICULOS.FieldByName("CODIGO").AsInteger();
        }
        // Lines priced from their articles while the shop is made.
        const shell::TOpciones opciones = menu->OpcionesGenerales;
        menu->OpcionesGenerales.Poner(shell::Opcion::PreciosFijos, 'S');
        // Client 1 pays tax, client 2 is exempt.
        d.TB_CLIENTES.Open();
        for (const char* excento : {"N", "S"}) {
            d.TB_CLIENTES.Append();
            d.TB_CLIENTES.FieldByName("NOMBRE").SetAsString(std::string("CLIENTE ") + excento);
            d.TB_CLIENTES.FieldByName("EXCENTO").SetAsString(excento);
            d.TB_CLIENTES.Post();
        }
        for (const Venta& v : contado) Vender(d.TB_CTDO_CAB, d.TB_CTDO_DET, v, true);
        for (const Venta& v : credito) Vender(d.TB_CDTO_CAB, d.TB_CDTO_DET, v, false);
        menu->OpcionesGenerales = opciones;
        for (engine::TDvDbf* t : d.Tables()) t->Close();
    }

    // Opens the screen registered at MOVIMIENTOS `boton` as the main window does and runs
    // `guion` on it once it shows; a screen the script leaves open is closed after it.
    // False when no screen showed (it closed while it was prepared).
    bool Pantalla(int boton, const std::function<void(TfVenta&)>& guion)
    {
        const int vuelta = ++vuelta_;
        mostrada_ = false;
        CuandoSeMuestre(guion, vuelta);
        (*shell::FormFor(4, boton))();
        ++vuelta_;  // a screen that never showed: the script stops looking for it
        return mostrada_;
    }

    // Runs `paso` on the first visible window of type W (named `nombre` when given) once it
    // shows. The watch lasts while the caller keeps the answer, which reads true once the
    // step ran.
    template <class W>
    static std::shared_ptr<bool> CuandoAparezca(const std::function<void(W&)>& paso, const char* nombre = nullptr)
    {
        auto hecho = std::make_shared<bool>(false);
        Vigilar<W>(paso, hecho, nombre);
        return hecho;
    }

    // Answers the operator-key box with `clave` (Esc when empty), keeping its caption and
    // prompt.
    struct Caja {
        QString titulo, prompt;
    };
    static std::shared_ptr<bool> Clave(const QString& clave, Caja& caja)
    {
        return CuandoAparezca<QDialog>(
            [clave, &caja](QDialog& d) {
                caja.titulo = d.windowTitle();
                caja.prompt = d.findChild<QLabel*>(QStringLiteral("lb_prompt"))->text();
                auto* ed = d.findChild<QLineEdit*>(QStringLiteral("ed_clave"));
                QCOMPARE(ed->echoMode(), QLineEdit::Password);
                if (clave.isEmpty()) {
                    QTest::keyClick(ed, Qt::Key_Escape);
                    return;
                }
                QTest::keyClicks(ed, clave);
                QTest::keyClick(ed, Qt::Key_Return);
            },
            "bsSkinPasswordDialog1");
    }

    // Presses a key on the screen, answering the message box it may show with `respuesta`;
    // the box's text with its line breaks ("" when none showed).
    static QString Tecla(TfVenta& v, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                         Qt::Key respuesta = Qt::Key_Return)
    {
        QString texto;
        const auto visto = CuandoAparezca<QMessageBox>([&texto, respuesta](QMessageBox& box) {
            texto = box.text();
            QTest::keyClick(&box, respuesta);
        });
        QTest::keyClick(&v, static_cast<Qt::Key>(key), mods);
        return *visto ? texto : QString();
    }

    // The references the line grid shows, top row first.
    static QStringList Lineas(TfVenta& v)
    {
        QStringList refs;
        QAbstractItemModel* m = pv::rejilla(v)->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString ref = m->index(r, 1).data().toString().trimmed();
            if (!ref.isEmpty()) refs << ref;
        }
        return refs;
    }

    static std::int64_t Mostrada(TfVenta& v, engine::TDvDbf& cab) { return cab.FieldByName("N_ALBARAN").AsInteger(); }

    std::vector<std::string> avisosMotor;
    testsupport::ScratchDir dir;
    std::unique_ptr<shell::TfMenu> menu;
    std::unique_ptr<shell::MenuSettingsView> vista;
    std::map<std::string, std::int64_t> codigos;

private:
    void Vender(engine::TDvDbf& cab, engine::TDvDbf& det, const Venta& v, bool contado)
    {
        auto& d = dm();
        if (!cab.Active()) cab.Open();
        if (!det.Active()) det.Open();
        d.SiguienteLinea = 0;
        cab.Append();
        cab.FieldByName("FECHA").SetValue(menu->FechaTrabajo);
        cab.FieldByName("OPERADOR").SetAsInteger(v.operador);
        cab.FieldByName("FACTURA").SetAsString(v.factura);
        if (!contado) cab.FieldByName("CLIENTE").SetAsInteger(v.cliente);
        cab.Post();
        // The lines table shows this sale's lines only, so the totals sum them alone.
        det.SetFilterTo("VAL(N_ALBARAN) = " + std::to_string(cab.FieldByName("N_ALBARAN").AsInteger()));
        for (const auto& [ref, cantidad] : v.lineas) {
            det.Append();
            det.FieldByName("REFERENCIA").SetAsString(ref);
            det.FieldByName("CODIGO").SetAsInteger(codigos[ref]);
            det.FieldByName("CANTIDAD").SetAsFloat(cantidad);
            det.Post();
            // The totals after each line, as the screen asks for them: they also give the
            // next line its number.
            cab.Edit();
            if (contado) d.RecalcularTotalesContado();
            else d.RecalcularTotalesCredito();
            cab.Post();
        }
        det.SetFilterTo("");
    }

    void CuandoSeMuestre(const std::function<void(TfVenta&)>& guion, int vuelta)
    {
        // The watch may outlive this fixture (a screen that never showed): it then stops.
        QTimer::singleShot(0, [this, vivo = std::weak_ptr<bool>(vivo_), guion, vuelta] {
            if (vivo.expired() || vuelta != vuelta_) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* v = qobject_cast<TfVenta*>(w);
                if (v && v->isVisible()) {
                    mostrada_ = true;
                    v->activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(v));
                    guion(*v);
                    if (v->isVisible()) {
                        // A failed check may leave a sale open: give it up, then close.
                        QTest::keyClick(v, Qt::Key_Escape);
                        if (v->isVisible()) {
                            v->Tipo().Cabecera(dm()).Cancel();
                            static_cast<QDialog*>(v)->done(QDialog::Rejected);
                        }
                    }
                    return;
                }
            }
            CuandoSeMuestre(guion, vuelta);
        });
    }

    template <class W>
    static void Vigilar(const std::function<void(W&)>& paso, const std::weak_ptr<bool>& vigia, const char* nombre)
    {
        QTimer::singleShot(0, [paso, vigia, nombre] {
            auto hecho = vigia.lock();
            if (!hecho || *hecho) return;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* x = qobject_cast<W*>(w);
                if (x && x->isVisible() && (!nombre || x->objectName() == QLatin1String(nombre))) {
                    x->activateWindow();
                    // Offscreen a window may never report itself active; the step runs either way.
                    static_cast<void>(QTest::qWaitForWindowActive(x));
                    *hecho = true;
                    paso(*x);
                    return;
                }
            }
            Vigilar<W>(paso, vigia, nombre);
        });
    }

    int vuelta_ = 0;
    bool mostrada_ = false;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

// The data column "boton" of a test run on both sale screens: 1 the cash screen, 2 the
// credit screen.
inline void AmbasPantallas()
{
    QTest::addColumn<int>("boton");
    QTest::newRow("cash") << 1;
    QTest::newRow("credit") << 2;
}

}  // namespace salestest
