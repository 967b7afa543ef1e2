#include "forms/roomsearch/StatusLegend.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "forms/common/FormUtils.h"
#include "forms/common/StatusColours.h"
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
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(4);
  layout->setVerticalSpacing(0);
  const auto word = [](int AStatus) { return ReservationStatusText(AStatus); };
  // Two keys a line where they fit the panel's width; the lines close together, so that the
  // panel fits the smallest window.
  const struct {
    QBrush Swatch;
    QString Text;
    int Row, Column, Span;
  } keys[] = {
      // A cancelled stay holds no bed, so the chart never draws one: it has no key.
      {StatusColour(rsNew), word(rsNew), 0, 0, 3},
      {StatusColour(rsConfirmed), word(rsConfirmed), 1, 0, 1},
      {StatusColour(rsCheckIn), word(rsCheckIn), 1, 2, 1},
      {StatusColour(rsCheckOut), word(rsCheckOut), 2, 0, 1},
      {OutOfServiceBrush(),
       Caption(QStringLiteral("RoomSearchSectionForm"), QStringLiteral("OutOfServiceKey"),
               QStringLiteral("Out of service")),
       3, 0, 3},
  };
  for (const auto& key : keys) {
    layout->addWidget(Swatch(*legend, key.Swatch), key.Row, key.Column);
    layout->addWidget(new QLabel(key.Text, legend), key.Row, key.Column + 1, 1, key.Span);
  }
  layout->setColumnStretch(1, 1);
  layout->setColumnStretch(3, 1);
  return legend;
}
