#include "forms/roomsearch/CampBedHeader.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>

#include "forms/common/StatusColours.h"
#include "forms/roomsearch/CampChartModel.h"

namespace {

constexpr int MarkMargin = 2;
// Between the mark and the name: a glyph's own side bearing is not enough.
constexpr int MarkGap = 4;

}  // namespace

TCampBedHeader::TCampBedHeader(QWidget* AParent) : QHeaderView(Qt::Vertical, AParent) {
  // As the table's own row header: a click on a block's heading opens or closes it.
  setSectionsClickable(true);
}

QRect TCampBedHeader::MarkRect(const QRect& ARect) {
  const int size = std::clamp(ARect.height() / 3, 5, 7);
  return {ARect.left() + MarkMargin, ARect.center().y() - size / 2, size, size};
}

void TCampBedHeader::paintSection(QPainter* APainter, const QRect& ARect, int ASection) const {
  const QVariant state =
      model() ? model()->headerData(ASection, orientation(), TCampChartModel::BedStateRole)
              : QVariant();
  if (!state.isValid()) {
    QHeaderView::paintSection(APainter, ARect, ASection);
    return;
  }
  QStyleOptionHeader option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, ASection);
  option.rect = ARect;
  const QRect mark = MarkRect(ARect);
  // The style writes the focused row's name in bold.
  QFont font = APainter->font();
  font.setBold(option.state & QStyle::State_On);
  const QFontMetrics metrics(font);
  const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
  const QString name = model()->headerData(ASection, orientation()).toString();
  // Centred as the other names while that clears the mark; else against the right edge.
  const int room = label.right() - mark.right() - MarkGap;
  if (label.left() + (label.width() - metrics.horizontalAdvance(name)) / 2 <=
      mark.right() + MarkGap) {
    option.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    option.text = metrics.elidedText(name, textElideMode(), room);
  }
  // The style leaves the painter clipped to nothing when it had no clip before.
  APainter->save();
  style()->drawControl(QStyle::CE_Header, &option, APainter, this);
  APainter->restore();
  APainter->save();
  APainter->setRenderHint(QPainter::Antialiasing);
  APainter->setPen(Qt::NoPen);
  APainter->setBrush(BedNotReadyColour());
  APainter->drawEllipse(mark);
  APainter->restore();
}
