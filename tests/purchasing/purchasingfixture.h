#pragma once
// The purchasing forms over a scratch shop, on the master forms' fixture: the main window's
// settings, the data module on the shop's folder, every message box answered and kept.
// Besides: the tax rates of the work year, dbfread's view of a table, and the modal windows
// a form opens driven from inside their own event loop.
#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <functional>

#include "datamodel/u_error.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/report.h"
#include "platform/qt/reportpage.h"
#include "shell/cajon.h"
#include "tests/masters/mastersfixture.h"

namespace purchasingtest {

using masterstest::shown;

// A table's live records as python3-dbfread reads them (OEM code page): one line per
// record, "FIELD=value" joined by "|", numbers as dbfread gives them.
inline std::string dbfread(const std::string& path, const std::vector<std::string>& fields)
{
    std::string list;
    for (const auto& f : fields) list += (list.empty() ? "'" : ",'") + f + "'";
    const std::string script =
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], encoding='cp850'):\n"
        "    print('|'.join(f + '=' + str(r[f]) for f in [" +
        list + "]))\n";
    const testsupport::ProgramResult r = testsupport::runProgram({"/usr/bin/python3", "-c", script, path});
    return r.exitCode == 0 ? r.output : "dbfread failed";
}

using masterstest::whenShown;

// Every communication-error dialog that shows: its kind kept, the dialog closed.
class Errores : public QObject {
public:
    std::vector<bool> impresora;  // ErrorImpresora of each
    Errores() { qApp->installEventFilter(this); }
    ~Errores() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<datamodel::forms::TFError*>(o)) {
                impresora.push_back(d->ErrorImpresora);
                QPointer<datamodel::forms::TFError> p(d);
                QTimer::singleShot(0, d, [p] {
                    if (p) p->close();
                });
            }
        return false;
    }
};

// A picture of a window at 800x600 in the program's style, for a person to look at, when
// VENDARO_CAPTURAS names a folder.
// `pantalla` false keeps a small dialog at its own size.
inline void Captura(QWidget& w, const QString& nombre, bool pantalla = true)
{
    const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
    if (carpeta.isEmpty()) return;
    static bool estilo = false;
    if (!estilo) platform::qt::applyApplicationStyle(*qApp);
    estilo = true;
    QWidget& ventana = *w.window();
    const QSize antes = ventana.size();
    if (pantalla) ventana.resize(800, 600);
    QCoreApplication::processEvents();
    ventana.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    ventana.resize(antes);
}

// The one-dot drawer page a "USB" ticket port prints, caught as a PDF file while it lives:
// how many pages each printing had.
class AperturaEnPdf {
public:
    explicit AperturaEnPdf(const QString& pdf)
    {
        shell::SetImpresionCajon([this, pdf](report::Report& r, QString* error) {
            const report::PreparedReport out = r.prepare();
            paginas.push_back(out.pageCount());
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return out.print(printer, error);
        });
    }
    ~AperturaEnPdf() { shell::SetImpresionCajon({}); }
    AperturaEnPdf(const AperturaEnPdf&) = delete;
    AperturaEnPdf& operator=(const AperturaEnPdf&) = delete;
    std::vector<int> paginas;
};

class PurchasingTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        menu->FechaTrabajo = platform::encodeDate(2024, 3, 15);
        tasas(21, 10, 4, 0);
    }
    // The work year's four tax rates, in percent.
    void tasas(int a, int b, int c, int d) { menu->TiposIva = {a * 10000LL, b * 10000LL, c * 10000LL, d * 10000LL}; }
    std::string year(const std::string& name) const
    {
        return menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name;
    }
};

// A widget an editor keeps to itself, found by its name; a test failure when it has none.
template <class W> W* hijo(const QWidget& form, const char* nombre)
{
    W* w = form.findChild<W*>(QString::fromLatin1(nombre));
    if (!w) ADD_FAILURE() << form.objectName().toStdString() << " has no " << nombre;
    return w;
}

}  // namespace purchasingtest
