#pragma once
// The client and supplier monthly statistics over a small year: three clients (5 with
// delivery notes in January, March, with a refund, and December; 7 with one March note; 9
// with none) and two suppliers whose till payments share their dates (supplier 3 paid and
// unpaid in February, a refund in June and a deleted payment; supplier 4 in February and
// June), written straight into their files.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/qt/graficobarras.h"
#include "statistics/estadmensual.h"
#include "tests/statistics/fechasfixture.h"

namespace statstest {

// The tests of the monthly statistics: statistics.monthly.*
class monthly : public ResumenTest {
protected:
    void SetUp() override
    {
        ResumenTest::SetUp();
        opcion(26, '0');
    }

    platform::DateTime el(int dia, int mes) const { return platform::encodeDate(menu->AnoTrabajo, mes, dia); }

    void opcion(int posicion, char valor)
    {
        std::string t = menu->OpcionesGenerales.Texto();
        t.resize(std::max<std::size_t>(t.size(), static_cast<std::size_t>(posicion)), 'N');
        t[static_cast<std::size_t>(posicion - 1)] = valor;
        menu->OpcionesGenerales.Asignar(t);
    }

    void clientes()
    {
        escribir(dm->TB_CLIENTES,
                 {{{"CODIGO", 5}, {"NOMBRE", std::string("ALMACENES LUIS")}, {"NIF", std::string("B11111111")}},
                  {{"CODIGO", 7}, {"NOMBRE", std::string("BAR PACO")}, {"NIF", std::string("B22222222")}},
                  {{"CODIGO", 9}, {"NOMBRE", std::string("ZAPATERIA ROSA")}, {"NIF", std::string("B33333333")}}});
        int n = 0;
        auto nota = [&](int cliente, platform::DateTime fecha, double total) -> Values {
            ++n;
            return {{"N_ALBARAN", n},
                    {"C_ALBARAN", std::to_string(n)},
                    {"CLIENTE", cliente},
                    {"FECHA", fecha},
                    {"TOTAL_EU", total}};
        };
        escribir(dm->TB_CDTO_CAB, {nota(5, el(10, 1), 100.00), nota(7, el(3, 3), 999.00), nota(5, el(3, 3), 10.50),
                                   nota(5, el(28, 3), 20.25), nota(5, el(31, 3), -5.25), nota(5, el(24, 12), 7.00)});
    }

    void proveedores()
    {
        escribir(dm->TB_PROVEEDORES,
                 {{{"CODIGO", 3}, {"NOMBRE", std::string("DISTRIBUCIONES SUR")}, {"NIF", std::string("A44444444")}},
                  {{"CODIGO", 4}, {"NOMBRE", std::string("MAYORISTA NORTE")}, {"NIF", std::string("A55555555")}}});
        auto pago = [](int proveedor, platform::DateTime fecha, double importe, const char* pagado) -> Values {
            return {{"PROVEEDOR", proveedor},
                    {"FECHA", fecha},
                    {"IMPORTE_EU", importe},
                    {"PAGADO", std::string(pagado)},
                    {"CONCEPTO", std::string("COMPRA")}};
        };
        // The last one, supplier 3's in December, is deleted.
        escribir(dm->TB_PAGOS,
                 {pago(4, el(1, 2), 80.00, "S"), pago(3, el(1, 2), 50.00, "S"), pago(3, el(1, 2), 25.00, "N"),
                  pago(4, el(10, 6), 20.00, "N"), pago(3, el(10, 6), -10.00, "S"), pago(3, el(20, 12), 500.00, "S")},
                 1);
    }

    // The chart's twelve bars as "label colour value" texts.
    static QStringList barras(const statistics::forms::TEstadMensual& f)
    {
        QStringList out;
        for (const auto& b : f.Chart1->Modelo().barras)
            out << QStringLiteral("%1 %2 %3").arg(b.etiqueta, b.color.name()).arg(b.valor, 0, 'f', 2);
        return out;
    }
    // Twelve bars with these values, January first, in the fixed labels and colours.
    static QStringList doce(const std::array<double, 12>& v)
    {
        static const char* etiquetas[] = {"Enero", "Febr.",  "Marzo", "Abril",  "Mayo", "Junio",
                                          "Julio", "Agosto", "Sept.", "Octub.", "Nov.", "Dic."};
        static const char* colores[] = {"#ff0000", "#0000ff", "#008000", "#0000ff", "#ff00ff", "#008000",
                                        "#00ff00", "#800000", "#808000", "#800080", "#c0c0c0", "#008080"};
        QStringList out;
        for (std::size_t m = 0; m < 12; ++m)
            out << QStringLiteral("%1 %2 %3")
                       .arg(QString::fromLatin1(etiquetas[m]), QString::fromLatin1(colores[m]))
                       .arg(v[m], 0, 'f', 2);
        return out;
    }
};

}  // namespace statstest
