/*
 * Gives the forms their shared look and wording: fonts, translated captions, text limits and
 * read-only colours. Caption lookups all end in Caption, which asks the frame manager and falls
 * back to the built-in text while there is no manager. The helpers that work on a container search
 * its child widgets, so they have to run after those are created.
 */
#include "forms/common/FormUtils.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "operations/FrameManagerClasses.h"

namespace {

constexpr int MaxTextLength = 255;

// The single-line entry of a box, if it has one.
QLineEdit* SingleLineEdit(QWidget& AWidget) {
  // A combo box that is not editable has no line edit, so the result is null for it too.
  if (auto* edit = qobject_cast<QLineEdit*>(&AWidget)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(&AWidget)) return combo->lineEdit();
  // A spin box keeps its line edit behind a protected accessor, so it is looked up as a direct
  // child instead.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&AWidget))
    return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return nullptr;
}

}  // namespace

bool IsAdministrator() {
  // Without a frame manager nobody counts as an administrator.
  return FrameManager && FrameManager->GetSysUser().RoleID == 1;
}

QString ApplicationTitle() {
  return QStringLiteral("Halvern Camp Management System");
}

QFont DefaultFont() {
  // Worked out once, on the first call, and reused afterwards. That call needs a running
  // QApplication, because the font database is read.
  static const QFont font = [] {
    const QString tahoma = QStringLiteral("Tahoma");
    if (QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive)) return QFont(tahoma, 8);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  }();
  return font;
}

void SetDefaultFont(QWidget& AWidget) {
  AWidget.setFont(DefaultFont());
}

QFont BoldFont(int APointSize) {
  // A copy, so the shared default font keeps its own size and weight.
  QFont font = DefaultFont();
  font.setPointSize(APointSize);
  font.setBold(true);
  return font;
}

QString Caption(const QString& ASection, const QString& AName, const QString& ADefault) {
  return FrameManager ? FrameManager->GetCaption(ASection, AName, ADefault) : ADefault;
}

QString GetComponentCaption(const QObject& AForm, const QString& AComponentName,
                            const QString& ADefault) {
  // The form's objectName selects the section, so it must be set before captions are asked for.
  return Caption(AForm.objectName(), AComponentName, ADefault);
}

QString GetComponentCaption(const QObject& AForm, const QObject& AComponent,
                            const QString& ADefault) {
  return GetComponentCaption(AForm, AComponent.objectName(), ADefault);
}

void SetComponentCaptions(QWidget& AForm, std::initializer_list<TCaptionDefault> ACaptions) {
  for (const auto& [name, text] : ACaptions) {
    QObject* component = AForm.findChild<QObject*>(QLatin1String(name));
    // Lets one list of captions name components that a particular form does not create.
    if (!component) continue;
    const QString caption = GetComponentCaption(AForm, *component, QLatin1String(text));
    // These widget classes keep their text behind different setters, so the type decides which is
    // called. A component of another type is left as it is.
    if (auto* group = qobject_cast<QGroupBox*>(component))
      group->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(component))
      label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(component))
      button->setText(caption);
  }
}

void LimitTextEditLength(QWidget& AContainer) {
  for (QWidget* child : AContainer.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (QLineEdit* edit = SingleLineEdit(*child)) edit->setMaxLength(MaxTextLength);
}

void MarkRequiredLabels(QWidget& AContainer) {
  for (QLabel* label : AContainer.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // The asterisk is looked for in the text shown now, which is why the captions have to be in
    // place first.
    if (!label->text().contains(u'*')) continue;
    QFont font = DefaultFont();
    font.setBold(true);
    label->setFont(font);
  }
}

void SetEditReadOnly(QWidget& AEdit, bool AReadOnly) {
  // At most one of these casts succeeds, as the classes do not derive from each other. Any other
  // widget, such as a combo box, changes only its background.
  if (auto* edit = qobject_cast<QLineEdit*>(&AEdit)) edit->setReadOnly(AReadOnly);
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&AEdit)) spin->setReadOnly(AReadOnly);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&AEdit)) memo->setReadOnly(AReadOnly);
  if (auto* memo = qobject_cast<QTextEdit*>(&AEdit)) memo->setReadOnly(AReadOnly);
  // The system's colours, not the box's own, so that switching back and forth is stable.
  const QPalette system = QApplication::palette(&AEdit);
  QPalette palette = AEdit.palette();
  // Starting from the box's own palette keeps its other colours; only the background is replaced,
  // for all colour groups.
  palette.setColor(QPalette::Base, system.color(AReadOnly ? QPalette::Button : QPalette::Base));
  AEdit.setPalette(palette);
}
