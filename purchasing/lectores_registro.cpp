/*
 * Connects the import form to the readers: each is registered under a name with a function that
 * runs it on the form's file. They all go through one path, which gathers the settings, reads and
 * checks the file, writes the rows to the form's work table and shows the deliveries found. The
 * readers that take lines are first wrapped to take a path, so that path handles a single kind of
 * function.
 */
#include "purchasing/lectores_registro.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "datamodel/udatos.h"
#include "masters/menu.h"
#include "platform/core/values.h"
#include "purchasing/cargamayorista.h"
#include "purchasing/f_ayala.h"
#include "purchasing/lectoralsara.h"
#include "purchasing/lectorcashbarea.h"
#include "purchasing/lectorcovaldroper.h"
#include "purchasing/lectoresayala.h"
#include "purchasing/lectoresgda.h"
#include "purchasing/lectorpropio.h"
#include "purchasing/lectorvidal.h"
#include "purchasing/textomayorista.h"

namespace purchasing::forms {

namespace {

using Analisis = std::function<LecturaMayorista(const std::string& ruta, const AjustesLectura&)>;
using DeLineas = LecturaMayorista (*)(const std::vector<std::string>&, const AjustesLectura&);

// How often the progress text is redrawn: each row would cost more than the row itself.
constexpr std::size_t kCadaFilas = 200;

// Gathered anew for each reading, so a change of tax types, surcharge, working date or profit
// counts from the next file on. A profit text that is not a whole number becomes 0.
AjustesLectura ajustes(const Tf_ayala& f)
{
    const shell::TMenuState& m = masters::Menu();
    AjustesLectura a;
    a.tiposIva = m.TiposIva;
    a.recargo = m.AplicaRecargo == "S";
    int y = 0, mo = 0, d = 0;
    platform::decodeDate(m.FechaTrabajo, y, mo, d);
    char fecha[16];
    std::snprintf(fecha, sizeof fecha, "%02d/%02d/%04d", d, mo, y);
    a.fechaTrabajo = fecha;
    a.beneficio = f.beneficio->text().trimmed().toInt();
    return a;
}

// The reading itself carries the choice of wording, as LeerCaroRuiz does with AlbaranesAcento; the
// text for UnAlbaran is fixed and ignores n.
QString textoRecuento(TextoRecuento t, std::size_t n)
{
    switch (t) {
    case TextoRecuento::AlbaranesAcento: return QStringLiteral("Este pedido contiene %1 albarán/es").arg(n);
    case TextoRecuento::UnAlbaran: return QStringLiteral("Este pedido contiene 1 albaran/es");
    case TextoRecuento::Albaranes: break;
    }
    return QString::fromStdString(TextoAlbaranes(n));
}

// Every reader: the whole file read and checked first (a refusal leaves the work table as
// it was), then its rows written in one go.
void leer(Tf_ayala& f, const Analisis& analizar, bool porRegistro)
{
    const AjustesLectura a = ajustes(f);
    const QString ruta = f.Edit1->text().trimmed();
    const LecturaMayorista lectura = analizar(ruta.toStdString(), a);
    // A file without one delivery line is no delivery: refused before the review opens, so
    // it can never be booked as an empty purchase said to be done.
    if (lectura.filas.empty()) throw FicheroRechazado(SinLineasDeAlbaran(lectura, ruta.toStdString()));
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    QLabel* progreso = f.lb_progreso;
    const QString nombre = ruta.section(QLatin1Char('/'), -1);
    progreso->show();
    DestinoLectura destino{
        f.F_Des_det, dm.TB_REFERENCIA, dm.TB_ARTICULOS, [&f] { f.AbrirDetalle(); },
        [&](std::size_t i, std::size_t n) {
            // With 450 rows the text is redrawn at rows 1, 201, 401 and 450.
            if (i % kCadaFilas != 1 && i != n) return;
            progreso->setText(porRegistro
                                  ? QStringLiteral("Procesando la Información del Fichero : %1/ %2").arg(nombre).arg(i)
                                  : QStringLiteral("Procesando la Información del Fichero : %1 de %2").arg(i).arg(n));
            // Paints at once: a plain update would wait for the event loop, which does not run
            // while the rows are written.
            progreso->repaint();
        }};
    // Set only once the file has been accepted, so a refused file leaves the form's earlier date
    // alone.
    f.FechaFichero = QString::fromStdString(lectura.fecha);
    const ListaAlbaranes lista = EscribirLectura(lectura, a.beneficio, destino);
    progreso->hide();
    f.MostrarAlbaranes(lista, textoRecuento(lectura.recuento, lista.Textos().size()));
}

Analisis deTexto(DeLineas leerLineas)
{
    return [leerLineas](const std::string& ruta, const AjustesLectura& a) { return leerLineas(LineasFichero(ruta), a); };
}

}  // namespace

void RegistrarLectores()
{
    const std::pair<const char*, DeLineas> texto[] = {
        {"LeerAyala", LeerAyala},       {"LeerCashBarea", LeerCashBarea},         {"LeerGDA", LeerGDA},
        {"LeerCsvGDA", LeerCsvGDA},     {"LeerCovaldroper", LeerCovaldroper},     {"LeerVidal", LeerVidal},
        {"LeerCaroRuiz", LeerCaroRuiz}, {"LeerRamirezSantos", LeerRamirezSantos},
    };
    for (const auto& [nombre, lector] : texto) {
        const Analisis analizar = deTexto(lector);
        // The reader is captured by copy because the form keeps the function after this loop and
        // its table are gone.
        Tf_ayala::RegistrarLector(nombre, [analizar](Tf_ayala& f) { leer(f, analizar, false); });
    }
    Tf_ayala::RegistrarLector("LeerFicheroPropio", [](Tf_ayala& f) { leer(f, LeerFicheroPropio, true); });
    Tf_ayala::RegistrarLector("LeerAlsara", [](Tf_ayala& f) {
        // The wrapper supplies the two arguments an Analisis takes; the default of the third
        // parameter does not carry over when the function itself is converted.
        leer(
            f, [](const std::string& ruta, const AjustesLectura& a) { return LeerFicheroAlsara(ruta, a); }, false);
    });
}

}  // namespace purchasing::forms
