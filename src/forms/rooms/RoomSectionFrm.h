/*
 * Declares the page that lists rooms, with a filter box and an out-of-service action beside the
 * add, edit and delete it overrides.
 */
#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/RoomDSClasses.h"

// The rooms of the camp; administrators add, change and delete them.
class TRoomSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TRoomSectionForm(QWidget* AParent = nullptr);
  ~TRoomSectionForm() override;
  void InitialInstance() override;
  void RefreshSection() override;
  void SetCaptions() override;

 protected:
  void AddActionExecute() override;
  void EditActionExecute() override;
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Rooms"); }

 private:
  void OutOfServiceActionExecute();

  QLineEdit* edtFilter;
  QAction* OutOfServiceAction;
  QPushButton* btnOutOfService;
  // Declared before the data source built on it: members are destroyed in reverse order, so the
  // list outlives FRoomDS.
  std::unique_ptr<TRoomList> FRoomList;
  std::unique_ptr<TRoomDataSource> FRoomDS;
};
