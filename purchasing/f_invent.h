#pragma once
// Tf_inventario: "Inventario - Actualización Rapida". The shop counts its stock article by
// article: each row of the work table is an article chosen by reference (typed, scanned or
// searched) with the stock it had and the quantity found. F5 sets every counted article's
// stock to its count and empties the table; F6 throws the rows away. A count left
// unfinished (the program stopped) is still in the table and the next F2 resumes it; the
// table is held exclusively, so a second desktop cannot open the count meanwhile.
//
// A lines-only editor: the button row, the row panel, the grid, the notice and the status bar
// are the base's, built from its description; the row's road is reference, then count, and
// leaving the count passes the row.
#include <functional>
#include <string>

#include <QString>

#include "documents/editorlineas.h"
#include "engine/udvfds.h"

namespace purchasing::forms {

class Tf_inventario : public documents::forms::EditorLineas {
    Q_OBJECT
public:
    explicit Tf_inventario(QWidget* parent = nullptr);
    ~Tf_inventario() override;

    // "A" while a count is in progress, empty otherwise.
    QString AccionInventario;
    bool Editando() const { return LineaEditando(); }

    engine::TDvDbf TB_TEMP;  // the work table "inventario.dbf"

protected:
    void onAdd() override;
    void onAccept() override;
    void onCancel() override;
    // Counting or not, Esc asks to close (a count in progress refuses it), over the
    // not-found notice only taking it away.
    void onLeave() override
    {
        if (!quitarAviso()) close();
    }
    void trasReferencia() override;
    QString elegirReferencia() override;

private:
    documents::forms::DescripcionEditor describir();
    void llenarFila();
    void nuevoArticulo();
    void salirExistencia();
    void terminar(const QString& pregunta, const QString& texto, bool descartar, const std::function<std::string()>& fin);
};

}  // namespace purchasing::forms
