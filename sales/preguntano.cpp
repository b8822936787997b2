/*
 * Shows a modal box and returns once it is closed, comparing the button that closed it with Yes.
 */
#include "sales/preguntano.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/messagebox.h"

namespace sales {

bool PreguntaNo(QWidget* padre, const QString& texto)
{
    QMessageBox box(padre);
    box.setObjectName(QStringLiteral("MD_box"));
    box.setWindowTitle(QApplication::applicationName());
    box.setIcon(QMessageBox::Question);
    box.setText(platform::qt::TMessageBox::displayText(texto));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // Esc and closing the window count as No too, so leaving the box never confirms.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

}  // namespace sales
