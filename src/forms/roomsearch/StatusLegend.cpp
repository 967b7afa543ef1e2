#include "forms/roomsearch/StatusLegend.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "forms/common/FormUtils.h"
#include "forms/roomsearch/CampBars.h"
#include "forms/roomsearch/CampDayHeader.h"
#include "records/ReservationDSClasses.h"

namespace {

QLabel* Swatch(QWidget& AParent, const QColor& AColour) {
  QPixmap picture(22, 12);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.fillRect(picture.rect(), AColour);
  auto* label = new QLabel(&AParent);
  label->setPixmap(picture);
  return label;
}

}  // namespace

QWidget* NewStatusLegend(QWidget& AParent) {
  auto* legend = new QWidget(&AParent);
  legend->setObjectName(QStringLiteral("StatusLegend"));
  auto* layout = new QGridLayout(legend);
  layout->setContentsMargins(0, 6, 0, 0);
  layout->setHorizontalSpacing(6);
  layout->setVerticalSpacing(3);
  const auto word = [](int AStatus) { return ReservationStatusText(AStatus); };
  const std::pair<QColor, QString> keys[] = {
      {StatusColour(rsNew), word(rsNew) + QStringLiteral(", ") + word(rsCancel)},
      {StatusColour(rsConfirmed), word(rsConfirmed)},
      {StatusColour(rsCheckIn), word(rsCheckIn)},
      {StatusColour(rsCheckOut), word(rsCheckOut)},
      {TodayTint(), Caption(QStringLiteral("RoomSearchSectionForm"), QStringLiteral("Today"),
                            QStringLiteral("Today"))},
      {WeekendTint(), Caption(QStringLiteral("RoomSearchSectionForm"), QStringLiteral("Weekend"),
                              QStringLiteral("Weekend"))},
  };
  int row = 0;
  for (const auto& [colour, text] : keys) {
    layout->addWidget(Swatch(*legend, colour), row, 0);
    layout->addWidget(new QLabel(text, legend), row++, 1);
  }
  layout->setColumnStretch(1, 1);
  return legend;
}
