#pragma once
// The notice shown when the label program is missing: where to download it. A click on
// it or Esc closes it.
#include <QDialog>

namespace shell::forms {

inline constexpr const char* kWebEtiquetas = "https://www.vendaro.es/descargas/rotulex";

class TFETI : public QDialog {
    Q_OBJECT
public:
    explicit TFETI(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace shell::forms
