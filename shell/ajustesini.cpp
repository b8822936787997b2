// The terminal's settings loads (see ajustesini.h). Every key is read as text and stored
// as read; no value is checked here, each reader ignores a value it does not know.
#include "shell/ajustesini.h"

#include <functional>

#include "datamodel/_func3.h"
#include "platform/core/inifile.h"
#include "shell/preferencias.h"

namespace shell {

namespace {

enum class Carga { Inicio, Recarga };

// One key of the file and the setting it fills. Keys read only at start-up are not read
// again after the parameters form.
struct Clave {
    std::string seccion, clave, porDefecto;
    std::function<std::string&(TMenuState&)> ajuste;
    bool recarga = true;
};

constexpr const char* kSinRed = "ERROR";  // the network key is missing

const std::array<const char*, 6> kVisorPorDefecto = {"www.vendaro.es", "PUNTOS DE VENTAS",      "SOPORTE",
                                                     "900 000 000",    "www.vendaro.es - 2014", "soporte@vendaro.es"};
const std::array<const char*, 6> kVisorClaves = {"Linea_1A", "Linea_1B", "Linea_2A", "Linea_2B", "Linea_3A", "Linea_3B"};
const std::array<const char*, 7> kCodigosClaves = {"P_Inicializa", "P_Negrita", "P_Projo", "P_qrojo",
                                                   "P_Fuente",     "P_Corte",   "P_Cajon"};

std::vector<Clave> claves()
{
    std::vector<Clave> c = {
        {"Red", "Directorio Applicacion", kSinRed, [](TMenuState& s) -> std::string& { return s.DirRed; }},
        {"Opciones", "Pto. Impresora Ticket", "Nada", [](TMenuState& s) -> std::string& { return s.PtoTicket; }},
        {"Opciones", "Pto. Visor", "Nada", [](TMenuState& s) -> std::string& { return s.PtoVisor; }},
        {"Opciones", "Pto. Bascula", "Nada", [](TMenuState& s) -> std::string& { return s.PtoBascula; }},
        {"Opciones", "Papel", "A4", [](TMenuState& s) -> std::string& { return s.TipoPapel; }},
        {"Opciones", "Fiscal", "Si", [](TMenuState& s) -> std::string& { return s.ImprimirMembrete; }},
        {"Opciones", "Cobros", "2", [](TMenuState& s) -> std::string& { return s.FormasCobroVenta; }},
        {"Ticket", "Config_Impresion", "SSSSSSSSSSSSSSSSSS5NS",
         [](TMenuState& s) -> std::string& { return s.ConfigImpresion; }},
        {"Ticket", "desglose", "", [](TMenuState& s) -> std::string& { return s.DesglosePrecioUnitario; }},
        {"Ticket", "desglose1", "", [](TMenuState& s) -> std::string& { return s.MostrarDtos; }},
        {"Impresora", "Ticket", "", [](TMenuState& s) -> std::string& { return s.ImpresoraTicket; }},
        {"Impresora", "Factura", "", [](TMenuState& s) -> std::string& { return s.ImpresoraFactura; }},
        {"Impresora", "Diseno", "0", [](TMenuState& s) -> std::string& { return s.DisenoFactura; }, false},
        {"Pantalla", "800_600", "N", [](TMenuState& s) -> std::string& { return s.Pantalla800x600; }},
        {"Importacion", "Recargo", "N", [](TMenuState& s) -> std::string& { return s.AplicaRecargo; }},
        {"Descuento", "P_Dto", "0", [](TMenuState& s) -> std::string& { return s.DtoMaximoOperador; }},
        {"Descuento", "D_Dto", "0", [](TMenuState& s) -> std::string& { return s.DiasValidezVale; }},
        {"Basucula", "Activada", "N", [](TMenuState& s) -> std::string& { return s.BasculaActivada; }, false},
        {"Seguridad", "ClaveTraspasos", "pralvuk38", [](TMenuState& s) -> std::string& { return s.ClaveTraspasos; }},
        {"Seguridad", "ClaveCopias", "vnd2026", [](TMenuState& s) -> std::string& { return s.ClaveCopias; }},
    };
    for (std::size_t i = 0; i < 4; ++i)
        c.push_back({"Ticket", "Cabecera" + std::to_string(i + 1), "",
                     [i](TMenuState& s) -> std::string& { return s.CabecerasTicket[i]; }});
    for (std::size_t i = 0; i < 5; ++i)
        c.push_back({"Ticket", "Final" + std::to_string(i + 1), "",
                     [i](TMenuState& s) -> std::string& { return s.FinalesTicket[i]; }});
    for (std::size_t i = 0; i < 6; ++i)
        c.push_back(
            {"Ticket", "vale" + std::to_string(i + 1), "", [i](TMenuState& s) -> std::string& { return s.TextosVale[i]; }});
    for (std::size_t i = 0; i < kCodigosClaves.size(); ++i)
        c.push_back({"ASCII", kCodigosClaves[i], "0", [i](TMenuState& s) -> std::string& { return s.CodigosImpresora[i]; }});
    for (std::size_t i = 0; i < kVisorClaves.size(); ++i)
        c.push_back({"Visor", kVisorClaves[i], kVisorPorDefecto[i],
                     [i](TMenuState& s) -> std::string& { return s.LineasVisor[i]; }});
    return c;
}

void leerPuertos(const platform::IniSnapshot& ini, TMenuState& state)
{
    state.DispositivosPuerto.clear();
    for (const char* puerto : kPuertos) {
        const std::string dispositivo = ini.ReadString("Puertos", puerto, "");
        if (!::AllTrim(dispositivo).empty()) state.DispositivosPuerto[puerto] = ::AllTrim(dispositivo);
    }
}

// Reads the keys of this load, with the two corrections both loads make. The keys come
// from one reading of the file: on a network folder each reading is several round trips.
void leer(platform::IniFile& ini, TMenuState& state, Carga carga)
{
    const platform::IniSnapshot leido(ini);
    for (const Clave& c : claves())
        if (carga == Carga::Inicio || c.recarga) c.ajuste(state) = leido.ReadString(c.seccion, c.clave, c.porDefecto);
    leerPuertos(leido, state);
    if (::AllTrim(state.FormasCobroVenta).empty()) state.FormasCobroVenta = "2";
    if (state.DirRed == kSinRed) {
        ini.WriteString("Red", "Directorio Applicacion", "");
        state.DirRed.clear();
    }
}

void indicesImpresoras(TMenuState& state)
{
    state.IdxImpresoraTicket = IndiceImpresora(state.Impresoras, state.ImpresoraTicket);
    state.IdxImpresoraFactura = IndiceImpresora(state.Impresoras, state.ImpresoraFactura);
}

}  // namespace

std::string IndiceImpresora(const std::vector<std::string>& impresoras, const std::string& nombre)
{
    std::string indice = "-1";
    for (std::size_t i = 0; i < impresoras.size(); ++i)
        if (impresoras[i] == nombre) indice = std::to_string(i);
    return indice;
}

void CargarAjustesInicio(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta)
{
    state.OpcionesGenerales = prefs.General;
    platform::IniFile ini(carpeta + kFicheroAjustes);
    leer(ini, state, Carga::Inicio);
    // A network folder is used exactly as stored; a blank one means this desktop's own folder.
    state.DirAplicacion = ::AllTrim(state.DirRed).empty() ? carpeta : state.DirRed;
    state.DirDatos = state.DirAplicacion + "Datos";
    indicesImpresoras(state);
}

void RecargarAjustes(TMenuState& state, const TPreferencias& prefs, const std::string& carpeta)
{
    // The parameters form keeps the new option string in the preferences object: the run's
    // own changes (the login's operator) give way to it.
    state.OpcionesGenerales = prefs.General;
    platform::IniFile ini(carpeta + kFicheroAjustes);
    leer(ini, state, Carga::Recarga);
    indicesImpresoras(state);
}

}  // namespace shell
