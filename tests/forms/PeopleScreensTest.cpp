// The lodger screens, the users page and the password dialog, driven as a user would.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

#include "FormsTestSupport.h"
#include "common/Identifiers.h"
#include "forms/admin/AdminSectionFrm.h"
#include "forms/admin/PasswordFrm.h"
#include "forms/common/GridView.h"
#include "forms/common/RecordCountFooter.h"
#include "forms/guests/GuestEditFrm.h"
#include "forms/guests/GuestSectionFrm.h"
#include "forms/guests/GuestSelectFrm.h"
#include "forms/main/MainFrm.h"

namespace {

// The password dialog with its three boxes filled; the message it shows on OK goes to *AMessage.
int ChangePassword(const QString& AOld, const QString& ANew, const QString& AConfirm,
                   QString* AMessage) {
  // Runs the dialog once from start to finish. OK puts up a message box on success as well as on
  // refusal, so one call uses up one queued answer; a path that showed no message would leave the
  // answer in the queue, and cleanup() would fail on it.
  TPasswordForm form;
  form.InitialInstance();
  Child<QLineEdit>(form, QStringLiteral("edtOldPassword")).setText(AOld);
  Child<QLineEdit>(form, QStringLiteral("edtNewPassword")).setText(ANew);
  Child<QLineEdit>(form, QStringLiteral("edtConfirmPassword")).setText(AConfirm);
  // Must come before ClickOK: the message box opens inside that click and blocks until it is
  // answered, so there is no later moment to queue the answer.
  QueueMessageAnswer(QDialog::Accepted, AMessage);
  return ClickOK(form);
}

}  // namespace

// Drives the pages and dialogs through keys, clicks and actions, with the answers to modal dialogs
// queued beforehand, and checks the result on the screen and often in the database as well. The
// tests share nothing but FSession, which is new for each of them.
class TPeopleScreensTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this before each test and again for each data row, so lodgers and users that one
  // row saves do not count in the next. The row counts the tests expect rely on that.
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
  }
  void cleanup() {
    // An answer still queued means that a dialog the test expected did not open. This is how the
    // tests notice a box that is missing, without a check of their own.
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  // Anyone adds and edits lodgers; only an administrator deletes them from the page.
  void lodgerPageFollowsEverySave_data() {
    QTest::addColumn<bool>("administrator");
    QTest::newRow("administrator") << true;
    QTest::newRow("ordinary user") << false;
  }
  // The steps build on one another: Insert leaves the new lodger focused, Return then edits that
  // row, and Delete removes it. A step that lost the focus would make the next one work on Zed.
  void lodgerPageFollowsEverySave() {
    QFETCH(bool, administrator);
    FSession->LogIn(administrator);
    SaveGuest(FSession->Manager(), QStringLiteral("Zed"));
    auto page = CreateSectionForm<TGuestSectionForm>();
    page->show();
    page->RefreshSection();
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("MainGrid"));
    QCOMPARE(Child<QAction>(*page, QStringLiteral("DeleteAction")).isEnabled(), administrator);

    // The callback fills in the dialog while it is open. It is queued before the key press because
    // keyClick returns after the modal dialog has closed.
    QueueOK([](QDialog& ADialog) {
      QCOMPARE(ADialog.windowTitle(), QStringLiteral("Add Lodger"));
      // Nobody has to give a gender: a new lodger's is not known until someone does.
      QCOMPARE(Child<QComboBox>(ADialog, QStringLiteral("cbbGender")).currentText(),
               QStringLiteral("Unknown"));
      Child<QLineEdit>(ADialog, QStringLiteral("edtName")).setText(QStringLiteral("Anna"));
      Child<QComboBox>(ADialog, QStringLiteral("cbbGender")).setCurrentIndex(1);
    });
    QTest::keyClick(&grid, Qt::Key_Insert);
    // Appended at the end, not re-sorted, and focused.
    QCOMPARE(grid.model()->rowCount(), 2);
    // Zed has row 0. By name Anna would sort before him, so finding her in row 1 shows both that
    // the row was appended and that the focus moved to it.
    QCOMPARE(grid.SelectedViewRow(), 1);
    QCOMPARE(Cell(grid, 1, 1), QStringLiteral("Female"));

    QueueOK([](QDialog& ADialog) {
      Child<QLineEdit>(ADialog, QStringLiteral("edtCompany")).setText(QStringLiteral("Vale"));
    });
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(Cell(grid, 1, 5), QStringLiteral("Vale"));
    // The grid could show the edit without its having been stored, so the table is asked too.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Company From Guest Where Name = 'Anna'")),
             QStringLiteral("Vale"));

    // An ordinary user gets no queued answer because Delete must open no dialog for him. The
    // administrator confirms, and 2 rows become 1; for the ordinary user they stay 2.
    if (administrator) QueueAnswer(QDialog::Accepted);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(grid.model()->rowCount(), administrator ? 1 : 2);
  }

  // The lower grid lists the focused lodger's reservations, and nothing for a lodger without.
  void lodgerReservationsFollowTheFocus() {
    FSession->LogIn();
    TFrameManager& manager = FSession->Manager();
    TRoom room;
    room.BlockNo = QStringLiteral("A");
    room.RoomNo = QStringLiteral("1");
    room.BedNum = 1;
    manager.InsertOrUpdateRoom(room);
    const TGuest booked = SaveGuest(manager, QStringLiteral("Booked"));
    SaveGuest(manager, QStringLiteral("Idle"));
    TReservation reservation;
    reservation.GuestID = booked.ID;
    reservation.GuestName = booked.Name;
    // Saving the room also made its beds. With BedNum 1 the query finds a single row, so there is
    // no doubt which bed is meant.
    reservation.BedID =
        FSession->Scalar(QStringLiteral("Select ID From Bed Where RoomID = '%1'").arg(room.ID));
    reservation.CheckInDate = DateToDateTime(QDate(2026, 3, 1));
    reservation.CheckOutDate = DateToDateTime(QDate(2026, 3, 4));
    manager.InsertOrUpdateReservation(reservation);

    auto page = CreateSectionForm<TGuestSectionForm>();
    page->show();
    page->RefreshSection();
    TGridView& lodgers = Child<TGridView>(*page, QStringLiteral("MainGrid"));
    TGridView& reservations = Child<TGridView>(*page, QStringLiteral("ReservationGrid"));
    auto* footer = page->findChild<TRecordCountFooter*>(QStringLiteral("ReservationGridFooter"));
    // findChild gives null when the footer is not there; stopping here keeps the later
    // footer->Text() from going through a null pointer.
    QVERIFY(footer);
    QCOMPARE(Cell(lodgers, 0, 0), QStringLiteral("Booked"));
    QCOMPARE(reservations.model()->rowCount(), 1);
    QVERIFY(reservations.isColumnHidden(4));
    // The test never set Code: the save filled it in on the record passed to it, and the grid must
    // show the same one.
    QCOMPARE(Cell(reservations, 0, 0), reservation.Code);
    // Moves from Booked to Idle. The page is not refreshed in between, so the change of focus
    // alone has to empty the lower grid and bring its footer to 0.
    lodgers.FocusViewRow(1);
    QCOMPARE(reservations.model()->rowCount(), 0);
    QCOMPARE(footer->Text(), QStringLiteral("0 Reservation(s)"));
  }

  // Two records of one person, chosen with Shift and an arrow, become the one the user keeps.
  void lodgersAreMergedByTheKeyboard() {
    FSession->LogIn();
    TFrameManager& manager = FSession->Manager();
    const TRoom room = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 1);
    const TGuest first = SaveGuest(manager, QStringLiteral("Jon Smith"));
    const TGuest second = SaveGuest(manager, QStringLiteral("Jon Smith."));
    SaveGuest(manager, QStringLiteral("Zed"));
    // The two stays meet on 5 March: one ends on the day the other begins. They can therefore
    // share a bed, and later belong to one lodger, without overlapping.
    Reserve(*FSession, first, room, 1, QDate(2027, 3, 1), QDate(2027, 3, 5));
    Reserve(*FSession, second, room, 1, QDate(2027, 3, 5), QDate(2027, 3, 9));
    auto page = CreateSectionForm<TGuestSectionForm>();
    page->show();
    page->RefreshSection();
    TGridView& lodgers = Child<TGridView>(*page, QStringLiteral("MainGrid"));
    auto& merge = Child<QPushButton>(*page, QStringLiteral("btnMerge"));
    QVERIFY(!merge.isEnabled());
    lodgers.setFocus();
    lodgers.FocusViewRow(0);
    // Shift extends the choice from row 0 to row 1, the two Jon Smith records. Zed, in row 2,
    // stays outside it, and the button becomes usable because two lodgers are now chosen.
    QTest::keyClick(&lodgers, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(merge.isEnabled());
    QStringList offered;
    // The question is a QInputDialog with a list of the chosen names. The second is picked, so
    // that a merge which simply kept the first would be caught. value(1) gives an empty string if
    // the list is too short, and the comparison of the offered names then reports it.
    QueueAnswer(QDialog::Accepted, [&](QDialog& ADialog) {
      auto& choice = static_cast<QInputDialog&>(ADialog);
      offered = choice.comboBoxItems();
      choice.setTextValue(offered.value(1));
    });
    merge.setFocus();
    QTest::keyClick(&merge, Qt::Key_Space);
    QCOMPARE(offered, QStringList({QStringLiteral("Jon Smith"), QStringLiteral("Jon Smith.")}));
    // Three lodgers less the one merged away leaves 2. The kept record is focused, and its grid
    // lists 2 reservations, its own and the one taken over.
    QCOMPARE(lodgers.model()->rowCount(), 2);
    QCOMPARE(Cell(lodgers, lodgers.SelectedViewRow(), 0), QStringLiteral("Jon Smith."));
    QCOMPARE(Child<TGridView>(*page, QStringLiteral("ReservationGrid")).model()->rowCount(), 2);
  }

  // The record is passed to the dialog by reference, and OK writes it back. A name of blanks alone
  // is refused, but an accepted name keeps its outer spaces, its apostrophe and the SQL wildcards
  // % and _ exactly as typed.
  void lodgerNameIsRequiredAndLookupsMayStayEmpty() {
    FSession->LogIn();
    TGuest guest;
    TGuestEditForm form;
    form.InitialInstance(guest);
    QLineEdit& name = Child<QLineEdit>(form, QStringLiteral("edtName"));
    name.setText(QStringLiteral("   "));
    QCOMPARE(ClickOK(form), int(QDialog::Rejected));
    name.setText(QStringLiteral(" O'Brien %_ "));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(guest.Name, QStringLiteral(" O'Brien %_ "));
    QVERIFY(guest.NationalityID.isEmpty() && guest.Nationality.isEmpty());
  }

  // OK saves the gender as stored until the user picks another, and every gender, unknown too,
  // is reached from the keyboard.
  void lodgerGenderStaysAsStoredUntilChosen_data() {
    // Each row gives the code in the table, the text the box must show for it, the keys pressed
    // and the code expected after OK. Code 2 shows as Female, and must stay 2 rather than become
    // the 1 that picking Female stores. End reaches the last entry, Unknown; Home and then Down
    // reach the second, Female.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("saved");
    QTest::newRow("unknown") << -1 << "Unknown" << QList<int>{} << -1;
    QTest::newRow("another female code") << 2 << "Female" << QList<int>{} << 2;
    QTest::newRow("male made unknown") << 0 << "Male" << QList<int>{Qt::Key_End} << -1;
    QTest::newRow("unknown made female")
        << -1 << "Unknown" << QList<int>{Qt::Key_Home, Qt::Key_Down} << 1;
  }
  void lodgerGenderStaysAsStoredUntilChosen() {
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QList<int>, keys);
    QFETCH(int, saved);
    FSession->LogIn();
    TGuest guest = SaveGuest(FSession->Manager(), QStringLiteral("Ola"));
    // Written straight to the table, past the dialog, to get codes such as 2 that picking an entry
    // would not store. It needs no Where, as Ola is the only lodger.
    FSession->Exec(QStringLiteral("Update Guest Set Gender = %1").arg(stored));
    TGuestList guests;
    // The local guest still has the gender from before the Update, so the dialog is given a
    // freshly read record instead.
    FSession->Manager().RefreshGuestList(guests, {});
    TGuestEditForm form;
    form.InitialInstance(*guests.Items(0));
    auto& gender = Child<QComboBox>(form, QStringLiteral("cbbGender"));
    QCOMPARE(gender.currentText(), shown);
    for (const int key : keys) QTest::keyClick(&gender, Qt::Key(key));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(
        FSession->Scalar(QStringLiteral("Select Gender From Guest Where ID = '%1'").arg(guest.ID)),
        QString::number(saved));
  }

  // A pick-list shows a lodger's value that it does not list (a crew list's text, a value since
  // deleted) as it is, and OK saves it back with its ID until the user picks another.
  void lodgerValueNoListHasIsKeptUntilAnotherIsPicked_data() {
    // deletedValue tells whether the lodger's value carries the ID of a deleted entry or no ID at
    // all. An empty picked means that the user leaves the list alone.
    QTest::addColumn<bool>("deletedValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("saved");
    QTest::newRow("a crew list's text") << false << "Kenyan"
                                        << ""
                                        << "Kenyan";
    QTest::newRow("a value since deleted") << true << "Danish"
                                           << ""
                                           << "Danish";
    QTest::newRow("a listed value picked instead") << false << "Kenyan"
                                                   << "Chilean"
                                                   << "Chilean";
    QTest::newRow("a text the list has") << false << "Chilean"
                                         << ""
                                         << "Chilean";
  }
  void lodgerValueNoListHasIsKeptUntilAnotherIsPicked() {
    QFETCH(bool, deletedValue);
    QFETCH(QString, text);
    QFETCH(QString, picked);
    QFETCH(QString, saved);
    FSession->LogIn();
    TFrameManager& manager = FSession->Manager();
    TLookup listed, deleted;
    // Saves two nationalities, Chilean and one named like the row's text. The second is deleted
    // right after, which leaves an ID that a lodger can still hold but that the pick-list no
    // longer offers.
    for (TLookup* value : {&listed, &deleted}) {
      value->LookupTypeID = ltNationality;
      value->LookupName = value == &listed ? QStringLiteral("Chilean") : text;
      manager.InsertOrUpdateLookup(*value);
    }
    manager.DeleteLookupByID(deleted.ID);
    TGuest guest = SaveGuest(manager, QStringLiteral("Ola"));
    guest.NationalityID = deletedValue ? deleted.ID : QString();
    guest.Nationality = text;
    guest.Position = QStringLiteral("Rigger");
    guest.GuestType = QStringLiteral("Contractor");
    manager.InsertOrUpdateGuest(guest);
    TGuestEditForm form;
    form.InitialInstance(guest);
    auto& nationality = Child<QComboBox>(form, QStringLiteral("cbbNationality"));
    QCOMPARE(nationality.currentText(), text);
    // The box has 2 entries when it already offers the lodger's text, and 3 when that text had to
    // be added to them: Chilean gives 2, Kenyan and Danish give 3.
    QCOMPARE(nationality.count(), text == listed.LookupName ? 2 : 3);
    QCOMPARE(Child<QComboBox>(form, QStringLiteral("cbbPosition")).currentText(),
             QStringLiteral("Rigger"));
    if (!picked.isEmpty()) nationality.setCurrentIndex(nationality.findText(picked));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    // The ID goes with the text that is saved. Chilean gets the listed ID, even where the lodger
    // came with the bare text; Danish keeps the deleted entry's ID; Kenyan stays without one.
    const QString savedID = saved == listed.LookupName ? listed.ID
                            : deletedValue             ? deleted.ID
                                                       : QString();
    // One string compares four columns at once: an untouched Kenyan gives
    // "/Kenyan/Rigger/Contractor". In SQL a NULL joined with || makes the whole result NULL, so a
    // missing ID has to be stored as an empty string. Rigger and Contractor, which this test adds
    // to no list, must survive as well.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select NationalityID || '/' || Nationality || '/' || "
                                             "Position || '/' || GuestType From Guest Where ID = "
                                             "'%1'")
                                  .arg(guest.ID)),
             savedID + u'/' + saved + QStringLiteral("/Rigger/Contractor"));
  }

  // A value added through the "..." beside a pick-list is chosen in it when the editor closes.
  void aLookupValueAddedThroughItsEditorIsChosen() {
    FSession->LogIn();
    TGuest guest;
    TGuestEditForm form;
    form.InitialInstance(guest);
    // Two dialogs open one inside the other. The answer for the inner one is queued from within
    // the outer one's callback, before trigger(), which returns after the inner dialog has closed.
    // The editor itself is closed with Rejected: the value was saved by its own OK, so it is
    // chosen all the same.
    QueueAnswer(QDialog::Rejected, [](QDialog& AEditor) {
      QueueOK([](QDialog& AValue) {
        Child<QLineEdit>(AValue, QStringLiteral("edtName")).setText(QStringLiteral("Chilean"));
      });
      Child<QAction>(AEditor, QStringLiteral("AddAction")).trigger();
    });
    QTest::mouseClick(&Child<QAbstractButton>(form, QStringLiteral("btnNationality")),
                      Qt::LeftButton);
    QCOMPARE(Child<QComboBox>(form, QStringLiteral("cbbNationality")).currentText(),
             QStringLiteral("Chilean"));
  }

  // The filter searches once, 600 ms after the last keystroke; Up and Down walk the list; OK
  // copies the lodger; Cancel leaves the caller's record alone.
  void selectionDialogPicksALodger() {
    FSession->LogIn(false);
    for (const char* name : {"Ada", "Adam", "Bert"})
      SaveGuest(FSession->Manager(), QLatin1String(name));
    TGuest picked;
    // A marker that no saved lodger has: as long as it is there, the dialog has not written to the
    // caller's record.
    picked.Name = QStringLiteral("unchanged");
    TGuestSelectForm form;
    form.InitialInstance(picked);
    TGridView& grid = Child<TGridView>(form, QStringLiteral("MainGrid"));
    QTRY_COMPARE(grid.model()->rowCount(), 3);
    QLineEdit& filter = Child<QLineEdit>(form, QStringLiteral("edtFilter"));
    QTest::keyClicks(&filter, QStringLiteral("ad"));
    QCOMPARE(grid.model()->rowCount(), 3);  // not yet: the user may still be typing
    // "ad" finds Ada and Adam whatever the case, but not Bert. The 2000 ms leave ample room beyond
    // the 600 ms delay.
    QTRY_COMPARE_WITH_TIMEOUT(grid.model()->rowCount(), 2, 2000);
    QCOMPARE(grid.SelectedViewRow(), 0);
    // The keys go to the filter box, not to the grid: the user walks the list without leaving the
    // box he types in.
    QTest::keyClick(&filter, Qt::Key_Down);
    QCOMPARE(grid.SelectedViewRow(), 1);
    QTest::keyClick(&filter, Qt::Key_Up);
    QCOMPARE(grid.SelectedViewRow(), 0);
    // An ordinary user may delete here.
    QVERIFY(Child<QPushButton>(form, QStringLiteral("btnDelete")).isEnabled());
    // Moving through the list has not touched the caller's record; that waits for OK, which then
    // copies Adam from row 1.
    QCOMPARE(picked.Name, QStringLiteral("unchanged"));
    QTest::keyClick(&filter, Qt::Key_Down);
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(picked.Name, QStringLiteral("Adam"));
  }

  // Enter at once after typing takes the first lodger the typed filter finds; with none, nothing.
  void selectionDialogEnterRightAfterTypingTakesTheFilteredLodger() {
    FSession->LogIn(false);
    for (const char* name : {"Ada", "Adam", "Bert"})
      SaveGuest(FSession->Manager(), QLatin1String(name));
    // "ber" finds Bert, who is copied while the dialog closes. "zz" finds nobody, so the marker
    // stays and the dialog remains open for another try.
    const struct {
      QString Typed;
      QString Picked;
    } cases[] = {{QStringLiteral("ber"), QStringLiteral("Bert")},
                 {QStringLiteral("zz"), QStringLiteral("unchanged")}};
    for (const auto& c : cases) {
      TGuest picked;
      picked.Name = QStringLiteral("unchanged");
      TGuestSelectForm form;
      form.InitialInstance(picked);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // The full list has to be there first. An Enter that ignored the filter still waiting for
      // its delay would then take a lodger from the unfiltered rows, and the comparison would show
      // it.
      QTRY_COMPARE(Child<TGridView>(form, QStringLiteral("MainGrid")).model()->rowCount(), 3);
      QLineEdit& filter = Child<QLineEdit>(form, QStringLiteral("edtFilter"));
      QTest::keyClicks(&filter, c.Typed);
      QTest::keyClick(&filter, Qt::Key_Return);
      QCOMPARE(picked.Name, c.Picked);
      QCOMPARE(form.isVisible(), c.Picked == u"unchanged");
    }
  }

  // One page goes through two logins and a series of edits, and the later steps count on the
  // earlier ones: 2 users at first, 3 once Nia is added, and still 3 after the refused deletion.
  void usersPageRolesAndRules() {
    FSession->LogIn(false);
    auto page = CreateSectionForm<TAdminSectionForm>();
    page->show();
    page->RefreshSection();
    for (const char* action : {"AddAction", "EditAction", "DeleteAction"})
      QVERIFY2(!Child<QAction>(*page, QLatin1String(action)).isEnabled(), action);

    FSession->LogIn();
    // The page stays open across the change of login; refreshing it is what brings its actions in
    // line with the new user's rights.
    page->RefreshSection();
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("StaffTable"));
    QCOMPARE(grid.model()->rowCount(), 2);
    // Finds Admin by name, so that the test does not depend on the order in which the two users
    // are listed.
    grid.FocusViewRow(Cell(grid, 0, 0) == QLatin1String("Admin") ? 0 : 1);
    // A new user without touching "Available": status 0, ordinary role, empty password.
    QueueOK([](QDialog& ADialog) {
      QCOMPARE(ADialog.windowTitle(), QStringLiteral("Add User"));
      Child<QLineEdit>(ADialog, QStringLiteral("edtName")).setText(QStringLiteral("Nia"));
      Child<QLineEdit>(ADialog, QStringLiteral("edtCode")).setText(QStringLiteral("nia"));
    });
    QTest::keyClick(&grid, Qt::Key_Insert);
    // The three columns are joined: "0" for the status, "2" for the role, then the digest of an
    // empty password. An empty password is thus stored as a digest and not as an empty column.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Status || RoleID || Password From SysUser "
                                             "Where Name = 'Nia'")),
             QStringLiteral("02") + PasswordDigest({}));
    // Login gives an empty string on failure. This one succeeds and makes Nia the session's user,
    // which is why the administrator has to log in again before the next edits.
    QVERIFY(!FSession->Manager().Login(QStringLiteral("nia"), {}).isEmpty());
    FSession->LogIn();

    // Renaming to another live user's name (in any case) is refused; keeping the own is fine.
    QString message;
    // OK is expected to be refused here, so the callback clicks it itself and hands back the
    // result. The answer to the refusal's message is queued inside, just before the click that
    // brings it up. CLERK differs from the existing user's name in case alone.
    QueueModalAnswer([&](QDialog& ADialog) {
      Child<QLineEdit>(ADialog, QStringLiteral("edtName")).setText(QStringLiteral("CLERK"));
      QueueMessageAnswer(QDialog::Accepted, &message);
      return ClickOK(ADialog);
    });
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(message, QStringLiteral("This user exists"));
    // OK with nothing changed: the search for a user of the same name must leave out the one being
    // edited, or no user could be saved under his own name.
    QueueOK([](QDialog&) {});
    QTest::keyClick(&grid, Qt::Key_Return);

    // The system user stays.
    for (int row = 0; row < grid.model()->rowCount(); ++row)
      if (Cell(grid, row, 0) == QLatin1String("Admin")) grid.FocusViewRow(row);
    QueueMessageAnswer(QDialog::Accepted, &message);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(message, QStringLiteral("The system user can not be deleted!"));
    QCOMPARE(grid.model()->rowCount(), 3);
  }

  // Admin starts with an empty password, which is why {} is the right old one. It is still right
  // in the last call, which shows that none of the three refused attempts stored anything.
  void passwordChangeTellsWhatWentWrong() {
    FSession->LogIn();
    QString message;
    // The new password and its confirmation differ in the case of one letter, which is enough for
    // a refusal.
    QCOMPARE(ChangePassword({}, QStringLiteral("Secret"), QStringLiteral("secret"), &message),
             int(QDialog::Rejected));
    QVERIFY(message.startsWith(QStringLiteral("The password was not correctly confirmed.")));
    // The new password is confirmed correctly this time, so the old one is all that can be wrong.
    QCOMPARE(
        ChangePassword(QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("a"), &message),
        int(QDialog::Rejected));
    QCOMPARE(message, QStringLiteral("The old password do not match."));
    // A database fault is shown as what it is, not as a wrong password.
    FSession->BreakWrites(QStringLiteral("SysUser"), QStringLiteral("Update"));
    QCOMPARE(ChangePassword({}, QStringLiteral("a"), QStringLiteral("a"), &message),
             int(QDialog::Rejected));
    QVERIFY(message.contains(QStringLiteral("disk full")));
    FSession->RepairWrites();
    QCOMPARE(ChangePassword({}, QStringLiteral("Ünïcode"), QStringLiteral("Ünïcode"), &message),
             int(QDialog::Accepted));
    QCOMPARE(message, QStringLiteral("The password has been updated successfully."));
    // Logging in with the non-ASCII password proves that the dialog and the login turn the same
    // text into the same digest.
    QVERIFY(
        !FSession->Manager().Login(QStringLiteral("Admin"), QStringLiteral("Ünïcode")).isEmpty());
  }

  void ribbonOpensThePasswordDialog() {
    FSession->LogIn();
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction& action = Child<QAction>(form, QStringLiteral("ChangePasswordAction"));
    QVERIFY(action.isEnabled());
    QString title;
    // Queued ahead of trigger(), which blocks while the dialog is open. Rejected closes it without
    // changing the password; the title is enough to tell which dialog came up.
    QueueAnswer(QDialog::Rejected, [&](QDialog& ADialog) { title = ADialog.windowTitle(); });
    action.trigger();
    QCOMPARE(title, QStringLiteral("Change Password"));
  }

 private:
  // Owned by the test object and replaced for each test: init() makes it and cleanup() destroys
  // it. Pages and dialogs are locals of the test functions, so they are gone before the session
  // they work on.
  std::unique_ptr<TCampSession> FSession;
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output is included after it; without
// that the class's meta-object would be missing at link time.
HALVERN_FORMS_TEST_MAIN(TPeopleScreensTest)
#include "PeopleScreensTest.moc"
