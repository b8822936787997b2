#pragma once
// Key filters on the boxes of the master forms: a box lets through only the characters of
// its kind (and Backspace) while its condition holds; keys that type nothing (Enter, Tab,
// the F-keys, arrows) always pass.
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

namespace masters::forms {

class TFiltroTeclas : public QObject {
    Q_OBJECT
public:
    // `letras`: the characters let through (letters in either case, shown upper case);
    // `activo`: when the filter acts (always when empty).
    TFiltroTeclas(QLineEdit* box, QString letras, std::function<bool()> activo = {});

    static const QString& Digitos();  // "0123456789"
    static const QString& Fecha();    // digits and "/"

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString letras_;
    std::function<bool()> activo_;
    bool sending_ = false;
};

}  // namespace masters::forms
