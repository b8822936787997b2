// The parameters form, year side: the work year's record taken under its lock when the
// form shows, the points and discount switches, the master key and the level, storing the
// record and giving it back (see the note of fconta.h).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "datamodel/udatos_bloqueos.h"
#include "datamodel/udatos_campos.h"
#include "engine/dvcommon.h"
#include "platform/core/exceptions.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/messagebox.h"
#include "shell/ejercicio.h"
#include "shell/fconta.h"

namespace shell::forms {

using namespace datamodel::campos;

namespace {

// Carries one year's control record through an edit: opened, found or appended under a lock,
// shown, then posted or cancelled. abrirControl has to come first, since activarEjercicio searches
// the table only when controlAbierto_ is set. The lock taken there is noted in bloqueoRegistro_ or
// bloqueoTabla_ and dropped by guardarEjercicio after the post, or by soltarControl. The tab
// widgets must already exist, because activarEjercicio looks them up in campos_ without a check.
// state_ fills the switches at the start and takes the record's values back in
// ajustesDelEjercicio.
engine::TDvDbf& control() { return datamodel::DM_TABLAS->TB_CONTROL; }

bool editando(const engine::TDvDbf& t) { return platform::isEditState(t.State()); }

}  // namespace

QString TFConta::RegistroBloqueadoText()
{
    return QStringLiteral("Registro Bloqueado [Red Local] :\rOtro usuario esta modificando los paramentros.");
}

// Builds description text and enforces nothing itself. A level outside 0 to 5 leaves the list
// empty, so the result is an empty string.
QString TFConta::TextoNivel(int nivel)
{
    // Levels 1 to 5 end with this pair, the second string continuing the sentence of the first, so
    // the two must stay together and in this order. Level 1, for example, gives three lines of its
    // own plus these two.
    static const char* const kFinal[] = {"- Ordenar/Purgar no elimina Registros Borrado: Solo permitido.",
                                         "  a ADMINISTRADOR del Sistema."};
    std::vector<const char*> lineas;
    switch (nivel) {
    case 0:
        lineas = {"- Nivel de Protección ANULADO.", "- Acceso a Parametros solo Permitido a ADMINISTRADOR.",
                  "- Ordenar/Purgar no elimina Registros Borrado."};
        break;
    case 1:
        lineas = {"- Nivel de Protección Predefinido.", "- No se permite Acceso a Parametros.",
                  "- Solo se permite ACCESO a ESTADISTICAS de Día.", kFinal[0], kFinal[1]};
        break;
    case 2:
        lineas = {"- No se permite Acceso a Parametros.",
                  "- No se permite MODIFICAR MATENIMIENTOS FICHEROS Principales.",
                  "- No se permite Acceso a ESTADISTICAS.",
                  "- No se permite Acceso a LISTADOS / INFORMES de ventas.",
                  kFinal[0],
                  kFinal[1]};
        break;
    case 3:
        lineas = {"- No se permite Acceso a Parametros.",
                  "- No se permite Acceso a MATENIMIENTOS FICHEROS Principales.",
                  "- No se permite Acceso a ESTADISTICAS.",
                  "- No se permite Acceso a LISTADOS / INFORMES de ventas.",
                  "- Solo se permite Apertura Cajón al Finalizar una Venta.",
                  kFinal[0],
                  kFinal[1]};
        break;
    case 4:
        lineas = {"- No se permite Acceso a Parametros.",
                  "- SOLO se permite BORRAR/MODIFICAR ventas al usuario original.",
                  "- No se permite Acceso a MATENIMIENTOS FICHEROS Principales.",
                  "- No se permite Acceso a ESTADISTICAS.",
                  "- No se permite Acceso a LISTADOS / INFORMES de ventas.",
                  "- Solo se permite Apertura Cajón al Finalizar una Venta.",
                  kFinal[0],
                  kFinal[1]};
        break;
    case 5:
        lineas = {"- No se permite Acceso a Parametros.",
                  "- No se permite Acceso a MATENIMIENTOS FICHEROS Principales.",
                  "- No se permite BORRAR/MODIFICAR ventas.",
                  "- No se permite Acceso a ESTADISTICAS.",
                  "- No se permite Acceso a LISTADOS / INFORMES de ventas.",
                  "- Solo se permite Apertura Cajón al Finalizar una Venta.",
                  kFinal[0],
                  kFinal[1]};
        break;
    default: break;
    }
    QStringList t;
    // The literals hold accented letters in UTF-8, so a Latin-1 conversion here would garble them.
    for (const char* l : lineas) t << QString::fromUtf8(l);
    return t.join(QLatin1Char('\n'));
}

// On failure controlAbierto_ is not set, and the other methods then skip their work on the table.
void TFConta::abrirControl()
{
    engine::TDvDbf& t = control();
    bool abierto = false;
    // Whatever the engine says, the user sees the one plain message below.
    try {
        t.SetHideDeletedRecs(true);
        t.Open();
        // Open returning without an exception is not taken as success; the table has to report
        // itself active as well.
        abierto = t.Active();
    } catch (const std::exception&) {
    }
    if (!abierto) {
        platform::guarded([&] { t.Close(); });
        platform::qt::MD()->Inform(QStringLiteral("Se ha producido un Error: No se puede abrir el Fichero de Control"));
        return;
    }
    controlAbierto_ = true;
}

// Takes the record's lock (an existing year) or the append lock (a missing one), waiting
// a bounded time for another desktop's short write to end.
bool TFConta::tomarBloqueo(bool registro)
{
    engine::TDvDbf& t = control();
    const datamodel::LockWait& espera = datamodel::DM_TABLAS->lockWait;
    // The flag records the outcome of the wait, so a failed attempt leaves it false and
    // soltarControl does not unlock on its account.
    if (registro) return bloqueoRegistro_ = datamodel::WaitForLock(espera, [&] { return t.RLock(); });
    return bloqueoTabla_ = datamodel::WaitForLock(espera, [&] { return t.ALock(); });
}

void TFConta::activarEjercicio()
{
    // The combo has six entries, so a stored level is forced into range: 9 selects 5 and -3
    // selects 0.
    bloqueo->setCurrentIndex(std::clamp(state_.NivelSeguridad, 0, 5));
    for (const char* n : {"N_CONTADO", "N_CREDITO"}) {
        campos_[n]->setReadOnly(false);
        campos_[n]->setFocusPolicy(Qt::StrongFocus);
    }
    tabs_->setCurrentIndex(0);
    if (controlAbierto_) {
        engine::TDvDbf& t = control();
        const std::string ano = std::to_string(state_.AnoTrabajo);
        bool hallado = t.FindExact(ano);
        if (!hallado) {
            // The append lock is taken before the second search. Searching again while holding it
            // stops two desktops that both missed the year from each adding a record for it.
            if (!tomarBloqueo(false)) {
                bloqueado_ = true;
            } else if (t.FindExact(ano)) {  // another desktop made it meanwhile: edit that one
                // The append lock goes before the record lock is asked for below, so this desktop
                // does not hold up other appends while it waits.
                t.UnLock();
                bloqueoTabla_ = false;
                hallado = true;
            } else {
                t.Append();
                SetS(t, "REFERENCIA", ano);
            }
        }
        if (hallado && !bloqueado_) {
            // Edit starts only once the record lock is held; otherwise two desktops could change
            // the same year at once.
            if (tomarBloqueo(true)) t.Edit();
            else bloqueado_ = true;
        }
        if (bloqueado_) {
            platform::qt::MD()->Inform(RegistroBloqueadoText());
            // Closed once the form is up: the show that got here is still running.
            QTimer::singleShot(0, this, [this] { close(); });
            return;
        }
        // Blank fields get defaults here because by now the record is in edit or insert state,
        // whichever path led to it.
        if (::AllTrim(S(t, "MODO")).empty()) SetS(t, "MODO", "C");
        if (::AllTrim(S(t, "PUNTOS")).empty()) SetS(t, "PUNTOS", "N");
    }
    campos_["EMPRESA"]->setFocus();
    const std::string& modo = state_.ModoPuntos;
    // ModoPuntos is a single value, so at most one switch comes up active: "P" gives P and N, "D"
    // gives N and D, and anything else gives N and N.
    PUNTOS->setText(modo == "P" ? QStringLiteral("P") : QStringLiteral("N"));
    DTOS->setText(modo == "D" ? QStringLiteral("D") : QStringLiteral("N"));
    PN_PUNTOS->setVisible(PUNTOS->text() == QLatin1String("P"));
    PN_DTO->setVisible(DTOS->text() == QLatin1String("D"));
}

// Points and the discount by amount cannot both stand: choosing one puts the other to "N".
void TFConta::salirPuntos()
{
    if (PUNTOS->text().isEmpty()) PUNTOS->setText(QStringLiteral("N"));
    const bool puntos = PUNTOS->text() == QLatin1String("P");
    PN_PUNTOS->setVisible(puntos);
    // Only a "P" touches the other switch. With DTOS at "D", entering "P" here turns it to "N" and
    // hides its panel, while entering "N" leaves the discount standing.
    if (puntos) {
        DTOS->setText(QStringLiteral("N"));
        PN_DTO->setVisible(false);
    }
}

void TFConta::salirDescuentos()
{
    if (DTOS->text().isEmpty()) DTOS->setText(QStringLiteral("N"));
    const bool descuento = DTOS->text() == QLatin1String("D");
    if (descuento) {
        PUNTOS->setText(QStringLiteral("N"));
        PN_PUNTOS->setVisible(false);
    }
    PN_DTO->setVisible(descuento);
}

// A key left blank, or made of spaces alone, drops the level to 0, so no restricted level stays
// selected without a master key.
void TFConta::salirClave()
{
    if (ACCESO->text().trimmed().isEmpty()) nivelElegido(0);
}

// Sets the combo and the description together so that the text matches the level selected.
void TFConta::nivelElegido(int nivel)
{
    bloqueo->setCurrentIndex(nivel);
    descripcionNivel_->setText(TextoNivel(nivel));
}

// Aceptar's posting step: under the lock this desktop holds since the form showed (the
// wait ends at once); a lock that cannot be had leaves the record as it was.
void TFConta::guardarEjercicio()
{
    engine::TDvDbf& t = control();
    // Calling this again after a successful post does nothing, as the table is no longer in edit
    // or insert state.
    if (!controlAbierto_ || !t.Active() || !editando(t)) return;
    // The state picks the lock: an insert needs the append lock and an edit the record lock, hence
    // the negation in the call below.
    const bool insertado = t.State() == platform::DataSetState::Insert;
    if (!tomarBloqueo(!insertado)) {
        t.Cancel();
        // The table is released before the message, so nothing stays held while the user reads it.
        soltarControl();
        bloqueado_ = true;
        platform::qt::MD()->Inform(RegistroBloqueadoText());
        close();
        platform::Abort();
    }
    t.Post();
    t.UnLock();
    // Cleared after the unlock so that soltarControl does not unlock a second time.
    bloqueoRegistro_ = bloqueoTabla_ = false;
}

void TFConta::ajustesDelEjercicio()
{
    engine::TDvDbf& t = control();
    if (!controlAbierto_ || !t.Active() || t.Eof()) return;
    AplicarEjercicio(state_, t, false);
    // These two come after AplicarEjercicio so that what the form shows wins over what the record
    // gave. The combo's index is the level itself.
    state_.NivelSeguridad = bloqueo->currentIndex();
    state_.Empresa = campos_["EMPRESA"]->text().trimmed().toStdString();
}

void TFConta::soltarControl()
{
    engine::TDvDbf& t = control();
    if (!controlAbierto_) return;
    // Cleared before the rest, so a second call returns at once. The order below matters too: a
    // pending edit is cancelled while its lock is still held, then the lock goes, then the table
    // closes.
    controlAbierto_ = false;
    if (t.Active() && editando(t)) t.Cancel();
    if (bloqueoRegistro_ || bloqueoTabla_) t.UnLock();
    bloqueoRegistro_ = bloqueoTabla_ = false;
    t.Close();
}

}  // namespace shell::forms
