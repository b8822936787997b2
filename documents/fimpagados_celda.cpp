// The pending amount typed over in the pending grid: a digit, "," or "-" typed on the grid
// opens a box over the amount's cell; Enter posts what it holds, Esc leaves the record as
// it was. The calculator (F10 on the grid) writes its result, rounded to cents, unless 0.
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

#include "datamodel/udatos.h"
#include "documents/fimpagados.h"
#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "platform/core/fields.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"

namespace documents::forms {

namespace {
constexpr int kColumnaImporte = 6;

bool TeclaDeImporte(const QString& t)
{
    return t.size() == 1 &&
           (t.at(0).isDigit() || t == QStringLiteral(",") || t == QStringLiteral(".") || t == QStringLiteral("-"));
}
}  // namespace

void Tf_impagados::editarCelda(const QString& inicio)
{
    if (!open_ || Pendientes().IsEmpty()) return;
    const QModelIndex celda = DBGrid1->model()->index(DBGrid1->currentIndex().row(), kColumnaImporte);
    ED_CELDA->setGeometry(DBGrid1->visualRect(celda));
    ED_CELDA->setText(QString(inicio).replace(QLatin1Char('.'), QLatin1Char(',')));
    ED_CELDA->show();
    ED_CELDA->raise();
    ED_CELDA->setFocus();
}

void Tf_impagados::guardarCelda()
{
    QString texto = ED_CELDA->text().trimmed();
    ED_CELDA->hide();
    DBGrid1->setFocus();
    bool ok = false;
    const double valor = texto.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) return;
    engine::TDvDbf& t = Pendientes();
    try {
        t.Edit();
        t.FieldByName("PTE_EU").SetAsFloat(valor);
        t.Post();
    } catch (...) {
        platform::guarded([&] { t.Cancel(); });
        platform::handleException(std::current_exception());
    }
    platform::guarded([&] { totalesPendientes(); });
}

void Tf_impagados::calculadora()
{
    if (!open_ || Pendientes().IsEmpty()) return;
    engine::TDvDbf& t = Pendientes();
    const auto resultado = platform::qt::TCalculadora::Calcular(this, t.FieldByName("PTE_EU").AsFloat());
    if (!resultado) return;
    const double redondeado = platform::qt::TCalculadora::AlCentimo(*resultado);
    if (redondeado == 0) return;
    try {
        t.Edit();
        t.FieldByName("PTE_EU").SetAsFloat(redondeado);
        t.Post();
    } catch (...) {
        platform::guarded([&] { t.Cancel(); });
        platform::handleException(std::current_exception());
    }
    platform::guarded([&] { totalesPendientes(); });
}

bool Tf_impagados::celdaFiltro(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == DBGrid1) {
        if (TeclaDeImporte(k->text()) && k->modifiers() == Qt::NoModifier) {
            editarCelda(k->text());
            return true;
        }
        // No new rows, no deleting from the grid, no leaving it sideways.
        if (k->key() == Qt::Key_Insert || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return true;
        if ((k->key() == Qt::Key_Delete || k->key() == Qt::Key_Return) && (k->modifiers() & Qt::ControlModifier))
            return true;
        return false;
    }
    if (o == ED_CELDA) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            guardarCelda();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            ED_CELDA->hide();
            DBGrid1->setFocus();
            return true;
        }
        // The row stays put while its amount is typed (the box's keys would reach the grid).
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown)
            return true;
        if (k->text() == QStringLiteral(".")) {
            ED_CELDA->insert(QStringLiteral(","));
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1 && t.at(0).isPrint() && !TeclaDeImporte(t)) return true;
    }
    return false;
}

}  // namespace documents::forms
