#pragma once

#include <QGridLayout>
#include <QString>

class QAction;
class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// The OK and Cancel buttons of a dialog, at the right of a row of their own: btnOK is the default
// button (Enter), btnCancel rejects (Esc, as the close box does). The caller connects OK.
struct TOkCancelButtons {
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
TOkCancelButtons AddOkCancelButtons(QDialog& ADialog, QBoxLayout& ALayout);

// Lays out labelled boxes on a panel, one or more label-and-box pairs a row. Each label is named,
// has its box as buddy (its & key moves the focus there) and lies directly on the panel, so the
// panel-wide helpers (LimitTextEditLength, MarkRequiredLabels) reach it and its box.
class TFormRows {
 public:
  explicit TFormRows(QWidget& APanel, int APairsPerRow = 1);

  // Places a label named ALabelName and AField at the next free place; ATrailing (a "..."
  // button) sits right of the box.
  QLabel* Add(const QString& ALabelName, QWidget* AField, QWidget* ATrailing = nullptr);
  // The same for a new box of type W named AFieldName.
  template <class W>
  W* Add(const QString& ALabelName, const QString& AFieldName, QWidget* ATrailing = nullptr) {
    auto* field = new W(&FPanel);
    field->setObjectName(AFieldName);
    Add(ALabelName, field, ATrailing);
    return field;
  }
  QGridLayout& Layout() { return *FLayout; }

 private:
  QWidget& FPanel;
  QGridLayout* FLayout;
  int FPairsPerRow;
  int FCount = 0;
};

// A small square button showing "...", which opens the editor of the list beside it.
QToolButton* NewEllipsisButton(QWidget& AParent, const QString& AName);

// A push button that shows AAction's text and enabled state and triggers it when clicked.
void BindButton(QPushButton& AButton, QAction& AAction);
// A push button named AName bound to AAction (see BindButton).
QPushButton* NewActionButton(QWidget& AParent, const QString& AName, QAction& AAction);
// An action named AName, owned by AOwner and reachable through its shortcuts.
QAction* NewAction(QWidget& AOwner, const QString& AName);

// Runs AAction when it is enabled: the keys and double clicks that stand for a command.
void TriggerIfEnabled(QAction& AAction);
// The export picture of a page: an icon with "Export" beside it, a hand cursor, reachable by
// the keyboard. The page connects its click.
QToolButton* NewExportPicture(QWidget& AParent, const QString& AName);
