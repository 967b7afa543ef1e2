/*
 * Edits one lookup record that belongs to the caller. The constructor builds the rows for name,
 * code and description and wires the buttons; InitialInstance has to run before the user can press
 * OK, because it stores the record pointer that btnOKClick dereferences. OK asks the manager
 * whether the name is taken within the lookup type, and if not, writes the fields into the
 * caller's record, has it saved and closes the dialog.
 */
#include "forms/lookups/TypeEditFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

TTypeEditForm::TTypeEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("TypeEditForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  TFormRows rows(*MainPanel);
  edtName = rows.Add<QLineEdit>(QStringLiteral("lblName"), QStringLiteral("edtName"));
  edtCode = rows.Add<QLineEdit>(QStringLiteral("lblCode"), QStringLiteral("edtCode"));
  memDescription =
      rows.Add<QPlainTextEdit>(QStringLiteral("lblDescription"), QStringLiteral("memDescription"));
  memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memDescription->setTabChangesFocus(true);
  memDescription->setFixedHeight(90);
  // Row 2, counted from 0, is the description: its label sits at the top of the 90 pixel memo. A
  // row inserted above it shifts this index.
  rows.Layout().setAlignment(rows.Layout().itemAtPosition(2, 0)->widget(), Qt::AlignTop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  connect(edtName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TTypeEditForm::InitialInstance(TLookup& ALookup, const QString& ACaption) {
  SetDefaultFont(*MainPanel);
  SetComponentCaptions(*this, {{"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"},
                               {"lblName", "&Name *"},
                               {"lblCode", "Co&de"},
                               {"lblDescription", "&Description"}});
  LimitTextEditLength(*MainPanel);
  MarkRequiredLabels(*MainPanel);
  // A pointer, not a copy: the caller's record must outlive the dialog.
  FLookup = &ALookup;
  FCaption = ACaption;
  // An empty ID means a new record, whose editors are left as they are.
  if (!ALookup.ID.isEmpty()) {
    edtName->setText(ALookup.LookupName);
    edtCode->setText(ALookup.LookupCode);
    setWindowTitle(Caption(objectName(), QStringLiteral("TypeEdit"), QStringLiteral("Edit %s"))
                       .replace(QStringLiteral("%s"), ACaption));
    memDescription->setPlainText(ALookup.Description);
  } else {
    setWindowTitle(Caption(objectName(), QStringLiteral("TypeAdd"), QStringLiteral("Add %s"))
                       .replace(QStringLiteral("%s"), ACaption));
  }
  // For a new record no setText has run, so textChanged has not yet disabled OK.
  UpdateOK();
  FixDialogSize(*this, 380, 0);
}

void TTypeEditForm::UpdateOK() {
  btnOK->setEnabled(!edtName->text().trimmed().isEmpty());
}

void TTypeEditForm::btnOKClick() {
  const QString name = edtName->text().trimmed();
  if (FrameManager->ExistLookup(FLookup->ID, FLookup->LookupTypeID, name)) {
    ShowInfoDialog(
        Caption(objectName(), QStringLiteral("TypeExist"), QStringLiteral("This %s exists"))
            .replace(QStringLiteral("%s"), FCaption));
    edtName->setFocus();
    return;
  }
  // Stores the trimmed name that was checked: " Red " is saved as "Red". Code and description keep
  // their blanks.
  SaveOrRestore(*FLookup, [&] {
    FLookup->LookupName = name;
    FLookup->LookupCode = edtCode->text();
    FLookup->Description = memDescription->toPlainText();
    FLookup->IsDelete = 0;
    FrameManager->InsertOrUpdateLookup(*FLookup);
  });
  accept();
}
