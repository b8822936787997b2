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

// At most `count` characters in a box, whatever its field (a bound box of a numeric field
// takes any length of its own): a key that would type one more is dropped.
class TLimiteCaracteres : public QObject {
    Q_OBJECT
public:
    TLimiteCaracteres(QLineEdit* box, int count);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* box_;
    int count_;
};

}  // namespace masters::forms
