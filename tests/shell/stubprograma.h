#pragma once
// A stand-in for a program the main window starts: a shell script that writes how many
// arguments it got and each of them to a pipe the test reads, so the test waits for the
// program's own signal, never for a time.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "tests/support/escalatiempo.h"

namespace shelltest {

class StubPrograma {
public:
    // Writes the script `nombre` in `carpeta` and the pipe "salida.fifo" beside it.
    // `salida` is the exit code it ends with (not 0: a refusal, with a line on its output).
    StubPrograma(const QString& carpeta, const QString& nombre, bool ejecutable = true, int salida = 0)
        : fifo_(carpeta + QStringLiteral("/salida.fifo"))
    {
        ::mkfifo(QFile::encodeName(fifo_).constData(), 0600);
        // Read and write: the pipe never reads as ended while the test waits on it.
        fd_ = ::open(QFile::encodeName(fifo_).constData(), O_RDWR | O_NONBLOCK);
        QFile f(carpeta + QLatin1Char('/') + nombre);
        f.open(QIODevice::WriteOnly);
        // Shell built-ins only: the tests may leave nothing else on PATH.
        f.write(
            "#!/bin/sh\n"
            "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; echo fin; } > \"${0%/*}/salida.fifo\"\n");
        if (salida != 0) f.write(QStringLiteral("echo 'Acceso denegado'\nexit %1\n").arg(salida).toUtf8());
        f.close();
        if (ejecutable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    ~StubPrograma()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // What the program wrote, line by line up to its "fin"; empty when it said nothing
    // within a minute (a run gone wrong).
    QStringList salida()
    {
        QByteArray todo;
        while (!todo.endsWith("fin\n")) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, testsupport::ScaledMs(60000)) <= 0) return {};
            char buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) todo.append(buf, n);
        }
        QStringList lineas = QString::fromUtf8(todo).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lineas.removeLast();
        return lineas;
    }
    // True when nothing is waiting in the pipe now.
    bool callado()
    {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }

private:
    QString fifo_;
    int fd_ = -1;
};

}  // namespace shelltest
