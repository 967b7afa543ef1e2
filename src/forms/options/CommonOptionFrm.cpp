/*
 * Edits one configuration value, the currency symbol, in a single text box. InitFrame fills the
 * box from FrameManager, IsModified compares it with the same source, and Apply writes it back
 * there, so the page keeps no copy of its own.
 */
#include "forms/options/CommonOptionFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "operations/FrameManagerClasses.h"

TCommonOptionFrame::TCommonOptionFrame()
    : grpCurrency(new QGroupBox(this)),
      lblCurrency(new QLabel(grpCurrency)),
      edtCurrency(new QLineEdit(grpCurrency)) {
  setObjectName(QStringLiteral("CommonOptionFrame"));
  grpCurrency->setObjectName(QStringLiteral("grpCurrency"));
  lblCurrency->setObjectName(QStringLiteral("lblCurrency"));
  edtCurrency->setObjectName(QStringLiteral("edtCurrency"));
  edtCurrency->setMaxLength(255);
  // The buddy turns the & in the label's text into a shortcut to the box.
  lblCurrency->setBuddy(edtCurrency);
  auto* row = new QHBoxLayout(grpCurrency);
  row->addWidget(lblCurrency);
  row->addWidget(edtCurrency, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grpCurrency);
  layout->addStretch();
}

void TCommonOptionFrame::InitFrame() {
  FTitle = QStringLiteral("Common");
  grpCurrency->setTitle(QStringLiteral("Currency (Need Restart *)"));
  lblCurrency->setText(QStringLiteral("Currency &Symbol"));
  edtCurrency->setText(FrameManager->CurrencySymbol());
}

void TCommonOptionFrame::ShowFrame() {
  if (edtCurrency->isVisible() && edtCurrency->isEnabled()) edtCurrency->setFocus();
}

bool TCommonOptionFrame::IsModified() const {
  return edtCurrency->text().trimmed() != FrameManager->CurrencySymbol();
}

// UpdateSysConfigBySection is given just the key, so the new text has to be set before it is
// called.
void TCommonOptionFrame::Apply() {
  FrameManager->SetConfigStr(CurrencyMaskKey, edtCurrency->text());
  // Written to the table as well, so that the symbol outlives this run.
  FrameManager->UpdateSysConfigBySection(CurrencyMaskKey);
}
