#pragma once

#include <memory>

#include "forms/common/DialogBaseFrm.h"
#include "records/LookupDSClasses.h"

class QAction;
class QLabel;
class QPushButton;
class TGridView;

// The values of one lookup type, with Add, Edit and Delete; closed by its Close button.
class TLookupEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TLookupEditForm(QWidget* AParent = nullptr);
  ~TLookupEditForm() override;
  void InitialInstance(int ALookupTypeID, const QString& ALookupCaption,
                       const QString& ALookupName);
  // The value added last while the editor was open; "" for none.
  QString AddedID() const { return FAddedID; }

 private:
  void SetCaptions();
  void UpdateActions();
  void AddActionExecute();
  void EditActionExecute();
  void DeleteActionExecute();

  int FLookupTypeID = 0;
  QString FAddedID;
  std::unique_ptr<TLookupList> FLookupList;
  std::unique_ptr<TLookupDataSource> FLookupDS;
  QLabel* lblCaption;
  TGridView* MainGrid;
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnClose;
};
