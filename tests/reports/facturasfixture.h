#pragma once
// The invoice listings, the operations with third parties and the per-day summary over a
// scratch year: invoices written as the invoicing forms leave them, clients with their tax
// numbers. Their tests are reports.invoices.* (the listings' own fixture derives from it).
#include <QPushButton>

#include "reports/f_347.h"
#include "tests/reports/ventasfixture.h"

namespace reportstest {

// An invoice (day `dia` of the fixture); its amount IMPORTE_EU is the total less the taxes
// and the surcharge unless `importe` gives it.
struct Factura {
    int numero, cliente;
    std::string nombre;
    int dia;
    double total, iva1 = 0, iva2 = 0, req2 = 0;
    bool pagada = false;
    double importe = -1;
};

// 1 ALONSO 121,00 with 21,00 tax, paid; 2 BERMUDEZ 56,20 with 5,00 tax and 1,20 surcharge;
// 3 CASAS 10,00 without tax, the day before. Nets 100,00, 50,00 and 10,00 (160,00).
inline const std::vector<Factura> kFacturas = {
    {1, 11, "ALONSO", 0, 121.00, 21.00, 0, 0, true},
    {2, 12, "BERMUDEZ", 1, 56.20, 0, 5.00, 1.20, false},
    {3, 13, "CASAS", -1, 10.00, 0, 0, 0, false},
};

// A sale header of day `dia` of month `mes` with its bases, taxes and total.
struct Cabecera {
    int numero, mes, dia;
    double neto1, iva1, neto2 = 0, iva2 = 0;
};

// A client name of 50 characters.
inline const std::string kNombre25 = "VEINTICINCO DISTRIBUCIONES Y SERVICIOS DE NORTE SL";

class invoices : public VentasTest {
protected:
    void SetUp() override
    {
        VentasTest::SetUp();
        menu->TiposReq = {52000, 14000, 5000, 0};
    }

    void facturas(engine::TDvDbf& tabla, const std::vector<Factura>& todas)
    {
        std::vector<Values> filas;
        for (const Factura& f : todas)
            filas.push_back({{"FACTURA", f.numero},
                             {"C_FACTURA", std::to_string(f.numero)},
                             {"CLIENTE", f.cliente},
                             {"D_CLIENTE", f.nombre},
                             {"FECHA", dia(f.dia)},
                             {"IMPORTE_EU", f.importe >= 0 ? f.importe : f.total - f.iva1 - f.iva2 - f.req2},
                             {"IVA1_EU", f.iva1},
                             {"IVA2_EU", f.iva2},
                             {"REQ2_EU", f.req2},
                             {"TOTAL_EU", f.total},
                             {"PAGADA", f.pagada}});
        escribir(tabla, filas);
    }

    // The three invoices in both tables and their clients, two with a tax number.
    void tresFacturas()
    {
        for (engine::TDvDbf* t : {&dm->TB_FAC_CTDO, &dm->TB_FAC_CDTO}) facturas(*t, kFacturas);
        add(dm->TB_CLIENTES,
            {cliente(11, "ALONSO", "11111111H"), cliente(12, "BERMUDEZ", "B12345678"), tercero(13, "CASAS")});
    }
    // The invoice numbers the last preview lists, in order.
    QStringList numeros() const
    {
        QStringList n;
        const QStringList t = ultimo();
        for (int i = 0; i + 1 < t.size(); ++i)
            if ((t[i] == "1" || t[i] == "2" || t[i] == "3") && (t[i + 1] == "FS" || t[i + 1] == "FA")) n << t[i];
        return n;
    }
    // A listing printed once through `paso` from its form as it opens.
    template <class Form> void imprimirCon(const std::function<void(Form&)>& paso)
    {
        Form form;
        showActive(form);
        paso(form);
        imprimir(form);
    }

    // The operations with third parties. Tickets: client 7 sums exactly 3000,06 in
    // IMPORTE_EU, client 8 3000,07, client 9 5000, client 25 crosses the threshold with its
    // second invoice (2000 + 1500,50); their invoices are not adjacent in number order.
    // Delivery-note invoices: client 9 again, client 3 below the threshold.
    void operaciones347()
    {
        facturas(dm->TB_FAC_CTDO, {{1, 25, kNombre25, 0, 2400.00, 0, 0, 0, false, 2000.00},
                                   {2, 8, "OCHO", 0, 3630.08, 0, 0, 0, false, 3000.07},
                                   {3, 7, "SIETE", 0, 3630.07, 0, 0, 0, false, 3000.06},
                                   {4, 25, kNombre25, 1, 1600.00, 0, 0, 0, false, 1500.50},
                                   {5, 9, "NUEVE", 1, 6050.00, 0, 0, 0, false, 5000.00}});
        facturas(dm->TB_FAC_CDTO,
                 {{1, 9, "NUEVE", 0, 4840.00, 0, 0, 0, false, 4000.00}, {2, 3, "TRES", 0, 121.00, 0, 0, 0, false, 100.00}});
        add(dm->TB_CLIENTES, {cliente(7, "SIETE", "7777777X"), cliente(8, "OCHO", "B87654321"),
                              cliente(9, "NUEVE", "12345678Z"), cliente(25, kNombre25, "X1234567L")});
    }

    // Sale headers of year `ano` written into that year's folder (created when missing) as
    // the sale screens leave them; the numbers in `borradas` then deleted.
    void cabeceras(engine::TDvDbf& componente, int ano, const std::vector<Cabecera>& todas,
                   const std::vector<int>& borradas = {})
    {
        const std::string carpeta = menu->DirDatos + "/" + std::to_string(ano);
        std::filesystem::create_directories(carpeta);
        const std::string ruta = carpeta + "/" + dm->Decl(componente).file;
        std::vector<Values> filas;
        for (const Cabecera& c : todas)
            filas.push_back({{"N_ALBARAN", c.numero},
                             {"C_ALBARAN", std::to_string(c.numero)},
                             {"FECHA", platform::encodeDate(ano, c.mes, c.dia)},
                             {"NETO1_EU", c.neto1},
                             {"IVA1_EU", c.iva1},
                             {"NETO2_EU", c.neto2},
                             {"IVA2_EU", c.iva2},
                             {"TTBASE_EU", c.neto1 + c.neto2},
                             {"TOTAL_EU", c.neto1 + c.iva1 + c.neto2 + c.iva2}});
        escribir(componente, filas, ruta);
        if (borradas.empty()) return;
        engine::TDvDbf t;
        datamodel::ConfigureTable(t, dm->Decl(componente));
        t.SetDbfFileName(ruta);
        t.Open();
        t.SetOrderToTag("DATOS_1");
        for (int n : borradas) {
            ASSERT_TRUE(t.FindExact(std::to_string(n))) << n;
            t.Delete();
        }
        t.Close();
    }

    // The operations' form opened, the threshold typed (unless empty) and "Enter" clicked.
    static void calcular(reports::forms::TF347& form, const QString& umbral = {})
    {
        showActive(form);
        if (!umbral.isEmpty()) typeIn(form, form.ed_umbral, umbral);
        QTest::mouseClick(form.Btn_aceptar, Qt::LeftButton);
    }

    static Values cliente(int codigo, const std::string& nombre, const std::string& nif)
    {
        Values v = tercero(codigo, nombre);
        v.emplace_back("NIF", nif);
        return v;
    }
};

}  // namespace reportstest
