#include "platform/qt/dbgrid.h"

#include <QFont>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include "platform/core/dataset.h"
#include "platform/core/fields.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbgriddelegate.h"

namespace platform::qt {

using dbcontrol::fromAnsi;
using platform::guarded;

// The model and the data link in one. The texts of the link's window are read when the
// link says the data changed and kept: the grid is drawn from them, and a change redraws
// only the rows whose texts changed (a sale's grid gets a new line at every scan, with the
// rows above it as they were).
class TDBGridModel : public QAbstractTableModel, public platform::DataLink {
public:
    explicit TDBGridModel(TDBGrid* grid) : grid_(grid) {}

    std::vector<TDBGridColumn> columns;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        const auto fila = static_cast<std::size_t>(index.row());
        const auto columna = static_cast<std::size_t>(index.column());
        if (fila >= filas_.size() || columna >= filas_[fila].size()) return {};
        if (role == Qt::DisplayRole) return filas_[fila][columna];
        if (role == Qt::TextAlignmentRole && columna < alineaciones_.size()) return alineaciones_[columna];
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return {};
        const TDBGridColumn& c = columns[section];
        if (role == Qt::DisplayRole) return c.title;
        if (role == Qt::TextAlignmentRole) return int(c.titleAlignment);
        if (role == Qt::FontRole && c.titleUnderlined) {
            QFont font = grid_->horizontalHeader()->font();
            font.setUnderline(true);
            return font;
        }
        return {};
    }

    // Reads the window's texts again. The same rows and columns as before: only the rows
    // that changed are told; anything else starts the model afresh. Answers whether it did.
    bool leer(bool afresh)
    {
        std::vector<std::vector<QString>> nuevas = textos();
        if (afresh || columnasLeidas_ != columns.size()) {
            beginResetModel();
            filas_ = std::move(nuevas);
            alineaciones_ = alineaciones();
            columnasLeidas_ = columns.size();
            endResetModel();
            return true;
        }
        const int antes = static_cast<int>(filas_.size());
        const int ahora = static_cast<int>(nuevas.size());
        // The rows moved by one (a sale shows its newest line first; the window moved by a
        // record): what is drawn already is moved along, not drawn again.
        std::vector<bool> enSuSitio(static_cast<std::size_t>(ahora), false);
        const int s = ahora >= antes ? desplazamiento(nuevas) : 0;
        if (s != 0) {
            const int a = std::max(0, -s), b = std::min(antes - 1, ahora - 1 - s);
            grid_->desplazarFilas(a, b, s);
            for (int r = a; r <= b; ++r)
                if (nuevas[static_cast<std::size_t>(r + s)] == filas_[static_cast<std::size_t>(r)])
                    enSuSitio[static_cast<std::size_t>(r + s)] = true;
        }
        // Rows come or go at the end of the window (a line added to a short sale).
        if (ahora < antes) {
            grid_->filasQuitadas_ = true;
            beginRemoveRows({}, ahora, antes - 1);
            filas_.resize(nuevas.size());
            endRemoveRows();
            grid_->viewport()->update();
        }
        const std::size_t comunes = filas_.size();
        if (nuevas.size() > comunes) {
            grid_->filasAnadidas_ = true;
            beginInsertRows({}, static_cast<int>(comunes), ahora - 1);
            filas_.insert(filas_.end(), std::make_move_iterator(nuevas.begin() + static_cast<std::ptrdiff_t>(comunes)),
                          std::make_move_iterator(nuevas.end()));
            endInsertRows();
            grid_->redibujarFilas(static_cast<int>(comunes), ahora - 1);
        }
        for (std::size_t r = 0; r < comunes; ++r) {
            // Moved rows: all but those that were in place; otherwise the rows whose texts changed.
            const bool dibujar = s != 0 ? !enSuSitio[r] : nuevas[r] != filas_[r];
            filas_[r] = std::move(nuevas[r]);
            if (!dibujar) continue;
            const int fila = static_cast<int>(r);
            emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
        }
        return false;
    }

protected:
    void ActiveChanged() override { grid_->refresh(true); }
    void DataSetChanged() override { grid_->refresh(false); }
    void DataSetScrolled(int) override { grid_->refresh(false); }
    void LayoutChanged() override { grid_->refresh(true); }
    // A field of the current record changed: only its row is read and drawn again; the
    // rows, their number and the current one stay as they are.
    // A field named: only its columns and the calculated ones (worked out again with any
    // field change) are read again; a field the grid does not show changes nothing.
    void RecordChanged(platform::Field* field) override
    {
        const int row = ActiveRecord();
        if (row < 0 || row >= RecordCount() || static_cast<std::size_t>(row) >= filas_.size()) return;
        const std::vector<platform::Field*>& f = campos_;
        std::vector<QString>& fila = filas_[static_cast<std::size_t>(row)];
        bool cambio = false;
        for (std::size_t c = 0; c < f.size() && c < fila.size(); ++c) {
            if (field && f[c] != field && (!f[c] || f[c]->IsDataField())) continue;
            QString texto = textoDe(f[c]);
            if (texto == fila[c]) continue;
            fila[c] = std::move(texto);
            cambio = true;
        }
        if (cambio) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

private:
    // By how many rows (one up or one down) the window's texts moved, when nearly all of
    // them did; 0 otherwise.
    int desplazamiento(const std::vector<std::vector<QString>>& nuevas) const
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
                if (nuevas[static_cast<std::size_t>(r + s)] == filas_[static_cast<std::size_t>(r)]) ++movidas;
            if (movidas >= n - 1 && movidas > quietas) return s;
        }
        return 0;
    }

    std::vector<platform::Field*> campos() const
    {
        std::vector<platform::Field*> f;
        platform::DataSet* ds = Active() ? GetDataSet() : nullptr;
        for (const TDBGridColumn& c : columns) f.push_back(ds ? ds->FindField(c.fieldName) : nullptr);
        return f;
    }

    static QString textoDe(platform::Field* f)
    {
        if (!f) return {};
        try {
            return fromAnsi(f->DisplayText());
        } catch (...) {
            return {};
        }
    }

    // The texts of the active record.
    static std::vector<QString> textosDeFila(const std::vector<platform::Field*>& campos)
    {
        std::vector<QString> fila;
        fila.reserve(campos.size());
        for (platform::Field* f : campos) fila.push_back(textoDe(f));
        return fila;
    }

    std::vector<std::vector<QString>> textos()
    {
        std::vector<std::vector<QString>> filas;
        campos_ = campos();
        if (!Active()) return filas;
        const std::vector<platform::Field*>& f = campos_;
        const int n = RecordCount();
        const int old = ActiveRecord();
        filas.reserve(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r) {
            SetActiveRecord(r);
            filas.push_back(textosDeFila(f));
        }
        SetActiveRecord(old);
        return filas;
    }

    std::vector<QVariant> alineaciones() const
    {
        std::vector<QVariant> a;
        for (platform::Field* f : campos()) {
            if (!f) {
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

    TDBGrid* grid_;
    std::vector<std::vector<QString>> filas_;  // the texts shown, by row and column
    std::vector<QVariant> alineaciones_;       // by column
    std::vector<platform::Field*> campos_;     // the columns' fields, as of the last reading
    std::size_t columnasLeidas_ = 0;
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(std::make_unique<TDBGridModel>(this))
{
    setModel(model_.get());
    setItemDelegate(new TDBGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Our own scroll bar: its position follows the record number, and moving it moves the
    // dataset by records.
    scroll_ = new QScrollBar(Qt::Vertical, this);
    addScrollBarWidget(scroll_, Qt::AlignRight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->hide();
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (syncing_) return;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: move(1); break;
        case QAbstractSlider::SliderSingleStepSub: move(-1); break;
        case QAbstractSlider::SliderPageStepAdd: move(VisibleRows()); break;
        case QAbstractSlider::SliderPageStepSub: move(-VisibleRows()); break;
        case QAbstractSlider::SliderToMinimum: guarded([this] { DataSource()->GetDataSet()->First(); }); break;
        case QAbstractSlider::SliderToMaximum: guarded([this] { DataSource()->GetDataSet()->Last(); }); break;
        default: break;
        }
    });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
        platform::DataSet* ds = DataSource() ? DataSource()->GetDataSet() : nullptr;
        if (ds && ds->Active()) guarded([&] { move(scroll_->value() - std::max(ds->RecNo(), 1)); });
    });
}

TDBGrid::~TDBGrid() { model_->SetDataSource(nullptr); }

void TDBGrid::SetDataSource(platform::DataSource* source)
{
    model_->SetDataSource(source);
    updateRows();
    refresh(true);
}

platform::DataSource* TDBGrid::DataSource() const { return model_->GetDataSource(); }

void TDBGrid::SetColumns(std::vector<TDBGridColumn> columns)
{
    model_->columns = std::move(columns);
    ColumnsChanged();
}

const std::vector<TDBGridColumn>& TDBGrid::Columns() const { return model_->columns; }
TDBGridColumn& TDBGrid::Column(int i) { return model_->columns.at(static_cast<std::size_t>(i)); }

// A title or width change keeps the selected column.
void TDBGrid::ColumnsChanged() { refresh(true); }

int TDBGrid::SelectedColumn() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void TDBGrid::SetSelectedColumn(int i)
{
    QModelIndex cur = currentIndex();
    setCurrentIndex(model_->index(cur.isValid() ? cur.row() : 0, i));
}

int TDBGrid::VisibleRows() const
{
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    return std::max(1, viewport()->height() / rowHeight);
}

void TDBGrid::updateRows()
{
    const int rows = VisibleRows();
    if (rows != model_->BufferCount()) model_->SetBufferCount(rows);
}

void TDBGrid::refresh(bool afresh)
{
    syncing_ = true;
    const int col = std::clamp(SelectedColumn(), 0, std::max(static_cast<int>(model_->columns.size()) - 1, 0));
    if (model_->leer(afresh))
        for (int i = 0; i < static_cast<int>(model_->columns.size()); ++i)
            if (model_->columns[i].width >= 0) setColumnWidth(i, model_->columns[i].width);
    platform::DataSet* ds = model_->Active() ? model_->GetDataSet() : nullptr;
    if (ds && model_->RecordCount() > 0) {
        setCurrentIndex(model_->index(model_->ActiveRecord(), col));
        const int count = std::max(ds->RecordCount(), 1);
        scroll_->setRange(1, count);
        scroll_->setPageStep(VisibleRows());
        scroll_->setValue(std::clamp(ds->RecNo(), 1, count));
    } else {
        scroll_->setRange(0, 0);
    }
    syncing_ = false;
}

// The focus passes through a grid (a sale's reference box hands it on before the line is
// complete): its frame and its current row show it, so those are drawn again, not every
// row as the view would.
void TDBGrid::focusInEvent(QFocusEvent*) { redibujarFoco(); }
void TDBGrid::focusOutEvent(QFocusEvent*) { redibujarFoco(); }

void TDBGrid::redibujarFoco()
{
    update(QRegion(rect()).subtracted(viewport()->geometry()));
    const QModelIndex actual = currentIndex();
    if (actual.isValid()) redibujarFilas(actual.row(), actual.row());
}

// One row's change redraws that row alone.
void TDBGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (topLeft.isValid() && topLeft.row() == bottomRight.row()) {
        redibujarFilas(topLeft.row(), topLeft.row());
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

// Rows added at the end of the window leave the rows above them as they were: they were
// drawn when they came (redibujarFilas), and the layout only sets the scroll ranges, where
// the view would draw every row again.
void TDBGrid::doItemsLayout()
{
    const bool soloAnadidas = filasAnadidas_ && !filasQuitadas_;
    filasAnadidas_ = false;
    filasQuitadas_ = false;
    if (soloAnadidas) updateGeometries();
    else QTableView::doItemsLayout();
}

void TDBGrid::desplazarFilas(int desde, int hasta, int filas)
{
    const int alto = verticalHeader()->defaultSectionSize();
    const int arriba = model_->rowCount() > 0 ? rowViewportPosition(0) : 0;
    const int primera = std::min(desde, desde + filas);
    const int ultima = std::max(hasta, hasta + filas);
    viewport()->scroll(0, filas * alto, QRect(0, arriba + primera * alto, viewport()->width(), (ultima - primera + 1) * alto));
    // The current row's highlight moved with it: drawn again where it went and where it was.
    const QModelIndex actual = currentIndex();
    if (!actual.isValid()) return;
    for (int fila : {actual.row(), actual.row() + filas}) {
        if (fila < primera || fila > ultima) continue;
        viewport()->update(QRect(0, arriba + fila * alto, viewport()->width(), alto));
    }
}

void TDBGrid::redibujarFilas(int desde, int hasta)
{
    if (desde > hasta) return;
    const int arriba = rowViewportPosition(desde);
    viewport()->update(QRect(0, arriba, viewport()->width(), rowViewportPosition(hasta) + rowHeight(hasta) - arriba));
}

void TDBGrid::move(int distance)
{
    platform::DataSet* ds = DataSource() ? DataSource()->GetDataSet() : nullptr;
    if (ds && ds->Active() && distance != 0) guarded([&] { ds->MoveBy(distance); });
}

void TDBGrid::keyPressEvent(QKeyEvent* e)
{
    platform::DataSet* ds = DataSource() ? DataSource()->GetDataSet() : nullptr;
    if (!ds || !ds->Active()) {
        QTableView::keyPressEvent(e);
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Up: move(-1); break;
    case Qt::Key_Down: move(1); break;
    case Qt::Key_PageUp: move(-VisibleRows()); break;
    case Qt::Key_PageDown: move(VisibleRows()); break;
    case Qt::Key_Home:
        if (!ctrl) return QTableView::keyPressEvent(e);
        guarded([&] { ds->First(); });
        break;
    case Qt::Key_End:
        if (!ctrl) return QTableView::keyPressEvent(e);
        guarded([&] { ds->Last(); });
        break;
    default: QTableView::keyPressEvent(e); return;
    }
    e->accept();
}

void TDBGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    updateRows();
}

void TDBGrid::wheelEvent(QWheelEvent* e)
{
    const int steps = e->angleDelta().y() / 120;
    move(-steps);
    e->accept();
}

void TDBGrid::mousePressEvent(QMouseEvent* e)
{
    // A click on another visible row moves the dataset there.
    QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && model_->Active()) {
        move(idx.row() - model_->ActiveRecord());
        SetSelectedColumn(idx.column());
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    if (indexAt(e->position().toPoint()).isValid()) emit recordDoubleClicked();
}

}  // namespace platform::qt
