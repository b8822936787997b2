#pragma once
// The article statistics file over a small shop: five articles (one marked deleted), cash
// and credit sale lines around the fixture's day (returns, a line of quantity 0, equal
// prices and equal latest dates, lines outside the range and of an article that does not
// exist) and purchases with their delivery headers (one line without its header), written
// straight into their files; "datos_EAR.dbf" read back with python3-dbfread.
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/estadisticaarticulos.h"
#include "statistics/festart.h"
#include "tests/statistics/fechasfixture.h"

namespace statstest {

// The tests of the article statistics file: statistics.artstats.*
class artstats : public ResumenTest {
protected:
    using Fila = std::map<std::string, std::string>;

    void SetUp() override
    {
        ResumenTest::SetUp();
        menu->ModoPrecios = "C";
    }

    // Articles 101, 102, 103 and 105; 109 marked deleted.
    void articulos()
    {
        auto art = [](int codigo, const char* ref, const char* desc, int familia, double existencia) {
            return Values{{"CODIGO", codigo},
                          {"R_CODIGO", std::to_string(codigo)},
                          {"REFERENCIA", std::string(ref)},
                          {"DESCRIPCIO", std::string(desc)},
                          {"FAMILIA", familia},
                          {"EXISTENCIA", existencia},
                          {"TIPO", std::string("ROP")}};
        };
        escribir(dm->TB_ARTICULOS,
                 {art(101, "CAM01", "CAMISA DE CUADROS", 7, 12.5), art(102, "PAN01", "PANTALON VAQUERO", 7, 3),
                  art(103, "BOL01", "BOLSO DE PIEL \xD1U", 12, 0), art(105, "CIN01", "CINTURON", 12, 1),
                  art(109, "GOR01", "GORRA BORRADA", 12, 2)},
                 1);
    }

    // One sale line: document, line number, day, article, units, amount with and without taxes.
    struct Venta {
        const char* albaran;
        int linea, dia, codigo;
        double cantidad, importe, importen;
    };
    void ventas(engine::TDvDbf& t, const std::vector<Venta>& vs)
    {
        std::vector<Values> filas;
        for (const Venta& v : vs)
            filas.push_back({{"N_ALBARAN", std::string(v.albaran)},
                             {"N_LINEA", v.linea},
                             {"FECHA", dia(v.dia)},
                             {"CODIGO", v.codigo},
                             {"FAMILIA", 7},
                             {"REFERENCIA", std::string("X")},
                             {"CANTIDAD", v.cantidad},
                             {"IMPORTE", v.importe},
                             {"IMPORTEN", v.importen}});
        escribir(t, filas);
    }

    // The sales of the range (days -20 .. 19): article 101 on four tickets (a return, a
    // line of quantity 0 on the latest day) and one delivery note of two lines, one of them
    // on that latest day too; 102 on one ticket of two lines in February; lines outside
    // the range and of an article that does not exist.
    void tienda()
    {
        articulos();
        ventas(dm->TB_CTDO_DET, {{"1", 1, -2, 101, 2, 20.00, 16.53},
                                 {"2", 1, 0, 101, 1, 12.00, 9.92},
                                 {"3", 1, 0, 101, -1, -10.00, -8.26},
                                 {"4", 1, 1, 101, 0, 5.00, 4.13},
                                 {"5", 1, 20, 101, 9, 99.00, 81.82},
                                 {"6", 1, -15, 102, 3, 10.00, 8.26},
                                 {"6", 2, -15, 102, 1, 3.33, 2.75},
                                 {"7", 1, -25, 102, 5, 50.00, 41.32},
                                 {"8", 1, 0, 999, 1, 1.00, 0.83}});
        ventas(dm->TB_CDTO_DET, {{"1", 1, 0, 101, 1, 12.00, 9.92}, {"1", 2, 1, 101, 3, 33.00, 27.27}});
        // Purchases: A1 on day -3, A2 on day 2, A3 outside the range; "0X" has no header
        // and is visited after A1.
        escribir(dm->TB_COMPRAS_CAB, {{{"N_ALBARAN", std::string("A1")}, {"FECHA", dia(-3)}},
                                      {{"N_ALBARAN", std::string("A2")}, {"FECHA", dia(2)}},
                                      {{"N_ALBARAN", std::string("A3")}, {"FECHA", dia(25)}}});
        auto compra = [](const char* albaran, int codigo, double cantidad, double costo, double costoi) {
            return Values{{"N_ALBARAN", std::string(albaran)},
                          {"LINEA", 1},
                          {"CODIGO", codigo},
                          {"CANTIDAD", cantidad},
                          {"COSTO_EU", costo},
                          {"COSTOI_EU", costoi}};
        };
        escribir(dm->TB_COMPRAS_DET, {compra("A1", 101, 4, 5.125, 6.201), compra("A2", 101, 2, 5.0, 6.05),
                                      compra("A3", 101, 10, 1.0, 1.0), compra("0X", 101, 100, 1.0, 1.0)});
    }

    // A message as its box shows it.
    static QString visto(const QString& texto) { return QString(texto).replace(QLatin1Char('\r'), QLatin1Char('\n')); }
    static QString visto(const std::string& texto) { return visto(QString::fromStdString(texto)); }

    std::string ruta() const { return menu->DirDatos + "/datos_EAR.dbf"; }

    // The file's rows by code, each field by name as python3-dbfread reads it.
    std::map<std::string, Fila> filas() const
    {
        const std::vector<std::string> lineas = filasDbf(ruta());
        std::map<std::string, Fila> por;
        if (lineas.empty()) return por;
        const std::vector<std::string> nombres = partir(lineas[0]);
        for (std::size_t i = 1; i < lineas.size(); ++i) {
            const std::vector<std::string> vs = partir(lineas[i]);
            Fila f;
            for (std::size_t c = 0; c < nombres.size() && c < vs.size(); ++c) f[nombres[c]] = vs[c];
            por[f["CODIGO"]] = f;
        }
        return por;
    }
    std::vector<std::string> nombres() const
    {
        const std::vector<std::string> lineas = filasDbf(ruta());
        return lineas.empty() ? std::vector<std::string>{} : partir(lineas[0]);
    }
    static std::vector<std::string> partir(const std::string& linea)
    {
        std::vector<std::string> out(1);
        for (char c : linea) {
            if (c == '|') out.emplace_back();
            else out.back() += c;
        }
        return out;
    }
    // A day as python3-dbfread prints a date.
    std::string iso(int n) const
    {
        return QDate(menu->AnoTrabajo, 3, 14).addDays(n).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    }

    std::unique_ptr<statistics::forms::TF_Estart> abrirForm() { return abrir<statistics::forms::TF_Estart>(); }

    // F9 over days `desde` .. `hasta`; the question is answered with `respuesta`.
    void generar(statistics::forms::TF_Estart& f, int desde, int hasta, Qt::Key respuesta = Qt::Key_Return)
    {
        f.fecha_i->setDate(QDate(menu->AnoTrabajo, 3, 14).addDays(desde));
        f.fecha_f->setDate(QDate(menu->AnoTrabajo, 3, 14).addDays(hasta));
        boxes.answers.push_back(respuesta);
        QTest::mouseClick(f.BTN_GENERA, Qt::LeftButton);
    }
};

}  // namespace statstest
