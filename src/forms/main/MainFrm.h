#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/main/SectionPages.h"

class QAction;
class QLabel;
class QTimer;
class TRibbon;

// Makes the page of a section; the main window calls it once per section when first shown.
using TSectionFactory = std::function<std::unique_ptr<TSectionBaseForm>(TSection)>;

// The main window: the ribbon, the panel that hosts one section page at a time, the status bar.
// It is created hidden; its actions work only once it has been shown.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(TSectionFactory AFactory = CreateSectionPage);
  ~TMainForm() override;

  // Makes APage the shown page and refreshes it, unless it is shown already.
  void ShowSection(TSectionBaseForm* APage);
  TSectionBaseForm* ActiveFrame() const { return FActiveFrame; }
  // Null until the window was first shown.
  TSectionBaseForm* SectionPage(TSection ASection) const;
  // Brings the program to the front: the modal dialog that is up, else this window.
  void BringToFront();

 signals:
  // Emitted first when the window closes: whoever owns the manager frees it now, before the
  // pages go.
  void ShuttingDown();

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void BuildRibbon();
  void SetCaptions();
  void FormShow();
  void FormClose();
  void FreeSections();
  void UpdateSectionButtons(TSectionBaseForm* APage);
  // Shows what another desk of a shared database saved on the pages that follow the day's stays;
  // a desk that lost its server says so in the status bar and reconnects.
  void FollowOtherDesks();
  // True when the desk is connected (again).
  bool FollowReconnect();

  void RefreshActionExecute();
  void AboutActionExecute();
  void CommonOptionActionExecute();
  void ChangePasswordActionExecute();
  void HelpActionExecute();
  void BackupDBActionExecute();
  void RestoreDBActionExecute();

  TSectionFactory FFactory;
  TRibbon* MainMenu;
  QWidget* MainPanel;
  std::vector<QAction*> FActions;
  std::map<TSection, QAction*> FSectionActions;
  std::map<TSection, std::unique_ptr<TSectionBaseForm>> FSections;
  TSectionBaseForm* FActiveFrame = nullptr;
  bool FShown = false;
  QTimer* FOtherDesksTimer;
  QLabel* lblServerState;
  bool FOtherDeskChanged = false;
};
