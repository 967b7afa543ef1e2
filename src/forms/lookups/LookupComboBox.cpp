/*
 * Connects a combo box that shows only names with the IDs of a lookup type. Reload reads the
 * values and refills the box, and SetID and ID translate through that list, so Reload must come
 * first. The button opens the editor and then reloads.
 */
#include "forms/lookups/LookupComboBox.h"

#include <QAbstractButton>
#include <QComboBox>

#include "forms/common/ErrorBox.h"
#include "forms/common/ModalDialogs.h"
#include "forms/lookups/LookupEditFrm.h"
#include "operations/FrameManagerClasses.h"

void FillLookupComboBox(const TLookupList& ALookupList, QComboBox& ACombo) {
  // Read before clear() wipes the text.
  const QString id = ALookupList.GetIDByName(ACombo.currentText());
  ACombo.clear();
  ACombo.addItem(QString());
  for (const auto& item : ALookupList) ACombo.addItem(item->LookupName);
  // findText gives -1 for a missing name; max turns it into 0, the empty entry.
  ACombo.setCurrentIndex(std::max(0, ACombo.findText(ALookupList.GetNameByID(id))));
}

QString ShowLookupEditor(int ALookupTypeID, const QString& ALookupCaption,
                         const QString& ALookupName) {
  TLookupEditForm form;
  form.InitialInstance(ALookupTypeID, ALookupCaption, ALookupName);
  ExecModal(form);
  return form.AddedID();
}

// The combo box is the parent, so the picker is deleted with it.
TLookupPicker::TLookupPicker(int ALookupTypeID, QComboBox& ACombo, QAbstractButton* AButton)
    : QObject(&ACombo), FLookupTypeID(ALookupTypeID), FCombo(ACombo) {
  if (AButton)
    connect(AButton, &QAbstractButton::clicked, this, Guarded([this] { ButtonClick(); }));
}

void TLookupPicker::Reload() {
  FrameManager->RefreshLookupListByTypeID(FList, FLookupTypeID);
  FillLookupComboBox(FList, FCombo);
}

void TLookupPicker::SetID(const QString& AID) {
  FCombo.setCurrentIndex(std::max(0, FCombo.findText(FList.GetNameByID(AID))));
}

QString TLookupPicker::ID() const {
  return FList.GetIDByName(FCombo.currentText());
}

QString TLookupPicker::Name() const {
  return FList.GetNameByID(ID());
}

void TLookupPicker::ButtonClick() {
  const TLookupTypeCaption texts = FrameManager->GetLookupTypeCaption(FLookupTypeID);
  const QString added = ShowLookupEditor(FLookupTypeID, texts.Caption, texts.Name);
  // SetID follows Reload because the new ID is found only in the fresh list.
  Reload();
  // A value added there is the one the user came for.
  if (!added.isEmpty()) SetID(added);
  FCombo.setFocus();
}
