#pragma once
// The sales summaries over a scratch year: payment methods, cash and credit sale headers
// written as the sale screens leave them, the work tables read back with python3-dbfread.
#include <QProcess>
#include <filesystem>

#include "datamodel/udatos.h"
#include "platform/core/values.h"
#include "reports/fimp_ctdo1.h"
#include "tests/reports/reportsfixture.h"
#include "tests/support/escalatiempo.h"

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
// The tax headings of each regime letter for the rates 21, 10, 4 and 0 ("Base" under any
// other letter).
inline const std::vector<std::pair<char, QStringList>> kTitulosImpuesto = {
    {'P', {"Iva 21%", "Iva 10%", "Iva 4%", "Iva 0%"}},
    {'C', {"IPSI 21%", "IPSI 10%", "IPSI 4%", "IPSI 0%"}},
    {'I', {"IGIC 21%", "IGIC 10%", "IGIC 4%", "IGIC 0%"}},
    {'N', {"Base", "Base", "Base", "Base"}},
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

    // Records written into the component's file (or the file at `ruta`) through a table of
    // its own, as the sale screens of another desktop would have left them.
    void escribir(engine::TDvDbf& component, const std::vector<Values>& rows, const std::string& ruta = {})
    {
        const datamodel::TableDecl& d = dm->Decl(component);
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, d);
        t.CreateIfNotFound = true;
        t.SetDbfFileName(!ruta.empty() ? ruta : d.folder == datamodel::Folder::Year ? yearFile(d.file) : file(d.file));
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
        if (!p.waitForFinished(testsupport::ScaledMs(60000)) || p.exitCode() != 0) {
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

// The sales summaries' tests: reports.sales.* (cash sales, credit sales and the pending
// delivery notes over the same year).
// 8,50 paid 10,00 in cash; 50,00 paid 30,00 by card and 20,00 in cash (with a discount,
// invoiced); 20,00 paid 15,00 by card and 10,00 in cash (5,00 change); 12,10 not paid.
// Bases: 7,02, 41,32, 16,53 and 10,00 (74,87); taxes 15,73; totals 90,60.
inline const std::vector<Venta> kVentas = {
    {101, 0, 8.50, 1.48, 10.00, 0},
    {102, 0, 50.00, 8.68, 30.00, 1, 20.00, 3, 2.00, "FS000001"},
    {103, 1, 20.00, 3.47, 15.00, 1, 10.00, 0},
    {104, 2, 12.10, 2.10, 0, 3},
};

// 201 ALONSO 30,00 by card, pending; 202 BERMUDEZ 40,00 unpaid, invoiced; 203 ALONSO 25,00
// paid 20,00 in cash and 10,00 by card (5,00 change, off the cash); 204 "1ALFA" 10,00 by
// cheque, the day before; 205 without client 5,00 in cash.
inline const std::vector<Venta> kNotas = {
    {201, 0, 30.00, 5.21, 30.00, 1, 0, 0, 0, "", 11, "ALONSO"},
    {202, 0, 40.00, 6.94, 0, 3, 0, 0, 0, "FA000001", 12, "BERMUDEZ"},
    {203, 1, 25.00, 4.34, 20.00, 3, 10.00, 1, 0, "", 11, "ALONSO"},
    {204, -1, 10.00, 1.74, 10.00, 4, 0, 0, 0, "", 13, "1ALFA"},
    {205, 0, 5.00, 0.87, 5.00, 0},
};

class sales : public reportstest::VentasTest {
protected:
    void SetUp() override
    {
        VentasTest::SetUp();
        ventas(dm->TB_CTDO_CAB, kVentas);
        ventas(dm->TB_CDTO_CAB, kNotas);
        add(dm->TB_CLIENTES, {tercero(11, "ALONSO"), tercero(12, "BERMUDEZ"), tercero(13, "1ALFA")});
    }
    // One print of the form from its first way of selecting, the boxes as given.
    void imprimirCon(bool desglose, bool fpagos, const QString& metodo = {})
    {
        reports::forms::TF_IMP_ACTDO form;
        showActive(form);
        marcar(form, "desglose", desglose);
        marcar(form, "fpagos", fpagos);
        if (!metodo.isEmpty()) typeIn(form, form.Edit3, metodo);
        imprimir(form);
        EXPECT_FALSE(form.isVisible());
    }
    static std::string nombreDe(const QString& numero)
    {
        for (const auto& v : kNotas)
            if (QString::number(v.numero) == numero) return v.nombre;
        return "?";
    }
    // The delivery-note numbers the last preview lists, in order.
    QStringList numeros() const
    {
        QStringList n;
        for (const QString& t : ultimo())
            for (const auto& v : kNotas)
                if (t == QString::number(v.numero)) n << t;
        return n;
    }
};

}  // namespace reportstest
