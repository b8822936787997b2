/*
 * Builds the ticket in print order. The title and captions go straight into the result, while the
 * rows go through Filas, which appends to the five lists together. FilasTicketWin creates the
 * result and passes it along: heading texts, sale lines, total, tendered amounts, tax breakdown
 * and closing rows. The row helpers only append, so the order of the calls is the order on paper.
 * A sale without lines stops after the heading texts.
 */
#include "sales/filasticketwin.h"

#include "datamodel/opciones.h"
#include "datamodel/preciolinea.h"
#include "platform/qt/reportformat.h"
#include "sales/cupondescuento.h"

namespace sales {

namespace {

const QString kBlanco = QStringLiteral(" ");

QString n(const char* patron, double valor) { return report::formatSpec(QString::fromLatin1(patron), valor); }

// The postal code in five characters: a code of four digits gets one leading zero, any
// other is right-aligned with blanks.
QString codigoPostal(std::int64_t cp)
{
    // 8001 gives "08001" and 28013 stays as it is, while 0 gives four blanks and "0".
    const QString t = QString::number(cp);
    if (cp >= 1000 && cp <= 9999) return u'0' + t;
    return t.rightJustified(5);
}

char posicion(const std::string& opciones, datamodel::Opcion o) { return datamodel::TOpciones(opciones).En(o); }

// The value of a tender box as typed ("," or "." before the decimals); 0 when it is not a
// number.
double valorTecleado(const QString& texto)
{
    // "12,50" becomes "12.50" and reads as 12.5. An empty box does not parse and gives 0, which
    // entrega treats as nothing tendered.
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

class Filas {
public:
    explicit Filas(TFilasTicketWin& f) : f_(f) {}
    // One call adds one entry to each list, blank or not, so index i is the same printed row in
    // all five.
    void fila(const QString& c1, const QString& c2, const QString& c3, const QString& c4, const QString& estilo)
    {
        f_.columna1 << c1;
        f_.columna2 << c2;
        f_.columna3 << c3;
        f_.columna4 << c4;
        f_.estilos << estilo;
    }
    // A text across the band: a blank in each value column.
    void texto(const QString& t, const QString& estilo) { fila(t, kBlanco, kBlanco, kBlanco, estilo); }
    void blanco() { texto(kBlanco, QStringLiteral("0")); }

private:
    TFilasTicketWin& f_;
};

void titulo(const TDatosTicketWin& d, TFilasTicketWin& f)
{
    f.titulo = d.credito ? QStringLiteral("Fact. Simplificada") : QStringLiteral("Factura Simplificada");
    f.cabecera[0] = d.empresa.trimmed();
    f.cabecera[1] = d.domicilio.trimmed();
    f.cabecera[2] = QStringLiteral("CIF : ") + d.cif.trimmed();
    f.cabecera[3] = QStringLiteral("CP. : ") + codigoPostal(d.codPostal) + u' ' + d.provincia.trimmed();
    const QString fax = QString::number(d.fax);
    f.cabecera[4] = QStringLiteral("TLF.: ") + QString::number(d.telefono);
    // A fax of 0 means there is none, and the separator is left out with it.
    if (d.fax != 0) f.cabecera[4] += QStringLiteral(" / ") + fax;
    f.cabecera[5] = QStringLiteral("Fact. Simplificada Nº ") + d.serie + u'-' + d.cAlbaran;
    f.cabecera[6] = d.fecha + QStringLiteral("   ") + d.hora;
    f.cabecera[7] = d.credito ? QStringLiteral("CLIENTE : ") + d.cliente.trimmed() : QString();
}

void lineas(const TDatosTicketWin& d, Filas& r)
{
    // Mode "C" prints the gross figures, pvp and importe; any other mode prints pvpn and importen.
    // Price and amount must come from the same pair.
    const bool bruto = d.modoPrecios == "C";
    for (const TLineaTicketWin& l : d.lineas) {
        const double precio = bruto ? l.pvp : l.pvpn;
        // A gross price keeps its third decimal when it has one, so that it multiplies out.
        const char* formato = bruto && datamodel::DecimalesPrecio(precio) == 2 ? "%7.2n" : "%8.3n";
        // The unit price shown already has the discount taken off. With a price of 10 and dtoEu
        // 1.5 this row shows 8.5, and the extra row below it shows 10. The format is chosen from
        // the price before discount, so both rows have the same number of decimals.
        r.fila(l.descripcion, n("%7.2n", l.cantidad), n(formato, precio - l.dtoEu),
               n("%7.2n", bruto ? l.importe : l.importen), QStringLiteral("0"));
        // Every discounted line, whatever the discount setting says.
        if (l.dtoEu != 0)
            r.fila(QStringLiteral("       PRECIO SIN DTO"), QString(), n(formato, precio), QString(), QString());
    }
}

void entrega(const TEntregaTicketWin& e, Filas& r)
{
    const QString texto = e.texto.trimmed();
    // The value is parsed only to drop empty and zero tenders; what prints is the text as typed,
    // right-aligned to 15 characters.
    if (texto.isEmpty() || valorTecleado(texto) == 0) return;
    const QString importe = texto.rightJustified(15);
    if (e.fcobro == 0) r.texto(QStringLiteral("EFECTIVO : ") + importe, QStringLiteral("3"));
    else if (e.metodoHallado) r.texto(e.metodo.trimmed() + QStringLiteral(" : ") + importe, QStringLiteral("3"));
    else r.texto(kBlanco, QStringLiteral("3"));
}

void pago(const TDatosTicketWin& d, Filas& r)
{
    // Only the sale being entered has its tendered amounts and change on the screen.
    if (!d.conPago) return;
    entrega(d.entrega, r);
    entrega(d.entrega1, r);
    if (!d.cambio.trimmed().isEmpty())
        r.texto(QStringLiteral("DEVOLUCIÓN : ") + d.cambio.trimmed().rightJustified(15), QStringLiteral("3"));
}

void impuestos(const TDatosTicketWin& d, Filas& r)
{
    // Only an 'S' in this option prints the breakdown; any other value leaves out the blank row
    // and headings too.
    if (posicion(d.opciones, datamodel::Opcion::DesgloseIva) != 'S') return;
    r.blanco();
    r.texto(QStringLiteral("DESGLOSE"), QStringLiteral("1"));
    const QString columnas = QStringLiteral("      Base Imp.     Cuota");
    switch (posicion(d.opciones, datamodel::Opcion::Impuesto)) {
    case 'P': r.texto(QStringLiteral("IVA %") + columnas, QStringLiteral("1")); break;
    case 'I': r.texto(QStringLiteral("IGIC %") + columnas, QStringLiteral("1")); break;
    case 'C': r.texto(QStringLiteral("IPSI %") + columnas, QStringLiteral("1")); break;
    case 'N': r.texto(QStringLiteral("     ") + columnas, QStringLiteral("1")); break;
    // Another code prints no column heading, but the rate rows below still follow.
    default: break;
    }
    // The rate, base and tax of one index belong together. A stored rate of 210000 prints as 21
    // percent. A rate with no net amount is skipped, while a negative one still prints.
    for (std::size_t s = 0; s < 4; ++s)
        if (d.netos[s] != 0)
            r.texto(n("%4.2n", static_cast<double>(d.tiposIva[s]) / 10000.0) + QString(9, u' ') + n("%7.2n", d.netos[s]) +
                        QString(8, u' ') + n("%7.2n", d.ivas[s]),
                    QStringLiteral("1"));
}

void pie(const TDatosTicketWin& d, Filas& r)
{
    r.blanco();
    for (const QString& t : d.finales)
        if (!t.trimmed().isEmpty()) r.texto(t, QStringLiteral("4"));
    r.blanco();
    QString atendio;
    // Operators count from 1 and the array from 0, so operator 1 reads empleados[0]. The range
    // check guards that index; outside 1 to 20 no name is read.
    if (d.operador >= 1 && d.operador <= 20) {
        const QString nombre = d.empleados[static_cast<std::size_t>(d.operador - 1)].trimmed();
        if (!nombre.isEmpty()) atendio = QStringLiteral("LE ATENDIÓ ") + nombre;
    }
    // Added even when there is no name, so the row count here does not depend on the operator.
    r.fila(atendio, kBlanco, kBlanco, kBlanco, QStringLiteral("4"));
    if (CuponDebido(d.modoPuntos, d.total, d.eurosPorTramo)) {
        r.texto(kBlanco, QStringLiteral("4"));
        r.texto(QString(25, u'*'), QStringLiteral("4"));
        r.texto(QString::fromStdString(TextoCuponWin(d.puntosPorTramo)), QStringLiteral("4"));
        r.texto(QStringLiteral("VALIDEZ ") + d.diasValidezVale + QStringLiteral(" DIAS."), QStringLiteral("4"));
    }
}

}  // namespace

TFilasTicketWin FilasTicketWin(const TDatosTicketWin& d)
{
    TFilasTicketWin f;
    titulo(d, f);
    Filas r(f);
    bool cabeceras = false;
    for (const QString& c : d.cabeceras)
        if (!c.trimmed().isEmpty()) {
            r.texto(c, QStringLiteral("5"));
            cabeceras = true;
        }
    // Separates the heading texts from the sale lines, so it is left out when no heading text was
    // printed.
    if (cabeceras) r.blanco();
    // The title, captions and heading rows are already filled in here, so a caller must look at
    // imprimir, not at whether the lists are empty.
    if (d.lineas.empty()) return f;
    f.imprimir = true;
    lineas(d, r);
    r.blanco();
    r.blanco();
    r.texto(QStringLiteral("TOTAL  : ") + n("%7.2n", d.total), QStringLiteral("2"));
    r.blanco();
    r.texto(QStringLiteral("IMPUESTOS INCLUIDOS"), QStringLiteral("4"));
    r.blanco();
    pago(d, r);
    impuestos(d, r);
    pie(d, r);
    return f;
}

}  // namespace sales
