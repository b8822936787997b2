#include "datamodel/fbusca1.h"

#include <QApplication>
#include <QWidget>
#include <memory>

#include "datamodel/frmview1.h"
#include "engine/dvcommon.h"
#include "platform/core/codepage.h"
#include "platform/core/fields.h"
#include "platform/core/sysmsg.h"

namespace {

std::string toAnsi(const QString& s) { return platform::utf8ToAnsi(s.toStdString()); }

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
    window->SetColumnLists(&Tipos, &Columnas, &LongCol, &Campos, &Indices);
    engine::TDvDbf& table = window->Table();
    // Whatever happens from here on, the table is closed before the window goes.
    struct Closer {
        engine::TDvDbf& t;
        ~Closer()
        {
            try {
                t.Close();
            } catch (...) {
            }
        }
    } closer{table};

    table.SetDbfFileName((Path + QLatin1Char('/') + Tabla).toStdString());
    table.SetHideDeletedRecs(true);
    table.Open();
    if (!table.SetIndexTo(toAnsi(Indice))) {
        // A missing or unreadable index file leaves Execute as an error of the engine, as
        // an open error does.
        throw platform::EDatabaseError("Dataset error: " + engine::ErrorText(engine::ErrorCode()) + "\r\n" +
                                       engine::TakeErrorDetail());
    }
    window->setWindowTitle(Titulo);
    const int result = window->exec();

    Registro.clear();
    if (result == QDialog::Accepted && table.RecordCount() > 0) {
        if (Retorno.trimmed().isEmpty())
            Registro.append(QString::number(table.RecNo()));
        else
            Registro.append(QString::fromStdString(
                platform::ansiToUtf8(table.FieldByName(toAnsi(Retorno.trimmed())).AsString())));
    }
}
