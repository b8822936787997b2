#pragma once
// The per-article summaries over a small shop: cash and credit lines of two families
// around the fixture's day (sales, returns, zero-amount lines), written straight into the
// year's line files, and the work table "datos_z.dbf" read back with python3-dbfread.
#include <QAbstractButton>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "platform/qt/dbgrid.h"
#include "statistics/datosz.h"
#include "statistics/resumenarticulos.h"
#include "statistics/titulosresumen.h"
#include "tests/statistics/fechasfixture.h"
#include "tests/support/testsupport.h"

namespace statstest {

using masterstest::shown;

// One line of a sale: day, article, family, reference, description, units, amount.
struct Linea {
    int dia;
    int codigo, familia;
    std::string referencia, descripcion;
    double cantidad, importe;
};

// The tests of the per-article summaries: statistics.z.*
class z : public ResumenTest {
protected:
    void SetUp() override
    {
        ResumenTest::SetUp();
        empresa({{"EMPRESA", std::string("MODAS PEPA")}, {"CIF", std::string("B12345678")}});
    }

    static std::string largo() { return "LLAVERO DE PIEL CON ANILLA DOBLE Y CADENA CORTA PARA BOLSO O MOCHILA XX-80"; }

    // Cash lines (tickets) and credit lines (delivery notes) of families 7 and 12: article
    // 101 sold 3 and returned 1 on tickets and 2 on a note; zero-amount lines of 201, 202
    // and 203 (203's a return of no amount); 201's description is 80 characters long.
    void tienda()
    {
        std::string desc80 = largo();
        desc80.resize(80, 'Z');
        lineas(dm->TB_CTDO_DET, {{-2, 101, 7, "CAM01", "CAMISA", 3, 45.50},
                                 {-1, 102, 7, "PAN01", "PANTALON", 1, 30.00},
                                 {0, 101, 7, "CAM01-B", "CAMISA AZUL", -1, -15.17},
                                 {0, 201, 12, "LLA01", desc80, 2, 0},
                                 {1, 202, 12, "BOL01", "BOLSO", 1, 20.00}});
        lineas(dm->TB_CDTO_DET, {{-1, 101, 7, "CAM01", "CAMISA", 2, 30.34},
                                 {0, 202, 12, "BOL01", "BOLSO", 1, 0},
                                 {1, 203, 12, "CIN01", "CINTURON", -1, 0}});
    }

    void lineas(engine::TDvDbf& t, const std::vector<Linea>& ls)
    {
        std::vector<Values> filas;
        int n = 0;
        for (const Linea& l : ls) filas.push_back(valores(l, std::to_string(++n)));
        escribir(t, filas);
    }
    // A line's record, its document numbered `albaran`.
    Values valores(const Linea& l, const std::string& albaran) const
    {
        return {{"N_ALBARAN", albaran},
                {"N_LINEA", 1},
                {"FECHA", dia(l.dia)},
                {"CODIGO", l.codigo},
                {"FAMILIA", l.familia},
                {"REFERENCIA", l.referencia},
                {"DESCRIPCIO", l.descripcion},
                {"CANTIDAD", l.cantidad},
                {"T_IVA", 1},
                {"IVA", 21.0},
                {"IMPORTE", l.importe}};
    }

    std::string rutaZ() const { return yearFile("datos_z.dbf"); }

    // The work table's rows as python3-dbfread reads them.
    std::vector<std::string> filasZ() const { return filasDbf(rutaZ()); }

    std::string desc50() const { return (largo() + std::string(80, 'Z')).substr(0, 50); }

    // One ticket row: units, the description in 24 columns, the amount.
    static std::string fila(const char* uds, const std::string& desc, const char* importe)
    {
        std::string d = desc.substr(0, 24);
        d.resize(24, ' ');
        return std::string(uds) + " " + d + importe + "\r\n";
    }
    // A whole ticket with the company head and the cut "0".
    static std::string ticket(const std::string& titulo, const std::string& filas, const std::string& total)
    {
        const std::string raya = std::string(40, '-') + "\r\n";
        std::string vacias;
        for (int i = 0; i < 7; ++i) vacias += "\r\n";
        return "\x1b@" + std::string(15, ' ') + "MODAS PEPA\r\n" + "             CIF:  B12345678\r\n\r\n" +
               std::string(9, ' ') + titulo + "\r\n" + raya + filas + raya + total + "\r\n" + vacias + "\x1bi";
    }
    // A click on a radio button's circle.
    static void marcar(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // A click on a column title of the grid.
    static void titulo(statistics::forms::TResumenArticulos& f, int columna)
    {
        QHeaderView* h = f.DBGrid_z->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + 4, 4));
    }
    static QColor fondo(statistics::forms::TResumenArticulos& f, int columna)
    {
        return f.DBGrid_z->horizontalHeader()
            ->model()
            ->headerData(columna, Qt::Horizontal, Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
};

}  // namespace statstest
