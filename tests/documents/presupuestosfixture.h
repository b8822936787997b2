#pragma once
// The quote editor over a scratch shop, on the master forms' fixture: the work year's
// counters and company, tax rates 21, 10, 4 and 0, two clients (one with tariff 2, one
// exempt), articles with their references and prices of tariffs 0 and 2, the tones the
// form sounds kept instead of played, and the keys of a quote as a person types them.
#include <QLabel>
#include <QPushButton>

#include "datamodel/cdbedit.h"
#include "documents/f_pto.h"
#include "platform/core/events.h"
#include "tests/masters/mastersfixture.h"

namespace presupuestostest {

using documents::forms::Tf_ppto;
using masterstest::shown;

class QuotesTest : public masterstest::MastersTest {
protected:
    struct Articulo {
        std::string referencia, descripcion;
        int iva;                        // tax slot
        double pvp0, pvp, pvp2, pvpn2;  // tariff 0 with tax and net, tariff 2 with tax and net
        double costo, costoI;
    };
    void SetUp() override
    {
        MastersTest::SetUp();
        menu->FechaTrabajo = platform::encodeDate(2024, 3, 15);
        menu->TiposIva = {210000, 100000, 40000, 0};
        menu->ModoPrecios = "C";
        platform::setBeepHook([this](unsigned frequency, int ms) { tonos.emplace_back(frequency, ms); });
        control1({{"N_PRESUP", 100},
                  {"N_CREDITO", 500},
                  {"POBLACION", "VILLAVERDE"},
                  {"EMPRESA", "TIENDA PEPA"},
                  {"FACT_1", "GRACIAS POR SU VISITA"}});
        add(dm->TB_CLIENTES, {{{"CODIGO", 5}, {"NOMBRE", "JUAN PEREZ"}, {"TARIFA", 2}, {"DTO", 0}, {"EXCENTO", "N"}},
                              {{"CODIGO", 6}, {"NOMBRE", "EXENTA SL"}, {"TARIFA", 0}, {"DTO", 5}, {"EXCENTO", "S"}}});
        articulos({{"A1", "TORNILLOS", 1, 121, 100, 110, 90.91, 50, 60.5},
                   {"A2", "TUERCAS", 2, 11, 10, 9.9, 9, 5, 5.5},
                   {"*LIBRE", "VARIOS", 1, 0, 0, 0, 0, 0, 0}});
    }
    void TearDown() override
    {
        platform::setBeepHook(nullptr);
        MastersTest::TearDown();
    }
    void control1(const Values& values)
    {
        engine::TDvDbf& c = dm->TB_CONTROL;
        c.Open();
        ASSERT_TRUE(c.FindExact(std::to_string(menu->AnoTrabajo)));
        c.Edit();
        for (const auto& [name, value] : values) c.FieldByName(name).SetValue(value);
        c.Post();
        c.Close();
    }
    void articulos(const std::vector<Articulo>& lista)
    {
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        engine::TDvDbf& r = dm->TB_REFERENCIA;
        a.Open();
        r.Open();
        for (const Articulo& x : lista) {
            a.Append();
            a.FieldByName("REFERENCIA").SetAsString(x.referencia);
            a.FieldByName("DESCRIPCIO").SetAsString(x.descripcion);
            a.FieldByName("IVA").SetAsInteger(x.iva);
            a.FieldByName("FAMILIA").SetAsInteger(3);
            a.FieldByName("PVP0_EU").SetAsFloat(x.pvp0);
            a.FieldByName("PVP_EU").SetAsFloat(x.pvp);
            a.FieldByName("PVP2_EU").SetAsFloat(x.pvp2);
            a.FieldByName("PVPN2_EU").SetAsFloat(x.pvpn2);
            a.FieldByName("COSTO_EU").SetAsFloat(x.costo);
            a.FieldByName("COSTOI_EU").SetAsFloat(x.costoI);
            a.FieldByName("EXISTENCIA").SetAsFloat(10);
            a.Post();
            r.Append();
            r.FieldByName("REFERENCIA").SetAsString(x.referencia);
            r.Post();
        }
        r.Close();
        a.Close();
    }
    // The operator typed (option 1 "N") or fixed (option 1 "S").
    void operadorTecleado(bool tecleado)
    {
        std::string o = menu->OpcionesGenerales.Texto();
        o[0] = tecleado ? 'N' : 'S';
        menu->OpcionesGenerales.Asignar(o);
    }

    // A new quote up to its first line: F2, the client left (the operator is fixed).
    void nuevo(Tf_ppto& f, const QString& cliente)
    {
        key(f, Qt::Key_F2);
        ASSERT_EQ(focusName(f), "CLIENTE");
        type(f, cliente);
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit1");
    }
    // A line: the quantity, then the reference and Enter.
    void linea(Tf_ppto& f, const QString& cantidad, const QString& referencia)
    {
        ASSERT_EQ(focusName(f), "CDBEdit1");
        type(f, cantidad);
        key(f, Qt::Key_Return);
        ASSERT_EQ(focusName(f), "CDBEdit2");
        type(f, referencia);
        key(f, Qt::Key_Return);
    }
    // Esc to the quote's discount, the discount typed, Enter finishes.
    void terminar(Tf_ppto& f, const QString& dto = {})
    {
        key(f, Qt::Key_Escape);
        ASSERT_EQ(focusName(f), "DTO");
        if (!dto.isEmpty()) type(f, dto);
        key(f, Qt::Key_Return);
        ASSERT_EQ(f.ModoPresupuesto(), "Consulta");
    }
    std::string year(const std::string& name) const
    {
        return menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/" + name;
    }
    std::vector<std::map<std::string, std::string>> cabeceras() const { return masterstest::records(year("datos_tc.dbf")); }
    std::vector<std::map<std::string, std::string>> lineas() const { return masterstest::records(year("datos_tl.dbf")); }
    // A picture of the form at 800x600 when VENDARO_CAPTURAS names a folder.
    static void captura(QWidget& w, const QString& nombre)
    {
        const QByteArray carpeta = qgetenv("VENDARO_CAPTURAS");
        if (carpeta.isEmpty()) return;
        const QSize antes = w.size();
        w.resize(800, 600);
        QCoreApplication::processEvents();
        w.grab().save(QString::fromLocal8Bit(carpeta) + QLatin1Char('/') + nombre + QStringLiteral(".png"));
        w.resize(antes);
    }

    std::vector<std::pair<unsigned, int>> tonos;
};

}  // namespace presupuestostest
