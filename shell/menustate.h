#pragma once
// The settings and state the main window holds for every form. The names are the ones the
// forms use; the configuration-file loads, the work year's record, the login and the
// start-up fill them (their own units say which key or field gives each).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/values.h"
#include "shell/opciones.h"

namespace shell {

struct TMenuState {
    // Folders. DirAplicacion ends with "/" when it is the program's own folder; DirDatos
    // is DirAplicacion + "Datos"; a blank DirRed means a stand-alone terminal.
    std::string DirAplicacion;
    std::string DirDatos;
    std::string DirRed;

    // Work date.
    platform::DateTime FechaTrabajo;
    int AnoTrabajo = 0;
    int MesTrabajo = 0;

    // Terminal settings (configuration file).
    TOpciones OpcionesGenerales;
    std::string PtoTicket = "Nada";
    std::string PtoVisor = "Nada";
    std::string PtoBascula = "Nada";
    std::string TipoPapel = "A4";
    std::string ImprimirMembrete = "Si";
    std::string FormasCobroVenta = "2";
    std::string ConfigImpresion = "SSSSSSSSSSSSSSSSSS5NS";
    std::array<std::string, 4> CabecerasTicket;  // [Ticket] Cabecera1..4
    std::array<std::string, 5> FinalesTicket;    // [Ticket] Final1..5
    std::array<std::string, 6> TextosVale;       // [Ticket] vale1..6
    std::string DesglosePrecioUnitario;
    std::string MostrarDtos;
    std::string ImpresoraTicket;
    std::string ImpresoraFactura;
    std::string IdxImpresoraTicket = "-1";
    std::string IdxImpresoraFactura = "-1";
    std::string DisenoFactura = "0";
    // [ASCII] P_Inicializa, P_Negrita, P_Projo, P_qrojo, P_Fuente, P_Corte, P_Cajon.
    std::array<std::string, 7> CodigosImpresora{"0", "0", "0", "0", "0", "0", "0"};
    std::string Pantalla800x600 = "N";
    std::string AplicaRecargo = "N";
    std::array<std::string, 6> LineasVisor;  // Linea_1A, 1B, 2A, 2B, 3A, 3B
    std::string DtoMaximoOperador = "0";
    std::string DiasValidezVale = "0";
    std::string BasculaActivada = "N";
    // [Puertos]: the device file named for a port ("COM1".."COM10", "LPT1".."LPT4"); a port
    // not named there uses its usual device.
    std::map<std::string, std::string> DispositivosPuerto;
    // [Seguridad] ClaveTraspasos: the word that starts the shop-transfer program; never
    // shown, logged or printed.
    std::string ClaveTraspasos = "pralvuk38";
    // [Seguridad] ClaveCopias: the password of every backup and daily-copy archive; never
    // shown, logged or printed.
    std::string ClaveCopias = "vnd2026";

    // Work year's control record; rates as percent x 10,000 (21 % is 210000).
    std::array<std::int64_t, 4> TiposIva{};
    std::array<std::int64_t, 4> TiposReq{};
    std::string ClaveAcceso;
    std::string ModoPrecios = "C";
    std::string ModoPuntos = "N";
    std::int64_t PuntosPorTramo = 0;  // x 10,000
    std::int64_t EurosPorTramo = 0;   // x 10,000
    int NivelSeguridad = 0;
    std::string SerieFS = "FS";
    std::string SerieFA = "FA";
    std::string Empresa;  // caption of LB_EMPRESA

    // Login.
    bool Restringido = false;

    // Start-up.
    int AnchoInicial = 0;  // ResolucionInicial
    int AltoInicial = 0;
    int VarianteTerminal = 0;
    bool FocoInsertar = true;
    bool BotonesAltaExtra = false;
    std::string SonidoAviso;
    int ParVisorReposo = 0;
    std::vector<std::string> Impresoras;  // installed printers, as listed at start-up

    // Main window.
    int Seccion = 1;
    int ContextoLlamada = 0;

    // Sale screens: the last sale finished in this run on each screen (0: none yet).
    std::int64_t UltimaVentaContado = 0;
    std::int64_t UltimaVentaCredito = 0;
    // The amount of the sale whose points the points dialog of a sale screen counts (x 10,000).
    std::int64_t ImportePuntos = 0;
};

}  // namespace shell
