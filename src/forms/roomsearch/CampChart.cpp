#include "forms/roomsearch/CampChart.h"

#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

#include "forms/common/FormUtils.h"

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
  const bool dayText = ARole == StatusWordRole || ARole == GuestNameRole ||
                       ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole;
  // The view asks a cell for many roles as it paints; only these need the day's text.
  if (AIndex.column() == 0 || !dayText) return QIdentityProxyModel::data(AIndex, ARole);
  // The matrix gives a day as the name, a carriage return and the status word.
  const QString text = QIdentityProxyModel::data(AIndex, Qt::DisplayRole).toString();
  if (ARole == StatusWordRole) return text.section(u'\r', 1);
  if (ARole == GuestNameRole) return text.section(u'\r', 0, 0);
  if (text.isEmpty()) return {};
  return text.section(u'\r', 0, 0) + QStringLiteral(" (") + text.section(u'\r', 1) +
         QStringLiteral(")");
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

QColor StatusColour(const QString& AStatusWord) {
  const char16_t last = AStatusWord.isEmpty() ? u' ' : AStatusWord.back().unicode();
  switch (last) {
    case u'd':  // Confirmed
      return QColor(128, 0, 64);
    case u'n':  // CheckIn
      return QColor(0, 128, 0);
    case u't':  // CheckOut
      return QColor(0, 128, 128);
    default:  // New, Cancel
      return QColor(0, 0, 255);
  }
}

void TCampCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const {
  const QString status = AIndex.data(TCampChartModel::StatusWordRole).toString();
  if (AIndex.column() == 0 || status.isEmpty()) {
    QStyledItemDelegate::paint(APainter, AOption, AIndex);
    return;
  }
  // The grid draws the cell's background and selection; the two lines are drawn here.
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  option.text.clear();
  option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
  const QString name = AIndex.data(TCampChartModel::GuestNameRole).toString();
  const QRect area = option.rect.adjusted(3, 2, -3, -2);
  APainter->save();
  APainter->setPen(StatusColour(status));
  const QFontMetrics metrics(option.font);
  APainter->drawText(area.adjusted(0, 0, 0, -area.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                     metrics.elidedText(name, Qt::ElideRight, area.width()));
  APainter->drawText(area.adjusted(0, area.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     status);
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
