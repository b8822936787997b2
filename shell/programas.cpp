/*
 * Starts outside programs through QProcess in two ways: one is detached and forgotten, the other
 * is waited for so that its refusal can be shown to the user.
 */
#include "shell/programas.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/core/files.h"

namespace shell {

bool LanzarPrograma(const std::string& archivo, const std::string& argumento)
{
    const QString ruta = QString::fromStdString(platform::findExisting(archivo));
    QFileInfo info(ruta);
    // A name with no match on disk comes back unchanged from findExisting and is turned down here.
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), {QString::fromStdString(argumento)});
}

bool ApagarEquipo(std::string& motivo)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (programa.isEmpty()) {
        motivo = "No se encuentra la orden de apagado del sistema.";
        return false;
    }
    QProcess p;
    // Error output joins normal output, so readAll below also picks up a refusal written to
    // stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, {QStringLiteral("poweroff")});
    // The system answers at once, accepting or refusing; a minute bounds a stuck answer.
    if (!p.waitForFinished(60000)) {
        motivo = "El sistema no responde a la orden de apagado.";
        // The killed child is waited for, so that QProcess is not destroyed while it still runs.
        p.kill();
        p.waitForFinished();
        return false;
    }
    // The exit code means nothing after a crash, so the exit status is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        motivo = QString::fromLocal8Bit(p.readAll()).trimmed().toStdString();
        if (motivo.empty()) motivo = "El sistema no ha permitido apagar el equipo.";
        return false;
    }
    return true;
}

}  // namespace shell
