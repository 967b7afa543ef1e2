#pragma once

#include <QAction>

#include "FormsTestSupport.h"
#include "forms/common/GridView.h"

// A camp of one room A-101 with two beds, and two lodgers, for the booking screens' tests.
struct TTwoBedCamp {
  TRoom Room;
  QString Bed1;
  QString Bed2;
  TGuest Ann;
  TGuest Bo;
};

inline TTwoBedCamp MakeTwoBedCamp(TCampSession& ASession) {
  TTwoBedCamp camp;
  camp.Room = SaveRoom(ASession.Manager(), QStringLiteral("A"), QStringLiteral("101"), 2);
  const QString beds = QStringLiteral("Select ID From Bed Where IsDelete = 0 And BedNo = '%1'");
  camp.Bed1 = ASession.Scalar(beds.arg(1));
  camp.Bed2 = ASession.Scalar(beds.arg(2));
  camp.Ann = SaveGuest(ASession.Manager(), QStringLiteral("Ann"));
  camp.Bo = SaveGuest(ASession.Manager(), QStringLiteral("Bo"));
  return camp;
}

// Answers the next picker (lodger or bed) by searching at once and choosing row ARow.
inline void QueuePick(int ARow) {
  QueueModalAnswer([ARow](QDialog& APicker) {
    Child<QAction>(APicker, QStringLiteral("SearchAction")).trigger();
    Child<TGridView>(APicker, QStringLiteral("MainGrid")).FocusViewRow(ARow);
    return ClickOK(APicker);
  });
}
