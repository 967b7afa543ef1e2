/*
 * Draws a record count under one column of a grid. Nothing is cached: changes in the model, the
 * header or the scroll bar merely ask for a repaint, and paintEvent then reads the row count and
 * the column position afresh. WatchModel moves the model connections when the view has been given
 * another model.
 */
#include "forms/common/RecordCountFooter.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

// Takes the first run of pattern characters as the number's place. In ",0 Room(s)" that run is
// ",0", so 1234 becomes "1,234 Room(s)" where the locale groups with commas.
QString FormatCount(const QString& AFormat, long long ACount) {
  static const QString patternChars = QStringLiteral(",#0.");
  qsizetype start = 0;
  while (start < AFormat.size() && !patternChars.contains(AFormat[start])) ++start;
  qsizetype end = start;
  while (end < AFormat.size() && patternChars.contains(AFormat[end])) ++end;
  const QString pattern = AFormat.mid(start, end - start);
  // A run without a digit sign, such as a lone full stop, is plain text, and the format comes back
  // unchanged.
  if (!pattern.contains(u'0') && !pattern.contains(u'#')) return AFormat;

  // Grouping follows the format alone: some locales (C among them) omit the separator by default.
  QLocale locale;
  if (pattern.contains(u','))
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  else
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  const qsizetype point = pattern.indexOf(u'.');
  // "0.00" has 4 characters with the point at 1, so 4 - 1 - 1 = 2 decimals.
  const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
  const QString number =
      decimals == 0 ? locale.toString(ACount) : locale.toString(double(ACount), 'f', decimals);
  return AFormat.left(start) + number + AFormat.mid(end);
}

TRecordCountFooter::TRecordCountFooter(QTableView& AView, const QString& AFormat, int AColumn)
    : QWidget(AView.parentWidget()), FView(AView), FFormat(AFormat), FColumn(AColumn) {
  setObjectName(AView.objectName() + QStringLiteral("Footer"));
  setFixedHeight(fontMetrics().height() + 8);
  QHeaderView* header = AView.horizontalHeader();
  const auto repaint = [this] { update(); };
  connect(header, &QHeaderView::sectionResized, this, repaint);
  connect(header, &QHeaderView::sectionMoved, this, repaint);
  connect(header, &QHeaderView::geometriesChanged, this, repaint);
  connect(AView.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  WatchModel();
}

void TRecordCountFooter::WatchModel() {
  QAbstractItemModel* model = FView.model();
  if (FWatchedModel == model) return;
  // Otherwise the former model would go on asking for repaints. A model already destroyed reads as
  // null here, because FWatchedModel is a QPointer.
  if (FWatchedModel) disconnect(FWatchedModel, nullptr, this, nullptr);
  FWatchedModel = model;
  if (!model) return;
  const auto repaint = [this] { update(); };
  connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
  connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
  connect(model, &QAbstractItemModel::modelReset, this, repaint);
  connect(model, &QAbstractItemModel::layoutChanged, this, repaint);
}

QString TRecordCountFooter::Text() const {
  const QAbstractItemModel* model = FView.model();
  return FormatCount(FFormat, model ? model->rowCount() : 0);
}

void TRecordCountFooter::paintEvent(QPaintEvent*) {
  // The model may have been replaced since the last paint.
  WatchModel();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  // Both positions are taken in the common parent, so the difference is the view's left edge as
  // the footer sees it. With both at 10, the viewport at 30 and the column at 100, left is 0 + 30
  // + 100 = 130 and the text starts at 134.
  const int viewLeft = FView.mapTo(parentWidget(), QPoint(0, 0)).x() - x();
  const int left =
      viewLeft + FView.viewport()->x() + FView.horizontalHeader()->sectionViewportPosition(FColumn);
  const QRect textRect(left + 4, 0, width() - left - 4, height());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(Text(), Qt::ElideRight, textRect.width()));
}

TRecordCountFooter* AddRecordCountFooter(QTableView& AView, const QString& AFormat, int AColumn) {
  auto* footer = new TRecordCountFooter(AView, AFormat, AColumn);
  QWidget* parent = AView.parentWidget();
  if (auto* layout = qobject_cast<QBoxLayout*>(parent ? parent->layout() : nullptr)) {
    const int index = layout->indexOf(&AView);
    // A view that is not directly in a box layout leaves the footer unplaced, and the caller has
    // to position it.
    if (index >= 0) layout->insertWidget(index + 1, footer);
  }
  return footer;
}
