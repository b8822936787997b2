#pragma once
// The invoicing forms over a scratch shop (the masters' fixture: main window settings, data
// module, answered message boxes): the year 2022 with its control record, rates and
// surcharge rates, a surcharge client and a plain one, and sale documents put in.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "datamodel/fbusca1.h"
#include "documents/ffactura.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "platform/qt/dbtext.h"
#include "tests/masters/mastersfixture.h"

namespace facturatest {

using documents::forms::TF_FCDTO;
using documents::forms::TF_FCTO;
using masterstest::shown;
using Row = std::map<std::string, std::string>;

class invoicing : public masterstest::MastersTest {
protected:
    static constexpr int kAno = 2022;

    void SetUp() override
    {
        MastersTest::SetUp();
        menu->AnoTrabajo = kAno;
        menu->MesTrabajo = 3;
        menu->FechaTrabajo = platform::encodeDate(kAno, 3, 7);
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->TiposReq = {52000, 14000, 5000, 0};
        std::filesystem::create_directories(menu->DirDatos + "/" + std::to_string(kAno));
        control({{"N_FACT_CR", 15}, {"N_FACT_CO", 40}, {"N_CREDITO", 100}, {"N_CONTADO", 200}});
        add(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("RECARGO SL")}, {"RECARGO", std::string("S")}},
                              {{"CODIGO", 2}, {"NOMBRE", std::string("PLANO SA")}, {"RECARGO", std::string("N")}}});
        // The shop's files exist before any desktop opens them (a new file is made exclusively).
        for (engine::TDvDbf* t : {&dm->TB_FPAGOS, &dm->TB_CDTO_CAB, &dm->TB_CTDO_CAB, &dm->TB_FAC_CDTO, &dm->TB_FAC_CTDO}) {
            t->Open();
            t->Close();
        }
    }

    // A delivery note (or, with `tickets`, a cash ticket): number, client, base and tax of
    // types 1 and 2.
    struct Nota {
        int numero;
        int cliente;
        double neto1, iva1, neto2 = 0, iva2 = 0;
        std::string factura = "";
        std::string facturado = "N";
    };
    void notas(const std::vector<Nota>& todas, bool tickets = false)
    {
        engine::TDvDbf& t = tickets ? dm->TB_CTDO_CAB : dm->TB_CDTO_CAB;
        for (const Nota& n : todas) {
            const double base = n.neto1 + n.neto2;
            Values v{{"N_ALBARAN", n.numero},
                     {"C_ALBARAN", std::to_string(n.numero)},
                     {"FECHA", platform::encodeDate(kAno, 3, 1)},
                     {"NETO1_EU", n.neto1},
                     {"IVA1_EU", n.iva1},
                     {"NETO2_EU", n.neto2},
                     {"IVA2_EU", n.iva2},
                     {"TTBASE_EU", base},
                     {"TOTAL_EU", base + n.iva1 + n.iva2},
                     {"FACTURA", n.factura},
                     {"FACTURADO", n.facturado}};
            if (tickets) v.emplace_back("CLIENTE", std::string("CLIENTE LIBRE"));
            else v.emplace_back("CLIENTE", n.cliente);
            add(t, {v});
        }
    }

    std::string anual(const std::string& nombre) const { return std::to_string(kAno) + "/" + nombre; }
    std::vector<Row> facturas(bool tickets = false) const { return table(anual(tickets ? "datos_fc.dbf" : "datos_fd.dbf")); }
    // Each document's number -> "FACTURA/FACTURADO".
    std::map<std::string, std::string> enlaces(bool tickets = false) const
    {
        std::map<std::string, std::string> e;
        for (const Row& r : table(anual(tickets ? "datos_cc.dbf" : "datos_dc.dbf")))
            e[r.at("N_ALBARAN")] = r.at("FACTURA") + "/" + r.at("FACTURADO");
        return e;
    }

    // F2, the client typed and left, the notes typed by number (Enter after each).
    void nuevaCon(documents::forms::TF_Facturacion& form, const QString& cliente, const QStringList& numeros)
    {
        key(form, Qt::Key_F2);
        ASSERT_EQ(form.ModoFactura, "Edicion");
        ASSERT_EQ(focusName(form), "FECHA");
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "CLIENTE");
        if (!cliente.isEmpty()) type(form, cliente);
        key(form, Qt::Key_Return);
        ASSERT_EQ(focusName(form), "N_Albaran");
        for (const QString& n : numeros) {
            type(form, n);
            key(form, Qt::Key_Return);
        }
    }
    static QStringList lista(const QListWidget* l)
    {
        QStringList all;
        for (int i = 0; i < l->count(); ++i) all << l->item(i)->text();
        return all;
    }
};

}  // namespace facturatest
