#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "records/ObjectList.h"

// One grid column: its component name, its built-in caption and how a record gives its value.
template <class T>
struct TColumn {
  QString Name;
  QString Caption;
  std::function<QVariant(const T&)> Value;
  bool CheckBox = false;  // an integer shown as a check box, checked for 1
};

// The role that gives a cell's typed value (a date, a number, a text) whatever the view shows of
// it: what sorting and export compare.
inline constexpr int RawValueRole = Qt::UserRole + 1;

// Read-only table model over an owning list it does not own. The column identifier is the
// column's position. A bracket of list changes (the list's own, or BeginUpdate/EndUpdate here)
// resets the model once; a single change outside any bracket resets it at once.
template <class T>
class TRecordModel : public QAbstractTableModel {
 public:
  TRecordModel(TObjectList<T>* ARecords, std::vector<TColumn<T>> AColumns,
               QObject* AParent = nullptr)
      : QAbstractTableModel(AParent), FRecords(ARecords), FColumns(std::move(AColumns)) {
    FRecords->SetOnNotify([this](const T*, TListNotification) { DataChanged(); });
    FRecords->SetOnUpdate([this](bool ABegin) { ABegin ? BeginUpdate() : EndUpdate(); });
  }
  ~TRecordModel() override {
    FRecords->SetOnNotify(nullptr);
    FRecords->SetOnUpdate(nullptr);
  }

  int rowCount(const QModelIndex& AParent = {}) const override {
    return AParent.isValid() ? 0 : FRecords->Count();
  }
  int columnCount(const QModelIndex& AParent = {}) const override {
    return AParent.isValid() ? 0 : static_cast<int>(FColumns.size());
  }
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override {
    if (!AIndex.isValid() || AIndex.row() >= FRecords->Count() || AIndex.column() >= columnCount())
      return {};
    const TColumn<T>& column = FColumns[static_cast<size_t>(AIndex.column())];
    const T& record = *FRecords->Items(AIndex.row());
    if (ARole == RawValueRole) return column.Value(record);
    if (column.CheckBox) {
      if (ARole != Qt::CheckStateRole) return {};
      return column.Value(record).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
    if (ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole) return column.Value(record);
    if (ARole == Qt::TextAlignmentRole) {
      // Figures line up on their last digit.
      switch (column.Value(record).typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
          return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
          return {};
      }
    }
    return {};
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation,
                      int ARole = Qt::DisplayRole) const override {
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole || ASection < 0 ||
        ASection >= columnCount())
      return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    return FColumns[static_cast<size_t>(ASection)].Caption;
  }

  // A caption for a column (the screens translate the built-in ones).
  bool setHeaderData(int ASection, Qt::Orientation AOrientation, const QVariant& AValue,
                     int ARole = Qt::EditRole) override {
    if (AOrientation != Qt::Horizontal || (ARole != Qt::EditRole && ARole != Qt::DisplayRole) ||
        ASection < 0 || ASection >= columnCount())
      return false;
    SetColumnCaption(ASection, AValue.toString());
    return true;
  }

  const std::vector<TColumn<T>>& Columns() const { return FColumns; }
  // For grids whose columns follow the data (one per day of a period).
  void SetColumns(std::vector<TColumn<T>> AColumns) {
    beginResetModel();
    FColumns = std::move(AColumns);
    endResetModel();
  }
  void SetColumnCaption(int AColumn, const QString& ACaption) {
    FColumns[static_cast<size_t>(AColumn)].Caption = ACaption;
    emit headerDataChanged(Qt::Horizontal, AColumn, AColumn);
  }

  const T& Record(int ARow) const { return *FRecords->Items(ARow); }

  // The records changed in place (an edit copied back): the view re-reads every cell.
  void RecordsChanged() {
    if (rowCount() > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

  // Bulk changes between these calls make the view re-read once.
  void BeginUpdate() {
    if (FUpdateCount++ == 0) beginResetModel();
  }
  void EndUpdate() {
    if (--FUpdateCount == 0) endResetModel();
  }

 private:
  void DataChanged() {
    if (FUpdateCount > 0) return;
    beginResetModel();
    endResetModel();
  }

  TObjectList<T>* FRecords;
  std::vector<TColumn<T>> FColumns;
  int FUpdateCount = 0;
};

// Runs AChange on the model's list inside one update.
template <class T, class F>
void UpdateModel(TRecordModel<T>& AModel, F&& AChange) {
  AModel.BeginUpdate();
  try {
    AChange();
  } catch (...) {
    AModel.EndUpdate();
    throw;
  }
  AModel.EndUpdate();
}
