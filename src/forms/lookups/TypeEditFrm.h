#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/LookupDSClasses.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Adds or changes one lookup value in place; OK when it was saved.
class TTypeEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TTypeEditForm(QWidget* AParent = nullptr);
  // ACaption: the type's display text, used in the title and the duplicate message.
  void InitialInstance(TLookup& ALookup, const QString& ACaption);

 private:
  void UpdateOK();
  void btnOKClick();

  TLookup* FLookup = nullptr;
  QString FCaption;
  QWidget* MainPanel;
  QLineEdit* edtName;
  QLineEdit* edtCode;
  QPlainTextEdit* memDescription;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
