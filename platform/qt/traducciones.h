#pragma once
// Qt's own texts in Spanish: the standard buttons of the message boxes and dialogs ("Sí",
// "No", "Aceptar", "Cerrar"), the file and print dialogs. Qt ships them as qtbase_es in its
// translations folder (Debian package qt6-translations-l10n).
class QCoreApplication;

namespace platform::qt {

// Installs Qt's Spanish translation on the application; false when it is not installed
// on this machine (Qt's texts then stay English).
bool cargarTraduccionesQt(QCoreApplication& app);

}  // namespace platform::qt
