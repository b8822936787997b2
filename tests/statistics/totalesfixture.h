#pragma once
// The totals summaries between two dates over a small shop around the fixture's day (14
// March): cash sales and delivery notes of several operators with their tax slots (a return
// among them, one deleted), pending collections of three kinds and till payments (paid in
// cash, unpaid, paid by other means), written straight into their files. Between days -1
// and 1: cash sales 198,50 (operators 1, 2, 0 and 21), delivery notes 280,00 (operators 2,
// 20 and 0), pending 60,50, till payments in cash 17,00.
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/qt/graficobarras.h"
#include "tests/statistics/fechasfixture.h"
#include "tests/support/testsupport.h"

namespace statstest {

using masterstest::shown;

// The tests of the totals summaries: statistics.totals.*
class totals : public ResumenTest {
protected:
    void SetUp() override
    {
        ResumenTest::SetUp();
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Moneda, '0');
        menu->OpcionesGenerales.Poner(datamodel::Opcion::Impuesto, 'P');
        empresa({{"EMPRESA", std::string("MODAS PEPA")},
                 {"DOMICILIO", std::string("C/ MAYOR 1")},
                 {"POBLACION", std::string("ALCALA")},
                 {"PROVINCIA", std::string("MADRID")},
                 {"COD_POSTAL", 28801},
                 {"CIF", std::string("B12345678")}});
    }

    // A sale header: day, total, operator, and the slot of its base and tax.
    static Values cabecera(int numero, platform::DateTime fecha, double total, int operador, int slot = 0, double neto = 0,
                           double iva = 0)
    {
        Values v = {{"N_ALBARAN", numero},
                    {"C_ALBARAN", std::to_string(numero)},
                    {"FECHA", fecha},
                    {"TOTAL_EU", total},
                    {"OPERADOR", operador}};
        if (slot) {
            v.emplace_back("NETO" + std::to_string(slot) + "_EU", neto);
            v.emplace_back("IVA" + std::to_string(slot) + "_EU", iva);
        }
        return v;
    }

    void tienda()
    {
        escribir(dm->TB_CTDO_CAB,
                 {cabecera(1, dia(-1), 121.00, 1, 1, 100.00, 21.00), cabecera(2, dia(0), 55.00, 2, 2, 50.00, 5.00),
                  cabecera(3, dia(0), -12.10, 1, 1, -10.00, -2.10),  // a return
                  cabecera(4, dia(0), 10.40, 0, 3, 10.00, 0.40), cabecera(5, dia(1), 24.20, 21, 1, 20.00, 4.20),
                  cabecera(6, dia(2), 1000.00, 1, 1, 826.45, 173.55),
                  cabecera(7, dia(0), 500.00, 1, 1, 413.22, 86.78)},  // deleted
                 1);
        escribir(dm->TB_CDTO_CAB,
                 {cabecera(1, dia(-3), 70.00, 2, 1, 57.85, 12.15), cabecera(2, dia(0), 242.00, 2, 1, 200.00, 42.00),
                  cabecera(3, dia(1), 33.00, 20, 2, 30.00, 3.00), cabecera(4, dia(1), 5.00, 0, 4, 5.00, 0)});
        escribir(dm->TB_IMPAGADOS, {{{"TIPO", std::string("CT")}, {"FECHA", dia(0)}, {"PTE_EU", 7.50}},
                                    {{"TIPO", std::string("CR")}, {"FECHA", dia(1)}, {"PTE_EU", 50.00}},
                                    {{"TIPO", std::string("XX")}, {"FECHA", dia(0)}, {"PTE_EU", 3.00}},
                                    {{"TIPO", std::string("CT")}, {"FECHA", dia(2)}, {"PTE_EU", 4.00}}});
        auto pago = [this](int n, double importe, const char* pagado, const char* efectivo) {
            return Values{{"FECHA", dia(n)},
                          {"IMPORTE_EU", importe},
                          {"PAGADO", std::string(pagado)},
                          {"EFECTIVO", std::string(efectivo)}};
        };
        escribir(dm->TB_PAGOS, {pago(0, 10.00, "S", "S"), pago(0, 4.00, "", "N"), pago(0, 100.00, "N", "S"),
                                pago(1, 7.00, "", "S"), pago(2, 9.00, "S", "S"), pago(-2, 6.00, "S", "S")});
    }

    // A chart's bars as "label=value" texts and their colours.
    static QStringList barras(const platform::qt::TGraficoBarras& g)
    {
        QStringList l;
        for (const auto& b : g.Modelo().barras) l << b.etiqueta + u'=' + QString::number(b.valor, 'f', 2);
        return l;
    }
    static QStringList colores(const platform::qt::TGraficoBarras& g)
    {
        QStringList l;
        for (const auto& b : g.Modelo().barras) l << b.color.name();
        return l;
    }
};

}  // namespace statstest
