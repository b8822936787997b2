/*
 * Holds the shown texts of the link's window of records and answers the view from that copy,
 * without going to the dataset for each cell. Most dataset events go to the grid's Refrescar,
 * which comes back through leer to read the window and report what moved, came, went or changed; a
 * change within the current record is handled here alone. Fields, alignments and cells are matched
 * to columns by position.
 */
#include "platform/qt/dbgridmodel.h"

#include <QFont>
#include <algorithm>
#include <iterator>

#include "platform/core/dataset.h"
#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"

namespace platform::qt {

using dbcontrol::fromAnsi;

int TDBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const auto fila = static_cast<std::size_t>(index.row());
    const auto columna = static_cast<std::size_t>(index.column());
    // The cells are checked against the row itself, not columnCount(): the columns can be replaced
    // before leer runs again, and until then the rows keep their old width.
    if (fila >= filas_.size() || columna >= filas_[fila].size()) return {};
    if (role == Qt::DisplayRole) return filas_[fila][columna];
    if (role == Qt::TextAlignmentRole && columna < alineaciones_.size()) return alineaciones_[columna];
    return {};
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return {};
    const TDBGridColumn& c = columns[section];
    if (role == Qt::DisplayRole) return c.title;
    if (role == Qt::TextAlignmentRole) return int(c.titleAlignment);
    if (role == Qt::FontRole && c.titleUnderlined) {
        QFont font = grid_->FuenteTitulos();
        font.setUnderline(true);
        return font;
    }
    return {};
}

void TDBGridModel::leer(bool afresh)
{
    // Comes first because textos() also renews campos_, which alineaciones() reads below.
    std::vector<std::vector<QString>> nuevas = textos();
    if (afresh || columnasLeidas_ != columns.size()) {
        beginResetModel();
        filas_ = std::move(nuevas);
        alineaciones_ = alineaciones();
        columnasLeidas_ = columns.size();
        endResetModel();
        return;
    }
    const int antes = static_cast<int>(filas_.size());
    const int ahora = static_cast<int>(nuevas.size());
    // The rows moved by one (a sale shows its newest line first; the window moved by a
    // record): what is drawn already is moved along, not drawn again.
    std::vector<bool> enSuSitio(static_cast<std::size_t>(ahora), false);
    // A shift s means that old row r is now row r + s. With old rows A B C and new rows N A B, s
    // is 1, a is 0 and b is 1: rows 0 and 1 are moved to 1 and 2, and only row 0 is left to draw.
    // A window that shrank is compared row by row instead.
    const int s = ahora >= antes ? desplazamiento(nuevas) : 0;
    if (s != 0) {
        const int a = std::max(0, -s), b = std::min(antes - 1, ahora - 1 - s);
        grid_->DesplazarFilas(a, b, s);
        for (int r = a; r <= b; ++r) {
            const auto destino = static_cast<std::size_t>(r) + static_cast<std::size_t>(s);  // r + s, never below 0
            if (nuevas[destino] == filas_[static_cast<std::size_t>(r)]) enSuSitio[destino] = true;
        }
    }
    // Rows come or go at the end of the window (a line added to a short sale).
    if (ahora < antes) {
        beginRemoveRows({}, ahora, antes - 1);
        filas_.resize(nuevas.size());
        endRemoveRows();
        grid_->FilasQuitadas();
    }
    // Taken after any removal, so it is the smaller of the old and new counts. The rows past it
    // are moved out of nuevas here, and the last loop must stop before them.
    const std::size_t comunes = filas_.size();
    if (nuevas.size() > comunes) {
        beginInsertRows({}, static_cast<int>(comunes), ahora - 1);
        filas_.insert(filas_.end(), std::make_move_iterator(nuevas.begin() + static_cast<std::ptrdiff_t>(comunes)),
                      std::make_move_iterator(nuevas.end()));
        endInsertRows();
        grid_->FilasAnadidas(static_cast<int>(comunes), ahora - 1);
    }
    for (std::size_t r = 0; r < comunes; ++r) {
        // Moved rows: all but those that were in place; otherwise the rows whose texts changed.
        const bool dibujar = s != 0 ? !enSuSitio[r] : nuevas[r] != filas_[r];
        // The new texts are stored even for a row that is not drawn again: after a shift its
        // pixels are right but filas_ still has the text of the row that was there.
        filas_[r] = std::move(nuevas[r]);
        if (!dibujar) continue;
        const int fila = static_cast<int>(r);
        emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    }
}

void TDBGridModel::ActiveChanged() { grid_->Refrescar(true); }

void TDBGridModel::DataSetChanged() { grid_->Refrescar(false); }

// The distance is not needed, since leer finds a shift by comparing texts.
void TDBGridModel::DataSetScrolled(int) { grid_->Refrescar(false); }

void TDBGridModel::LayoutChanged() { grid_->Refrescar(true); }

void TDBGridModel::RecordChanged(platform::Field* field)
{
    const int row = ActiveRecord();
    if (row < 0 || row >= RecordCount() || static_cast<std::size_t>(row) >= filas_.size()) return;
    const std::vector<platform::Field*>& f = campos_;
    std::vector<QString>& fila = filas_[static_cast<std::size_t>(row)];
    bool cambio = false;
    for (std::size_t c = 0; c < f.size() && c < fila.size(); ++c) {
        // A null field reads every column again. Otherwise the changed field's columns are read,
        // and also those whose field is not a data field, as their value may depend on it.
        if (field && f[c] != field && (!f[c] || f[c]->IsDataField())) continue;
        QString texto = textoDe(f[c]);
        if (texto == fila[c]) continue;
        fila[c] = std::move(texto);
        cambio = true;
    }
    if (cambio) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Gives 1 or -1 when the rows moved down or up by one, else 0. One moved row may differ, since a
// record can change as the window moves, but more rows must match moved than in place. Five equal
// rows match 5 in place and 4 moved, so nothing is shifted.
int TDBGridModel::desplazamiento(const std::vector<std::vector<QString>>& nuevas) const
{
    const int antes = static_cast<int>(filas_.size());
    const int ahora = static_cast<int>(nuevas.size());
    int quietas = 0;
    for (int r = 0; r < std::min(antes, ahora); ++r)
        if (nuevas[static_cast<std::size_t>(r)] == filas_[static_cast<std::size_t>(r)]) ++quietas;
    for (int s : {1, -1}) {
        const int a = std::max(0, -s), b = std::min(antes - 1, ahora - 1 - s);
        const int n = b - a + 1;
        if (n < 2) continue;
        int movidas = 0;
        for (int r = a; r <= b; ++r)
            if (nuevas[static_cast<std::size_t>(r) + static_cast<std::size_t>(s)] == filas_[static_cast<std::size_t>(r)])
                ++movidas;
        if (movidas >= n - 1 && movidas > quietas) return s;
    }
    return 0;
}

std::vector<platform::Field*> TDBGridModel::campos() const
{
    std::vector<platform::Field*> f;
    platform::DataSet* ds = Active() ? GetDataSet() : nullptr;
    // A column without a field keeps a null entry, so that positions still match the columns.
    for (const TDBGridColumn& c : columns) f.push_back(ds ? ds->FindField(c.fieldName) : nullptr);
    return f;
}

QString TDBGridModel::textoDe(platform::Field* f)
{
    if (!f) return {};
    try {
        return fromAnsi(f->DisplayText());
    } catch (...) {  // a value that cannot be shown reads as an empty cell; the grid keeps drawing
        return {};
    }
}

std::vector<QString> TDBGridModel::textosDeFila(const std::vector<platform::Field*>& campos)
{
    std::vector<QString> fila;
    fila.reserve(campos.size());
    for (platform::Field* f : campos) fila.push_back(textoDe(f));
    return fila;
}

std::vector<std::vector<QString>> TDBGridModel::textos()
{
    std::vector<std::vector<QString>> filas;
    campos_ = campos();
    if (!Active()) return filas;
    const std::vector<platform::Field*>& f = campos_;
    const int n = RecordCount();
    const int old = ActiveRecord();
    filas.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        // The fields read from the link's active record, so it is set to each row in turn and put
        // back afterwards. textoDe lets no exception from a field out, which would skip that last
        // step.
        SetActiveRecord(r);
        filas.push_back(textosDeFila(f));
    }
    SetActiveRecord(old);
    return filas;
}

std::vector<QVariant> TDBGridModel::alineaciones() const
{
    std::vector<QVariant> a;
    for (platform::Field* f : campos_) {
        if (!f) {
            // An empty entry holds the column's place and leaves its alignment to the view.
            a.emplace_back();
            continue;
        }
        switch (f->GetAlignment()) {
        case platform::Alignment::Right: a.emplace_back(int(Qt::AlignRight | Qt::AlignVCenter)); break;
        case platform::Alignment::Center: a.emplace_back(int(Qt::AlignCenter)); break;
        default: a.emplace_back(int(Qt::AlignLeft | Qt::AlignVCenter)); break;
        }
    }
    return a;
}

}  // namespace platform::qt
