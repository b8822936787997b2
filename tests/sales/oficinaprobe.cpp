// Another desktop of the shop, at the office: it changes records of the shared data
// folder through the data module (its rules as any desktop runs them) while a till sells.
//
//   vendaro_oficinaprobe DATADIR YEAR
//
// It opens its tables and prints "ready", then answers a line per step, once the change
// is on disk:
//   cantidad SALE LINE QTY   the cash sale's line takes the quantity (priced again, its
//                            stock moved): "ok <amount>", the line's IMPORTE as stored
//   linea SALE CODE REF QTY  a line of article CODE (reference REF) added to the cash
//                            sale after its last one (priced, its stock moved): "ok
//                            <amount>", the line's IMPORTE as stored
//   familia CODE NAME        the family's name: "ok"
//   fpago CODE NAME          the payment method's name: "ok"
//   precio CODE PVP0 PVP     the article's tariff-0 prices with and without tax: "ok"
//   existencia CODE QTY      the article's stock, as a stock count would set it: "ok"
// A step it cannot take answers "error <what>"; "quit" or the end of its input ends it.
// A write another desktop's lock refused is made again (tryagain.h).
#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "engine/dvcommon.h"
#include "engine/workarea.h"
#include "platform/core/exceptions.h"
#include "shell/fmenu.h"
#include "shell/menusettings.h"
#include "tests/sales/sondaventas.h"
#include "tests/support/probestep.h"
#include "tests/support/tryagain.h"

namespace {

using testsupport::probe::say;

// Finds `code` in `t` by its current tag and runs `change` on it in edit state, posted.
bool Cambiar(engine::TDvDbf& t, const std::string& code, const std::function<void(engine::TDvDbf&)>& change)
{
    if (!datamodel::campos::Buscar(t, std::atoll(code.c_str()))) return false;
    t.Edit();
    change(t);
    testsupport::probe::confirm(t.Name(), [&t] { t.Post(); });
    return true;
}

std::string Paso(datamodel::TDM_TABLAS& dm, const std::string& linea)
{
    std::istringstream in(linea);
    std::string orden, codigo;
    in >> orden >> codigo;
    if (orden == "cantidad") {
        int numero = 0;
        double cantidad = 0;
        in >> numero >> cantidad;
        engine::TDvDbf& det = dm.TB_CTDO_DET;
        const long venta = std::atol(codigo.c_str());
        auto esLaLinea = [&] {
            return std::atol(det.FieldByName("N_ALBARAN").AsString().c_str()) == venta &&
                   det.FieldByName("N_LINEA").AsInteger() == numero;
        };
        det.First();
        while (!det.Eof() && !esLaLinea()) det.Next();
        if (det.Eof()) return "error no line " + codigo + " " + std::to_string(numero);
        det.Edit();
        det.FieldByName("CANTIDAD").SetAsFloat(cantidad);
        testsupport::probe::confirm("line", [&det] { det.Post(); });
        std::ostringstream r;
        r << "ok " << det.FieldByName("IMPORTE").AsFloat();
        return r.str();
    }
    if (orden == "linea") {
        std::int64_t articulo = 0;
        std::string referencia;
        double cantidad = 0;
        in >> articulo >> referencia >> cantidad;
        engine::TDvDbf& det = dm.TB_CTDO_DET;
        const long venta = std::atol(codigo.c_str());
        // The sale's number as its lines store it, and its last line's.
        std::string documento;
        int ultima = 0;
        for (det.First(); !det.Eof(); det.Next()) {
            if (std::atol(det.FieldByName("N_ALBARAN").AsString().c_str()) != venta) continue;
            documento = det.FieldByName("N_ALBARAN").AsString();
            ultima = std::max(ultima, static_cast<int>(det.FieldByName("N_LINEA").AsInteger()));
        }
        if (documento.empty()) return "error no sale " + codigo;
        engine::TDvDbf& art = dm.TB_ARTICULOS;
        if (!art.FindExact(std::to_string(articulo))) return "error no article";
        det.Append();
        det.FieldByName("N_ALBARAN").SetAsString(documento);
        det.FieldByName("N_LINEA").SetAsInteger(ultima + 1);
        det.FieldByName("CODIGO").SetAsInteger(articulo);
        det.FieldByName("REFERENCIA").SetAsString(referencia);
        det.FieldByName("CANTIDAD").SetAsFloat(cantidad);
        // Its tariff-0 prices, as the till's screen takes them when the reference is typed.
        det.FieldByName("DESCRIPCIO").SetAsString(art.FieldByName("DESCRIPCIO").AsString());
        det.FieldByName("PVP").SetAsFloat(art.FieldByName("PVP0_EU").AsFloat());
        det.FieldByName("PVPN").SetAsFloat(art.FieldByName("PVP_EU").AsFloat());
        testsupport::probe::confirm("new line", [&det] { det.Post(); });
        std::ostringstream r;
        r << "ok " << det.FieldByName("IMPORTE").AsFloat();
        return r.str();
    }
    std::string nombre;
    std::getline(in >> std::ws, nombre);
    auto nombrar = [&nombre](const char* campo) {
        return [&nombre, campo](engine::TDvDbf& t) { t.FieldByName(campo).SetAsString(nombre); };
    };
    if (orden == "familia") return Cambiar(dm.TB_FAMILIAS, codigo, nombrar("FAMILIA")) ? "ok" : "error no family";
    if (orden == "fpago") return Cambiar(dm.TB_FPAGOS, codigo, nombrar("FPAGO")) ? "ok" : "error no payment method";
    if (orden == "precio") {
        std::istringstream precios(nombre);
        double pvp0 = 0, pvp = 0;
        precios >> pvp0 >> pvp;
        return Cambiar(dm.TB_ARTICULOS, codigo,
                       [pvp0, pvp](engine::TDvDbf& t) {
                           t.FieldByName("PVP0_EU").SetAsFloat(pvp0);
                           t.FieldByName("PVP_EU").SetAsFloat(pvp);
                       })
                   ? "ok"
                   : "error no article";
    }
    if (orden == "existencia") {
        const double cantidad = std::atof(nombre.c_str());
        return Cambiar(dm.TB_ARTICULOS, codigo,
                       [cantidad](engine::TDvDbf& t) { t.FieldByName("EXISTENCIA").SetAsFloat(cantidad); })
                   ? "ok"
                   : "error no article";
    }
    return "error unknown step " + orden;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " DATADIR YEAR\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int avisos = 0;
    salestest::ArrancarSonda(avisos);
    {
        shell::TfMenu menu;
        salestest::EscritorioDeRed(menu, argv[1], argv[2]);
        menu.OpcionesGenerales.Asignar(std::string(30, 'N'));
        menu.TiposIva = {210000, 100000, 40000, 0};
        menu.ModoPrecios = "C";
        shell::MenuSettingsView vista(menu);
        SetMenuSettings(&vista);
        datamodel::CreateDataModule();
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        try {
            for (engine::TDvDbf* t :
                 {&dm.TB_CONTROL, &dm.TB_FAMILIAS, &dm.TB_FPAGOS, &dm.TB_ARTICULOS, &dm.TB_CTDO_CAB, &dm.TB_CTDO_DET})
                t->Open();
            dm.TB_ARTICULOS.SetOrderToTag("DATOS_A1");
            say("ready");
            std::string linea;
            while (std::getline(std::cin, linea) && linea != "quit") {
                std::string r;
                try {
                    r = Paso(dm, linea);
                } catch (const std::exception& e) {
                    r = std::string("error ") + e.what();
                }
                say(r);
            }
        } catch (const std::exception& e) {
            say(std::string("error ") + e.what());
        }
        datamodel::FreeDataModule();
        SetMenuSettings(nullptr);
        shell::fMenu = nullptr;
    }
    engine::ShutdownAreas();
    return 0;
}
