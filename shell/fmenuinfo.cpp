/*
 * Builds a small note holding three alternative texts and shows the one ModoInfo selects. The
 * constructor creates all three labels in one layout; the choice is made in showEvent, so ModoInfo
 * must be set before the dialog is shown, and a change while it is open has no effect until the
 * next show.
 */
#include "shell/fmenuinfo.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace shell::forms {

namespace {
QLabel* texto(QWidget* padre, const char* nombre, const QStringList& lineas)
{
    auto* l = new QLabel(lineas.join(QLatin1Char('\n')), padre);
    l->setObjectName(QLatin1String(nombre));
    // Clicks on the text reach the note.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}
}  // namespace

TFMENUINFO::TFMENUINFO(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TFMENUINFO"));
    lb_si = texto(
        this, "lb_si",
        {QStringLiteral("La aplicación HA REALIZADO de forma "), QStringLiteral("automatica la copia de seguridad de  los"),
         QStringLiteral("datos."), QStringLiteral("Usted tiene  activada esta  opción en el "),
         QStringLiteral("módulo de parametros de la aplicación.")});
    lb_no = texto(this, "lb_no",
                  {QStringLiteral("La aplicación NO HA REALIZADO de forma "),
                   QStringLiteral("automatica   la  copia de   seguridad  de  los"), QStringLiteral("datos."),
                   QStringLiteral("Usted tiene desactivada  esta  opción en el "),
                   QStringLiteral("módulo de parametros de la aplicación.")});
    LB_RED = texto(this, "LB_RED",
                   {QStringLiteral("Nos encontramos trabajando en un entorno de"), QStringLiteral("RED LOCAL."),
                    QStringLiteral("Es  decir,  la  aplicación actual esta trabajando"),
                    QStringLiteral("con los Datos/Ficheros que estan en un equipo"),
                    QStringLiteral("conectado a este mediante un sistema de RED.")});
    auto* todo = new QVBoxLayout(this);
    for (QLabel* l : {lb_si, lb_no, LB_RED}) todo->addWidget(l);
}

void TFMENUINFO::showEvent(QShowEvent* e)
{
    // Any other ModoInfo hides all three texts and leaves the note blank.
    lb_si->setVisible(ModoInfo == 0);
    lb_no->setVisible(ModoInfo == 1);
    LB_RED->setVisible(ModoInfo == 2);
    // Centres the note on the parent's top-level window: a window of 1000 by 600 at (100, 50) has
    // its centre at (599, 349), a note of 300 by 200 at (149, 99), so the note moves to (450,
    // 250).
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TFMENUINFO::mousePressEvent(QMouseEvent*) { accept(); }

}  // namespace shell::forms
