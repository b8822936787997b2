#pragma once
// Tf_pedcli: "Gestión de Pedidos a Clientes", the orders clients place with the shop for
// the work year. Built on the quote editor: the same header, lines, modes and keys, with
// an order's differences: no discount of any kind and no profit; a scale label typed or
// scanned into the reference prices the line; offers by the order's date; the order's
// own client decides the exempt prices of the article search; F9 marks the order complete
// or pending; F7 shows its notes; the order editor's own pole display tells the customer
// what happens; F6 turns the order into a credit delivery note and notes its number in
// the order's notes.
#include <memory>

#include "documents/f_pto.h"

namespace documents {
class TVisorPedido;
}

namespace documents::forms {

class Tf_pedcli : public Tf_ppto {
    Q_OBJECT
public:
    explicit Tf_pedcli(QWidget* parent = nullptr);
    ~Tf_pedcli() override;

    QString ModoPedido() const { return ModoPresupuesto(); }

protected:
    void primeraVista() override;
    void keyPressEvent(QKeyEvent* e) override;
    void imprimir() override;
    void abrirCajon() override;
    void salirReferencia() override;
    void llenarElegida(bool netoDelPrecio) override;
    void llenarDesdeArticulo(const std::string& referencia) override;
    docmodel::LineaPendiente pendienteAlBorrar(QObject* desde) const override;
    void finEntrada() override { terminar(); }
    void avisar(Momento momento) override;

private:
    static std::function<void(DescripcionEditor&)> ajustar(Tf_pedcli* f);
    bool navegando() const;
    std::unique_ptr<TVisorPedido> visor_;
};

}  // namespace documents::forms
