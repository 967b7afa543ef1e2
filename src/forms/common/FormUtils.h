#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>

#include "records/RecordModel.h"

class QObject;
class QWidget;

// The title of the main window and of every message box.
QString ApplicationTitle();

// True when the logged-in user is an administrator (RoleID 1), who alone may change rooms and
// users and delete lodgers and reservations.
bool IsAdministrator();

// Tahoma 8 pt where that font is installed; otherwise the desktop's interface font at its
// default size, so that text stays legible on systems without Tahoma.
QFont DefaultFont();
void SetDefaultFont(QWidget& AWidget);
// The default font at APointSize, bold: the emphasised texts of dialogs.
QFont BoldFont(int APointSize);

// The translated text of a component: section = the form's objectName, key = the component's
// objectName (a widget, action or group box alike), or ADefault when there is none.
QString GetComponentCaption(const QObject& AForm, const QObject& AComponent,
                            const QString& ADefault);
// The same for a component known by name only, such as a grid column ("colName").
QString GetComponentCaption(const QObject& AForm, const QString& AComponentName,
                            const QString& ADefault);
// Caption lookup outside a component: GetCaption of the manager, or ADefault without one.
QString Caption(const QString& ASection, const QString& AName, const QString& ADefault);

// A component's name and its built-in caption.
struct TCaptionDefault {
  const char* Name;
  const char* Text;
};
// Gives each named label, group box or button of AForm (found at any depth) its caption
// (GetComponentCaption); a name AForm lacks is skipped.
void SetComponentCaptions(QWidget& AForm, std::initializer_list<TCaptionDefault> ACaptions);

// Gives every column of a grid source the caption stored for its component name.
template <class T>
void SetColumnCaptions(const QObject& AForm, TRecordModel<T>& AModel) {
  const auto& columns = AModel.Columns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    const TColumn<T>& column = columns[static_cast<size_t>(i)];
    AModel.SetColumnCaption(i, GetComponentCaption(AForm, column.Name, column.Caption));
  }
}

// Single-line boxes that are direct children of AContainer take at most 255 characters;
// multi-line boxes and boxes nested deeper keep their limits.
void LimitTextEditLength(QWidget& AContainer);
// Labels that are direct children of AContainer and whose text holds "*" turn bold. Run it after
// the captions are applied.
void MarkRequiredLabels(QWidget& AContainer);
// Read-only boxes get the button-face background, editable ones the window background.
void SetEditReadOnly(QWidget& AEdit, bool AReadOnly);
