#include "documents/impresionfactura.h"
#include "datamodel/opciones.h"

#include <QCheckBox>
#include <QWidget>
#include <memory>
#include <utility>

#include "datamodel/_func3.h"
#include "datamodel/fo_impre.h"
#include "datamodel/qrprev.h"
#include "datamodel/udatos.h"
#include "documents/eleccionfactura.h"
#include "documents/entorno.h"
#include "documents/impresora.h"
#include "documents/prn_f_cdto.h"
#include "documents/prn_f_cdto_a5.h"
#include "documents/prn_f_cdto_folio.h"
#include "documents/prn_f_cdto_tarv.h"
#include "documents/prn_f_ctdo.h"
#include "documents/prn_f_ctdo_a5.h"
#include "documents/prn_f_ctdo_folio.h"
#include "documents/prn_f_ctdo_tarv.h"
#include "documents/tablasformulario.h"
#include "platform/core/exceptions.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/reportdataset.h"

namespace documents {
namespace {

SalidaDirecta& Salida()
{
    static SalidaDirecta salida;
    return salida;
}

// The tables of one kind of invoice and the tag that keeps an invoice's notes together.
struct TTablasFactura {
    engine::TDvDbf& facturas;
    engine::TDvDbf& notas;
    engine::TDvDbf& lineas;
    const char* tagNotas;
    QString nombreFacturas, nombreNotas, nombreLineas;
};

TTablasFactura Tablas(datamodel::TDM_TABLAS& dm, ClaseFactura clase)
{
    if (clase == ClaseFactura::Albaranes)
        return {dm.TB_FAC_CDTO,
                dm.TB_CDTO_CAB,
                dm.TB_CDTO_DET,
                "DATOS_5",
                QStringLiteral("TB_FAC_CDTO"),
                QStringLiteral("TB_CDTO_CAB"),
                QStringLiteral("TB_CDTO_DET")};
    return {dm.TB_FAC_CTDO,
            dm.TB_CTDO_CAB,
            dm.TB_CTDO_DET,
            "DATOS_4",
            QStringLiteral("TB_FAC_CTDO"),
            QStringLiteral("TB_CTDO_CAB"),
            QStringLiteral("TB_CTDO_DET")};
}

// The detail link: the line table holds the lines of the current note only. The line
// table's key starts with the note's number, so a seek and a WHILE range on it do.
void FiltroDetalles(engine::TDvDbf& notas, engine::TDvDbf& lineas)
{
    if (!lineas.Active() || !notas.Active()) return;
    lineas.DisableControls();
    try {
        if (lineas.RecCount() > 0) {
            lineas.SetWhileTo("");
            const std::string clave = notas.FieldAsKey("C_ALBARAN");
            lineas.Find(clave);
            lineas.SetWhileTo("N_albaran==\"" + clave + "\"");
        }
    } catch (...) {
        lineas.EnableControls();
        throw;
    }
    lineas.EnableControls();
}

// The invoice's notes, as the invoicing form's note list shows them; the form does it
// through its own link on the invoice table, which runs again here. Without a form (a sale
// screen printing at once) the command limits the notes itself the same way.
void NotasDeFactura(TTablasFactura& t)
{
    if (t.facturas.HasScrollLink()) {
        t.facturas.SyncCursor();
        return;
    }
    if (!t.notas.Active()) return;
    t.notas.DisableControls();
    try {
        t.notas.SetWhileTo("");
        t.notas.SetOrderToTag(t.tagNotas);
        const std::string clave = t.facturas.FieldAsKey("C_FACTURA");
        t.notas.Find(clave);
        t.notas.SetWhileTo("Factura==\"" + clave + "\"");
    } catch (...) {
        t.notas.EnableControls();
        throw;
    }
    t.notas.EnableControls();
}

// The line table and the company record ready, and the notes followed by their lines; they
// stay so until the invoicing form closes the tables.
void PrepararFuentes(TTablasFactura& t, datamodel::TDM_TABLAS& dm, int ano)
{
    forms::AbrirOculta(t.lineas);
    if (t.lineas.CurrentTag().empty()) t.lineas.SetOrderToTag("DATOS_1");
    forms::AbrirOculta(dm.TB_CONTROL);
    dm.TB_CONTROL.FindExact(std::to_string(ano));
    engine::TDvDbf* notas = &t.notas;
    engine::TDvDbf* lineas = &t.lineas;
    t.notas.SetScrollLink([notas, lineas] { FiltroDetalles(*notas, *lineas); });
}

// The options dialog; false when the user left it (Esc, Alt+F4, its close button).
bool PedirOpciones(TAjustesImpresion& a, QWidget* padre)
{
    datamodel::forms::TO_IMPRE dialogo(padre);
    dialogo.setItems({QStringLiteral("Detalles Valorados"), QStringLiteral("Detalles SIN Valorar"),
                      QStringLiteral("Sin desglosar Ventas")});
    dialogo.setItemIndex(0);
    dialogo.I_Netos->setChecked(false);
    if (dialogo.exec() != QDialog::Accepted) return false;
    a.OpcionImpresion = dialogo.itemIndex() < 0 ? 0 : dialogo.itemIndex();
    a.DesglosarImpuestos = dialogo.Desglosar->isChecked();
    a.ImprimirNetos = dialogo.I_Netos->isChecked();
    return true;
}

// One layout of the family with the way it takes its settable parts.
struct TDiseno {
    std::unique_ptr<report::Report> informe;
    std::function<void(const forms::TPartesFactura&)> ajustar;
};

template <class T> TDiseno Crear(const TFuentesFactura& f, TEntorno e)
{
    auto r = std::make_unique<T>(f, e);
    T* p = r.get();
    return {std::move(r), [p](const forms::TPartesFactura& partes) { p->Ajustar(partes); }};
}

TDiseno CrearDiseno(DisenoFactura d, ClaseFactura clase, const TFuentesFactura& f, TEntorno e)
{
    using namespace forms;
    const bool albaranes = clase == ClaseFactura::Albaranes;
    switch (d) {
    case DisenoFactura::A4: return albaranes ? Crear<Tprn_f_cdto>(f, e) : Crear<Tprn_f_Ctdo>(f, e);
    case DisenoFactura::Carta: return albaranes ? Crear<Tprn_f_cdto_folio>(f, e) : Crear<Tprn_f_Ctdo_folio>(f, e);
    case DisenoFactura::Preimpresa: return albaranes ? Crear<Tprn_f_Cdto_tarven>(f, e) : Crear<Tprn_f_Ctdo_tarven>(f, e);
    case DisenoFactura::A5: return albaranes ? Crear<Tprn_f_cdto_a5>(f, e) : Crear<Tprn_f_Ctdo_a5>(f, e);
    case DisenoFactura::Ninguno: break;
    }
    return {};
}

forms::TPartesFactura Partes(const TAjustesImpresion& a, const shell::TMenuState& menu, double total)
{
    forms::TPartesFactura p;
    p.titulo = total < 0 ? QStringLiteral("Factura Rectificativa") : QStringLiteral("Factura");
    p.cantidadConDecimales = menu.OpcionesGenerales.En(datamodel::Opcion::DecimalesCantidad) == 'S';
    p.preciosConImpuesto = menu.ModoPrecios == "C" && !a.ImprimirNetos;
    p.opcionImpresion = a.OpcionImpresion;
    p.desglosar = a.DesglosarImpuestos;
    return p;
}

bool Imprimir(report::Report& r)
{
    QString error;
    const bool hecho = Salida() ? Salida()(r, &error) : r.print(&error);
    if (!hecho)
        platform::qt::MD()->MessageDlg(QStringLiteral("No se puede Imprimir : \r") + error, platform::qt::mtError,
                                       platform::qt::mbOK);
    return hecho;
}

// Steps from the options on: the layout chosen, set up, prepared, previewed or printed.
// False when nothing went to the printer or the preview.
bool ImprimirEnDiseno(TTablasFactura& t, ClaseFactura clase, const TPeticionFactura& peticion)
{
    datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
    const TEntorno entorno = EntornoDelMenu();
    const shell::TMenuState& menu = entorno.menu;
    TAjustesImpresion& ajustes = AjustesImpresion(clase);
    if (peticion.directa) {
        ajustes.OpcionImpresion = 0;
        ajustes.DesglosarImpuestos = true;
        ajustes.ImprimirNetos = true;
    } else if (!PedirOpciones(ajustes, peticion.padre)) {
        return false;
    }
    const DisenoFactura diseno = ElegirDisenoFactura(menu.VarianteTerminal, menu.TipoPapel);
    if (diseno == DisenoFactura::Ninguno) {
        // Nothing fits these settings: the user hears so instead of a print that never comes.
        platform::qt::MD()->MessageDlg(QString::fromStdString(TextoSinDisenoFactura(menu.VarianteTerminal, menu.TipoPapel)),
                                       platform::qt::mtError, platform::qt::mbOK);
        return false;
    }
    PrepararFuentes(t, dm, menu.AnoTrabajo);
    report::DataSetSource notas(t.notas, t.nombreNotas), lineas(t.lineas, t.nombreLineas),
        factura(t.facturas, t.nombreFacturas), clientes(dm.TB_CLIENTES, QStringLiteral("TB_CLIENTES")),
        control(dm.TB_CONTROL, QStringLiteral("TB_CONTROL"));
    const TFuentesFactura fuentes{&notas, &lineas, &factura, &clientes, &control};
    TDiseno d = CrearDiseno(diseno, clase, fuentes, entorno);
    if (diseno == DisenoFactura::A4 || diseno == DisenoFactura::Carta)
        AsignarImpresora(*d.informe, menu.IdxImpresoraFactura);
    d.ajustar(Partes(ajustes, menu, t.facturas.FieldByName("TOTAL_EU").AsFloat()));
    ajustes.PaginasFactura = d.informe->prepare().pageCount();
    if (peticion.directa) return Imprimir(*d.informe);
    datamodel::forms::TQRStandardPreview::ShowModal(*d.informe, peticion.padre);
    return true;
}

// The form's print button, hidden while a command runs so that F11 cannot start another.
class BotonOculto {
public:
    explicit BotonOculto(QWidget* padre)
        : boton_(padre ? padre->findChild<QWidget*>(QStringLiteral("Btn_Imprimir")) : nullptr)
    {
        if (boton_ && boton_->isVisible()) boton_->setVisible(false);
        else boton_ = nullptr;
    }
    ~BotonOculto()
    {
        if (boton_) boton_->setVisible(true);
    }

private:
    QWidget* boton_;
};

}  // namespace

TAjustesImpresion& AjustesImpresion(ClaseFactura clase)
{
    static TAjustesImpresion albaranes, tickets;
    return clase == ClaseFactura::Albaranes ? albaranes : tickets;
}

void SetSalidaDirecta(SalidaDirecta salida) { Salida() = std::move(salida); }

namespace {

enum class Resultado { Impresa, SinNumero, Fallida };

Resultado ImprimirUna(const TPeticionFactura& peticion)
{
    if (!datamodel::DM_TABLAS) return Resultado::Fallida;
    TTablasFactura t = Tablas(*datamodel::DM_TABLAS, peticion.clase);
    if (!t.facturas.Active() || t.facturas.IsEmpty()) {
        platform::qt::MD()->MessageDlg(QStringLiteral("No se puede Imprimir : \rNo hay ninguna Factura en la tabla"),
                                       platform::qt::mtError, platform::qt::mbOK);
        return Resultado::Fallida;
    }
    // An invoice without a number (a blank field, which the engine reads as 0) prints nothing.
    platform::Field& numero = t.facturas.FieldByName("FACTURA");
    if (numero.IsNull() || AllTrim(numero.AsString()).empty() || numero.AsInteger() == 0) return Resultado::SinNumero;
    BotonOculto boton(peticion.padre);
    bool hecha = false;
    platform::guarded([&] {
        NotasDeFactura(t);
        hecha = ImprimirEnDiseno(t, peticion.clase, peticion);
    });
    return hecha ? Resultado::Impresa : Resultado::Fallida;
}

}  // namespace

void ImprimirFacturaActual(const TPeticionFactura& peticion) { ImprimirUna(peticion); }

int ImprimirLoteFacturas(QWidget* padre)
{
    if (!datamodel::DM_TABLAS) return 0;
    engine::TDvDbf& facturas = datamodel::DM_TABLAS->TB_FAC_CDTO;
    int impresas = 0;
    for (int pasada = 0; pasada < 15; ++pasada) {
        const Resultado r = ImprimirUna({ClaseFactura::Albaranes, {}, true, padre});
        // A print that failed has said why once; the batch does not say it again for each
        // invoice after it.
        if (r == Resultado::Fallida) break;
        if (r == Resultado::Impresa) ++impresas;
        // Past the last invoice the batch ends: a move that finds nothing would print the
        // last one again.
        facturas.Next();
        if (facturas.Eof()) break;
    }
    return impresas;
}

}  // namespace documents
