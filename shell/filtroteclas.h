#pragma once
// Key filters of the settings forms: which characters a box takes, typed letters kept in
// capitals and a typed period turned into the decimal comma. Backspace is not text and
// always passes; a text set by the program is never filtered.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace shell::forms {

class FiltroTeclas : public QValidator {
public:
    // `admitidos` lists the characters the box takes (empty: any); `maximo` is the most
    // characters typed (0: no limit of the filter's own).
    FiltroTeclas(QString admitidos, bool mayusculas, bool puntoAComa, int maximo, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    QString admitidos_;
    bool mayusculas_;
    bool puntoAComa_;
    int maximo_;
};

inline const QString kDigitos = QStringLiteral("0123456789");

// The filters by name, installed on a box.
void SoloDigitos(QLineEdit* e, int maximo = 0);
void Decimal(QLineEdit* e, int maximo = 0);
void SoloLetras(QLineEdit* e, const QString& letras);  // "SN", "AR", "PN", "DN", "CS", "12"
void Mayusculas(QLineEdit* e);

}  // namespace shell::forms
