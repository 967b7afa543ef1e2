#pragma once

#include <QLoggingCategory>
#include <QString>
#include <stdexcept>

// The one family of errors a user may see: the general handler shows Message() as it is. Any
// other exception is a fault of the program; the user sees a short general text and the log
// gets the detail.
class EAppError : public std::runtime_error {
 public:
  explicit EAppError(const QString& AMessage)
      : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

// Every failure of the database engine, carrying the engine's message.
class EDatabaseError : public EAppError {
 public:
  using EAppError::EAppError;
};

// A save refused by the database because another desk took the same bed on the same day first.
class EBedTaken : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A server refused the login: no such account, or not its password.
class ELoginRefused : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// The connection to a database server broke; the desk reconnects by itself. The message says so
// in plain words, and whether a save that was under way was stored.
class EConnectionLost : public EDatabaseError {
 public:
  explicit EConnectionLost(const QString& AMessage = DefaultText()) : EDatabaseError(AMessage) {}
  static QString DefaultText() {
    return QStringLiteral(
        "This desk has lost its connection to the database server and is reconnecting. Nothing "
        "was saved. Please try again in a moment.");
  }
};

// A save refused because the stay's lodger already holds another live stay on one of its nights
// (or is checked in on another stay then): the message names them. A desk that asked the user may
// save again, accepting it.
class ELodgerElsewhere : public EAppError {
 public:
  using EAppError::EAppError;
};

// Whether a save may give a lodger two live stays on one night: only when the desk asked.
enum class TOtherStays { Refuse, Accept };

// A file that could not be read or written, with the system's reason.
class EFileError : public EAppError {
 public:
  using EAppError::EAppError;
};

// The old password given to a password change is not the account's.
class EPasswordMismatch : public EAppError {
 public:
  EPasswordMismatch() : EAppError(QStringLiteral("The old password do not match.")) {}
};

// Runs AWork; an error it raises is logged under ACategory with AWhat and goes no further. For the
// operations whose failure must not stop the caller. True when AWork finished.
template <class F>
bool LogErrorAndGoOn(const QLoggingCategory& (*ACategory)(), const char* AWhat, F&& AWork) {
  try {
    AWork();
    return true;
  } catch (const std::exception& e) {
    qCWarning(ACategory).noquote() << AWhat << e.what();
    return false;
  }
}
