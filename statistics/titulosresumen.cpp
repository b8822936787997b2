/*
 * Creates summary grids and restyles their titles through a proxy that only the header reads. The
 * grid's cells go on using the original model, so colours and fonts set here never reach the data.
 */
#include "statistics/titulosresumen.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <vector>

#include "platform/qt/dbgrid.h"

namespace statistics::forms {

platform::qt::TDBGrid* RejillaResumen(QWidget* padre, const char* nombre, std::initializer_list<ColumnaResumen> columnas)
{
    auto* grid = new platform::qt::TDBGrid(padre);
    grid->setObjectName(QString::fromLatin1(nombre));
    std::vector<platform::qt::TDBGridColumn> cs;
    for (const ColumnaResumen& c : columnas) {
        platform::qt::TDBGridColumn col;
        col.fieldName = c.campo;
        col.title = QString::fromUtf8(c.titulo);
        col.width = c.ancho;
        cs.push_back(col);
    }
    grid->SetColumns(std::move(cs));
    grid->horizontalHeader()->setSectionsClickable(true);
    return grid;
}

TitulosResumen::TitulosResumen(platform::qt::TDBGrid& grid) : QIdentityProxyModel(&grid)
{
    // The source is taken once, so the grid must have its model before this object is built and
    // keep it afterwards.
    setSourceModel(grid.model());
    grid.horizontalHeader()->setModel(this);
}

void TitulosResumen::Resaltar(int columna)
{
    resaltada_ = columna;
    // The whole range is announced because the title losing the highlight must be repainted as
    // well as the new one. Without columns the last index would be -1.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant TitulosResumen::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        switch (role) {
        case Qt::BackgroundRole: return QBrush(section == resaltada_ ? QColor(Qt::white) : Fondo());
        case Qt::ForegroundRole: return QBrush(QColor(0, 0, 0x80));
        case Qt::FontRole: {
            // Starts from the source's own font, so just the weight changes.
            QFont f = QIdentityProxyModel::headerData(section, orientation, role).value<QFont>();
            f.setBold(true);
            return f;
        }
        default: break;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

}  // namespace statistics::forms
