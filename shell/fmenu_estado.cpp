// The main window's status bar, its two timers and the version label.
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include "shell/fmenu.h"
#include "shell/formregistry.h"
#include "shell/menutabla.h"

#ifndef VENDARO_VERSION
#define VENDARO_VERSION "0.0.0.0"
#endif

namespace shell {

namespace {

// Day and month names in Spanish whatever the machine's language.
QString fechaLarga(const platform::DateTime& fecha)
{
    int y = 0, m = 0, d = 0;
    platform::decodeDate(fecha, y, m, d);
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(QDate(y, m, d), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
}

platform::DateTime hoy()
{
    const QDate d = QDate::currentDate();
    return platform::encodeDate(d.year(), d.month(), d.day());
}

}  // namespace

void TfMenu::EscribirFecha(const platform::DateTime& fecha) { status_[1]->setText(fechaLarga(fecha)); }

void TfMenu::EscribirOperador()
{
    const TOpciones& o = OpcionesGenerales;
    const QString fijo = o.En(shell::Opcion::OperadorFijo) ? QString(QLatin1Char(o.En(shell::Opcion::OperadorFijo)))
                                                           : QString();
    status_[0]->setText(QStringLiteral("Operador Actual : ") + QString::fromStdString(o.OperadorActual()) +
                        QLatin1Char('-') + fijo);
}

void TfMenu::MostrarRed() { cpRed_->setVisible(EnRedLocal(*this)); }

void TfMenu::MostrarCopias(bool red, bool copiaDelDia)
{
    cpSi_->setVisible(!red && copiaDelDia);
    cpNo_->setVisible(!red && !copiaDelDia);
}

void TfMenu::MostrarEmpresa() { empresa_->setText(QString::fromStdString(Empresa)); }

void TfMenu::LeerVersion() { version_->setText(QStringLiteral("Versión : ") + QStringLiteral(VENDARO_VERSION)); }

void TfMenu::Timer1Timer()
{
    status_[3]->setText(QStringLiteral("Seguridad : %1").arg(NivelSeguridad));
    status_[2]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    MostrarRed();
    // Idle texts only while the user is at the main window itself: a form in front of it
    // owns the display.
    if (VisorConfigurado(*this) && QApplication::activeWindow() == this) {
        try {
            RunVisorReposo();
        } catch (...) {  // a display that fails must never stop the clock
        }
    }
}

// The work date, not the clock's: a date set through the date button stays shown.
void TfMenu::Timer2Timer()
{
    EscribirFecha(AnoTrabajo > 0 ? FechaTrabajo : hoy());
    if (!panelNo_->isVisible()) {
        const bool primero = sol_->isVisible();
        sol_->setVisible(!primero);
        sol1_->setVisible(primero);
    }
}

}  // namespace shell
