/*
 * Lets a user in by key, and records the outcome in resultado_ and the access rights in the shared
 * state_. The constructor builds the controls and loads the operators' keys, so the work year in
 * state_ must be set before the form is created. Comprobar, closeEvent and done each lead to
 * decidir, but only while resultado_ is still Pendiente, so whichever comes first settles it and
 * the rest just close.
 */
#include "shell/fclave.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "platform/core/codepage.h"
#include "platform/core/exceptions.h"
#include "platform/core/sysmsg.h"
#include "shell/clavesacceso.h"

namespace shell::forms {

namespace {

// Whatever is typed is kept in capitals, as the keys are stored.
class Mayusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // QLineEdit takes back the changed text, so "ab1" shows and compares as "AB1"; nothing
        // typed is refused here.
        input = input.toUpper();
        return Acceptable;
    }
};

void mensaje(const char* texto, const char* titulo, int flags)
{
    platform::showSystemMessage(platform::utf8ToAnsi(texto), platform::utf8ToAnsi(titulo), flags);
}

}  // namespace

TF_Clave::TF_Clave(TMenuState& state, QWidget* parent) : TFormBase(parent), state_(state)
{
    setObjectName(QStringLiteral("TF_Clave"));
    setWindowTitle(QStringLiteral(" Acceso"));
    crearControles();
    colocarControles();
    conectarControles();
    leerClavesOperador();
}

TF_Clave::~TF_Clave() = default;

void TF_Clave::crearControles()
{
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    Edit2->setMaxLength(12);
    // The line edit does not own its validator; the parent given here is what frees it.
    Edit2->setValidator(new Mayusculas(Edit2));
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Enter is the form's own (moves to the button, accepts there): no default button.
    BtnAceptar->setAutoDefault(false);
    BtnAceptar->setDefault(false);
}

void TF_Clave::colocarControles()
{
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Clave de Acceso :"), this));
    fila->addWidget(Edit2);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(fila);
    todo->addWidget(BtnAceptar, 0, Qt::AlignRight);
    Edit2->setFocus();
}

void TF_Clave::conectarControles()
{
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { platform::guarded([this] { Comprobar(); }); });
}

void TF_Clave::leerClavesOperador()
{
    engine::TDvDbf& t = datamodel::DM_TABLAS->TB_CONTROL;
    // The table is shared through the data module, so it is opened and closed here only if it was
    // found closed.
    const bool abierta = t.Active();
    try {
        if (!abierta) {
            t.SetHideDeletedRecs(true);
            t.Open();
        }
        if (t.Active() && LeerClavesAcceso(t, state_.AnoTrabajo, clavesOperador_))
            for (std::string& clave : clavesOperador_) clave = ::AllTrim(clave);
        // Sends a table that stayed closed without throwing to the same message as a failed open.
        if (!t.Active()) throw platform::Exception("closed");
    } catch (const std::exception&) {
        // Drops keys already copied before the failure, so no partial list is used.
        clavesOperador_ = {};
        mensaje("Se ha producido un Error: No se puede abrir el Fichero de Control", "", platform::mb::kOk);
    }
    if (!abierta) t.Close();
}

void TF_Clave::Comprobar()
{
    if (resultado_ == Resultado::Pendiente) decidir();
    close();
}

void TF_Clave::decidir()
{
    const std::string clave = ::AllTrim(platform::utf8ToAnsi(Edit2->text().toStdString()));
    const std::string maestra = ::AllTrim(state_.ClaveAcceso);
    if (clave.empty()) {
        // An empty key enters only when no master key is set; returning here also keeps blanks out
        // of the comparisons below.
        if (!maestra.empty()) return rechazar();
        state_.Restringido = false;
        resultado_ = Resultado::Completo;
        return;
    }
    // Tested before the operators, so an operator key equal to the master key gives full access.
    if (clave == maestra) {
        state_.Restringido = false;  // the operator stays as it was
        resultado_ = Resultado::Completo;
        return;
    }
    // Set before the search, so it also stays true when no key matches.
    state_.Restringido = true;
    for (std::size_t i = 0; i < clavesOperador_.size(); ++i)
        if (!clavesOperador_[i].empty() && clave == clavesOperador_[i]) {
            // Operators count from 1: a match at index 2, ACCESO03, sets operator 3. With
            // duplicate keys the lowest one wins.
            state_.OpcionesGenerales.SetOperadorActual(static_cast<int>(i + 1));
            resultado_ = Resultado::Restringido;
            return;
        }
    rechazar();
}

void TF_Clave::rechazar()
{
    // Set before the message, so a close arriving while it is shown does not check again.
    resultado_ = Resultado::Rechazado;
    mensaje("No está autorizado a entrar en la Aplicación.", "USUARIO NO PERMITIDO",
            platform::mb::kOk | platform::mb::kIconError);
}

void TF_Clave::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in the key field moves to the button; Enter anywhere else accepts.
        if (focusWidget() == Edit2) BtnAceptar->setFocus();
        else platform::guarded([this] { Comprobar(); });
        e->accept();
        return;
    }
    TFormBase::keyPressEvent(e);
}

void TF_Clave::closeEvent(QCloseEvent* e)
{
    platform::guarded([this] {
        // Must run before the base class handles the close, while the typed key can still decide
        // the result.
        if (resultado_ == Resultado::Pendiente) decidir();
    });
    TFormBase::closeEvent(e);
}

void TF_Clave::done(int r)
{
    // However the dialog ends, the key has been checked.
    platform::guarded([this] {
        if (resultado_ == Resultado::Pendiente) decidir();
    });
    TFormBase::done(r);
}

}  // namespace shell::forms
