/*
 * Gives the application its look in one call: base style, font and style sheet.
 */
#include "platform/qt/appstyle.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace platform::qt {

void applyApplicationStyle(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont f(QStringLiteral("Liberation Sans"), 9);
    app.setFont(f);
    // The read-only rule stands last: at equal specificity the later rule wins, so a focused
    // read-only box stays grey.
    app.setStyleSheet(
        QStringLiteral("QDialog, QMainWindow { background: #e8edf3; }"
                       "QPushButton { min-height: 24px; padding: 2px 10px; }"
                       "QLineEdit:focus, QPlainTextEdit:focus { background: #fffbd6; }"
                       "QLineEdit:read-only { background: #f2f2f2; }"));
}

}  // namespace platform::qt
