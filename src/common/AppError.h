#pragma once

#include <QString>
#include <stdexcept>

// An error whose text is meant for the user; screens show Message() as it is.
class EAppError : public std::runtime_error {
 public:
  explicit EAppError(const QString& AMessage)
      : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};
