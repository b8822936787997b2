#pragma once
// EditorDocumento: the form of a document typed by lines (a supplier order, a quote, a client
// order): the lines editor (EditorLineas: button row, line panel, grid, notice, key table,
// status bar) with the header strip above the lines and the totals panel below them, over a
// docmodel::DocumentoEnCurso that holds the tables, the mode and the acts. One description
// per document (DescripcionEditor) says its tables, words, header boxes, line boxes, grid
// columns, keys and hooks; a form built on this one adds only what its document has beside
// (notes, a complete flag, a pole display).
//
// The road of a document on screen: F2 or F4; the header's boxes in their order, the last
// one's leave (cabeceraLista) stores the header and starts a line; then the lines' road
// (editorlineas.h); Esc in the quantity or outside the line's boxes finishes (the
// description's finEntrada: at once, or to the document's discount first).
//
// What a refusal leaves on screen: besides the lines' rules (editorlineas.h), a document held
// by another desktop is not deleted ("... esta siendo editado por otro usuario."); a refused
// delete says the engine's reason.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "docmodel/documentoencurso.h"
#include "documents/descripcioneditor.h"
#include "documents/editorlineas.h"
#include "platform/core/datalink.h"
#include "platform/qt/messagebox.h"

class QDate;
class QGridLayout;
class QLabel;

namespace engine {
class TDvDbf;
}
namespace masters::forms {
class TMasterForm;
}
namespace platform::qt {
class TDBMemo;
}
namespace report {
class Report;
class RecordSource;
}  // namespace report

namespace documents::forms {

class EditorDocumento : public EditorLineas {
    Q_OBJECT
public:
    EditorDocumento(DescripcionEditor descripcion, QWidget* parent);
    ~EditorDocumento() override;

    bool CabeceraEditando() const { return doc_->cabeceraEditando(); }
    // The lines of the current document only (the lines table's range).
    void FiltroDetalles();

    // The print options' last choices: 0 valued details, 1 details without prices; the tax
    // breakdown.
    int OpcionImpresion = 0;
    bool DesgloseImpuestos = true;

protected:
    void onAdd() override;
    void onDelete() override;
    void onModify() override;
    void onSearch() override;
    bool recordBeingEdited() const override { return CabeceraEditando(); }
    void closeEvent(QCloseEvent* e) override;
    // A double click in a code box that asks for it (CodigoCabecera::dobleClic) searches.
    bool eventFilter(QObject* watched, QEvent* e) override;
    // F7 is the notes' key in a document that has them.
    void keyPressEvent(QKeyEvent* e) override;

    // --- What an editor says or adds at its moments (nothing here) ------------------------
    // F2 and F4 with the header in insert or edit: the focus to the first header box.
    virtual void entrarCabecera();
    virtual void antesDeEscribir() {}   // F2, F4, F3, F10: before the act (the notes closed)
    virtual void cabeceraMostrada() {}  // the header shown changed
    virtual QString buscarDocumento();  // the search's record number, or empty
    // A delete of document `numero` that did not go as asked (Bloqueado, Rehusado): here, the
    // document's word and the engine's reason as an error.
    virtual void noBorrado(docmodel::Borrado r, const QString& numero);
    // Esc outside the line boxes while typing, the pending line given up: here, finishing.
    void finEntrada() override { terminar(); }

    // --- The acts ------------------------------------------------------------------------
    void terminar();
    void abandonar();
    // The header stored and the lines started (the focus to the quantity), or the focus back
    // in the last header box; from that box's own leave (`alSalir`) once the leave is over.
    void cabeceraLista(bool alSalir = false);
    // The header shown changed: the status bar's left text from the description's
    // textoPosicion, its complete or pending label, then the editor's cabeceraMostrada.
    void mostrarCabecera();
    void ModoConsulta() override;
    void ModoEdicion() override;
    void tomarTecleado() override;
    bool sinDocumento(const QString& mensaje) const;
    // The shown document's number as its header keeps it, without blanks.
    QString numeroMostrado() const;
    // A field of the shown document's header: its text, or its number; blank or 0 while no
    // document is shown (a failed read is reported).
    std::string textoMostrado(const char* campo) const;
    double cifraMostrada(const char* campo) const;

    // --- What an editor reaches ----------------------------------------------------------
    docmodel::DocumentoEnCurso& documento() { return *doc_; }
    engine::TDvDbf& cab_;
    platform::DataSource& fuenteCabecera() { return sourceCab_; }
    QWidget* panelCabecera() const { return cabecera_; }
    QWidget* panelTotales() const { return totales_; }
    QGridLayout* rejillaTotales() const { return rejillaTotales_; }

    // --- Acts several documents share ----------------------------------------------------
    // F10 in a header code box named as its field: `vacia` said when `tabla` has no rows;
    // otherwise the record `buscar` answers (0: none) becomes current and its CODIGO goes
    // into the field. The focus stays in the box.
    void buscarCodigo(const char* nombreCaja, engine::TDvDbf& tabla, const QString& vacia,
                      const std::function<int()>& buscar);
    // Ins in a header code box named as its field: the nested maintenance form `abrir` makes,
    // and the code it was left on into the field.
    void anidarCodigo(const char* nombreCaja, const std::function<masters::forms::TMasterForm*()>& abrir);
    // The same for a code box of the description (DescripcionEditor::codigos).
    void buscarCodigo(const CodigoCabecera& codigo);
    // Leaving code box `nombreCaja` of the description: false when its code is 0 or the
    // master's; otherwise its `desconocido` said, the code set to 0 and the focus back in the
    // box, selected, or once the leave is over (`alSalir`).
    bool codigoRehusado(const char* nombreCaja, bool alSalir = false);
    // A header number box named as its field refused (an operator, a client): `mensaje` said
    // as `tipo`, the number set to 0 and the focus back in the box, its text selected
    // (`seleccionada`) or as it stands.
    void rehusarNumero(const char* nombreCaja, const QString& mensaje, platform::qt::TMsgDlgType tipo, bool seleccionada);
    // Leaving such a box: false when the number is at most `limite`; otherwise it is refused.
    bool numeroRehusado(const char* nombreCaja, std::int64_t limite, const QString& mensaje, platform::qt::TMsgDlgType tipo,
                        bool seleccionada);
    // A header box of a number: digits only while the header is typed, at most `digitos` of
    // them, replaced rather than added to when typed over.
    void cifrasCabecera(datamodel::forms::TCDBEdit* c, int digitos);
    // The notes panel (DescripcionEditor::notas), while browsing: shown with the header in
    // edit, or the header stored (given up when refused) and the panel hidden. True when it
    // was hidden.
    bool alternarNotas();
    void cerrarNotas();
    QWidget* panelNotas() const { return panelNotas_; }
    platform::qt::TDBMemo* notas() const { return notas_; }
    // The notes button and F7: the notes shown or hidden, hidden with the focus to the
    // description's focoTrasNotas.
    void pulsarNotas();
    // The shown document's COMPLETO "S" <-> "N", while browsing; a refused post is given up.
    void alternarCompleto();
    // The shown document's mark: `completo` shown when its COMPLETO is "S", else `pendiente`.
    void mostrarCompleto(QWidget* completo, QWidget* pendiente);
    // A day picked in a calendar becomes the header's FECHA while the header is in edit; an
    // invalid day or a header not in edit leaves it as it was.
    void fechaElegida(const QDate& dia);
    // The calculator button beside the price: a result other than 0 into the price as it is.
    void calculadoraPrecio();
    // Ctrl+F8: a look at the articles with their prices and stock; the choice is not used.
    void consultarArticulos();
    // Alt+F8: the article maintenance, nested, to look at articles; false (nothing opened)
    // for a restricted login.
    bool mantenerArticulos();
    // The print: the document's layout made for one preview over its lines, header, the
    // shop's record and a party's (its client, its supplier; null: none).
    using Maqueta = std::function<std::unique_ptr<report::Report>(report::RecordSource*, report::RecordSource*,
                                                                  report::RecordSource*, report::RecordSource*)>;
    // Nothing to print: no document, or one without lines shown.
    bool sinLineas() const;
    // The layout previewed over the shown lines from the first, the header and the work
    // year's shop record; `tercero` puts the party's table on the document's party, the
    // table read as `nombreTercero` (null: none).
    void vistaPrevia(const QString& nombreLineas, const QString& nombreCabecera,
                     const std::function<engine::TDvDbf*()>& tercero, const QString& nombreTercero, const Maqueta& maqueta);
    // When the print options are asked: never, before the lines are looked at, or only for a
    // document that has lines.
    enum class OpcionesImpresion { Ninguna, Antes, ConLineas };
    // The print options (OpcionImpresion, DesgloseImpuestos); false when the user left the
    // box, and nothing is printed.
    bool DialogoImpresion();
    // The shown document's lines filtered and previewed (vistaPrevia), nothing for one
    // without lines nor when the options asked as `opciones` says are left; a document whose
    // options were asked shows its lines from the first again after the preview.
    void imprimirDocumento(const QString& nombreLineas, const QString& nombreCabecera, OpcionesImpresion opciones,
                           const std::function<engine::TDvDbf*()>& tercero, const QString& nombreTercero,
                           const Maqueta& maqueta);

    // The captions of the four tax slots under the shop's tax regime and rates: each net
    // base's and each tax's. Under a regime without tax names a tax caption is `sinNombre` of
    // its slot, or stays as it is without one.
    void rotularImpuestos(const std::array<QLabel*, 4>& netos, const std::array<QLabel*, 4>& ivas,
                          const std::function<QString(std::size_t)>& sinNombre = {}) const;

    QWidget* crearCabecera() override;
    QWidget* crearTotales() override;
    platform::DataSource* fuenteBarra() override { return &sourceCab_; }
    void conectarCabecera() override;
    void empezar() override;
    // What freeing the form does to the document (the boxes let go with abandonarAlLiberar,
    // the pending line and header dealt with, the tables closed), for a form whose own parts
    // must see it before they go.
    void soltarDocumento();

private:
    // The description with its code boxes' keys: F10 searches, Ins nests the master's form.
    static DescripcionEditor conTeclasDeCodigos(DescripcionEditor d, EditorDocumento* f);
    std::unique_ptr<docmodel::DocumentoEnCurso> doc_;
    platform::DataSource sourceCab_;
    QWidget* cabecera_ = nullptr;
    QWidget* totales_ = nullptr;
    QGridLayout* rejillaTotales_ = nullptr;
    std::function<void()> filtrar_;
    void crearNotas();
    QWidget* panelNotas_ = nullptr;
    platform::qt::TDBMemo* notas_ = nullptr;
    std::array<QWidget*, 2> completo_{};  // the description's complete and pending labels
};

}  // namespace documents::forms
