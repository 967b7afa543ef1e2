/*
 * Keeps a drop-down box in step with the live values of one lookup type and translates between the
 * shown name and its ID. The box holds only names, so TLookupPicker looks IDs up in FList, except
 * for a kept value that is not listed, which it remembers itself. While FKeptName is set, that
 * value's entry stands at index 1, right below the empty one, and the methods here rely on that
 * place.
 */
#include "forms/lookups/LookupComboBox.h"

#include <QAbstractButton>
#include <QComboBox>

#include "forms/common/ErrorBox.h"
#include "forms/common/ModalDialogs.h"
#include "forms/lookups/LookupEditFrm.h"
#include "operations/FrameManagerClasses.h"

void FillLookupComboBox(const TLookupList& ALookupList, QComboBox& ACombo) {
  // Taken before clear(), which loses the text.
  const QString id = ALookupList.GetIDByName(ACombo.currentText());
  ACombo.clear();
  ACombo.addItem(QString());
  for (const auto& item : ALookupList) ACombo.addItem(item->LookupName);
  // findText gives -1 for a name not found, which max turns into 0, the empty entry.
  ACombo.setCurrentIndex(std::max(0, ACombo.findText(ALookupList.GetNameByID(id))));
}

QString ShowLookupEditor(int ALookupTypeID, const QString& ALookupCaption,
                         const QString& ALookupName) {
  TLookupEditForm form;
  form.InitialInstance(ALookupTypeID, ALookupCaption, ALookupName);
  ExecModal(form);
  return form.AddedID();
}

// The box is the picker's parent and deletes it, so callers need not keep or free it.
TLookupPicker::TLookupPicker(int ALookupTypeID, QComboBox& ACombo, QAbstractButton* AButton)
    : QObject(&ACombo), FLookupTypeID(ALookupTypeID), FCombo(ACombo) {
  if (AButton)
    connect(AButton, &QAbstractButton::clicked, this, Guarded([this] { ButtonClick(); }));
}

void TLookupPicker::Reload() {
  // Must be asked first, since refilling the box drops the kept entry and changes the current
  // index.
  const bool keptChosen = KeptChosen();
  FrameManager->RefreshLookupListByTypeID(FList, FLookupTypeID);
  FillLookupComboBox(FList, FCombo);
  // A kept value added to the list meanwhile is the listed one now, chosen by its name.
  if (!FList.GetIDByName(FKeptName).isEmpty()) FKeptName.clear();
  if (FKeptName.isEmpty()) return;
  FCombo.insertItem(1, FKeptName);
  if (keptChosen) FCombo.setCurrentIndex(1);
}

void TLookupPicker::SetID(const QString& AID) {
  FCombo.setCurrentIndex(std::max(0, FCombo.findText(FList.GetNameByID(AID))));
}

void TLookupPicker::SetValue(const QString& AID, const QString& AName) {
  // The old entry goes while FKeptName still tells that there is one; otherwise a listed value
  // would be removed or the old entry left behind.
  if (!FKeptName.isEmpty()) FCombo.removeItem(1);
  FKeptID = AID;
  FKeptName.clear();
  const QString listed = FList.GetNameByID(AID);
  // The ID wins over the name, so a renamed value shows its present name. If ID 7 and "Rigger" are
  // both unlisted, "Rigger" is inserted at 1 and ID() answers 7.
  FCombo.setCurrentIndex(std::max(0, FCombo.findText(listed.isEmpty() ? AName : listed)));
  if (FCombo.currentIndex() > 0 || AName.isEmpty()) return;
  FKeptName = AName;
  FCombo.insertItem(1, AName);
  FCombo.setCurrentIndex(1);
}

bool TLookupPicker::KeptChosen() const {
  return !FKeptName.isEmpty() && FCombo.currentIndex() == 1;
}

QString TLookupPicker::ID() const {
  return KeptChosen() ? FKeptID : FList.GetIDByName(FCombo.currentText());
}

QString TLookupPicker::Name() const {
  return KeptChosen() ? FKeptName : FList.GetNameByID(ID());
}

void TLookupPicker::ButtonClick() {
  const TLookupTypeCaption texts = FrameManager->GetLookupTypeCaption(FLookupTypeID);
  const QString added = ShowLookupEditor(FLookupTypeID, texts.Caption, texts.Name);
  // Reloaded even when nothing was added, as values may have been edited or deleted; SetID needs
  // the new list to find an added one.
  Reload();
  // A value added there is the one the user came for.
  if (!added.isEmpty()) SetID(added);
  FCombo.setFocus();
}
