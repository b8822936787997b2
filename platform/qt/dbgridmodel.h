#pragma once
// The data grid's model and its data link in one. The texts of the link's window are read
// when the link says the data changed and kept: the grid is drawn from them, and a change
// redraws only the rows whose texts changed, were added or moved by one (a sale's grid
// gets a new line at every scan, with the other rows as they were).
#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "platform/core/datalink.h"

namespace platform {
class Field;
}

namespace platform::qt {

struct TDBGridColumn {
    std::string fieldName;
    QString title;
    // Pixels the form asks for; -1 none. The grid gives a column at least the room its title
    // and its field's longest value need, and shares its width among the columns
    // (RepartirAnchos), so this is where the column starts from, not a fixed size.
    int width = -1;
    Qt::Alignment titleAlignment = Qt::AlignCenter;
    bool titleUnderlined = false;
};

// What the model asks of the grid that shows it; the grid answers from the unit above, so
// the model needs nothing of the grid's.
class TDBGridVista {
public:
    virtual QFont FuenteTitulos() const = 0;
    // The window's texts must be read again (afresh: rows and columns may differ).
    virtual void Refrescar(bool afresh) = 0;
    // The drawing of rows desde..hasta moves by `filas` rows (one up or down).
    virtual void DesplazarFilas(int desde, int hasta, int filas) = 0;
    // Rows desde..hasta were added at the end of the window, or some removed there.
    virtual void FilasAnadidas(int desde, int hasta) = 0;
    virtual void FilasQuitadas() = 0;

protected:
    ~TDBGridVista() = default;
};

class TDBGridModel : public QAbstractTableModel, public platform::DataLink {
public:
    explicit TDBGridModel(TDBGridVista* grid) : grid_(grid) {}

    std::vector<TDBGridColumn> columns;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Reads the window's texts again. The same rows and columns as before: only the rows
    // that changed are told; anything else starts the model afresh.
    void leer(bool afresh);

    // The texts shown, by row and column, and the columns' fields as of the last reading.
    const std::vector<std::vector<QString>>& Filas() const { return filas_; }
    const std::vector<platform::Field*>& Campos() const { return campos_; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int) override;
    void LayoutChanged() override;
    // A field of the current record changed: only its columns and the calculated ones
    // (worked out again with any field change) are read again, and the row drawn again
    // if they changed; a field the grid does not show changes nothing.
    void RecordChanged(platform::Field* field) override;

private:
    // By how many rows (one up or one down) the window's texts moved, when nearly all of
    // them did; 0 otherwise.
    int desplazamiento(const std::vector<std::vector<QString>>& nuevas) const;
    std::vector<platform::Field*> campos() const;
    static QString textoDe(platform::Field* f);
    // The texts of the active record.
    static std::vector<QString> textosDeFila(const std::vector<platform::Field*>& campos);
    std::vector<std::vector<QString>> textos();
    std::vector<QVariant> alineaciones() const;

    TDBGridVista* grid_;
    std::vector<std::vector<QString>> filas_;  // the texts shown, by row and column
    std::vector<QVariant> alineaciones_;       // by column
    std::vector<platform::Field*> campos_;     // the columns' fields, as of the last reading
    std::size_t columnasLeidas_ = 0;
};

}  // namespace platform::qt
