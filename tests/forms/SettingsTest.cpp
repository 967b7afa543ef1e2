/*
 * Checks the settings dialog and the currency symbol behind it, from the edit field through the
 * manager to the SysConfig table. The tests type a symbol, leave by OK, Cancel or the close box,
 * and then compare what the manager holds, what a new dialog shows and what was stored. A restart
 * of the session separates a value that was really saved from one merely kept in memory.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "FormsTestSupport.h"
#include "forms/options/OptionFrm.h"

namespace {

// Reads the stored row directly, past the manager, which would answer with "$" even if there were
// no row.
const QString CurrencyQuery = QStringLiteral(
    "Select [Value] From SysConfig Where [Section] = 'Config' And "
    "Ident = 'CurrencyMask' ");

}  // namespace

class TSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  // No user logs in: the dialog and the symbol are tested without one.
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
  }
  void cleanup() { FSession.reset(); }

  void dialogShowsTheCommonPage() {
    TOptionForm dialog;
    dialog.InitialInstance(QStringLiteral("CommonOptionFrame"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFrameList"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Common"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("grpFrameCaption"))->title(),
             QStringLiteral("Common"));
    QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("grpCurrency"))->title(),
             QStringLiteral("Currency (Need Restart *)"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblCurrency"))->text(),
             QStringLiteral("Currency &Symbol"));
    QCOMPARE(Currency(dialog)->text(), QStringLiteral("$"));
    dialog.show();
    // A window has no focus widget until it is active, so the focus can be checked only after this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Currency(dialog)));
  }

  void changedSymbolSurvivesARestart() {
    QCOMPARE(Edit(QStringLiteral("€"), "btnOK"), QStringLiteral("€"));
    QCOMPARE(FSession->Manager().CurrencySymbol(), QStringLiteral("€"));
    QCOMPARE(Shown(), QStringLiteral("€"));
    // The restarted session has to get the symbol from the database again.
    FSession->Restart();
    QCOMPARE(FSession->Manager().CurrencySymbol(), QStringLiteral("€"));
    QCOMPARE(Shown(), QStringLiteral("€"));
  }

  void onlyARealChangeIsStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stored");  // in SysConfig; empty: no row written
    QTest::newRow("unchanged") << "$"
                               << "btnOK"
                               << "";
    // Outer blanks are ignored in the comparison with the current "$", so "  $ " is no change. The
    // next row shows that a symbol that does differ keeps its leading blank.
    QTest::newRow("spaces only") << "  $ "
                                 << "btnOK"
                                 << "";
    QTest::newRow("leading space kept") << " £"
                                        << "btnOK"
                                        << " £";
    QTest::newRow("cancel") << "£"
                            << "btnCancel"
                            << "";
  }
  void onlyARealChangeIsStored() {
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, stored);
    Edit(typed, qPrintable(button));
    QCOMPARE(FSession->Scalar(CurrencyQuery), stored);
    // An empty expectation means no row, and then the default "$" must still be in force.
    QCOMPARE(FSession->Manager().CurrencySymbol(), stored.isEmpty() ? QStringLiteral("$") : stored);
  }

  // Leaves by the window's close instead of a button; the typed symbol must be dropped just as
  // with Cancel.
  void closeBoxChangesNothing() {
    TOptionForm dialog;
    dialog.InitialInstance(QStringLiteral("CommonOptionFrame"));
    dialog.show();
    Currency(dialog)->setText(QStringLiteral("¥"));
    dialog.close();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(FSession->Manager().CurrencySymbol(), QStringLiteral("$"));
  }

 private:
  static QLineEdit* Currency(const QDialog& ADialog) {
    return ADialog.findChild<QLineEdit*>(QStringLiteral("edtCurrency"));
  }
  // Types AText in a new dialog and leaves with AButton; the symbol the manager then holds.
  QString Edit(const QString& AText, const char* AButton) {
    TOptionForm dialog;
    dialog.InitialInstance(QStringLiteral("CommonOptionFrame"));
    dialog.show();
    Currency(dialog)->clear();
    // Unlike setText, insert passes through the field's validator, if it has one, as typed text
    // does.
    Currency(dialog)->insert(AText);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(AButton)), Qt::LeftButton);
    return FSession->Manager().CurrencySymbol();
  }
  // Reads a newly made dialog, so the text comes from the current setting and not from an earlier
  // input.
  QString Shown() {
    TOptionForm dialog;
    dialog.InitialInstance(QStringLiteral("CommonOptionFrame"));
    return Currency(dialog)->text();
  }

  std::unique_ptr<TCampSession> FSession;
};

HALVERN_FORMS_TEST_MAIN(TSettingsTest)
#include "SettingsTest.moc"
