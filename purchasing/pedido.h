#pragma once
// Tf_pedido: "Gestión de Pedidos a Proveedores", the orders the shop sends to its
// suppliers: a header numbered from the work year's counter when it is inserted, the
// supplier and payment method, lines of articles with their expected costs, the totals
// per tax type in the shop's price mode, a complete/pending flag and free notes. An order
// moves no stock and changes no article; F11 previews it without prices.
//
// An order is entered in this order: supplier, payment method (leaving it posts the header
// and starts a line), lines; Esc in the quantity box ends it. The header stays in edit
// while its lines are typed, so the data module writes the totals into it after each line.
// The document editor (documents/editordocumento.h) holds the road; this form adds the
// supplier and payment searches, the complete flag and the notes.
#include "documents/editordocumento.h"

class QLabel;

namespace purchasing::forms {

class Tf_pedido : public documents::forms::EditorDocumento {
    Q_OBJECT
public:
    explicit Tf_pedido(QWidget* parent = nullptr);

    QString ModoPedido() const { return modeText(mode()); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void antesDeEscribir() override { cerrarNotas(); }
    void modoConsulta() override;
    void modoEdicion() override;
    void cabeceraMostrada() override;
    void imprimir() override;
    QString elegirReferencia() override;
    void llenarDesdeArticulo(const std::string&) override { llenarLinea(true); }

private:
    documents::forms::DescripcionEditor describir();
    void llenarLinea(bool referenciaPrincipal);

    QLabel* im_notas_ = nullptr;
};

}  // namespace purchasing::forms
