#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/ChangeHistoryDSClasses.h"

class QPlainTextEdit;
class QPushButton;
class TGridView;

// One record's history, newest first: who changed what, when, at which desk, and the chosen
// entry's fields before and after in full. A deleted stay or lodger is brought back here.
class TChangeHistoryForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TChangeHistoryForm(QWidget* AParent = nullptr);
  ~TChangeHistoryForm() override;
  // ATable and ARecordID as the history names them ("Reservation", the stay's ID); ATitle names
  // the record in the title bar.
  void InitialInstance(const QString& ATable, const QString& ARecordID, const QString& ATitle);

 private:
  void Refresh();
  void ShowSelected();
  bool CanRestore() const;
  void btnRestoreClick();

  TGridView* HistoryGrid;
  QPlainTextEdit* memChanges;
  QPushButton* btnRestore;
  QPushButton* btnClose;
  QString FTable;
  QString FRecordID;
  TChangeEntryList FEntries;
  TChangeEntryDataSource FEntriesDS{&FEntries};
};

// Shows the history of a record in its dialog, over AParent.
void ShowRecordHistory(QWidget* AParent, const QString& ATable, const QString& ARecordID,
                       const QString& ATitle);

// A "History..." button (captioned ACaption, whose & key the dialog leaves free) at the left of
// the row of a dialog's AOK button, showing ATable's record ARecordID; none for a record not
// saved yet.
void AddHistoryButton(QDialog& ADialog, QPushButton& AOK, const QString& ATable,
                      const QString& ARecordID, const QString& ATitle,
                      const QString& ACaption = QStringLiteral("&History..."));
