#include "platform/qt/dbgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/core/dataset.h"
#include "platform/core/fields.h"
#include "platform/qt/anchocolumnas.h"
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
    vistos_.assign(model_->columns.size(), 0);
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
    model_->leer(afresh);
    ajustarColumnas();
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
    // The view's own resize lays out its geometry again, and with it the columns.
    QTableView::resizeEvent(e);
    updateRows();
}

void TDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    ajustarColumnas();
}

int TDBGrid::anchoTexto(const QString& texto) const
{
    if (font() != fuenteMedida_) {
        anchosTexto_.clear();
        fuenteMedida_ = font();
    }
    if (auto it = anchosTexto_.constFind(texto); it != anchosTexto_.constEnd()) return *it;
    if (anchosTexto_.size() >= 4096) anchosTexto_.clear();
    // Rounded up: the delegates cut a text that is a fraction of a pixel too wide.
    const int ancho = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(texto)));
    return *anchosTexto_.insert(texto, ancho);
}

int TDBGrid::CellWidthFor(const QString& text) const
{
    // The delegates draw a cell's text inside these margins; one more pixel for the grid line.
    const int margen = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return anchoTexto(text) + 2 * margen + 1;
}

namespace {

// The longest text a field of fixed form can show: every digit of a number (with its
// thousands points), a whole date or time; a short text as that many digits. Empty for the
// rest, whose shown values say what they need.
QString muestraMasLarga(const platform::Field& campo)
{
    const int tamano = campo.Size();
    switch (campo.DataType()) {
    case platform::FieldType::Integer:
    case platform::FieldType::Float:
        return tamano > 0 ? QString(tamano, QLatin1Char('9')) + QString((tamano - 1) / 3, QLatin1Char('.')) : QString();
    case platform::FieldType::Date: return QStringLiteral("00/00/0000");
    case platform::FieldType::Time: return QStringLiteral("00:00:00");
    case platform::FieldType::DateTime: return QStringLiteral("00/00/0000 00:00:00");
    case platform::FieldType::String: return QString(std::min(tamano, 20), QLatin1Char('0'));
    default: return {};
    }
}

}  // namespace

int TDBGrid::anchoNecesario(int i, platform::Field* campo)
{
    const TDBGridColumn& c = model_->columns[static_cast<std::size_t>(i)];
    QFont letra = horizontalHeader()->font();
    letra.setUnderline(c.titleUnderlined);
    // The header draws the titles over the current row's cells in bold: the room is the bold
    // title's, so a whole title is never cut when its column is highlighted.
    if (horizontalHeader()->highlightSections()) letra.setBold(true);
    const int margenTitulo = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    int ancho = static_cast<int>(std::ceil(QFontMetricsF(letra).horizontalAdvance(c.title))) + 2 * margenTitulo + 2;
    if (campo) {
        const QString muestra = muestraMasLarga(*campo);
        if (!muestra.isEmpty()) ancho = std::max(ancho, CellWidthFor(muestra));
    }
    int& visto = vistos_[static_cast<std::size_t>(i)];
    for (const std::vector<QString>& fila : model_->Filas())
        if (static_cast<std::size_t>(i) < fila.size() && !fila[static_cast<std::size_t>(i)].isEmpty())
            visto = std::max(visto, CellWidthFor(fila[static_cast<std::size_t>(i)]));
    return std::max(ancho, visto);
}

void TDBGrid::ajustarColumnas()
{
    const int n = static_cast<int>(model_->columns.size());
    if (n == 0 || model_->columnCount() != n) return;
    if (vistos_.size() != model_->columns.size()) vistos_.assign(model_->columns.size(), 0);
    const std::vector<platform::Field*>& campos = model_->Campos();
    std::vector<AnchoColumna> pedidos;
    pedidos.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        platform::Field* campo = static_cast<std::size_t>(i) < campos.size() ? campos[static_cast<std::size_t>(i)] : nullptr;
        AnchoColumna p;
        // The header never draws a section narrower than its minimum.
        p.necesario = std::max(anchoNecesario(i, campo), horizontalHeader()->minimumSectionSize());
        p.preferido = model_->columns[static_cast<std::size_t>(i)].width;
        p.elastico = campo && campo->DataType() == platform::FieldType::String ? std::max(campo->Size(), 1) : 0;
        pedidos.push_back(p);
    }
    const std::vector<int> anchos = RepartirAnchos(pedidos, viewport()->width());
    for (int i = 0; i < n; ++i)
        if (columnWidth(i) != anchos[static_cast<std::size_t>(i)]) setColumnWidth(i, anchos[static_cast<std::size_t>(i)]);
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
