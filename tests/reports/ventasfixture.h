#pragma once
// The sales summaries over a scratch year: payment methods, cash and credit sale headers
// written as the sale screens leave them, the work tables read back with python3-dbfread.
#include <QProcess>
#include <filesystem>

#include "datamodel/udatos.h"
#include "platform/core/values.h"
#include "tests/reports/reportsfixture.h"

namespace reportstest {

// A sale header as a sale screen leaves it (day `dia` of the fixture).
struct Venta {
    int numero, dia;
    double total, iva1;
    double entrega;
    int fcobro;
    double entrega1 = 0;
    int fcobro1 = 0;
    double dto = 0;
    std::string factura = {};
    int cliente = 0;
    std::string nombre = {};
};
class VentasTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        menu->FechaTrabajo = dia(0);
        menu->SerieFS = "FS";
        menu->SerieFA = "FA";
        menu->TiposIva = {210000, 100000, 40000, 0};
        escribir(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", std::string("TARJETA")}, {"INCREMENTA", std::string("N")}},
                                 {{"CODIGO", 3}, {"FPAGO", std::string("METALICO")}, {"INCREMENTA", std::string("S")}},
                                 {{"CODIGO", 4}, {"FPAGO", std::string("TALON")}, {"INCREMENTA", std::string("N")}}});
    }

    // The fixture's day (14 March of the work year) moved by `n` days.
    platform::DateTime dia(int n) const
    {
        return platform::DateTime{platform::encodeDate(menu->AnoTrabajo, 3, 14).value + n};
    }
    QString texto(int n) const { return QString::fromStdString(platform::dateToStr(dia(n))); }
    std::string yearFile(const std::string& name) const
    {
        return menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name;
    }

    // Records written into the component's file through a table of its own, as the sale
    // screens of another desktop would have left them.
    void escribir(engine::TDvDbf& component, const std::vector<Values>& rows)
    {
        const datamodel::TableDecl& d = dm->Decl(component);
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, d);
        t.CreateIfNotFound = true;
        t.SetDbfFileName(d.folder == datamodel::Folder::Year ? yearFile(d.file) : file(d.file));
        t.Open();
        for (const auto& row : rows) {
            t.Append();
            for (const auto& [name, value] : row) t.FieldByName(name).SetValue(value);
            t.Post();
        }
        t.Close();
    }

    Values cabecera(const Venta& v) const
    {
        Values r{{"N_ALBARAN", v.numero},  {"C_ALBARAN", std::to_string(v.numero)},
                 {"FECHA", dia(v.dia)},    {"HORA", std::string("10:00:00")},
                 {"OPERADOR", 7},          {"TOTAL_EU", v.total},
                 {"IVA1", 21.0},           {"IVA1_EU", v.iva1},
                 {"ENTREGA", v.entrega},   {"FCOBRO", v.fcobro},
                 {"ENTREGA1", v.entrega1}, {"FCOBRO1", v.fcobro1},
                 {"FPAGO", v.fcobro},      {"IMP_DTO", v.dto},
                 {"FACTURA", v.factura},   {"FACTURADO", std::string(v.factura.empty() ? "N" : "S")}};
        if (!v.nombre.empty()) {
            r.emplace_back("CLIENTE", v.cliente);
            r.emplace_back("C_CLIENTE", std::to_string(v.cliente));
            r.emplace_back("NOMBRE", v.nombre);
        }
        return r;
    }
    void ventas(engine::TDvDbf& component, const std::vector<Venta>& todas)
    {
        std::vector<Values> filas;
        for (const Venta& v : todas) filas.push_back(cabecera(v));
        escribir(component, filas);
    }

    // The rows of a .dbf as python3-dbfread reads them: the fields named, "|" between them,
    // one row a line; then, with `campos`, the field list (name, type, length, decimals).
    static QStringList dbfread(const std::string& path, const QStringList& nombres, bool campos = false)
    {
        static const char* kLector = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp850', char_decode_errors='strict')
if sys.argv[2] == '1':
    for f in t.fields:
        print(f.name, f.type, f.length, f.decimal_count, sep='|')
else:
    for r in t:
        print('|'.join('%g' % r[n] if isinstance(r[n], float) else str(r[n]).strip() for n in sys.argv[3:]))
)";
        QProcess p;
        QStringList args = {QStringLiteral("-c"), QString::fromLatin1(kLector), QString::fromStdString(path),
                            campos ? QStringLiteral("1") : QStringLiteral("0")};
        args << nombres;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << p.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A print from item `n` with these bounds, refused with `mensaje`: nothing printed, the
    // form open with the focus on the first bound, no work table `trabajo` written.
    void rehusada(reports::forms::ConsultaImpresa& form, int n, const QString& desde, const QString& hasta,
                  const QString& mensaje, const std::string& trabajo)
    {
        SCOPED_TRACE(mensaje.toStdString());
        boxes.seen.clear();
        item(form, n);
        typeIn(form, form.EDIT1, desde);
        typeIn(form, form.EDIT2, hasta);
        // What keys cannot type (letters in a number bound) goes in as a paste would.
        if (form.EDIT1->text() != desde.toUpper()) form.EDIT1->setText(desde);
        imprimir(form);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, mensaje);
        EXPECT_TRUE(pages.shown.empty());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(focusName(form), "EDIT1");
        EXPECT_FALSE(std::filesystem::exists(yearFile(trabajo)));
    }
    // With VENDARO_CAPTURAS=<folder>, the first page of the last preview as a picture.
    void capturaPagina(const QString& nombre) const
    {
        const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
        if (!carpeta.isEmpty() && !pages.shown.empty())
            pages.shown.back().image(0, 90).save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    // Ticks or unticks a box by a click, as the cashier would.
    static void marcar(QWidget& form, const char* nombre, bool marcada)
    {
        reactivate(form);
        auto* b = form.findChild<QAbstractButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        if (b->isChecked() != marcada) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        ASSERT_EQ(b->isChecked(), marcada) << nombre;
    }
    // The texts of the last preview from the one equal to `desde` on, `n` of them.
    QStringList tras(const QString& desde, int n) const
    {
        const QStringList t = ultimo();
        const int en = t.indexOf(desde);
        return en < 0 ? QStringList() : t.mid(en, n);
    }
};

}  // namespace reportstest
