#pragma once
// The article movement tracking over a small year: article 101 "CAM01" sold on tickets on
// day -2, day 0 and returned on day 1, on delivery notes on days -1 and 0, and received in
// two goods receipts (the second a return to the supplier); "CAM01X", "O'NEIL" and "O" on
// other lines; the receipts' headers and the references file for the searches.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "platform/qt/dbgrid.h"
#include "statistics/frconspro.h"
#include "tests/statistics/fechasfixture.h"

namespace statstest {

struct LineaVenta {
    int dia;
    int codigo;
    std::string referencia;
    double cantidad, neto, total;
};

// The tests of the movement tracking: statistics.tracking.*
class tracking : public ResumenTest {
protected:
    using Form = statistics::forms::Tfr_conspro;

    void SetUp() override
    {
        ResumenTest::SetUp();
        tienda();
    }

    void ventas(engine::TDvDbf& t, const std::vector<LineaVenta>& ls)
    {
        std::vector<Values> filas;
        int n = 0;
        for (const LineaVenta& l : ls)
            filas.push_back({{"N_ALBARAN", std::to_string(++n)},
                             {"N_LINEA", 1},
                             {"FECHA", dia(l.dia)},
                             {"CODIGO", l.codigo},
                             {"REFERENCIA", l.referencia},
                             {"DESCRIPCIO", std::string("ART ") + l.referencia},
                             {"CANTIDAD", l.cantidad},
                             {"IMPORTEN", l.neto},
                             {"IMPORTE", l.total}});
        escribir(t, filas);
    }

    void tienda()
    {
        ventas(dm->TB_CTDO_DET, {{-2, 101, "CAM01", 3, 30.00, 36.30},
                                 {0, 102, "CAM01X", 5, 50.00, 60.50},
                                 {0, 101, "CAM01", 1, 10.00, 12.10},
                                 {0, 103, "O'NEIL", 2, 8.00, 9.68},
                                 {0, 104, "O", 1, 1.00, 1.21},
                                 {1, 101, "CAM01", -1, -10.00, -12.10}});
        ventas(dm->TB_CDTO_DET, {{-1, 101, "CAM01", 2, 20.00, 24.20},
                                 {0, 101, "CAM01", 1, 10.00, 12.10},
                                 {0, 102, "CAM01X", 4, 40.00, 48.40},
                                 {2, 101, "CAM01", 6, 60.00, 72.60}});
        escribir(
            dm->TB_COMPRAS_CAB,
            {{{"N_ALBARAN", std::string("R1")}, {"FECHA", dia(-30)}, {"PROVEEDOR", 3}, {"C_PROVEEDO", std::string("P3")}},
             {{"N_ALBARAN", std::string("R2")}, {"FECHA", dia(5)}, {"PROVEEDOR", 3}, {"C_PROVEEDO", std::string("P3")}}});
        auto compra = [](const char* albaran, int linea, int codigo, const char* ref, double uds, double costo,
                         double costoi) -> Values {
            return {{"N_ALBARAN", std::string(albaran)},
                    {"LINEA", linea},
                    {"CODIGO", codigo},
                    {"REFERENCIA", std::string(ref)},
                    {"DESCRIPCIO", std::string("ART ") + ref},
                    {"CANTIDAD", uds},
                    {"COSTO_EU", costo},
                    {"COSTOI_EU", costoi}};
        };
        escribir(dm->TB_COMPRAS_DET,
                 {compra("R1", 1, 101, "CAM01", 10, 4.125, 4.991), compra("R1", 2, 102, "CAM01X", 7, 5.000, 6.050),
                  compra("R2", 1, 101, "CAM01", -2, 4.125, 4.991)});
        escribir(dm->TB_PROVEEDORES, {{{"CODIGO", 3}, {"NOMBRE", std::string("DISTRIBUCIONES SUR")}}});
        escribir(
            dm->TB_REFERENCIA,
            {{{"CODIGO", std::string("101")}, {"REFERENCIA", std::string("CAM01")}, {"DESCRIPCIO", std::string("CAMISA")}},
             {{"CODIGO", std::string("102")},
              {"REFERENCIA", std::string("CAM01X")},
              {"DESCRIPCIO", std::string("CAMISA AZUL")}}});
    }

    void opcion(int posicion, char valor)
    {
        std::string t = menu->OpcionesGenerales.Texto();
        t[static_cast<std::size_t>(posicion - 1)] = valor;
        menu->OpcionesGenerales.Asignar(t);
    }

    // The rows a page's grid shows, its columns joined by "|".
    static QStringList filas(Form& f, int pagina)
    {
        f.paginas->setCurrentIndex(pagina);
        QApplication::processEvents();
        platform::qt::TDBGrid* g = pagina == 0 ? f.DBGrid_t : pagina == 1 ? f.DBGrid_a : f.DBGrid_c;
        QStringList out;
        QAbstractItemModel* m = g->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c) celdas << m->data(m->index(r, c)).toString().trimmed();
            out << celdas.join(QLatin1Char('|'));
        }
        return out;
    }

    // The nine sums as the labels show them: units, net, total of each page.
    static QStringList sumas(const Form& f)
    {
        QStringList out;
        for (QLabel* l :
             {f.sum_c_t1, f.sum_n_t1, f.sum_i_t1, f.sum_c_a1, f.sum_n_a1, f.sum_i_a1, f.sum_c_c1, f.sum_n_c1, f.sum_i_c1})
            out << l->text();
        return out;
    }

    QStringList conAno(QStringList filas) const;

    // Only the reference box filled, typed key by key.
    void referencia(Form& f, const QString& texto) { typeIn(f, f.ART, texto); }
    void codigo(Form& f, const QString& texto) { typeIn(f, f.cod, texto); }
};

}  // namespace statstest
