/*
 * Drives a shown login form with simulated keys and clicks, and checks what a user would see and
 * what a login leaves behind. Before each test, init() starts a session, stores a second user in
 * it and opens the form; cleanup() takes both down again, so no test sees another's attempts.
 * Results are read from the hint label, the dialog's result, the manager's current user and the
 * config file.
 */
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FormsTestSupport.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "forms/main/LoginFrm.h"
#include "storage/Schema.h"

namespace {

const QString DefaultHint = QStringLiteral("The default user is Admin, its password is empty");
const QString LoginError = QStringLiteral("User or Password Error");
QString RetryText(int ALeft) {
  return QStringLiteral("You have %1 times to try to login this application.").arg(ALeft);
}

}  // namespace

class TLoginTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    TSysUser clerk;
    clerk.Name = QStringLiteral("Clerk");
    clerk.Code = QStringLiteral("clerk");
    // The user is stored with the digest, while the tests type the plain "s3cret".
    clerk.Password = PasswordDigest(QStringLiteral("s3cret"));
    clerk.RoleID = 2;
    FSession->Start();
    FSession->Manager().InsertOrUpdateSysUser(clerk);
    FSession->Restart();
    FLogin = std::make_unique<TLoginForm>();
    FLogin->show();
    QVERIFY(QTest::qWaitForWindowExposed(FLogin.get()));
  }
  void cleanup() {
    // The form goes first, while the session it was opened on still exists.
    FLogin.reset();
    FSession.reset();
  }

  void opensWithRememberedNameAndFocusInPassword() {
    QCOMPARE(FLogin->windowTitle(), QStringLiteral("Halvern Camp Management System"));
    QCOMPARE(Edit("edtUserName")->text(), QStringLiteral("Admin"));
    QCOMPARE(Info(), DefaultHint);
    QVERIFY(Ok()->isEnabled());
    QVERIFY(Ok()->isDefault());
    QCOMPARE(Ok()->text(), QStringLiteral("L&ogin"));
    QCOMPARE(Edit("edtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(Edit("edtUserName")->maxLength(), 255);
    // Focus arrives through the event loop, so this check retries instead of looking once.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit("edtPassword")));
  }

  void rightNameAndPasswordLogIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("userName");
    QTest::newRow("first start") << "Admin"
                                 << ""
                                 << "Admin";
    // Names match in any letter case: "ADMIN" finds the stored "Admin".
    QTest::newRow("other letter case") << "ADMIN"
                                       << ""
                                       << "Admin";
    QTest::newRow("own password") << "clerk"
                                  << "s3cret"
                                  << "Clerk";
  }
  void rightNameAndPasswordLogIn() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, userName);
    Type("edtUserName", name);
    Type("edtPassword", password);
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(FLogin->result(), int(QDialog::Accepted));
    QVERIFY(!FLogin->isVisible());
    QCOMPARE(FSession->Manager().GetSysUser().Name, userName);
    // The name is remembered as typed, not as stored: the second row leaves "ADMIN" here while the
    // manager's user is "Admin".
    QCOMPARE(GetLastUserName(), name);
  }

  void threeFailuresEndTheLoginWithoutUser() {
    for (int attempt = 1; attempt <= TLoginForm::MaxTryCount; ++attempt) {
      Type("edtPassword", QStringLiteral("wrong"));
      QTest::keyClick(Edit("edtPassword"), Qt::Key_Return);
      QCOMPARE(Info(), LoginError);
      // The last failure closes the form, so the focus, the selection and the count are checked
      // only after the earlier ones.
      if (attempt == TLoginForm::MaxTryCount) break;
      QVERIFY(FLogin->isVisible());
      // The password is typed again where it stays hidden, over the wrong one.
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit("edtPassword")));
      QCOMPARE(Edit("edtPassword")->selectedText(), QStringLiteral("wrong"));
      // Typing in either box turns the error into the count of attempts left.
      QTest::keyClick(Edit(attempt == 1 ? "edtPassword" : "edtUserName"), Qt::Key_End);
      // End has dropped the selection, so the "x" is appended: "wrongx" on the first pass,
      // "Adminx" on the second.
      QTest::keyClicks(Edit(attempt == 1 ? "edtPassword" : "edtUserName"), QStringLiteral("x"));
      // With a limit of three, the first failure leaves 2 attempts and the second leaves 1.
      QCOMPARE(Info(), RetryText(TLoginForm::MaxTryCount - attempt));
      // Undoes "Adminx", so that the next attempt fails on the password and not on the name.
      Edit("edtUserName")->setText(QStringLiteral("Admin"));
    }
    QVERIFY(!FLogin->isVisible());
    QCOMPARE(FLogin->result(), int(QDialog::Rejected));
    QVERIFY(FSession->Manager().GetSysUser().ID.isEmpty());
    QVERIFY(!QFileInfo::exists(GetConfigFileName()));
  }

  void wrongPasswordCaseOrDeletedUserFail_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("password in other case") << "clerk"
                                            << "S3CRET";
    QTest::newRow("unknown name") << "nobody"
                                  << "";
    // The empty password is the right one for this user, so only the deletion can make the login
    // fail.
    QTest::newRow("deleted user") << "deleted"
                                  << "";
  }
  void wrongPasswordCaseOrDeletedUserFail() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    TSysUser deleted;
    deleted.Code = QStringLiteral("deleted");
    deleted.Password = PasswordDigest({});
    FSession->Manager().InsertOrUpdateSysUser(deleted);
    // Relies on the insert having filled in deleted.ID, as nothing here sets it.
    FSession->Manager().DeleteSysUserByID(deleted.ID);
    Type("edtUserName", name);
    Type("edtPassword", password);
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Info(), LoginError);
    QVERIFY(FLogin->isVisible());
    QVERIFY(FSession->Manager().GetSysUser().ID.isEmpty());
  }

  void emptyNameDisablesLogin() {
    Edit("edtUserName")->clear();
    QVERIFY(!Ok()->isEnabled());
    // Return must not get round the disabled button: the hint stays, so no attempt was made.
    QTest::keyClick(Edit("edtPassword"), Qt::Key_Return);
    QVERIFY(FLogin->isVisible());
    QCOMPARE(Info(), DefaultHint);
    Type("edtUserName", QStringLiteral("A"));
    QVERIFY(Ok()->isEnabled());
  }

  void escapeEndsTheLoginWithoutWritingConfig() {
    QTest::keyClick(Edit("edtPassword"), Qt::Key_Escape);
    QVERIFY(!FLogin->isVisible());
    QCOMPARE(FLogin->result(), int(QDialog::Rejected));
    QVERIFY(FSession->Manager().GetSysUser().ID.isEmpty());
    QVERIFY(!QFileInfo::exists(GetConfigFileName()));
  }

 private:
  // Finds boxes by object name; a box renamed in the form gives null here and crashes the test.
  QLineEdit* Edit(const char* AName) const {
    return FLogin->findChild<QLineEdit*>(QLatin1String(AName));
  }
  QPushButton* Ok() const { return FLogin->findChild<QPushButton*>(QStringLiteral("btnOK")); }
  QString Info() const { return FLogin->findChild<QLabel*>(QStringLiteral("lblInfo"))->text(); }
  // Sends real key events, so the form reacts as it does to a user; an empty text just leaves the
  // box cleared.
  void Type(const char* AEdit, const QString& AText) {
    QLineEdit* edit = Edit(AEdit);
    edit->clear();
    QTest::keyClicks(edit, AText);
  }

  std::unique_ptr<TCampSession> FSession;
  // Declared after the session, so it is also destroyed before it.
  std::unique_ptr<TLoginForm> FLogin;
};

HALVERN_FORMS_TEST_MAIN(TLoginTest)
#include "LoginTest.moc"
