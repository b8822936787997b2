/*
 * Lays out the header and data blocks of a printed document and fills in what is known just before
 * printing. PonerCabecera is run for each header band and returns pointers to its logo and date
 * label, which it leaves without content. PrepararDocumento fills both through those pointers
 * without testing them for null, so both headers must be built before it is called.
 */
#include "documents/cabeceradocumento.h"

#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "shell/menustate.h"

namespace documents {

MarcasCabecera PonerCabecera(report::Band& b, const CabeceraDocumento& c, report::RecordSource* documento,
                             const QString& sufijo, double yNumero, double yColumnas)
{
    MarcasCabecera marcas;
    marcas.logo = &b.add<report::ImageElement>(QStringLiteral("QRImage") + sufijo, 0, 0, 50, 20);
    Negrita(b.add<report::Label>(QStringLiteral("QRTitulo") + sufijo, 60, 2, 80, 8, c.titulo), 16).align =
        report::Align::Center;
    Negrita(b.add<report::Label>(QString::fromLatin1(c.nombreEtiqueta) + sufijo, 0, yNumero, c.anchoEtiqueta, 5, c.etiqueta),
            10);
    // The number starts where its caption ends: a caption 30 wide puts the field at x = 30.
    Negrita(b.add<report::DataField>(QString::fromLatin1(c.nombreNumero) + sufijo, c.anchoEtiqueta, yNumero, c.anchoNumero,
                                     5, documento, c.campoNumero),
            10);
    marcas.fecha = &b.add<report::Label>(QStringLiteral("QRFecha") + sufijo, c.xFecha, yNumero, c.anchoFecha, 5, QString());
    Negrita(b.add<report::SystemData>(QStringLiteral("QRPagina") + sufijo, 165, yNumero, c.anchoPagina, 5,
                                      report::SystemData::PageNumber, QStringLiteral("Pagina ")),
            9)
        .align = report::Align::Right;
    for (const ColumnaDocumento& columna : c.columnas) {
        auto& l = Negrita(b.add<report::Label>(QString::fromLatin1(columna.nombre) + sufijo, columna.x, yColumnas,
                                               columna.ancho, 5, columna.texto),
                          10);
        // A column that is not printed is still added, only disabled, so its element exists under
        // its name and the other columns keep their places.
        l.enabled = columna.imprime;
        if (columna.derecha) l.align = report::Align::Right;
    }
    // The titles are 5 high, so the rule leaves a gap of 0.5: titles at 30 end at 35 and the rule
    // lies at 35.5.
    b.add<report::Shape>(QStringLiteral("QRLinea") + sufijo, 0, yColumnas + 5.5, c.anchoLinea, 0.5,
                         report::Shape::HorizontalLine);
    return marcas;
}

void PonerDato(report::Band& b, report::RecordSource* fuente, const char* campo, double x, double y, double ancho)
{
    // The name joins the field and x, so NOMBRE at x = 24 becomes "Dato_NOMBRE_24"; y takes no
    // part in it.
    b.add<report::DataField>(QStringLiteral("Dato_%1_%2").arg(QLatin1String(campo)).arg(x), x, y, ancho, 4.5, fuente,
                             QString::fromLatin1(campo));
}

void PonerBloque(report::Band& b, report::RecordSource* fuente, std::span<const FilaDatos> filas, double x, double y,
                 double ancho, double anchoSegundo)
{
    for (const FilaDatos& fila : filas) {
        PonerDato(b, fuente, fila.campo, x, y, fila.segundo ? 22 : ancho);
        // The first field of a pair is 22 wide and the second starts at x + 24, which leaves 2
        // between them.
        if (fila.segundo) PonerDato(b, fuente, fila.segundo, x + 24, y, anchoSegundo);
        y += 5;
    }
}

void PrepararDocumento(report::Report& r, const shell::TMenuState& menu, const report::RecordSource* control,
                       const report::RecordSource* documento, const MarcasCabecera& titulo, const MarcasCabecera& pagina,
                       report::ImageElement& cif)
{
    const QString carpeta = QString::fromStdString(menu.DirAplicacion);
    for (report::ImageElement* logo : {titulo.logo, pagina.logo})
        CargarImagen(*logo, carpeta, QStringLiteral("vendaro.jpg"));
    CargarImagen(cif, carpeta, QStringLiteral("ven_cif.jpg"));
    // Worked out once, so the title and the later pages carry the same text.
    const QString fecha = LineaFecha(control, documento);
    titulo.fecha->caption = fecha;
    pagina.fecha->caption = fecha;
    AsignarImpresora(r, menu.IdxImpresoraFactura);
}

}  // namespace documents
