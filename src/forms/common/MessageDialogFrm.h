#pragma once

#include <QDialog>

class QBoxLayout;
class QLabel;
class QPushButton;

// The frame of the three message dialogs: a picture on the left, the texts in bold beside it,
// the buttons at the bottom right.
class TMessageDialogForm : public QDialog {
  Q_OBJECT
 protected:
  TMessageDialogForm(const QString& AFormName, const QString& APicture, QWidget* AParent);
  // A word-wrapping bold text of the designed size.
  QLabel* AddText(const QString& AName, int AWidth, int AHeight);
  // Closes the dialog with AResult.
  QPushButton* AddButton(const QString& AName, int AResult);
  void FixSize(int AClientWidth, int AClientHeight);

 private:
  QBoxLayout* FTexts;
  QBoxLayout* FButtons;
};

class TInfoDialogForm : public TMessageDialogForm {
  Q_OBJECT
 public:
  explicit TInfoDialogForm(QWidget* AParent = nullptr);
  void InitialInstance(const QString& ACaption, const QString& AInfo,
                       const QString& ACloseButtonCaption);
};

class TConfirmDialogForm : public TMessageDialogForm {
  Q_OBJECT
 public:
  explicit TConfirmDialogForm(QWidget* AParent = nullptr);
  void InitialInstance(const QString& ACaption, const QString& AInfo,
                       const QString& AOKButtonCaption, const QString& ACancelButtonCaption);
};

// Asked after an export wrote its file.
class TOpenFileConfirmForm : public TMessageDialogForm {
  Q_OBJECT
 public:
  explicit TOpenFileConfirmForm(QWidget* AParent = nullptr);
  void InitialInstance();
};

// The only ways a screen shows a message or asks a question.
void ShowInfoDialog(const QString& AText);
// True only for OK (or AYes); Cancel (or ANo), Esc and the close box give false.
bool ShowConfirmDialog(const QString& AText, const QString& AYes = QStringLiteral("&OK"),
                       const QString& ANo = QStringLiteral("&Cancel"));
// True when the user chose to open the exported file.
bool ShowOpenFileConfirm();
