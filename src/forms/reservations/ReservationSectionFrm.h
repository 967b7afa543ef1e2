#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/ReservationDSClasses.h"

class TDateEdit;
class TPeriodFields;

// The reservations that occupy a day of a period, optionally of one lodger by name. Anyone adds
// and edits; administrators delete.
class TReservationSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TReservationSectionForm(QWidget* AParent = nullptr);
  ~TReservationSectionForm() override;
  void InitialInstance() override;
  void RefreshSection() override;

 protected:
  void AddActionExecute() override;
  void EditActionExecute() override;
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Reservations"); }

 private:
  TDateEdit* edtFrom;
  TDateEdit* edtTo;
  QLineEdit* edtName;
  TPeriodFields* FPeriod;
  std::unique_ptr<TReservationList> FReservationList;
  std::unique_ptr<TReservationDataSource> FReservationDS;
};
