#pragma once
// A shop's day as the cash record reads it: sales, collections, till payments and
// invoices written straight into their files (no rule of the data module runs), the
// payment methods of the shop, and the cash records read back from their bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "datamodel/udatos.h"
#include "platform/core/values.h"
#include "tests/masters/mastersfixture.h"

namespace cashtest {

using Row = std::map<std::string, std::string>;

class CajaTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        menu->FechaTrabajo = dia(0);
        menu->OpcionesGenerales.Asignar(std::string(30, 'N'));
        dm->lockWait.boundMs = 400;
    }

    // The fixture's day (14 March of the work year) moved by `n` days.
    platform::DateTime dia(int n) const
    {
        return platform::DateTime{platform::encodeDate(menu->AnoTrabajo, 3, 14).value + n};
    }
    std::string texto(int n) const { return platform::dateToStr(dia(n)); }
    // The date as a date field holds it on disk.
    std::string disco(int n) const { return platform::formatDateTime("yyyymmdd", dia(n)); }

    std::string yearFile(const std::string& name) const
    {
        return menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name;
    }
    std::string fileOf(engine::TDvDbf& component) const
    {
        const datamodel::TableDecl& d = dm->Decl(component);
        return (d.folder == datamodel::Folder::Year ? yearFile("") : file("")) + d.file;
    }

    // Records written into the component's file through a table of its own, as another
    // desktop's forms would have left them; `borrados` of them marked deleted afterwards.
    void escribir(engine::TDvDbf& component, const std::vector<Values>& rows, int borrados = 0)
    {
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, dm->Decl(component));
        t.CreateIfNotFound = true;
        t.SetDbfFileName(fileOf(component));
        t.Open();
        for (const auto& row : rows) {
            t.Append();
            for (const auto& [name, value] : row) t.FieldByName(name).SetValue(value);
            t.Post();
        }
        for (int i = 0; i < borrados; ++i) {
            t.Last();
            t.Delete();
        }
        t.Close();
    }

    // The payment methods: 1 card (other), 2 return voucher, 3 cash with a record, 4 cheque.
    void formasDePago()
    {
        escribir(dm->TB_FPAGOS, {{{"CODIGO", 1}, {"FPAGO", std::string("TARJETA")}, {"INCREMENTA", std::string("N")}},
                                 {{"CODIGO", 2}, {"FPAGO", std::string("VALE")}, {"INCREMENTA", std::string("V")}},
                                 {{"CODIGO", 3}, {"FPAGO", std::string("METALICO")}, {"INCREMENTA", std::string("S")}},
                                 {{"CODIGO", 4}, {"FPAGO", std::string("TALON")}, {"INCREMENTA", std::string("N")}}});
    }

    // A sale header of day n, numbered as the sale forms number them.
    Values venta(int n, double total, double e, int f, double e1 = 0, int f1 = 0)
    {
        ++numero_;
        return {{"N_ALBARAN", numero_}, {"C_ALBARAN", std::to_string(numero_)},
                {"FECHA", dia(n)},      {"TOTAL_EU", total},
                {"ENTREGA", e},         {"FCOBRO", f},
                {"ENTREGA1", e1},       {"FCOBRO1", f1}};
    }
    Values caja(int n, double cambio, const std::string& cerrada, double contado = 0) const
    {
        return {{"FECHA", dia(n)}, {"CAMBIO_EU", cambio}, {"CERRADA", cerrada}, {"CONTADO_EU", contado}};
    }

    // The cash records on disk, by date as the file holds it.
    std::map<std::string, Row> cajas() const
    {
        std::map<std::string, Row> by;
        for (auto& r : masterstest::records(yearFile("datos_cd.dbf"))) by[r.at("FECHA")] = r;
        return by;
    }
    // The per-method work table on disk: code -> (name, amount), in file order.
    std::vector<std::vector<std::string>> formas() const
    {
        std::vector<std::vector<std::string>> all;
        for (auto& r : masterstest::records(yearFile("datos_fp.dbf")))
            all.push_back({r.at("CODIGO"), r.at("FPAGO"), r.at("IMPORTE")});
        return all;
    }
    // Bytes of a file, to see that nothing was written.
    static std::string bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Puts the module's cash table on the record of day n.
    void sobre(int n)
    {
        engine::TDvDbf& c = dm->TB_CAJA;
        if (!c.Active()) {
            c.SetHideDeletedRecs(true);
            c.Open();
        }
        ASSERT_TRUE(c.FindExact(texto(n))) << texto(n);
    }

    int numero_ = 0;
};

// The cash record's tests: cash.record.*
class record : public CajaTest {
protected:
    // A day with every kind of sale, collection, till payment and invoice, the days
    // around it, and their cash records: the day before closed, the day after open.
    void diaCompleto(bool conCajas = true)
    {
        formasDePago();
        escribir(dm->TB_CTDO_CAB,
                 {venta(0, 15.40, 20.00, 0),            // change 4.60
                  venta(0, 30.00, 10.00, 0, 20.00, 1),  // cash and card
                  venta(0, -10.00, -10.00, 0),          // return in cash
                  venta(0, 15.40, 10.00, 0, 10.00, 3),  // two cash payments, change 4.60
                  venta(0, 12.00, 12.00, 2),            // paid with a voucher
                  venta(0, -5.00, -5.00, 1),            // return by card
                  venta(1, 99.00, 99.00, 0),            // another day
                  venta(0, 500.00, 500.00, 0)},         // deleted
                 1);
        escribir(dm->TB_CDTO_CAB, {venta(0, 50.00, 0, 0),      // pending, nothing paid
                                   venta(0, 40.00, 50.00, 3),  // cash method, change 10
                                   venta(0, -8.00, -8.00, 3),  // return in cash
                                   venta(0, -6.00, -6.00, 9),  // return by a method without record
                                   venta(0, 25.00, 25.00, 4),  // cheque
                                   venta(-1, 70.00, 70.00, 0)});
        escribir(dm->TB_IMPAGADOS, {{{"TIPO", std::string("CT")}, {"FECHA", dia(0)}, {"PTE_EU", 7.50}},
                                    {{"TIPO", std::string("CR")}, {"FECHA", dia(0)}, {"PTE_EU", 50.00}},
                                    {{"TIPO", std::string("XX")}, {"FECHA", dia(0)}, {"PTE_EU", 3.00}},
                                    {{"TIPO", std::string("CT")}, {"FECHA", dia(1)}, {"PTE_EU", 4.00}}});
        escribir(dm->TB_PAGADOS, {{{"TIPO", std::string("CT")},
                                   {"FECHA", dia(-3)},
                                   {"FECHA_C", dia(0)},
                                   {"TOTAL_EU", 20.00},
                                   {"INCREMENTA", std::string("S")}},
                                  {{"TIPO", std::string("CR")},
                                   {"FECHA", dia(-3)},
                                   {"FECHA_C", dia(0)},
                                   {"TOTAL_EU", 30.00},
                                   {"INCREMENTA", std::string("N")}},
                                  {{"TIPO", std::string("XX")},
                                   {"FECHA", dia(-3)},
                                   {"FECHA_C", dia(0)},
                                   {"TOTAL_EU", 99.00},
                                   {"INCREMENTA", std::string("S")}},
                                  {{"TIPO", std::string("CT")},
                                   {"FECHA", dia(0)},
                                   {"FECHA_C", dia(1)},
                                   {"TOTAL_EU", 8.00},
                                   {"INCREMENTA", std::string("S")}}});
        escribir(dm->TB_PAGOS,
                 {{{"FECHA", dia(0)}, {"IMPORTE_EU", 10.00}, {"PAGADO", std::string("S")}, {"EFECTIVO", std::string("S")}},
                  {{"FECHA", dia(0)}, {"IMPORTE_EU", 4.00}, {"PAGADO", std::string("")}, {"EFECTIVO", std::string("N")}},
                  {{"FECHA", dia(0)}, {"IMPORTE_EU", 100.00}, {"PAGADO", std::string("N")}, {"EFECTIVO", std::string("S")}},
                  {{"FECHA", dia(1)}, {"IMPORTE_EU", 7.00}, {"PAGADO", std::string("S")}, {"EFECTIVO", std::string("S")}}});
        escribir(dm->TB_FAC_CTDO, {{{"FACTURA", 1}, {"FECHA", dia(0)}, {"REQ1_EU", 0.52}, {"REQ2_EU", 0.10}},
                                   {{"FACTURA", 2}, {"FECHA", dia(1)}, {"REQ1_EU", 9.00}}});
        escribir(dm->TB_FAC_CDTO, {{{"FACTURA", 1}, {"FECHA", dia(0)}, {"REQ1_EU", 1.05}, {"REQ4_EU", 0.40}}});
        if (conCajas) escribir(dm->TB_CAJA, {caja(-1, 0, "S", 1.00), caja(0, 100.00, "N"), caja(1, 0, "N")});
    }
};

}  // namespace cashtest
