/*
 * Declares a dialog for one room record: line edits, a bed count and two combo boxes, with a tool
 * button and a lookup picker for the room type and for the bed type.
 */
#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/RoomDSClasses.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TLookupPicker;

// Adds or changes one room, which it saves itself; OK when saved. The caller owns the room.
class TRoomEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TRoomEditForm(QWidget* AParent = nullptr);
  void InitialInstance(TRoom& ARoom);

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void SetCaptions();
  void RoomNumberChange();
  void UpdateOK();
  void btnOKClick();

  // Null from construction and not owned, so the room must outlive its use here.
  TRoom* FRoom = nullptr;
  QWidget* MainPanel;
  QLineEdit* edtRoomName;
  QLineEdit* edtBlockNo;
  QLineEdit* edtRoomNo;
  QSpinBox* edtBedNum;
  QComboBox* cbbRoomType;
  QComboBox* cbbBedType;
  QToolButton* btnRoomType;
  QToolButton* btnBedType;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TLookupPicker* FRoomTypes;
  TLookupPicker* FBedTypes;
};
