#pragma once

#include <QObject>
#include <QString>

#include "records/LookupDSClasses.h"

class QComboBox;
class QAbstractButton;
class QWidget;

// Fills a drop-down list from ALookupList: an empty item first, then every name in list order.
// The box keeps its text when a value of that name is still listed, else it becomes empty.
void FillLookupComboBox(const TLookupList& ALookupList, QComboBox& ACombo);
// The editor of one lookup type (its caption and name-column texts given), shown modally; returns
// the value added last there, "" for none.
QString ShowLookupEditor(int ALookupTypeID, const QString& ALookupCaption,
                         const QString& ALookupName);

// A lookup box of a dialog with its "..." button (if it has one): the live values of one type,
// reloaded after the editor the button opens has closed.
class TLookupPicker : public QObject {
  Q_OBJECT
 public:
  TLookupPicker(int ALookupTypeID, QComboBox& ACombo, QAbstractButton* AButton = nullptr);

  // Reads the live values and fills the box.
  void Reload();
  // Shows the value whose ID is AID (empty when it is no longer live).
  void SetID(const QString& AID);
  // Shows a record's value: the listed one of ID AID, else the listed one named AName, else
  // AName as it is (a crew list's text, a value no longer live) in an entry of its own below
  // the empty one, kept with AID until another is chosen.
  void SetValue(const QString& AID, const QString& AName);
  // The chosen value's ID and name (both empty for the empty entry).
  QString ID() const;
  QString Name() const;

 private:
  void ButtonClick();
  bool KeptChosen() const;
  int FLookupTypeID;
  QComboBox& FCombo;
  TLookupList FList;
  QString FKeptID;
  QString FKeptName;  // empty when the box has no entry of its own
};
