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

// An amount box: digits, comma and minus (a point typed becomes a comma); `coma` false
// leaves the comma out (whole quantities). Only while `activo` holds, when given.
class TFiltroImporte : public QObject {
    Q_OBJECT
public:
    TFiltroImporte(QLineEdit* box, bool coma = true, std::function<bool()> activo = {});

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool coma_;
    std::function<bool()> activo_;
    bool sending_ = false;
};

// Keys dropped while `activo` holds: the bar-code reader's prefix in a reference box.
class TFiltroExcluye : public QObject {
    Q_OBJECT
public:
    TFiltroExcluye(QLineEdit* box, std::function<QString()> excluidas);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::function<QString()> excluidas_;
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
