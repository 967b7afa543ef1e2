#pragma once

#include <memory>

#include "forms/common/GridView.h"
#include "records/ReservationDSClasses.h"

class QAbstractButton;
class QPainter;
class QTimer;
class TCampChartDrag;
class TCampChartModel;
class TCampDayHeader;

// The chart grid: one row per bed, named in a frozen column on the left, one column per day; a
// stay is one bar with its name written once. Any cells are selectable; Enter on a cell and the
// context menu (by mouse, by the menu key, or on a bed's name) are reported with the cell they
// concern. A stay's bar drags to another bed or day, and its ends to other dates; Ctrl with the
// arrows moves the focused stay (see TCampChartDrag). Ctrl with the wheel zooms (the page's zoom
// commands too). After each paint the parts of the chart a page around the view are read ahead, one
// at a time between the user's events.
class TCampChartView : public TGridView {
  Q_OBJECT
 public:
  explicit TCampChartView(QWidget* AParent = nullptr);
  ~TCampChartView() override;
  void SetChartModel(TCampChartModel* AModel);

  int Zoom() const { return FZoom; }
  // Clamped to the zoom steps; ZoomChanged tells when it changed.
  void SetZoom(int AZoom);
  // The bed column and every day of the period, whatever is in view (see TCampChartExport).
  std::unique_ptr<TExportSource> ExportSource(const QList<int>& AColumns,
                                              const TCancelFlag& ACancel) const override;

 signals:
  void CellActivated();
  void MenuRequested(const QPoint& AGlobalPos);
  void ZoomChanged(int AZoom);
  // The user dropped a stay elsewhere, or moved it with the keyboard.
  void StayEditRequested(const TStayPlace& AFrom, const TStayPlace& ATo);

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void ApplyZoom();
  void ReadAhead();
  void PaintCorner(QWidget& ACorner);
  // Names each block heading in view across its row.
  void PaintHeadings(QPainter& APainter) const;

  TCampChartModel* FChart = nullptr;
  std::unique_ptr<TCampChartDrag> FDrag;
  TCampDayHeader* FDayHeader;
  QAbstractButton* FCorner;
  QTimer* FReadAhead;
  QString FFreeBedsCaption;
  int FZoom = 0;
};
