#include "forms/roomsearch/CampChart.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include "forms/common/FormUtils.h"
#include "records/ReservationDSClasses.h"
#include "records/RoomSearchDSClasses.h"

namespace {

constexpr int RowHeight = 50;
constexpr int HeaderHeight = 40;
constexpr int BedColumnWidth = 80;
constexpr int DayColumnWidth = 100;

}  // namespace

TCampChartModel::TCampChartModel(QObject* AParent) : QIdentityProxyModel(AParent) {
  for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
    FWeekdays += Caption(QStringLiteral("Common"), QLatin1String(day), QLatin1String(day));
}

void TCampChartModel::SetFirstDay(const QDate& AFirstDay) {
  FFirstDay = AFirstDay;
  if (columnCount() > 1) emit headerDataChanged(Qt::Horizontal, 1, columnCount() - 1);
}

QVariant TCampChartModel::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (AIndex.column() == 0 || (ARole != Qt::DisplayRole && ARole != Qt::ToolTipRole))
    return QIdentityProxyModel::data(AIndex, ARole);
  const QVariant status = AIndex.data(TRoomSearchDataSource::ReservationStatusRole);
  if (!status.isValid()) return {};
  return AIndex.data(TRoomSearchDataSource::GuestNameRole).toString() + QStringLiteral(" (") +
         ReservationStatusText(status.toInt()) + QStringLiteral(")");
}

QVariant TCampChartModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ASection < 1 || !FFirstDay.isValid())
    return QIdentityProxyModel::headerData(ASection, AOrientation, ARole);
  const QDate day = DayOfColumn(ASection);
  switch (ARole) {
    case Qt::DisplayRole:
      return QLocale().toString(day, QLocale::ShortFormat) + u'\n' +
             FWeekdays.value(day.dayOfWeek() - 1);
    case Qt::FontRole:
      if (day == QDate::currentDate()) {
        QFont font = DefaultFont();
        font.setBold(true);
        return font;
      }
      return {};
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return QIdentityProxyModel::headerData(ASection, AOrientation, ARole);
  }
}

QColor StatusColour(int AStatus) {
  switch (AStatus) {
    case rsConfirmed:
      return QColor(128, 0, 64);
    case rsCheckIn:
      return QColor(0, 128, 0);
    case rsCheckOut:
      return QColor(0, 128, 128);
    default:  // New, Cancel
      return QColor(0, 0, 255);
  }
}

void TCampCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const {
  const QVariant status = AIndex.data(TRoomSearchDataSource::ReservationStatusRole);
  if (AIndex.column() == 0 || !status.isValid()) {
    QStyledItemDelegate::paint(APainter, AOption, AIndex);
    return;
  }
  // The grid draws the cell's background and selection; the two lines are drawn here.
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  option.text.clear();
  option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
  const QString name = AIndex.data(TRoomSearchDataSource::GuestNameRole).toString();
  const QRect area = option.rect.adjusted(3, 2, -3, -2);
  APainter->save();
  APainter->setPen(StatusColour(status.toInt()));
  const QFontMetrics metrics(option.font);
  APainter->drawText(area.adjusted(0, 0, 0, -area.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                     metrics.elidedText(name, Qt::ElideRight, area.width()));
  APainter->drawText(area.adjusted(0, area.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     ReservationStatusText(status.toInt()));
  APainter->restore();
}

TCampChartView::TCampChartView(QWidget* AParent) : TGridView(QStringLiteral("GridTable"), AParent) {
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new TCampCellDelegate(this));
  verticalHeader()->setDefaultSectionSize(RowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setFixedHeight(HeaderHeight);
  horizontalHeader()->setDefaultSectionSize(DayColumnWidth);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionsMovable(false);
  setColumnWidth(0, BedColumnWidth);
  connect(model(), &QAbstractItemModel::modelReset, this,
          [this] { setColumnWidth(0, BedColumnWidth); });
}

void TCampChartView::keyPressEvent(QKeyEvent* AEvent) {
  if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
      currentIndex().isValid()) {
    emit CellActivated();
    return;
  }
  // Delete and Insert mean nothing on the chart; the arrows move from cell to cell.
  QTableView::keyPressEvent(AEvent);
}

void TCampChartView::contextMenuEvent(QContextMenuEvent* AEvent) {
  QPoint at = AEvent->pos();
  if (AEvent->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
    at = visualRect(currentIndex()).center();
  emit MenuRequested(viewport()->mapToGlobal(at));
}
