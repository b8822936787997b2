#include "statistics/selectorfecha.h"

#include <QDateEdit>

#include "shell/fmenu.h"

namespace statistics::forms {

QDateEdit* SelectorFecha(QWidget* padre, const char* nombre, const char* pista)
{
    const platform::DateTime hoy = shell::fMenu ? shell::fMenu->FechaTrabajo : platform::DateTime{};
    int a = 0, m = 0, dia = 0;
    platform::decodeDate(hoy, a, m, dia);
    auto* e = new QDateEdit(QDate(a, m, dia), padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    if (*pista) e->setToolTip(QString::fromUtf8(pista));
    return e;
}

platform::DateTime FechaDe(const QDateEdit& selector)
{
    const QDate d = selector.date();
    return platform::encodeDate(d.year(), d.month(), d.day());
}

}  // namespace statistics::forms
