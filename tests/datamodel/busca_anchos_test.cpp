// The browse window as the forms open it, in the program's own look: each column shows its
// title and the longest value its field holds inside the grid (a client's six-digit code
// beside a 617-pixel name, a 13-digit reference, a sale's amount), and every button shows its
// caption whole. Pictures of the windows go to VENDARO_CAPTURAS when it is set.
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/dbgrid.h"
#include "tests/datamodel/fakemenu.h"
#include "tests/datamodel/visorabierto.h"
#include "tests/support/columnasrejilla.h"
#include "tests/support/testsupport.h"

using namespace datamodel::forms;
using datamodeltest::whenShown;

namespace {

struct Busqueda {
    const char* nombre;
    std::vector<std::string> campos;  // DbfFields lines
    std::vector<std::string> tags;    // IndexList lines
    std::vector<std::vector<std::string>> filas;
    QStringList tipos, columnas, anchos, mostrados, indices;
    QStringList masLargos;  // by column: the longest value of its field as the grid shows it
};

}  // namespace

class BuscaAnchosTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ScratchDir> dir;
    testsupport::FakeMenu menu;

    void hacerTabla(const Busqueda& b)
    {
        engine::TDvDbf t;
        t.DbfFields = b.campos;
        t.IndexList = b.tags;
        t.SetDbfFileName(dir->file("TABLA.DBF"));
        t.Open();
        for (const auto& fila : b.filas) {
            t.Append();
            for (std::size_t i = 0; i < fila.size(); ++i) t.GetField(static_cast<int>(i)).SetAsString(fila[i]);
            t.Post();
        }
        t.Close();
    }

    std::vector<Busqueda> busquedas() const
    {
        return {
            // The client search of the sale screens: name 617 and code 75 pixels.
            {"clients",
             {"CODIGO,N,6,0", "NOMBRE,C,40,0"},
             {"Datos_c1,F,F,CODIGO", "", "Datos_c2,F,F,NOMBRE", ""},
             {{"105", "CLIENTE CIENTO CINCO"}, {"999999", "EL ULTIMO CLIENTE"}, {"7", "ANA"}},
             {"C", "N"},
             {"Cliente", "Código"},
             {"617", "75"},
             {"NOMBRE", "CODIGO"},
             {"Datos_c2", "Datos_c1"},
             {"CLIENTE CIENTO CINCO", "999999"}},
            // The article search: a 13-digit reference, a description and a code.
            {"articles",
             {"CODIGO,N,8,0", "REFERENCIA,C,13,0", "DESCRIPCIO,C,80,0"},
             {"Datos_1,F,F,CODIGO", "", "Datos_2,F,F,REFERENCIA", "", "Datos_3,F,F,DESCRIPCIO", ""},
             {{"1", "8410000000017", "JAMON SERRANO RESERVA"}, {"99999999", "8410000000024", "QUESO CURADO"}},
             {"R", "C", "N"},
             {"Referencia", "Descripción", "Código"},
             {"100", "517", "75"},
             {"REFERENCIA", "DESCRIPCIO", "CODIGO"},
             {"Datos_2", "Datos_3", "Datos_1"},
             {"8410000000017", "JAMON SERRANO RESERVA", "99999999"}},
            // The sales search of the cash screen: seven columns given no width.
            {"sales",
             {"N_ALBARAN,N,6,0", "FECHA,D,8,0", "HORA,C,8,0", "OPERADOR,N,2,0", "FCOBRO,N,3,0", "FACTURA,C,8,0",
              "TOTAL_EU,N,12,2"},
             {"DATOS_1,F,F,N_ALBARAN", "", "DATOS_2,F,F,FECHA", ""},
             {{"999999", "30/12/2014", "23:59:59", "20", "999", "00000012", "20.5"},
              {"12", "01/01/2014", "10:00:00", "1", "0", "", "-99999999.99"}},
             {"N", "D", "C", "N", "N", "N", "N"},
             {"Fact.Simp.", "Fecha", "Hora", "Oper.", "F.Pago", "Nº Factura", "Importe"},
             {"", "", "", "", "", "", ""},
             {"N_ALBARAN", "FECHA", "HORA", "OPERADOR", "FCOBRO", "FACTURA", "TOTAL_EU"},
             {"DATOS_1", "DATOS_2", "", "", "", "", ""},
             {"999999", "30/12/2014", "23:59:59", "99", "999", "00000012", "-99999999,99"}},
        };
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName(QStringLiteral("VENDARO_LOCAL "));
        platform::qt::applyApplicationStyle(*qApp);
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
        platform::setSystemMessageHandler([](const std::string&, const std::string&, int) { return platform::mb::kIdOk; });
        SetMenuSettings(&menu);
    }
    void init() { dir = std::make_unique<testsupport::ScratchDir>(); }
    void cleanup() { dir.reset(); }
    void cleanupTestCase()
    {
        SetMenuSettings(nullptr);
        platform::setSystemMessageHandler(nullptr);
    }

    void columnsAndButtonsShowTheirTextsWhole_data()
    {
        QTest::addColumn<int>("caso");
        const auto todas = busquedas();
        for (std::size_t i = 0; i < todas.size(); ++i) QTest::newRow(todas[i].nombre) << static_cast<int>(i);
    }
    void columnsAndButtonsShowTheirTextsWhole()
    {
        QFETCH(int, caso);
        const Busqueda b = busquedas()[static_cast<std::size_t>(caso)];
        hacerTabla(b);
        TFBusca1 busca;
        busca.Path = QString::fromStdString(dir->path());
        busca.Tabla = QStringLiteral("TABLA.DBF");
        busca.Indice = QStringLiteral("TABLA.MDX");
        busca.Titulo = QStringLiteral("Busqueda en el Fichero de Clientes");
        busca.Tipos = b.tipos;
        busca.Columnas = b.columnas;
        busca.LongCol = b.anchos;
        busca.Campos = b.mostrados;
        busca.Indices = b.indices;
        bool visto = false;
        whenShown([&](TfrmVisor1& v) {
            visto = true;
            QCoreApplication::processEvents();
            platform::qt::TDBGrid& g = *v.grid;
            for (int c = 0; c < b.columnas.size(); ++c) {
                QVERIFY2(testsupport::FaltaEnColumna(g, c, b.masLargos[c]) == 0,
                         qPrintable(b.columnas[c] + QStringLiteral(": ") + b.masLargos[c]));
                // Every value on the window's rows, the title too.
                for (int r = 0; r < g.model()->rowCount(); ++r) {
                    const QString t = g.model()->index(r, c).data().toString();
                    QVERIFY2(testsupport::FaltaEnColumna(g, c, t) == 0,
                             qPrintable(b.columnas[c] + QStringLiteral(": ") + t));
                }
                QVERIFY2(testsupport::FaltaEnTitulo(g, c) == 0,
                         qPrintable(g.model()->headerData(c, Qt::Horizontal).toString()));
            }
            // The buttons: each as wide as its caption needs in the program's style, inside
            // the window, none over another.
            QList<QPushButton*> botones;
            for (QPushButton* p : v.findChildren<QPushButton*>())
                if (p->isVisible()) botones << p;
            QVERIFY(botones.size() >= 8);
            for (QPushButton* p : botones) {
                QVERIFY2(p->width() >= p->sizeHint().width(), qPrintable(p->text()));
                QVERIFY2(v.rect().contains(QRect(p->mapTo(&v, QPoint(0, 0)), p->size())), qPrintable(p->text()));
                for (QPushButton* q : botones)
                    if (q != p) QVERIFY2(!p->geometry().intersects(q->geometry()), qPrintable(p->text() + q->text()));
            }
            const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
            if (!carpeta.isEmpty())
                v.grab().save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/busqueda-") +
                              QString::fromLatin1(b.nombre) + QStringLiteral(".png"));
        });
        busca.Execute();
        QVERIFY(visto);
    }
};

QTEST_MAIN(BuscaAnchosTest)
#include "busca_anchos_test.moc"
