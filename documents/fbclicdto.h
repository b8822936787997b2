#pragma once
// TFBCLICDTO: the pending delivery notes of one client, to pick for an invoice. The picker
// reads the year's note file with its own read-only table (deleted notes not hidden) and
// lists the client's notes whose FACTURADO is not "S"; Enter takes the current row (or every
// selected row when there are several), "Todos" takes every row, Esc takes none.
#include <QDialog>
#include <QStringList>
#include <cstdint>

#include "engine/udvfds.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace documents::forms {

class TFBCLICDTO : public QDialog {
    Q_OBJECT
public:
    // `archivo`: the note file (its full path); `cliente`: the status bar's right panel.
    TFBCLICDTO(const std::string& archivo, const QString& cliente, QWidget* parent = nullptr);
    ~TFBCLICDTO() override;

    // Opens the table on `cliente`'s pending notes and lists them; answers how many.
    int Cargar(std::int64_t cliente);

    // What the user chose: one number for the typed-number box, or several, in order.
    QString Numero;
    QStringList Multiples;

    engine::TDvDbf Query1;
    QTableWidget* Grid;
    QLineEdit* ebuscar;
    QPushButton *btn_inicio, *btn_repag, *btn_avpag, *btn_fin, *btn_localiza, *btn_salir, *btn_esc, *btn_todos;
    QLabel *StatusIzquierda, *StatusDerecha;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildWidgets();
    void buildLayout();
    void buildConnections();
    bool tecla(QKeyEvent* e);
    void mover(int fila);
    void aceptar();
    void todos();
    void buscar(bool avisar);
    void estado();
    void cerrarTabla();

    std::string archivo_;
};

}  // namespace documents::forms
