#pragma once
// The per-client summaries over a small shop: the delivery notes of client 5 (three notes
// of article 101, one of them a return, and a bag on the second), another client's note,
// a note of client 0 and a line whose note has no header, written straight into the year's
// header and line files; the clients' names in their file.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <array>

#include "statistics/clientefechas.h"
#include "tests/statistics/zfixture.h"

namespace statstest {

// One delivery-note line: its note's number as the line holds it, and the line.
struct LineaAlbaran {
    std::string albaran;
    Linea linea;
};

// The tests of the per-client summaries: statistics.client.* (the company head, the rows
// read back and the ticket of the per-article summaries' tests).
class client : public z {
protected:
    void SetUp() override
    {
        z::SetUp();
        escribir(dm->TB_CLIENTES, {{{"CODIGO", 5}, {"NOMBRE", std::string("FERRETERIA LUIS")}},
                                   {{"CODIGO", 7}, {"NOMBRE", std::string("BAR PACO")}}});
    }

    // Note headers: number, day, client.
    void cabeceras(const std::vector<std::array<int, 3>>& notas)
    {
        std::vector<Values> filas;
        for (const auto& n : notas)
            filas.push_back(
                {{"N_ALBARAN", n[0]}, {"C_ALBARAN", std::to_string(n[0])}, {"FECHA", dia(n[1])}, {"CLIENTE", n[2]}});
        escribir(dm->TB_CDTO_CAB, filas);
    }

    void lineasAlbaran(const std::vector<LineaAlbaran>& ls)
    {
        std::vector<Values> filas;
        for (const LineaAlbaran& l : ls) filas.push_back(valores(l.linea, l.albaran));
        escribir(dm->TB_CDTO_DET, filas);
    }

    // Client 5: notes 1 (day -1), 2 (day 0) and 3 (day 1, a return); client 7: note 4;
    // client 0: note 6; the line of note 9 has no header; a line of note 1 dated day 5.
    void tiendaClientes()
    {
        cabeceras({{1, -1, 5}, {2, 0, 5}, {3, 1, 5}, {4, 0, 7}, {6, 0, 0}});
        lineasAlbaran({{"1", {-1, 101, 7, "CAM01", "CAMISA", 2, 20.00}},
                       {"2", {0, 101, 7, "CAM01", "CAMISA", 1, 10.00}},
                       {"2", {0, 102, 12, "BOL01", "BOLSOS", 2, 12.50}},
                       {"4", {0, 101, 7, "CAM01", "CAMISA", 5, 50.00}},
                       {"9", {0, 101, 7, "CAM01", "CAMISA", 3, 30.00}},
                       {"6", {0, 103, 12, "CIN01", "CINTURON", 1, 4.00}},
                       {"3", {1, 101, 7, "CAM01", "CAMISA", -1, -10.00}},
                       {"1", {5, 101, 7, "CAM01", "CAMISA", 9, 90.00}}});
    }
};

}  // namespace statstest
