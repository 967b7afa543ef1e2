#pragma once

#include <QApplication>

// The application object with the general error handler: an error that no screen handler caught
// is shown in an error box titled with the application title, and the program keeps running.
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
