#pragma once

#include <QPointer>
#include <QWidget>

class QTableView;

// ",0 Room(s)": the count where the number pattern stands (",0": digits grouped with the locale's
// thousands separator; "0.00": two decimals), the rest as literal text.
QString FormatCount(const QString& AFormat, long long ACount);

// The footer row under a grid that shows its record count under one column, kept up to date with
// the model, the column's position and the grid's scrolling.
class TRecordCountFooter : public QWidget {
  Q_OBJECT
 public:
  TRecordCountFooter(QTableView& AView, const QString& AFormat, int AColumn);
  QString Text() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  void WatchModel();
  QTableView& FView;
  QString FFormat;
  int FColumn;
  QPointer<QObject> FWatchedModel;
};

// Adds the count footer under AView: placed right below the view in its parent's box layout.
TRecordCountFooter* AddRecordCountFooter(QTableView& AView, const QString& AFormat, int AColumn);
