/*
 * Exercises the shared dialogs and form helpers: confirm and message boxes, captions from the
 * SysCaption table, length limits, bold labels, read-only colours, the default font, the About box
 * and uncaught errors. A modal call blocks the test until it is answered, so whatever acts on the
 * dialog is arranged before the call, by a zero timer through WhenModal or by a queued answer, and
 * what it recorded is compared once the call has returned. cleanup fails a test that left a queued
 * answer unused.
 */
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "FormsTestSupport.h"
#include "common/AppError.h"
#include "common/Version.h"
#include "forms/common/FormUtils.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/main/AboutFrm.h"
#include "records/SysUserDSClasses.h"

namespace {

// Acts on the modal dialog the code under test is waiting in, once it is up.
void WhenModal(std::function<void(QWidget&)> AAct) {
  // The timer fires inside the event loop that the modal dialog runs, so WhenModal has to be
  // called before the dialog opens. AAct is copied because the parameter is gone by then; locals
  // that AAct captured by reference must live until the dialog call returns.
  QTimer::singleShot(0, [AAct] {
    QWidget* dialog = nullptr;
    // The macro repeats the assignment and test while events are handled. On a timeout it records
    // a failure and leaves the lambda, so AAct never gets a null dialog.
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) && dialog->isVisible());
    AAct(*dialog);
  });
}

}  // namespace

class TDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    ClearModalAnswers();
  }

  void confirmDialogIsTrueOnlyForOK_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("result");
    // A value other than Enter, Esc or close is used as the object name of the button to click, so
    // it must match the dialog's own naming.
    QTest::newRow("OK button") << "btnOK" << true;
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("Cancel button") << "btnCancel" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("close box") << "close" << false;
  }
  void confirmDialogIsTrueOnlyForOK() {
    QFETCH(QString, how);
    QFETCH(bool, result);
    QString title;
    QString text;
    WhenModal([&](QWidget& ADialog) {
      // Title and text are read before the key or click, since the dialog may be gone once it is
      // answered.
      title = ADialog.windowTitle();
      text = ADialog.findChild<QLabel*>(QStringLiteral("lblConfirmInfo"))->text();
      if (how == u"Enter")
        QTest::keyClick(&ADialog, Qt::Key_Return);
      else if (how == u"Esc")
        QTest::keyClick(&ADialog, Qt::Key_Escape);
      else if (how == u"close")
        ADialog.close();
      else
        QTest::mouseClick(ADialog.findChild<QPushButton*>(how), Qt::LeftButton);
    });
    QCOMPARE(ShowConfirmDialog(QStringLiteral("Delete the room?")), result);
    QCOMPARE(title, ApplicationTitle());
    QCOMPARE(text, QStringLiteral("Delete the room?"));
  }

  void messageDialogsShowTheirFixedTexts() {
    QStringList seen;
    // Marks a bold label with * and the default button with !, so one list compares wording,
    // weight and default button together: a bold "Saved." is recorded as "Saved.*".
    auto record = [&](QDialog& ADialog) {
      seen += ADialog.windowTitle();
      for (auto* label : ADialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) seen += label->text() + (label->font().bold() ? "*" : "");
      for (auto* button : ADialog.findChildren<QPushButton*>())
        seen += button->text() + (button->isDefault() ? "!" : "");
    };
    QueueAnswer(QDialog::Accepted, record);
    ShowInfoDialog(QStringLiteral("Saved."));
    QueueAnswer(QDialog::Accepted, record);
    QVERIFY(ShowOpenFileConfirm());
    const QString title = ApplicationTitle();
    QCOMPARE(seen, (QStringList{title, "Saved.*", "&Close!", title, "Export Successfully!*",
                                "Do you want to open this file?*", "&Open!", "&Cancel"}));
  }

  void componentCaptionsComeFromTheCaptionTable() {
    TCampSession session;
    // Each batch of rows goes in before a Start, the second one between Stop and Start, so every
    // lookup runs in a session begun after its rows existed.
    session.Exec(
        QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values "
                       "('RoomSectionForm', 'grpGroups', 'Unterkünfte', 1), "
                       "('RoomSectionForm', 'colRoomNo', 'Zimmer', 1), "
                       "('RoomSectionForm', 'lblFilter', 'Other language', 2)"));
    session.Start();
    QWidget form;
    form.setObjectName(QStringLiteral("RoomSectionForm"));
    QGroupBox group(&form);
    group.setObjectName(QStringLiteral("grpGroups"));
    QLabel label(&form);
    label.setObjectName(QStringLiteral("lblFilter"));
    QCOMPARE(GetComponentCaption(form, group, QStringLiteral("Rooms")),
             QStringLiteral("Unterkünfte"));
    QCOMPARE(GetComponentCaption(form, QStringLiteral("colRoomNo"), QStringLiteral("Room No.")),
             QStringLiteral("Zimmer"));
    // The row for lblFilter has LangIndex 2 while the captions found above have 1, so it is passed
    // over and the given default comes back unchanged.
    QCOMPARE(GetComponentCaption(form, label, QStringLiteral("&Filter")),
             QStringLiteral("&Filter"));

    // Grid columns are found by their component names.
    TSysUserList users;
    TSysUserDataSource source(&users);
    form.setObjectName(QStringLiteral("AdminSectionForm"));
    session.Stop();
    session.Exec(
        QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values "
                       "('AdminSectionForm', 'colCode', 'Kennung', 1)"));
    session.Start();
    SetColumnCaptions(form, source);
    // No row names the first column, so it keeps its own header; the second is matched through its
    // component name colCode.
    QCOMPARE(source.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(source.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kennung"));
  }

  void onlyDirectSingleLineBoxesAreLimited() {
    QWidget container;
    auto* text = new QLineEdit(&container);
    auto* combo = new QComboBox(&container);
    combo->setEditable(true);
    auto* spin = new QSpinBox(&container);
    auto* memo = new QPlainTextEdit(&container);
    auto* group = new QGroupBox(&container);
    auto* nested = new QLineEdit(group);
    // Taken before the call, so the check on the nested edit holds whatever limit Qt sets by
    // default.
    const int unlimited = nested->maxLength();
    LimitTextEditLength(container);
    QCOMPARE(text->maxLength(), 255);
    QCOMPARE(combo->lineEdit()->maxLength(), 255);
    QCOMPARE(spin->findChild<QLineEdit*>()->maxLength(), 255);
    QCOMPARE(nested->maxLength(), unlimited);
    // 300 characters exceed the 255 allowed in the single-line boxes, so a limit applied to the
    // memo would show as a shorter text.
    memo->setPlainText(QString(300, u'x'));
    QCOMPARE(memo->toPlainText().size(), 300);
  }

  void labelsWithAsteriskTurnBold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::newRow("plain") << "Co&de" << false;
    QTest::newRow("required") << "&Name *" << true;
    QTest::newRow("inside") << "Need Restart * now" << true;
  }
  void labelsWithAsteriskTurnBold() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QWidget container;
    auto* label = new QLabel(text, &container);
    // Same text, but one level down in a group box: it must stay plain even where the direct child
    // turns bold.
    auto* nested = new QLabel(text, new QGroupBox(&container));
    MarkRequiredLabels(container);
    QCOMPARE(label->font().bold(), bold);
    QVERIFY(!nested->font().bold());
  }

  void readOnlyBoxesLookLikeButtons() {
    QLineEdit edit;
    // The expected colours come from the palette Qt gives a line edit, not from fixed values, so
    // the test does not depend on the desktop's colours.
    const QPalette system = QApplication::palette(&edit);
    SetEditReadOnly(edit, true);
    QVERIFY(edit.isReadOnly());
    QCOMPARE(edit.palette().color(QPalette::Base), system.color(QPalette::Button));
    SetEditReadOnly(edit, false);
    QVERIFY(!edit.isReadOnly());
    QCOMPARE(edit.palette().color(QPalette::Base), system.color(QPalette::Base));
  }

  void defaultFontIsTahomaOnlyWhereInstalled() {
    const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    const QFont font = DefaultFont();
    QCOMPARE(font.family() == u"Tahoma", tahoma);
    QCOMPARE(font.pointSize(),
             tahoma ? 8 : QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSize());
    // QFont gives -1 as the point size of a font sized in pixels, so this also demands a size in
    // points.
    QVERIFY(font.pointSize() >= 8);
  }

  void aboutBoxShowsTheVersionAndFadesIn() {
    TAboutForm about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Halvern Camp Management System"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblName"))->text(), ApplicationTitle());
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Standard Version %1 (Build %2)")
                 .arg(QLatin1String(HalvernProductVersion), QLatin1String(HalvernVersion)));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblSupport"))->text(),
             QStringLiteral("Support Email"));
    about.show();
    QCOMPARE(about.Alpha(), 0);
    // Needs a value strictly between the ends, so a jump from 0 straight to 255 fails.
    QTRY_VERIFY(about.Alpha() > 0 && about.Alpha() < 255);
    QTRY_COMPARE_WITH_TIMEOUT(about.Alpha(), 255, 3000);
    // Gives a fade that runs on or starts again time to move away from 255.
    QTest::qWait(250);
    QCOMPARE(about.Alpha(), 255);
  }

  void aboutBoxMailLinkOpensAMailMessage() {
    const TUrlRecorder urls;
    TAboutForm about;
    auto* email = about.findChild<QLabel*>(QStringLiteral("lblEmail"));
    emit email->linkActivated(QStringLiteral("mailto:support@halvern.example"));
    QCOMPARE(urls.Urls, QList<QUrl>{QUrl(QStringLiteral("mailto:support@halvern.example"))});
  }

  void uncaughtErrorsAreShownAndTheProgramGoesOn() {
    QString text;
    QString title;
    QueueAnswer(QDialog::Accepted, [&](QDialog& ADialog) {
      title = ADialog.windowTitle();
      text = MessageText(ADialog);
    });
    bool later = false;
    QTimer::singleShot(0, [] { throw EFileError(QStringLiteral("The disk is full.")); });
    // Due after the throwing timer, so later turns true only if events are still handled once the
    // exception has been dealt with.
    QTimer::singleShot(10, [&] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(title, ApplicationTitle());
    QCOMPARE(text, QStringLiteral("The disk is full."));
  }
};

HALVERN_FORMS_TEST_MAIN(TDialogsTest)
#include "DialogsTest.moc"
