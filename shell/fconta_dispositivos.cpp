// The parameters form's device boxes: the device file behind the port chosen in each port
// list of the Puertos tab. A port keeps its usual device ("COM1" /dev/ttyS0 .. "LPT4"
// /dev/lp3) unless another is typed for it (a USB serial adapter, /dev/ttyUSB0); Aceptar
// writes those set apart under [Puertos] of "Vendaro.INI" and into the main window's
// settings, so the next open of the port uses the new device without a restart.
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "datamodel/_func3.h"
#include "platform/core/inifile.h"
#include "platform/qt/messagebox.h"
#include "platform/qt/puertos.h"
#include "shell/ajustesini.h"
#include "shell/fconta.h"

namespace shell::forms {

namespace {

std::string usual(const std::string& puerto) { return platform::qt::TablaPuertos().Dispositivo(puerto); }

}  // namespace

QComboBox* TFConta::listaDePuerto(std::size_t cual) const
{
    const std::array<QComboBox*, 3> listas = {imp_port, visor_port, pbascula_port};
    return listas.at(cual);
}

void TFConta::crearDispositivos(QGridLayout* g)
{
    const std::array<const char*, 3> nombres = {"imp_disp", "visor_disp", "pbascula_disp"};
    dispositivos_ = state_.DispositivosPuerto;
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(g->parentWidget());
        e->setObjectName(QLatin1String(nombres[static_cast<std::size_t>(i)]));
        e->setToolTip(
            QStringLiteral("Dispositivo del puerto elegido en este equipo (por ejemplo /dev/ttyUSB0 para un "
                           "adaptador USB); vacío: el habitual del puerto"));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB10")) + 16);
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        QComboBox* lista = listaDePuerto(static_cast<std::size_t>(i));
        g->getItemPosition(g->indexOf(lista), &fila, &columna, &filas, &columnas);
        g->addWidget(e, fila, 2);
        disp_[static_cast<std::size_t>(i)] = e;
        connect(lista, &QComboBox::currentIndexChanged, this, [this] { mostrarDispositivos(); });
        connect(e, &QLineEdit::textEdited, this, [this, i] { dispositivoTecleado(i); });
        connect(e, &QLineEdit::editingFinished, this, [this, i] { dispositivoTerminado(i); });
    }
    mostrarDispositivos();
}

void TFConta::leerDispositivos(const platform::IniFile& ini)
{
    dispositivos_.clear();
    for (const char* puerto : kPuertos) {
        const std::string d = ::AllTrim(ini.ReadString("Puertos", puerto, ""));
        if (!d.empty()) dispositivos_[puerto] = d;
    }
    mostrarDispositivos();
}

void TFConta::mostrarDispositivos(const QLineEdit* salvo)
{
    for (std::size_t i = 0; i < disp_.size(); ++i) {
        QLineEdit* e = disp_[i];
        if (!e || e == salvo) continue;
        const std::string puerto = listaDePuerto(i)->currentText().toStdString();
        // "Nada" and "USB" (a printer of the system) have no device of their own.
        const bool conDispositivo = platform::qt::TablaPuertos::Conocido(puerto);
        e->setEnabled(conDispositivo);
        const auto it = dispositivos_.find(puerto);
        e->setText(!conDispositivo ? QString()
                                   : QString::fromStdString(it != dispositivos_.end() ? it->second : usual(puerto)));
    }
}

void TFConta::dispositivoTecleado(int cual)
{
    const std::string puerto = listaDePuerto(static_cast<std::size_t>(cual))->currentText().toStdString();
    if (!platform::qt::TablaPuertos::Conocido(puerto)) return;
    dispositivos_[puerto] = ::AllTrim(disp_[static_cast<std::size_t>(cual)]->text().toStdString());
    // Another list on the same port shows the same device.
    mostrarDispositivos(disp_[static_cast<std::size_t>(cual)]);
}

void TFConta::dispositivoTerminado(int cual)
{
    const std::string puerto = listaDePuerto(static_cast<std::size_t>(cual))->currentText().toStdString();
    if (!platform::qt::TablaPuertos::Conocido(puerto)) return;
    const std::string d = ::AllTrim(disp_[static_cast<std::size_t>(cual)]->text().toStdString());
    if (d.empty()) {
        dispositivos_.erase(puerto);  // back to the port's usual device
    } else if (d.front() != '/') {
        // Only a device file by its full path: a bare name would be a file in whatever
        // folder the program runs from.
        dispositivos_.erase(puerto);
        mostrarDispositivos();
        platform::qt::MD()->MessageDlg(
            QStringLiteral("Dispositivo incorrecto :\rIndique la ruta completa del dispositivo del puerto %1 (por "
                           "ejemplo /dev/ttyUSB0).")
                .arg(QString::fromStdString(puerto)),
            platform::qt::mtWarning, platform::qt::mbOK);
        return;
    }
    mostrarDispositivos();
}

std::map<std::string, std::string> TFConta::dispositivosApartados() const
{
    std::map<std::string, std::string> r;
    for (const auto& [puerto, d] : dispositivos_)
        if (!d.empty() && d.front() == '/' && d != usual(puerto)) r[puerto] = d;
    return r;
}

void TFConta::escribirDispositivos(platform::IniFile& ini) const
{
    const std::map<std::string, std::string> apartados = dispositivosApartados();
    for (const char* puerto : kPuertos) {
        const auto it = apartados.find(puerto);
        if (it != apartados.end()) ini.WriteString("Puertos", puerto, it->second);
        // A port back on its usual device loses its line's value; a port never set apart
        // adds no line.
        else if (!ini.ReadString("Puertos", puerto, "").empty()) ini.WriteString("Puertos", puerto, "");
    }
}

}  // namespace shell::forms
