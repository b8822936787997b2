#pragma once
// The rows of the sale ticket on a Windows ticket printer, built without a table, a setting
// or a report: the caller hands in the terminal's settings, the year's company data and the
// sale as the screen shows it, and gets the layout's title, its eight header captions and
// its five lists (four columns and a style code per row) ready to print. Texts are as the
// tables and settings hold them, without code-page conversion.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sales {

struct TLineaTicketWin {
    QString descripcion;
    double cantidad = 0, pvp = 0, pvpn = 0, dtoEu = 0, importe = 0, importen = 0;
};

// One tendered amount: the box's text as typed and its payment method (code 0: cash; a code
// not in the payment methods has no name and prints a blank row).
struct TEntregaTicketWin {
    QString texto;
    std::int64_t fcobro = 0;
    bool metodoHallado = false;
    QString metodo;  // FPAGO as stored
};

struct TDatosTicketWin {
    bool credito = false;
    // Settings.
    QString serie;         // SerieFA (credit) or SerieFS (cash)
    std::string opciones;  // the option string
    std::string modoPrecios = "C";
    std::string modoPuntos = "N";
    std::int64_t puntosPorTramo = 0;  // x 10,000
    std::int64_t eurosPorTramo = 0;   // x 10,000
    QString diasValidezVale;
    std::array<std::int64_t, 4> tiposIva{};  // percent x 10,000
    std::array<QString, 4> cabeceras;
    std::array<QString, 5> finales;
    // The work year's control record.
    QString empresa, domicilio, provincia, cif;
    std::int64_t codPostal = 0, telefono = 0, fax = 0;
    std::array<QString, 20> empleados;
    // The sale.
    QString cAlbaran;  // C_ALBARAN as stored
    QString fecha;     // "dd/mm/yyyy"
    QString hora;      // HORA as stored
    QString cliente;   // credit: D_NOMBRE
    int operador = 0;
    double total = 0;
    std::array<double, 4> netos{}, ivas{};
    std::vector<TLineaTicketWin> lineas;
    // The payment, only for the sale being entered or modified on the screen.
    bool conPago = false;
    TEntregaTicketWin entrega, entrega1;
    QString cambio;  // the change label's text
};

struct TFilasTicketWin {
    QString titulo;                   // the report's title
    std::array<QString, 8> cabecera;  // lb_cab1 .. LB_CAB8
    QStringList columna1, columna2, columna3, columna4, estilos;
    bool imprimir = false;  // false for a sale without lines: nothing is printed
};

TFilasTicketWin FilasTicketWin(const TDatosTicketWin& d);

}  // namespace sales
