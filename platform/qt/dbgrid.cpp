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

// The model and the data link in one: the link's notifications reset or update the rows.
class TDBGridModel : public QAbstractTableModel, public platform::DataLink {
public:
    explicit TDBGridModel(TDBGrid* grid) : grid_(grid) {}

    std::vector<TDBGridColumn> columns;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || !Active()) return 0;
        return RecordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!Active() || !index.isValid()) return {};
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
        platform::DataSet* ds = GetDataSet();
        platform::Field* f = ds ? ds->FindField(columns[index.column()].fieldName) : nullptr;
        if (!f) return {};
        if (role == Qt::TextAlignmentRole) {
            switch (f->GetAlignment()) {
            case platform::Alignment::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
            case platform::Alignment::Center: return int(Qt::AlignCenter);
            default: return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        auto* self = const_cast<TDBGridModel*>(this);
        const int old = ActiveRecord();
        self->SetActiveRecord(index.row());
        QString text;
        try {
            text = fromAnsi(f->DisplayText());
        } catch (...) {
        }
        self->SetActiveRecord(old);
        return text;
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

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

protected:
    void ActiveChanged() override { grid_->refresh(); }
    void DataSetChanged() override { grid_->refresh(); }
    void DataSetScrolled(int) override { grid_->refresh(); }
    void LayoutChanged() override { grid_->refresh(); }
    // A field of the current record changed: only its row is drawn again; the rows, their
    // number and the current one stay as they are.
    void RecordChanged(platform::Field*) override
    {
        const int row = ActiveRecord();
        if (row >= 0 && row < RecordCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

private:
    TDBGrid* grid_;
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
    refresh();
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
void TDBGrid::ColumnsChanged() { refresh(); }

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

void TDBGrid::refresh()
{
    syncing_ = true;
    const int col = std::clamp(SelectedColumn(), 0, std::max(static_cast<int>(model_->columns.size()) - 1, 0));
    model_->reset();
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
