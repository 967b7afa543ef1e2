#include "forms/roomsearch/StatusLegend.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "forms/common/FormUtils.h"
#include "forms/roomsearch/CampBars.h"
#include "records/ReservationDSClasses.h"

namespace {

QLabel* Swatch(QWidget& AParent, const QBrush& ABrush) {
  QPixmap picture(14, 10);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(picture.rect(), ABrush);
  auto* label = new QLabel(&AParent);
  label->setPixmap(picture);
  return label;
}

}  // namespace

QWidget* NewStatusLegend(QWidget& AParent) {
  auto* legend = new QWidget(&AParent);
  legend->setObjectName(QStringLiteral("StatusLegend"));
  auto* layout = new QGridLayout(legend);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setHorizontalSpacing(4);
  layout->setVerticalSpacing(2);
  const auto word = [](int AStatus) { return ReservationStatusText(AStatus); };
  // Two keys a line (the longest alone), so the panel stays short and narrow; out of service, a
  // hatching, comes last.
  const struct {
    int Status;
    QString Text;
    int Row, Column, Span;
  } keys[] = {
      {rsNew, word(rsNew) + QStringLiteral(", ") + word(rsCancel), 0, 0, 3},
      {rsConfirmed, word(rsConfirmed), 1, 0, 1},
      {rsCheckIn, word(rsCheckIn), 1, 2, 1},
      {rsCheckOut, word(rsCheckOut), 2, 0, 1},
  };
  for (const auto& key : keys) {
    layout->addWidget(Swatch(*legend, StatusColour(key.Status)), key.Row, key.Column);
    layout->addWidget(new QLabel(key.Text, legend), key.Row, key.Column + 1, 1, key.Span);
  }
  layout->addWidget(Swatch(*legend, OutOfServiceBrush()), 3, 0);
  layout->addWidget(
      new QLabel(Caption(QStringLiteral("RoomSearchSectionForm"), QStringLiteral("OutOfServiceKey"),
                         QStringLiteral("Out of service")),
                 legend),
      3, 1, 1, 3);
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(3, 1);
  return legend;
}
