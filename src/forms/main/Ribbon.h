#pragma once

#include <QTabWidget>

class QAction;
class QBoxLayout;
class QToolButton;

// The main window's ribbon: tabs of captioned groups of large buttons, each button showing one
// action (its text under a 32-pixel icon, its tooltip as screen tip). A tab whose groups do not
// fit the window scrolls sideways instead of widening the window.
class TRibbon : public QTabWidget {
  Q_OBJECT
 public:
  explicit TRibbon(QWidget* AParent = nullptr);

  // The page of a new tab; its objectName is AName.
  QWidget* AddTab(const QString& AName);
  // A group at the end of ATab; the caption label under its buttons is named AName.
  QWidget* AddGroup(QWidget& ATab, const QString& AName);
  QToolButton* AddButton(QWidget& AGroup, QAction& AAction, const QString& AName);

  void SetTabCaption(const QString& AName, const QString& ACaption);
  void SetGroupCaption(const QString& AName, const QString& ACaption);
  // Makes room for the tallest group and for a scroll bar; run it after the captions changed.
  void FitHeight();
};
