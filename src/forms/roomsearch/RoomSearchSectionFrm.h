#pragma once

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

#include "forms/common/ListSectionFrm.h"
#include "forms/roomsearch/ChartEditHistory.h"
#include "records/ReservationDSClasses.h"
#include "records/RoomSearchDSClasses.h"

class QComboBox;
class QMenu;
class TCampChartModel;
class TCampChartView;
class TDateEdit;
class TPeriodFields;
class TReservation;
class TSearchCell;

// The Camp Search Center: the tape chart of every bed over a period, from which the front desk
// books a free bed, opens a stay, checks lodgers in and out and edits a room.
class TRoomSearchSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TRoomSearchSectionForm(QWidget* AParent = nullptr);
  ~TRoomSearchSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;
  void OpenSection() override { RefreshSection(); }

 protected:
  void AddActionExecute() override {}
  void EditActionExecute() override {}
  void DeleteActionExecute() override {}
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("CampSearch"); }

 private:
  const TRoomSearch* SelectedRow() const;
  // Whether the focus is on a day (not the bed column), and the stay there.
  bool FocusOnDay() const;
  std::optional<TSearchCell> FocusedStay() const;
  void ShowMenu(const QPoint& AGlobalPos);
  void CellActivated();
  void ReservationActionExecute();
  void ReservationEditActionExecute();
  void CheckInActionExecute();
  void CheckOutActionExecute();
  void RoomEditActionExecute();
  void CancelActionExecute();
  void HistoryActionExecute();
  // Saves a stay's move or new dates asked for on the chart, after the chart's own rules.
  void MoveStay(const TStayPlace& AFrom, const TStayPlace& ATo);
  // Runs a status change of the focused stay and records it for undo as AWhat.
  void ChangeFocusedStatus(const QString& AWhat,
                           const std::function<void(const QString&)>& AChange);
  void UndoRedo(bool AUndo);
  // After a stay was saved: the days and the beds' states read again, the view where it was and
  // the focus on the stay at AColumn, or the nearest of its days.
  void ShowStay(const TStayPlace& APlace, int AColumn);
  // Runs the reservation dialog; after OK the chart is read again and the focus moves to the
  // reservation's first day in the period.
  void EditReservation(TReservation& AReservation, const TRoomSearch* APresetBed,
                       const QDate& AArrival, const QDate& ADeparture);
  // The days selected on one bed's row, when they are a run without gaps.
  bool SelectedRun(int& ARow, int& AFirstColumn, int& ALastColumn) const;
  void FocusReservation(const TReservation& AReservation);
  // Selects the days of a stay (day numbers, the departure not included) on a row, cut to the
  // period.
  void SelectBar(int ARow, int AArrival, int ADeparture);
  // Ctrl+F's box, Enter and F3: the next stay of the period whose lodger the box names (name
  // words in any order, code, ID card or passport), its block opened and its bar selected.
  void FindNext();
  // Offers the blocks of ABeds, keeping the one chosen, and leaves only its beds in ABeds.
  void ApplyBlockFilter(std::unique_ptr<TRoomSearchList>& ABeds);

  TDateEdit* edtFrom;
  TDateEdit* edtTo;
  QComboBox* cbbBlock;  // the block whose beds the chart shows; the first entry shows all
  QLineEdit* edtFind;
  QAction* FindAction;
  QAction* FindNextAction;
  QString FFindText;
  TReservationList FFound;
  int FFoundIndex = -1;
  TPeriodFields* FPeriod;
  TCampChartView* GridTable;
  TCampChartModel* FChartModel;
  QMenu* PopupMenu;
  QAction* ReservationAction;
  QAction* ReservationEditAction;
  QAction* CheckInAction;
  QAction* CheckOutAction;
  QAction* RoomEditAction;
  QAction* CancelAction;
  QAction* HistoryAction;
  QAction* UndoAction;
  QAction* RedoAction;
  QAction* BlockAction;  // closes or opens the block whose heading has the focus
  QAction* CloseBlocksAction;
  QAction* OpenBlocksAction;
  QAction* ZoomInAction;
  QAction* ZoomOutAction;
  QDate FFromDate;
  TChartEditHistory FHistory;
};
