// The article form's rules as its boxes are left, and what accepting a record completes.
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "datamodel/cdbedit.h"
#include "datamodel/cedit.h"
#include "engine/udvfds.h"
#include "masters/ffarticulos.h"
#include "masters/menu.h"
#include "masters/precios.h"
#include "masters/ultimoarticulo.h"
#include "platform/core/fields.h"

namespace masters::forms {

using platform::Money;
using platform::qt::MD;

// Gate for the exit rules: they change fields, so the record must be in edit, and leaving the box
// must count as a move within the form.
bool TF_Articulos::regla() const { return Editando() && SalidaEnElFormulario(); }

Money TF_Articulos::valor(const char* field) const { return Money::fromDouble(Tabla().FieldByName(field).AsFloat()); }

void TF_Articulos::poner(const char* field, Money value) { Tabla().FieldByName(field).SetAsFloat(value.toDouble()); }

// Not a plain read: a blank type is written to the record as 1, so callers need the record in
// edit.
long long TF_Articulos::tipoIva()
{
    platform::Field& f = Tabla().FieldByName("IVA");
    if (f.IsNull() || QString::fromStdString(f.AsString()).trimmed().isEmpty()) f.SetAsInteger(1);
    return f.AsInteger();
}

void TF_Articulos::cajaEntrada(Box* box)
{
    if (!Editando()) return;
    // Remembers the amount on entering, for gemelo to tell on leaving whether it was changed.
    Protegido([&] { entrada_[box] = valor(box->DataField().c_str()); });
}

// Keeps a pair of amounts, with and without tax, in step: typed is the field of the box being left
// and twin is recomputed from it. toNet says that the typed amount includes tax, so the twin is
// found by taking it off; cost picks the cost rate instead of the plain tax.
void TF_Articulos::gemelo(Box* box, const char* typed, const char* twin, bool toNet, bool cost, bool skipUnchanged)
{
    if (!regla()) return;
    Protegido([&] {
        const long long tipo = tipoIva();
        // An emptied box counts as zero, and the twin follows it.
        if (box->text().trimmed().isEmpty()) poner(typed, Money());
        const Money v = valor(typed);
        const auto at = entrada_.find(box);
        // Passing through a box must not recompute its twin, which may have been set to an amount
        // of its own. Entered at 12.10 and left at 12.10, the box leaves a nonzero twin alone; a
        // zero twin is still filled in. The boxes that pass false recompute on leaving, changed or
        // not.
        if (skipUnchanged && at != entrada_.end() && at->second == v && valor(twin) != Money()) return;
        const Tasa rate = cost ? TasaCosto(tipo) : TasaIva(tipo);
        poner(twin, toNet ? SinImpuesto(v, rate) : ConImpuesto(v, rate));
    });
}

void TF_Articulos::IVAExit()
{
    if (!regla()) return;
    const QString typed = IVA->text().trimmed();
    bool ok = true;
    // A blank box means type 1; text that is not a number clears ok and is refused below like a 0
    // or a 5.
    const int tipo = typed.isEmpty() ? 1 : typed.toInt(&ok);
    if (!ok || tipo < 1 || tipo > 4) {
        Protegido([this] { Tabla().FieldByName("IVA").SetAsInteger(1); });
        MD()->MessageDlg(QStringLiteral("Valor Incorrecto:\rDebe seleccionar (1-4) para el tipo de iva."),
                         platform::qt::mtInformation, platform::qt::mbOK);
        IVA->setFocus();
        // The prices are left alone here. The focus is back in the box with 1 in the field, so
        // leaving it again recomputes them for that type.
        return;
    }
    Protegido([&] {
        Tabla().FieldByName("IVA").SetAsInteger(tipo);
        const Tasa rate = TasaIva(tipo);  // the tax alone, surcharge or not
        // The net cost and the gross price are the amounts kept; their twins are derived from them
        // under the new type.
        poner("COSTOI_EU", ConImpuesto(valor("COSTO_EU"), rate));
        poner("PVP_EU", SinImpuesto(valor("PVP0_EU"), rate));
    });
}

// Runs while browsing too, since it follows the text and touches no field. Half-typed or
// out-of-range text such as "12" or "7" blanks the label instead of showing a wrong rate.
void TF_Articulos::IVAChange()
{
    const QString t = IVA->text().trimmed();
    const bool valid = t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('4');
    lb_iva->setText(valid ? TextoTasa(TasaIva(t.toInt())) + QStringLiteral(" %") : QString());
}

void TF_Articulos::MargenExit()
{
    if (!regla()) return;
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText(QStringLiteral("0"));
    // Text that is not a whole number converts to 0, which leaves the prices as they are.
    const int margin = Edit1->text().trimmed().toInt();
    if (margin == 0) return;
    Protegido([&] {
        const Money costo = ConImpuesto(valor("COSTO_EU"), TasaIva(tipoIva()));
        poner("COSTOI_EU", costo);
        // The margin is applied as one more rate on top of the taxed cost, in Money's raw units:
        // 30 goes in as 300000. PVP_EU is not touched here; completar derives it from PVP0_EU.
        poner("PVP0_EU", ConImpuesto(costo, Money::fromRaw(static_cast<std::int64_t>(margin) * 10000)));
    });
}

void TF_Articulos::OF_FINALExit()
{
    if (!regla()) return;
    Protegido([&] {
        platform::Field& from = Tabla().FieldByName("OF_INICIO");
        platform::Field& to = Tabla().FieldByName("OF_FINAL");
        // The check needs both dates; equal ones pass, for an offer of a single day.
        if (from.IsNull() || to.IsNull() || from.AsFloat() <= to.AsFloat()) return;
        MD()->MessageDlg(QStringLiteral("Error de fechas:\rLa Fecha inicial no puede se mayor que la final."),
                         platform::qt::mtInformation, platform::qt::mbOK);
        from.Clear();
        to.Clear();
        OF_INICIO->setFocus();
    });
}

void TF_Articulos::PROVEEDORExit()
{
    // proveedorEntrada_ holds the first supplier's text as it was when a supplier box was entered,
    // so merely passing through keeps the costs.
    if (!regla() || PROV[0]->text() == proveedorEntrada_) return;
    // Another first supplier: the cost of the one before is no longer his, in either twin.
    Protegido([this] {
        poner("CT_1", Money());
        poner("CT_1I", Money());
    });
}

void TF_Articulos::ACT_STOCKExit()
{
    if (!regla()) return;
    Protegido([this] {
        // "s" and "n" are the same answers typed in lower case.
        platform::Field& f = Tabla().FieldByName("ACT_STOCK");
        const std::string v = DeAnsi(f.AsString()).trimmed().toUpper().toStdString();
        // Any other answer, blank included, becomes "S"; " n" is trimmed and raised to "N".
        f.SetAsString(v == "S" || v == "N" ? v : "S");
    });
}

void TF_Articulos::DESCRIPCIOExit()
{
    if (!regla()) return;
    Protegido([this] {
        platform::Field& f = Tabla().FieldByName("DESCRIPCIO");
        f.SetAsString(AAnsi(DeAnsi(f.AsString()).toUpper()));
    });
}

void TF_Articulos::TARAExit()
{
    if (!regla()) return;
    Protegido([this] { Tabla().FieldByName("ETIQUETA").SetAsString(Tabla().FieldByName("D_MEDIDA").AsString()); });
}

// Fills what the boxes left open just before a record is posted. It neither edits, posts nor
// catches failures itself: the caller must have the record in edit and guard the call.
void TF_Articulos::completar()
{
    engine::TDvDbf& t = Tabla();
    auto text = [&](const char* f) { return QString::fromStdString(t.FieldByName(f).AsString()).trimmed(); };
    t.FieldByName("DESCRIPCIO").SetAsString(AAnsi(DeAnsi(t.FieldByName("DESCRIPCIO").AsString()).toUpper()));
    if (text("REFERENCIA").isEmpty())
        t.FieldByName("REFERENCIA").SetAsString(std::to_string(t.FieldByName("CODIGO").AsInteger()));
    if (text("ACT_STOCK") != QLatin1String("S") && text("ACT_STOCK") != QLatin1String("N"))
        t.FieldByName("ACT_STOCK").SetAsString("S");
    if (text("REFERENCIA").isEmpty() && !text("REF_SECUN").isEmpty()) {
        t.FieldByName("REFERENCIA").SetAsString(t.FieldByName("REF_SECUN").AsString());
        t.FieldByName("REF_SECUN").SetAsString("");
    }
    // One code in both boxes is kept as the main reference alone.
    if (text("REFERENCIA") == text("REF_SECUN")) t.FieldByName("REF_SECUN").SetAsString("");
    const long long tipo = tipoIva();
    const Tasa cost = TasaCosto(tipo);
    // A missing cost is derived from the other. With both zero nothing happens, and with both
    // filled neither is overwritten, so costs set apart on purpose survive.
    if (valor("COSTOI_EU") == Money() && valor("COSTO_EU") != Money())
        poner("COSTOI_EU", ConImpuesto(valor("COSTO_EU"), cost));
    if (valor("COSTO_EU") == Money() && valor("COSTOI_EU") != Money())
        poner("COSTO_EU", SinImpuesto(valor("COSTOI_EU"), cost));
    // The gross price rules: the net one is recomputed even if it already had a value. With no
    // gross price the net stays as typed.
    if (valor("PVP0_EU") != Money()) poner("PVP_EU", SinImpuesto(valor("PVP0_EU"), TasaIva(tipo)));
}

void TF_Articulos::CargarUltimoArticulo()
{
    if (!Editando()) return;
    QString wrong;
    // The masters:: prefix reaches the free function; the bare name would find this method. Its
    // result is the key with a bad value, or empty when there is none to report.
    if (!Protegido([&] { wrong = masters::CargarUltimoArticulo(FicheroUltimoArticulo(), Tabla()); })) return;
    if (wrong.isEmpty()) return;
    MD()->MessageDlg(QStringLiteral("Valor Incorrecto en %1 [articulos] :\rLa clave \"%2\" no es un número; no se ha "
                                    "copiado nada.")
                         .arg(QString::fromLatin1(kFicheroUltimoArticulo), wrong),
                     platform::qt::mtWarning, platform::qt::mbOK);
}

void TF_Articulos::mostrarRegistro()
{
    if (!Tabla().Active()) return;
    const std::string medida = Tabla().FieldByName("MEDIDA").AsString();
    // "2" gives button 2; a blank, longer or out-of-range value gives -1, which leaves all five
    // unchecked.
    const int unit = medida.size() == 1 && medida[0] >= '0' && medida[0] <= '4' ? medida[0] - '0' : -1;
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker quiet(MEDIDA[i]);
        // Qt will not uncheck the checked button of an exclusive group, so exclusivity is lifted
        // while the state is set. Otherwise the last article's unit would stay marked on one that
        // has none.
        MEDIDA[i]->setAutoExclusive(false);
        MEDIDA[i]->setChecked(i == unit);
        MEDIDA[i]->setAutoExclusive(true);
    }
    // Skipped in edit, when buscarFoto and limpiarFoto update the picture themselves.
    if (!Editando()) cargarFoto();
}

}  // namespace masters::forms
