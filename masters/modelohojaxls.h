#pragma once
// The import form's grid over a sheet: 32 columns, column 0 the row numbers, the header the
// column letters, and every other cell the sheet's cell one column to its left.
#include <QAbstractTableModel>
#include <memory>

#include "platform/qt/hojacalculo.h"

namespace masters::forms {

class TModeloHojaXls : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnas = 32;
    using QAbstractTableModel::QAbstractTableModel;

    void Poner(std::shared_ptr<const platform::qt::HojaCalculo> hoja);
    // Sheet column n (from 0) as its letters: A..Z, AA, AB ...
    static QString LetraColumna(int n);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const platform::qt::HojaCalculo> hoja_;
};

}  // namespace masters::forms
