/*
 * Lets the user pick one record of a table and hands back one of its values. Execute checks the
 * settings, opens the table in a modal browse window and, once that closes, reads the chosen
 * record from the window's own table, which still stands on it, into Registro.
 */
#include "datamodel/fbusca1.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "datamodel/frmview1.h"
#include "platform/core/fields.h"
#include "platform/core/sysmsg.h"
#include "platform/qt/dbcontrol.h"

namespace datamodel::forms {

using platform::qt::dbcontrol::fromAnsi;
using platform::qt::dbcontrol::toAnsi;

namespace {

// The platform's plain message box, titled with the program's title.
void plainMessage(const QString& text)
{
    platform::showSystemMessage(toAnsi(text), toAnsi(QApplication::applicationName()), platform::mb::kOk);
}

}  // namespace

const QString& TFBusca1::DefaultTitle()
{
    static const QString title = QStringLiteral("Búsqueda en el Fichero de ");
    return title;
}

TFBusca1::TFBusca1(QObject* owner) : QObject(owner), Titulo(DefaultTitle()) {}

void TFBusca1::Execute()
{
    const qsizetype n = Campos.size();
    if (Tabla.trimmed().isEmpty()) {
        plainMessage(QStringLiteral(" Debe indicar a que Tabla hacemos referencia"));
        return;
    }
    // The five lists are read by the same position, so their sizes must match: three fields with
    // two widths stop here. A column without a width needs an empty line.
    if (Tipos.size() != n || Columnas.size() != n || LongCol.size() != n || Indices.size() != n) {
        plainMessage(QStringLiteral(" Hay un error en el componente: ") +
                     QStringLiteral("\nNº Lineas en la Propiedad Campo   :%1").arg(Campos.size()) +
                     QStringLiteral("\nNº Lineas en la Propiedad Columnas:%1").arg(Columnas.size()) +
                     QStringLiteral("\nNº Lineas en la Propiedad Tipos   :%1").arg(Tipos.size()) +
                     QStringLiteral("\nNº Lineas en la Propiedad Indices :%1").arg(Indices.size()) +
                     QStringLiteral("\nNº Lineas en la Propiedad Longitud:%1").arg(LongCol.size()));
        return;
    }

    // Centred on the window of the form that owns the component, else on the active one.
    QWidget* parent = nullptr;
    if (auto* w = qobject_cast<QWidget*>(this->parent())) parent = w->window();
    if (!parent) parent = QApplication::activeWindow();
    auto window = std::make_unique<TfrmVisor1>(parent);
    // The window is given the addresses of these members, not copies, so they must stay alive
    // until it is gone.
    window->SetColumnLists(&Tipos, &Columnas, &LongCol, &Campos, &Indices);
    window->OpenTable(Path + QLatin1Char('/') + Tabla, Indice);
    window->setWindowTitle(Titulo);
    const int result = window->exec();
    // Valid only while the window object lives, which is why the value is copied out before
    // Execute returns.
    engine::TDvDbf& table = window->Table();

    Registro.clear();
    if (result == QDialog::Accepted && table.RecordCount() > 0) {
        if (Retorno.trimmed().isEmpty()) Registro.append(QString::number(table.RecNo()));
        else Registro.append(fromAnsi(table.FieldByName(toAnsi(Retorno.trimmed())).AsString()));
    }
}

}  // namespace datamodel::forms
