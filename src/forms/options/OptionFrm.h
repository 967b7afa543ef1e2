#pragma once

#include <memory>
#include <vector>

#include "forms/common/DialogBaseFrm.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class TOptionBaseFrame;

// The settings dialog: page titles on the left, the chosen page on the right; OK applies every
// page that reports a change.
class TOptionForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TOptionForm(QWidget* AParent = nullptr);
  ~TOptionForm() override;
  // AFrameName: the objectName of the page to show first.
  void InitialInstance(const QString& AFrameName);
  TOptionBaseFrame* ActiveFrame() const { return FActiveFrame; }

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void lstFrameListClick(int ARow);
  void SetActiveFrame(TOptionBaseFrame* AFrame);
  void btnOKClick();

  std::vector<std::unique_ptr<TOptionBaseFrame>> FOptionFrameList;
  TOptionBaseFrame* FActiveFrame = nullptr;
  QListWidget* lstFrameList;
  QGroupBox* grpFrameCaption;
  QWidget* MainPanel;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
