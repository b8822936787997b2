#include "statistics/selectorfecha.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>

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
    DigitosDondeElCursor(*e);
    return e;
}

platform::DateTime FechaDe(const QDateEdit& selector)
{
    const QDate d = selector.date();
    return platform::encodeDate(d.year(), d.month(), d.day());
}

namespace {

class DigitoEnSeccion : public QObject {
public:
    DigitoEnSeccion(QDateEdit& caja, const QLineEdit* linea) : QObject(&caja), caja_(caja), linea_(linea) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const QString texto = static_cast<QKeyEvent*>(e)->text();
            const bool digito = texto.size() == 1 && texto.at(0).isDigit();
            // The box takes a digit only into a selected part: the first digit after the
            // caret was put somewhere selects the part it stands in; the next ones go on
            // typing into it (and into the parts after it) as the box does.
            if (digito && !tecleando_ && linea_ && !linea_->hasSelectedText())
                caja_.setSelectedSection(caja_.currentSection());
            tecleando_ = digito;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn: tecleando_ = false; break;
        default: break;
        }
        return false;
    }

private:
    QDateEdit& caja_;
    const QLineEdit* linea_;  // the box's own text line
    bool tecleando_ = false;
};

}  // namespace

void DigitosDondeElCursor(QDateEdit& caja)
{
    QLineEdit* linea = caja.findChild<QLineEdit*>();
    auto* filtro = new DigitoEnSeccion(caja, linea);
    caja.installEventFilter(filtro);
    if (linea) linea->installEventFilter(filtro);
}

}  // namespace statistics::forms
