/*
 * Lists the printer names it is given and keeps the user's pick for the caller to read after the
 * dialog closes. Only aceptar() writes the result, so cancelling leaves the empty name and -1.
 * Accepting with no current row leaves them too, so an accepted dialog does not by itself mean
 * that a printer was chosen.
 */
#include "shell/fprinters.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::forms {

TF_Printers::TF_Printers(const std::vector<std::string>& impresoras, int modo, int indice, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Printers"));
    setWindowTitle(modo == 0 ? QStringLiteral("Seleccion Impresora Tickets")
                             : QStringLiteral("Seleccion Impresora Facturas"));
    auto* todo = new QVBoxLayout(this);
    for (const char* t : {"A continuación se listan todas las impresoras", "que Windows tiene actualmente configurada.",
                          "Seleccione Usted la que desea usar para la tarea indicada."})
        todo->addWidget(new QLabel(QString::fromUtf8(t), this));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("ListBox1"));
    for (const std::string& i : impresoras) lista_->addItem(QString::fromStdString(i));
    // An index outside the list selects nothing: with three printers 0 to 2 are valid, and 3 or -1
    // give no current row.
    if (indice >= 0 && indice < lista_->count()) lista_->setCurrentRow(indice);
    else lista_->setCurrentRow(-1);
    todo->addWidget(lista_);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("btn_aceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btn_cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    todo->addLayout(botones);
    // The local button pointer hides the method of the same name, hence this->.
    connect(aceptar, &QPushButton::clicked, this, [this] { this->aceptar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Printers::aceptar()
{
    if (QListWidgetItem* i = lista_->currentItem(); i && lista_->currentRow() >= 0) {
        nombre_ = i->text().toStdString();
        indice_ = lista_->currentRow();
    }
    accept();
}

}  // namespace shell::forms
