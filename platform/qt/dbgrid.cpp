#include "platform/qt/dbgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/core/dataset.h"
#include "platform/qt/dbcontrol.h"
#include "platform/qt/dbgriddelegate.h"

namespace platform::qt {

using platform::guarded;

QFont TDBGrid::FuenteTitulos() const { return horizontalHeader()->font(); }

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), model_(std::make_unique<TDBGridModel>(static_cast<TDBGridVista*>(this)))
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

// Rows are all one height, so a row's place is known before the view has the row (rows
// about to come in at the end).
QRect TDBGrid::zonaFilas(int desde, int hasta) const
{
    const int alto = verticalHeader()->defaultSectionSize();
    const int arriba = model_->rowCount() > 0 ? rowViewportPosition(0) : 0;
    return QRect(0, arriba + desde * alto, viewport()->width(), (hasta - desde + 1) * alto);
}

void TDBGrid::desplazarFilas(int desde, int hasta, int filas)
{
    const int primera = std::min(desde, desde + filas);
    const int ultima = std::max(hasta, hasta + filas);
    viewport()->scroll(0, filas * verticalHeader()->defaultSectionSize(), zonaFilas(primera, ultima));
    // The current row's highlight moved with it: drawn again where it went and where it was.
    const QModelIndex actual = currentIndex();
    if (!actual.isValid()) return;
    for (int fila : {actual.row(), actual.row() + filas})
        if (fila >= primera && fila <= ultima) redibujarFilas(fila, fila);
}

void TDBGrid::redibujarFilas(int desde, int hasta)
{
    if (desde <= hasta) viewport()->update(zonaFilas(desde, hasta));
}

void TDBGrid::filasAnadidas(int desde, int hasta)
{
    filasAnadidas_ = true;
    redibujarFilas(desde, hasta);
}

void TDBGrid::filasQuitadas()
{
    filasQuitadas_ = true;
    viewport()->update();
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
