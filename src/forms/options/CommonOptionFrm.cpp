/*
 * Lets the user change the currency symbol, the number of days between cleans and the question
 * asked before a check-in to an unclean bed. InitFrame fills the boxes from FrameManager,
 * IsModified compares them with FrameManager again, and Apply writes them back through it. The
 * page keeps no copy of the stored values, so after Apply the comparison runs against what was
 * just written.
 */
#include "forms/options/CommonOptionFrm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "operations/FrameManagerClasses.h"

TCommonOptionFrame::TCommonOptionFrame()
    : grpCurrency(new QGroupBox(this)),
      lblCurrency(new QLabel(grpCurrency)),
      edtCurrency(new QLineEdit(grpCurrency)),
      grpHousekeeping(new QGroupBox(this)),
      lblWeeklyClean(new QLabel(grpHousekeeping)),
      edtWeeklyClean(new QSpinBox(grpHousekeeping)),
      chkAskBeforeCheckIn(new QCheckBox(grpHousekeeping)) {
  setObjectName(QStringLiteral("CommonOptionFrame"));
  grpCurrency->setObjectName(QStringLiteral("grpCurrency"));
  lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
  edtCurrency->setObjectName(QStringLiteral("edtCurrency"));
  edtCurrency->setMaxLength(255);
  // The buddy is what makes the & in the label's text work: its shortcut puts the focus in the
  // edit box.
  lblCurrency->setBuddy(edtCurrency);
  auto* row = new QHBoxLayout(grpCurrency);
  row->addWidget(lblCurrency);
  row->addWidget(edtCurrency, 1);
  grpHousekeeping->setObjectName(QStringLiteral("grpHousekeeping"));
  lblWeeklyClean->setObjectName(QStringLiteral("lblWeeklyClean"));
  edtWeeklyClean->setObjectName(QStringLiteral("edtWeeklyClean"));
  chkAskBeforeCheckIn->setObjectName(QStringLiteral("chkAskBeforeCheckIn"));
  // 0 turns the regular clean off. The spin box also clamps what InitFrame loads: a stored 400
  // would show as 365, and IsModified would then report a change.
  edtWeeklyClean->setRange(0, 365);
  lblWeeklyClean->setBuddy(edtWeeklyClean);
  auto* cleans = new QVBoxLayout(grpHousekeeping);
  auto* weekly = new QHBoxLayout;
  weekly->addWidget(lblWeeklyClean);
  weekly->addWidget(edtWeeklyClean);
  weekly->addStretch();
  cleans->addLayout(weekly);
  cleans->addWidget(chkAskBeforeCheckIn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grpCurrency);
  layout->addWidget(grpHousekeeping);
  layout->addStretch();
}

void TCommonOptionFrame::InitFrame() {
  FTitle = QStringLiteral("Common");
  grpCurrency->setTitle(QStringLiteral("Currency (Need Restart *)"));
  lblCurrency->setText(QStringLiteral("Currency &Symbol"));
  edtCurrency->setText(FrameManager->CurrencySymbol());
  grpHousekeeping->setTitle(QStringLiteral("Housekeeping"));
  lblWeeklyClean->setText(QStringLiteral("A checked-in lodger's bed is cleaned every (0: never)"));
  edtWeeklyClean->setSuffix(QStringLiteral(" days"));
  edtWeeklyClean->setValue(FrameManager->WeeklyCleanDays());
  chkAskBeforeCheckIn->setText(
      QStringLiteral("&Ask before checking a lodger into a bed that is not clean"));
  // Anything but "0" counts as on, an empty text included, so the question is asked until it is
  // switched off. IsModified has to use the same test, or an untouched page would report a change.
  chkAskBeforeCheckIn->setChecked(FrameManager->GetConfigStr(AskBeforeDirtyCheckInKey) != u'0');
}

void TCommonOptionFrame::ShowFrame() {
  if (edtCurrency->isVisible() && edtCurrency->isEnabled()) edtCurrency->setFocus();
}

bool TCommonOptionFrame::IsModified() const {
  return edtCurrency->text().trimmed() != FrameManager->CurrencySymbol() ||
         edtWeeklyClean->value() != FrameManager->WeeklyCleanDays() ||
         chkAskBeforeCheckIn->isChecked() !=
             (FrameManager->GetConfigStr(AskBeforeDirtyCheckInKey) != u'0');
}

// Each value is set in FrameManager before the table update that follows it, because
// UpdateSysConfigBySection is given only a key and no value.
void TCommonOptionFrame::Apply() {
  FrameManager->SetConfigStr(CurrencyMaskKey, edtCurrency->text());
  // Written to the table as well, so that the symbol outlives this run.
  FrameManager->UpdateSysConfigBySection(CurrencyMaskKey);
  FrameManager->SetConfigStr(WeeklyCleanDaysKey, QString::number(edtWeeklyClean->value()));
  FrameManager->SetConfigStr(AskBeforeDirtyCheckInKey, chkAskBeforeCheckIn->isChecked()
                                                           ? QStringLiteral("1")
                                                           : QStringLiteral("0"));
  FrameManager->UpdateSysConfigBySection(WeeklyCleanDaysKey);
}
