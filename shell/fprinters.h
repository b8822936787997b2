#pragma once
// The printer-choice dialog: the installed printers in the print system's order, one
// chosen for tickets (mode 0) or invoices (mode 1).
#include <string>
#include <vector>

#include <QDialog>

class QListWidget;

namespace shell::forms {

class TF_Printers : public QDialog {
    Q_OBJECT
public:
    // `indice` selects a printer of the list; -1 selects none.
    TF_Printers(const std::vector<std::string>& impresoras, int modo, int indice, QWidget* parent = nullptr);

    // The chosen printer: empty and -1 when the dialog was cancelled.
    const std::string& Nombre() const { return nombre_; }
    int Indice() const { return indice_; }

private:
    void aceptar();

    QListWidget* lista_ = nullptr;
    std::string nombre_;
    int indice_ = -1;
};

}  // namespace shell::forms
