#include "forms/roomsearch/CampBedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "forms/common/StatusColours.h"
#include "forms/roomsearch/CampChartModel.h"

namespace {

constexpr int MarkMargin = 3;

}  // namespace

TCampBedHeader::TCampBedHeader(QWidget* AParent) : QHeaderView(Qt::Vertical, AParent) {
  // As the table's own row header: a click on a block's heading opens or closes it.
  setSectionsClickable(true);
}

QRect TCampBedHeader::MarkRect(const QRect& ARect) {
  const int size = std::clamp(ARect.height() / 3, 5, 8);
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
  style()->drawControl(QStyle::CE_HeaderSection, &option, APainter, this);
  const QRect mark = MarkRect(ARect);
  option.rect = ARect.adjusted(mark.right() - ARect.left() + 1, 0, 0, 0);
  const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
  option.text = fontMetrics().elidedText(model()->headerData(ASection, orientation()).toString(),
                                         textElideMode(), label.width());
  style()->drawControl(QStyle::CE_HeaderLabel, &option, APainter, this);
  APainter->save();
  APainter->setRenderHint(QPainter::Antialiasing);
  APainter->setPen(Qt::NoPen);
  APainter->setBrush(BedNotReadyColour());
  APainter->drawEllipse(mark);
  APainter->restore();
}
