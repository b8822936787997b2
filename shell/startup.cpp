#include "shell/startup.h"

#include <QApplication>

#include "engine/dvcommon.h"
#include "platform/qt/systemmessagebox.h"

namespace shell {

void startProgram(QApplication& app)
{
    engine::EngineStartup();
    platform::installQtSystemMessageBox();
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    app.setApplicationName(QStringLiteral("VENDARO_LOCAL "));
}

}  // namespace shell
