#pragma once

#include <memory>

#include "forms/common/SectionBaseFrm.h"
#include "records/ReservationDSClasses.h"

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDateEdit;
class TGridView;

// The front desk's page: the arrivals and departures of one day, checked in, postponed,
// cancelled or checked out in place, under a welcome panel for the logged-in user. Showing the
// page and F5 run its search, so the day's lists are there when the program opens.
class THomeSectionForm : public TSectionBaseForm {
  Q_OBJECT
 public:
  explicit THomeSectionForm(QWidget* AParent = nullptr);
  ~THomeSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  // The arrivals take the focus, so the keyboard acts on them at once (Enter postpones).
  void showEvent(QShowEvent* AEvent) override;

 private:
  // One of the two panes: a tab with the grid, its buttons and the export picture.
  struct TPane {
    QTabWidget* Pages;
    QWidget* Page;
    TGridView* Grid;
    QToolButton* ExportImage;
  };
  TPane NewPane(const QString& APageName, const QString& AGridName,
                std::initializer_list<QAction*> AActions, const QString& AExportFileName);

  void SearchActionExecute();
  void CheckInActionExecute();
  void CancelActionExecute();
  void CheckOutActionExecute();
  void Postpone(TGridView& AGrid, TReservationList& AList);
  // Sets the selected reservation's status; the lists and figures are then read again.
  void ChangeStatus(TGridView& AGrid, TReservationList& AList, int AStatus,
                    TOtherStays AOtherStays = TOtherStays::Refuse);
  // Reads the day again after a save, keeping the focus on the stays that had it.
  void SearchKeepingSelection();
  void UpdateArrivalActions();
  void UpdateDepartureActions();

  QWidget* LeftPanel;
  QWidget* WelcomePanel;
  QLabel* lblWelcome;
  QLabel* imgWelcome;
  QLabel* lblUser;
  QLabel* lblTime;
  QLabel* lblToday;  // the day's numbers, above the arrivals
  QGroupBox* grpGroups;
  QLabel* lblDate;
  TDateEdit* edtDate;
  QPushButton* btnSearch;
  QSplitter* PaneSplitter;
  TPane FCheckInPane{};
  TPane FCheckOutPane{};
  QAction* SearchAction;
  QAction* CheckInAction;
  QAction* CheckInPostponeAction;
  QAction* CancelAction;
  QAction* CheckOutAction;
  QAction* CheckOutPostponeAction;
  std::unique_ptr<TReservationList> FCheckInList;
  std::unique_ptr<TReservationDataSource> FCheckInDS;
  std::unique_ptr<TReservationList> FCheckOutList;
  std::unique_ptr<TReservationDataSource> FCheckOutDS;
};
