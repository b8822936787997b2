#pragma once
// The per-family summary and the restocking by family over a small shop: cash and credit
// lines with their units, net and taxed costs and amounts, written straight into the
// year's line files, and the work tables read back with python3-dbfread.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "platform/qt/dbgrid.h"
#include "statistics/resumenfamilias.h"
#include "statistics/titulosresumen.h"
#include "tests/statistics/fechasfixture.h"

namespace statstest {

using masterstest::shown;

// One sale line: day, article, family, reference, units, net unit cost, unit cost with
// tax, net amount, amount with tax.
struct LineaFamilia {
    int dia;
    int codigo, familia;
    std::string referencia;
    double cantidad, costo, coston, importen, importe;
};

// The tests of the per-family summary and the restocking: statistics.family.*
class family : public ResumenTest {
protected:
    void lineas(engine::TDvDbf& t, const std::vector<LineaFamilia>& ls, int borradas = 0)
    {
        std::vector<Values> filas;
        for (const LineaFamilia& l : ls)
            filas.push_back({{"N_ALBARAN", std::string(std::to_string(++numero_))},
                             {"N_LINEA", 1},
                             {"FECHA", dia(l.dia)},
                             {"CODIGO", l.codigo},
                             {"FAMILIA", l.familia},
                             {"REFERENCIA", l.referencia},
                             {"DESCRIPCIO", "ART " + l.referencia},
                             {"CANTIDAD", l.cantidad},
                             {"T_IVA", 1},
                             {"IVA", 21.0},
                             {"COSTO", l.costo},
                             {"COSTON", l.coston},
                             {"IMPORTEN", l.importen},
                             {"IMPORTE", l.importe}});
        escribir(t, filas, borradas);
    }

    // The families' names.
    void familias()
    {
        escribir(dm->TB_FAMILIAS, {{{"CODIGO_F", 7}, {"FAMILIA", std::string("CAMISERIA")}},
                                   {{"CODIGO_F", 12}, {"FAMILIA", std::string("COMPLEMENTOS")}}});
    }

    // Family 7: two lines on tickets, a line after the range and a deleted one;
    // family 12 sold and returned on tickets (sales of zero). On delivery notes, family 7
    // three times at a net cost of 0,333 and family 12 once.
    void tiendaFamilias()
    {
        familias();
        // Alone in the file when it is deleted: the last record in any order.
        lineas(dm->TB_CTDO_DET, {{0, 101, 7, "CAM01", 100, 1.50, 1.815, 250.00, 302.50}}, 1);
        lineas(dm->TB_CTDO_DET, {{0, 101, 7, "CAM01", 2, 1.50, 1.815, 5.00, 6.05},
                                 {0, 102, 7, "PAN01", 3, 2.00, 2.42, 9.00, 10.89},
                                 {-1, 201, 12, "BOL01", 1, 4.00, 4.84, 10.00, 12.10},
                                 {1, 201, 12, "BOL01", -1, 4.00, 4.84, -10.00, -12.10},
                                 {3, 101, 7, "CAM01", 5, 1.50, 1.815, 12.50, 15.13}});
        lineas(dm->TB_CDTO_DET, {{-1, 103, 7, "CIN01", 1, 0.333, 0.403, 1.00, 1.21},
                                 {0, 103, 7, "CIN01", 1, 0.333, 0.403, 1.00, 1.21},
                                 {1, 103, 7, "CIN01", 1, 0.333, 0.403, 1.00, 1.21},
                                 {-1, 202, 12, "PUL01", 2, 3.00, 3.63, 8.00, 9.68}});
    }
    std::string rutaFamilias(statistics::VentasFamilias tipo) const
    {
        return yearFile(tipo == statistics::VentasFamilias::Contado ? "v_ctdo.dbf" : "v_cdto.dbf");
    }

    // Family 7 between the days -1 and 1: 101 sold 3 at 2,40 on a ticket and 2 at 2,50 on
    // a note; 102 once at 1,235; 104 sold and returned; 105 only on a note; 101 again after
    // the range. Family 12 on a ticket.
    void tiendaReposicion()
    {
        lineas(dm->TB_CTDO_DET, {{0, 101, 7, "CAM01", 3, 2.40, 2.904, 9.00, 10.89},
                                 {0, 102, 7, "PAN01", 1, 1.235, 1.494, 2.00, 2.42},
                                 {0, 201, 12, "BOL01", 2, 4.00, 4.84, 20.00, 24.20},
                                 {-1, 104, 7, "GOR01", 2, 3.00, 3.63, 10.00, 12.10},
                                 {1, 104, 7, "GOR01", -2, 3.00, 3.63, -10.00, -12.10}});
        lineas(dm->TB_CDTO_DET, {{1, 101, 7, "CAM01-N", 2, 2.50, 3.025, 7.00, 8.47},
                                 {-1, 105, 7, "CIN01", 1, 0.50, 0.605, 1.00, 1.21},
                                 {3, 101, 7, "CAM01", 10, 2.50, 3.025, 35.00, 42.35}});
    }

    // A line table made unreadable (its file replaced by text); returns its bytes, which
    // `legible` puts back.
    std::string ilegible(engine::TDvDbf& t)
    {
        t.Close();
        const std::string fichero = fileOf(t);
        const std::string guardadas = bytes(fichero);
        std::filesystem::remove(fichero);
        std::ofstream(fichero) << "not a table";
        return guardadas;
    }
    void legible(engine::TDvDbf& t, const std::string& guardadas)
    {
        std::ofstream(fileOf(t), std::ios::binary | std::ios::trunc) << guardadas;
        errors.clear();
        engineNotices.clear();
        boxes.seen.clear();
    }

    // A click on a column title of a grid.
    static void titulo(platform::qt::TDBGrid& grid, int columna)
    {
        QHeaderView* h = grid.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + 4, 4));
    }
    static QColor fondo(platform::qt::TDBGrid& grid, int columna)
    {
        return grid.horizontalHeader()
            ->model()
            ->headerData(columna, Qt::Horizontal, Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
    // The grid's rows as shown: its cells joined by "|".
    static std::vector<std::string> celdas(platform::qt::TDBGrid& grid)
    {
        std::vector<std::string> out;
        QAbstractItemModel* m = grid.model();
        for (int f = 0; f < m->rowCount(); ++f) {
            std::string fila;
            for (int c = 0; c < m->columnCount(); ++c)
                fila += (c ? "|" : "") + m->data(m->index(f, c)).toString().trimmed().toStdString();
            out.push_back(fila);
        }
        return out;
    }
};

}  // namespace statstest
