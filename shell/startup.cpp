#include "shell/startup.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>

#include "datamodel/_func3.h"
#include "datamodel/udatos.h"
#include "platform/core/events.h"

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "engine/vfiles.h"
#include "engine/workarea.h"
#include "platform/qt/appstyle.h"
#include "platform/qt/dvmsg.h"
#include "platform/qt/systemmessagebox.h"

namespace shell {

void startProgram(QApplication& app)
{
    SetProgramNumberFormat();
    datamodel::CreateDataModule();  // the data module comes before the main window
    // The forms the record rules ask about: the main window and the dialogs that exist.
    datamodel::SetScreenInfo({[] {
                                  int n = 0;
                                  for (QWidget* w : QApplication::topLevelWidgets())
                                      if (qobject_cast<QMainWindow*>(w) || qobject_cast<QDialog*>(w)) ++n;
                                  return n;
                              },
                              [] {
                                  QWidget* w = QApplication::activeWindow();
                                  return w ? w->objectName().toStdString() : std::string();
                              }});
    engine::EngineStartup();
    platform::qt::installQtSystemMessageBox();
    platform::qt::installQtProgressWindow();
    platform::setProcessMessagesHook([] { QCoreApplication::processEvents(); });
    platform::setWaitMessagesHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    platform::setBeepHook([](unsigned, int) { QApplication::beep(); });
    platform::setSystemSoundHook([](char) { QApplication::beep(); });
    engine::SetFlushOnWrite();
    engine::SetIndexFlush();
    app.setApplicationName(QStringLiteral("VENDARO_LOCAL "));
    platform::qt::applyApplicationStyle(app);
}

void endProgram()
{
    datamodel::FreeDataModule();  // its tables closed while the engine is still whole
    engine::ShutdownAreas();  // index semaphore logouts, memo and table files closed
    engine::VFilesShutdown();
}

}  // namespace shell
