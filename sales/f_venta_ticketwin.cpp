// The sale ticket of both sale screens on a Windows ticket printer ("USB" as the ticket
// port): the shown sale read into the row builder, its rows handed to the 76 mm sale ticket
// layout and printed straight on the ticket printer.
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "datamodel/udatos.h"
#include "documents/prn_tk_varios2.h"
#include "engine/udvfds.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/qt/reportformat.h"
#include "sales/f_venta.h"
#include "sales/filasticketwin.h"
#include "sales/impresionticketwin.h"
#include "shell/fmenu.h"
#include "shell/menustate.h"

namespace sales::forms {

namespace {

// Database fields hold text in the Windows code page, so it is converted to UTF-8 before it
// becomes a QString. Settings already hold UTF-8 and go through ajuste instead; mixing the two up
// would spoil accented letters.
QString texto(engine::TDvDbf& t, const char* nombre)
{
    return QString::fromStdString(platform::ansiToUtf8(t.FieldByName(nombre).AsString()));
}
QString ajuste(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The program folder comes from the main form while there is one, otherwise from the application
// folder in the settings.
documents::TEntorno TfVenta::EntornoTicket() const
{
    return {menu_, QString::fromStdString(shell::fMenu ? shell::fMenu->CarpetaPrograma : menu_.DirAplicacion)};
}

// Finds the work year's record in TB_CONTROL and leaves the table standing on it, so a caller may
// read the shop's fields straight after a true. A closed table gives false without a search.
bool TfVenta::ControlDelAno()
{
    engine::TDvDbf& control = dm_.TB_CONTROL;
    return control.Active() && control.FindExact(std::to_string(menu_.AnoTrabajo));
}

// Takes three names: the edit box on the screen, the header field with the stored amount, and the
// header field with the payment method's code. The typed text is passed on as it stands; only the
// stored amount is formatted.
TEntregaTicketWin TfVenta::EntregaWin(const char* caja, const char* importe, const char* metodo)
{
    TEntregaTicketWin e;
    // The box as typed while the payment panel has it; otherwise the amount it left stored.
    if (const auto* ed = findChild<QLineEdit*>(QString::fromLatin1(caja))) e.texto = ed->text();
    else e.texto = report::formatMask(cab_.FieldByName(importe).AsFloat(), QStringLiteral("0.00"));
    e.fcobro = cab_.FieldByName(metodo).AsInteger();
    engine::TDvDbf& fpagos = dm_.TB_FPAGOS;
    // Code 0 is never looked up. With no match, or with the table closed, the code still goes to
    // the ticket data but without a method name.
    if (e.fcobro != 0 && fpagos.Active() && fpagos.FindExact(std::to_string(e.fcobro))) {
        e.metodoHallado = true;
        e.metodo = texto(fpagos, "FPAGO");
    }
    return e;
}

// Gathers settings, shop, header, payment and lines into d. On false the settings are already in d
// but nothing else is, so the caller must drop it.
bool TfVenta::DatosTicketWin(TDatosTicketWin& d)
{
    d.credito = !tipo_.EsContado();
    d.serie = ajuste(d.credito ? menu_.SerieFA : menu_.SerieFS);
    d.opciones = menu_.OpcionesGenerales.Texto();
    d.modoPrecios = menu_.ModoPrecios;
    d.modoPuntos = menu_.ModoPuntos;
    d.puntosPorTramo = menu_.PuntosPorTramo;
    d.eurosPorTramo = menu_.EurosPorTramo;
    d.diasValidezVale = ajuste(menu_.DiasValidezVale);
    d.tiposIva = menu_.TiposIva;
    for (std::size_t i = 0; i < d.cabeceras.size(); ++i) d.cabeceras[i] = ajuste(menu_.CabecerasTicket[i]);
    for (std::size_t i = 0; i < d.finales.size(); ++i) d.finales[i] = ajuste(menu_.FinalesTicket[i]);

    // Has to come before the control fields are read: it is what puts the table on the right year.
    if (!ControlDelAno()) return false;
    engine::TDvDbf& control = dm_.TB_CONTROL;
    d.empresa = texto(control, "EMPRESA");
    d.domicilio = texto(control, "DOMICILIO");
    d.provincia = texto(control, "PROVINCIA");
    d.cif = texto(control, "CIF");
    d.codPostal = control.FieldByName("COD_POSTAL").AsInteger();
    d.telefono = control.FieldByName("TELEFONO").AsInteger();
    d.fax = control.FieldByName("FAX").AsInteger();
    // The array counts from 0 and the fields from 1, so empleados[0] is read from EMP1.
    for (std::size_t i = 0; i < d.empleados.size(); ++i)
        d.empleados[i] = texto(control, ("EMP" + std::to_string(i + 1)).c_str());

    d.cAlbaran = texto(cab_, "C_ALBARAN");
    d.fecha = QString::fromStdString(platform::formatDateTime("dd/mm/yyyy", cab_.FieldByName("FECHA").AsDateTime()));
    d.hora = texto(cab_, "HORA");
    if (d.credito) d.cliente = texto(cab_, "D_NOMBRE");
    d.operador = static_cast<int>(cab_.FieldByName("OPERADOR").AsInteger());
    d.total = cab_.FieldByName("TOTAL_EU").AsFloat();
    for (std::size_t n = 0; n < 4; ++n) {
        d.netos[n] = cab_.FieldByName(("NETO" + std::to_string(n + 1) + "_EU").c_str()).AsFloat();
        d.ivas[n] = cab_.FieldByName(("IVA" + std::to_string(n + 1) + "_EU").c_str()).AsFloat();
    }
    // The tendered amounts and the change belong to the sale being entered, not to an older
    // sale shown again.
    d.conPago = cab_.FieldByName("N_ALBARAN").AsInteger() == ventaEnCurso_;
    // For any other sale the boxes and the change label would still show the amounts of the sale
    // being entered, so they are not read at all.
    if (d.conPago) {
        d.entrega = EntregaWin("entrega", "ENTREGA", "FCOBRO");
        d.entrega1 = EntregaWin("entrega1", "ENTREGA1", "FCOBRO1");
        // A missing or blank label falls back to importeCambio_, kept in ten-thousandths: 25000
        // becomes 2.5 and is formatted with two decimals.
        if (const auto* cambio = findChild<QLabel*>(QStringLiteral("cambio")); cambio && !cambio->text().trimmed().isEmpty())
            d.cambio = cambio->text();
        else d.cambio = report::formatMask(static_cast<double>(importeCambio_) / 10000.0, QStringLiteral("0.00"));
    }

    FiltroDetalles();
    // The callback reads det_ at its current record and appends, so d must arrive with no lines,
    // as TicketWin passes it.
    RecorrerLineas([&] {
        TLineaTicketWin l;
        l.descripcion = texto(det_, "DESCRIPCIO");
        l.cantidad = det_.FieldByName("CANTIDAD").AsFloat();
        l.pvp = det_.FieldByName("PVP").AsFloat();
        l.pvpn = det_.FieldByName("PVPN").AsFloat();
        l.dtoEu = det_.FieldByName("DTO_EU").AsFloat();
        l.importe = det_.FieldByName("IMPORTE").AsFloat();
        l.importen = det_.FieldByName("IMPORTEN").AsFloat();
        d.lineas.push_back(l);
    });
    return true;
}

// Reads, builds the rows, fills the layout and prints, stopping at the first stage that yields
// nothing.
void TfVenta::TicketWin()
{
    TDatosTicketWin d;
    // Starts false so that a read broken off by an error counts as no data, and a half-filled d
    // never reaches the row builder.
    bool datos = false;
    platform::guarded([&] { datos = DatosTicketWin(d); });
    if (!datos) return;
    const TFilasTicketWin f = FilasTicketWin(d);
    // A sale without lines prints nothing.
    if (!f.imprimir) return;
    // Declared outside the guarded block because printing happens after it. If the layout can't be
    // constructed the pointer stays null and nothing is printed.
    std::unique_ptr<documents::forms::TPRN_TICKET_VARIOS2> t;
    platform::guarded([&] {
        t = std::make_unique<documents::forms::TPRN_TICKET_VARIOS2>(EntornoTicket());
        t->LineaActual = 0;
        t->title = f.titulo;
        // Heading i goes to label i, so the row builder must not give more headings than the
        // layout has labels.
        for (std::size_t i = 0; i < f.cabecera.size(); ++i) t->lb_cab[i]->caption = f.cabecera[i];
        t->ListaArticulos = f.columna1;
        t->ListaCantidades = f.columna2;
        t->ListaPrecios = f.columna3;
        t->ListaTotales = f.columna4;
        t->ListaEstilos = f.estilos;
    });
    if (t) ImprimirTicketWin(*t);
}

}  // namespace sales::forms
