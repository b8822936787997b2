#pragma once
// The version history, newest first, with a close button.
#include <QDialog>

namespace shell::forms {

class TF_NOVEDAD : public QDialog {
    Q_OBJECT
public:
    explicit TF_NOVEDAD(QWidget* parent = nullptr);
    static QString Historia();
};

}  // namespace shell::forms
