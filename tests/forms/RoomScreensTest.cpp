/*
 * Drives the room list page, the room dialog and the lookup editor through their real widgets,
 * with key presses and button clicks, and then checks the grid, the record or the database. The
 * dialogs are modal, so a test queues its answers first and then makes the click that opens the
 * dialog; an answer for a nested dialog is queued from inside the handler of the outer one. Rooms
 * must be saved before the page is opened, because opening it is what loads the rows. Each test
 * gets its own session, and its end demands that no queued answer is left over.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "common/IniFiles.h"
#include "forms/common/GridView.h"
#include "forms/common/SectionBaseFrm.h"
#include "forms/lookups/LookupComboBox.h"
#include "forms/rooms/RoomEditFrm.h"
#include "forms/rooms/RoomSectionFrm.h"

namespace {

// Fills the room dialog as a user types.
void FillRoom(QDialog& ADialog, const QString& ABlock, const QString& ARoom, int ABeds) {
  // Setting the values in code still emits the widgets' change signals, so the room name and the
  // OK button follow without the dialog having to be shown or focused.
  Child<QLineEdit>(ADialog, QStringLiteral("edtBlockNo")).setText(ABlock);
  Child<QLineEdit>(ADialog, QStringLiteral("edtRoomNo")).setText(ARoom);
  Child<QSpinBox>(ADialog, QStringLiteral("edtBedNum")).setValue(ABeds);
}

}  // namespace

class TRoomScreensTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test function and each data row. The page is not made here, since the tests
  // first need to save rooms or change the user.
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
  }
  // An answer left in the queue means that an expected dialog did not open, and it would otherwise
  // be taken by a dialog of the next test. The page goes before the session it works on.
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FPage.reset();
    FSession.reset();
  }

  // Takes one room through its whole life; each step needs the state the step before left behind,
  // so the order matters.
  void addEditDeleteWithTheKeyboard() {
    Open();
    TGridView& grid = Grid();
    QueueOK([](QDialog& ADialog) {
      QCOMPARE(ADialog.windowTitle(), QStringLiteral("Add Room"));
      // Block and room are still empty at this point, so OK has to be off before anything is
      // typed.
      QVERIFY(!Child<QPushButton>(ADialog, QStringLiteral("btnOK")).isEnabled());
      FillRoom(ADialog, QStringLiteral("A"), QStringLiteral("101"), 2);
      // The name is put together from the two numbers: "A" and "101" give "A-101".
      QCOMPARE(Child<QLineEdit>(ADialog, QStringLiteral("edtRoomName")).text(),
               QStringLiteral("A-101"));
    });
    QTest::keyClick(&grid, Qt::Key_Insert);
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(Cell(grid, grid.SelectedViewRow(), 0), QStringLiteral("A-101"));
    // Saving a room with 2 beds also writes its Bed rows, one for each bed.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Count(*) From Bed Where IsDelete = 0")),
             QStringLiteral("2"));

    // A second room with the same numbers (another spelling of case and blanks) is refused.
    QString message;
    // " a " with "101" must be taken for the stored "A" with "101", so neither blanks nor case
    // make a new room. The message opens on top of the room dialog, hence its answer is queued
    // just before OK is clicked.
    QueueModalAnswer([&](QDialog& ADialog) {
      FillRoom(ADialog, QStringLiteral(" a "), QStringLiteral("101"), 1);
      QueueMessageAnswer(QDialog::Accepted, &message);
      // The dialog stays open with the input.
      return ClickOK(ADialog);
    });
    QTest::keyClick(&grid, Qt::Key_Insert);
    QCOMPARE(message, QStringLiteral("This room exists"));
    QCOMPARE(grid.model()->rowCount(), 1);

    // The grid still has A-101 selected after the refused insert, so Return opens that room with
    // its 2 beds.
    QueueOK([](QDialog& ADialog) {
      QCOMPARE(ADialog.windowTitle(), QStringLiteral("Edit Room"));
      QCOMPARE(Child<QSpinBox>(ADialog, QStringLiteral("edtBedNum")).value(), 2);
      Child<QSpinBox>(ADialog, QStringLiteral("edtBedNum")).setValue(4);
    });
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(Cell(grid, 0, 3), QStringLiteral("4"));

    QueueAnswer(QDialog::Accepted);  // the confirmation
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(grid.model()->rowCount(), 0);
    // With the last room gone there is no row to act on, so both actions must switch off.
    QVERIFY(!Action(QStringLiteral("EditAction")).isEnabled());
    QVERIFY(!Action(QStringLiteral("DeleteAction")).isEnabled());
  }

  // With the grid sorted, Edit and Delete still act on the row the user selected.
  void sortedGridActsOnTheSelectedRoom() {
    // The blocks are saved as B, C, A and sorted as C, B, A. C is first neither in saving order
    // nor by alphabet, so mistaking a row of the sorted view for a row of the unsorted data would
    // open another room.
    for (const char* block : {"B", "C", "A"}) SaveRoom(QLatin1String(block), 1);
    Open();
    TGridView& grid = Grid();
    grid.sortByColumn(1, Qt::DescendingOrder);
    grid.FocusViewRow(0);
    QCOMPARE(Cell(grid, 0, 1), QStringLiteral("C"));
    QString shown;
    // Rejected leaves the room as it is; the dialog is opened just to see which block it shows.
    QueueAnswer(QDialog::Rejected, [&](QDialog& ADialog) {
      shown = Child<QLineEdit>(ADialog, QStringLiteral("edtBlockNo")).text();
    });
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(shown, QStringLiteral("C"));
    QueueAnswer(QDialog::Accepted);
    QTest::keyClick(&grid, Qt::Key_Delete);
    // Deleting marks the row with IsDelete = 1 and keeps it, so the deleted block can still be
    // read.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select BlockNo From Room Where IsDelete = 1")),
             QStringLiteral("C"));
    // The focus moves to the row above; on the first row it stays on the first.
    QCOMPARE(grid.SelectedViewRow(), 0);
  }

  void roomWithAStayCannotBeDeleted() {
    const TRoom room = SaveRoom(QStringLiteral("A"), 1);
    // Marks the bed as taken by direct SQL, which spares the test a guest and a reservation.
    FSession->Exec(QStringLiteral("Update Bed Set Status = 1 Where RoomID = '%1'").arg(room.ID));
    Open();
    QString message;
    // One answer is queued, for the refusal itself; no confirmation is expected before it.
    QueueMessageAnswer(QDialog::Accepted, &message);
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    QCOMPARE(message, QStringLiteral("This room is not empty, it cannot be deleted."));
    QCOMPARE(Grid().model()->rowCount(), 1);
  }

  // The room is saved under the first login. The ordinary user logs in before the page is made, so
  // the page starts out with that user's rights.
  void ordinaryUserOnlyLooks() {
    SaveRoom(QStringLiteral("A"), 1);
    FSession->LogIn(false);
    Open();
    for (const char* action : {"AddAction", "EditAction", "DeleteAction"})
      QVERIFY2(!Action(QLatin1String(action)).isEnabled(), action);
    // Keys and a double click open nothing: no dialog answer is taken.
    QueueAnswer(QDialog::Accepted);
    // The queued answer is bait: any dialog that opened would take it. The count still being 1
    // proves that none did, and the queue is then emptied by hand because cleanup insists on 0.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Delete, Qt::Key_Insert})
      QTest::keyClick(&Grid(), key);
    QCOMPARE(QueuedModalAnswers(), 1);
    ClearModalAnswers();
  }

  // The first row is valid throughout, and each later row spoils one field of it, so a failure
  // points to the field at fault.
  void okNeedsBlockRoomAndBeds_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("room");
    QTest::addColumn<int>("beds");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("complete") << "A"
                              << "1" << 1 << true;
    // Two blanks count as no block at all.
    QTest::newRow("blank block") << "  "
                                 << "1" << 1 << false;
    QTest::newRow("no room") << "A"
                             << "" << 1 << false;
    QTest::newRow("no beds") << "A"
                             << "1" << 0 << false;
    // QSpinBox moves a value below its minimum up to that minimum, so -3 need not be what the box
    // ends up with; OK must be off either way.
    QTest::newRow("negative beds") << "A"
                                   << "1" << -3 << false;
  }
  void okNeedsBlockRoomAndBeds() {
    QFETCH(QString, block);
    QFETCH(QString, room);
    QFETCH(int, beds);
    QFETCH(bool, enabled);
    // The form keeps hold of the record it is given and writes to it on a successful OK, so the
    // record is declared first and outlives the form.
    TRoom record;
    TRoomEditForm form;
    form.InitialInstance(record);
    FillRoom(form, block, room, beds);
    QCOMPARE(Child<QPushButton>(form, QStringLiteral("btnOK")).isEnabled(), enabled);
  }

  // A save that fails is shown, keeps the dialog open with the input and leaves the record as
  // it was; once the fault is gone, the same OK saves.
  void failedSaveLeavesNothingHalfDone() {
    // Writes to the Room table fail from here until RepairWrites.
    FSession->BreakWrites(QStringLiteral("Room"));
    TRoom record;
    TRoomEditForm form;
    form.InitialInstance(record);
    FillRoom(form, QStringLiteral("A"), QStringLiteral("1"), 2);
    QString error;
    QueueMessageAnswer(QDialog::Accepted, &error);
    QCOMPARE(ClickOK(form), int(QDialog::Rejected));
    QVERIFY(error.contains(QStringLiteral("disk full")));
    // The caller's record takes the input only after a successful save, so the failed try must
    // leave both fields empty.
    QVERIFY(record.ID.isEmpty());
    QVERIFY(record.BlockNo.isEmpty());
    FSession->RepairWrites();
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(record.BlockNo, QStringLiteral("A"));
    // Deleted rows are counted too, so even a hidden leftover of the first try would make this 2.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Count(*) From Room")), QStringLiteral("1"));
  }

  // The "..." button opens the editor; a value added there can be chosen at once, and a room
  // whose type was deleted meanwhile shows an empty type.
  void roomTypesComeFromTheLookupEditor() {
    TRoom record;
    TRoomEditForm form;
    form.InitialInstance(record);
    QString editorTitle;
    QString valueTitle;
    // Three windows are stacked here: the room form, the editor opened by the button, and the
    // value dialog opened by Insert. Each handler queues the answer for the next window and then
    // triggers it.
    QueueModalAnswer([&](QDialog& AEditor) {
      editorTitle = AEditor.windowTitle();
      QueueOK([&](QDialog& AValue) {
        valueTitle = AValue.windowTitle();
        // The name is stored without its outer blanks, as "Single", while the description keeps
        // them, as the checks below show.
        Child<QLineEdit>(AValue, QStringLiteral("edtName")).setText(QStringLiteral("  Single "));
        Child<QPlainTextEdit>(AValue, QStringLiteral("memDescription"))
            .setPlainText(QStringLiteral(" one bed "));
      });
      QTest::keyClick(&Child<TGridView>(AEditor, QStringLiteral("MainGrid")), Qt::Key_Insert);
      return int(QDialog::Accepted);
    });
    QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnRoomType")), Qt::LeftButton);
    QCOMPARE(editorTitle, QStringLiteral("Room Type"));
    QCOMPARE(valueTitle, QStringLiteral("Add Room Type"));
    QComboBox& types = Child<QComboBox>(form, QStringLiteral("cbbRoomType"));
    // One entry stands before the added value, which therefore has index 1.
    QCOMPARE(types.count(), 2);
    QCOMPARE(types.itemText(1), QStringLiteral("Single"));
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Description From Lookup")),
             QStringLiteral(" one bed "));
    types.setCurrentIndex(1);
    FillRoom(form, QStringLiteral("A"), QStringLiteral("1"), 1);
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(record.RoomType, QStringLiteral("Single"));

    // Marks the type as deleted while the record still holds its ID. The second form finds no such
    // type and shows an empty text, and its OK then clears the stale ID.
    FSession->Exec(QStringLiteral("Update Lookup Set IsDelete = 1"));
    TRoomEditForm again;
    again.InitialInstance(record);
    QCOMPARE(Child<QComboBox>(again, QStringLiteral("cbbRoomType")).currentText(), QString());
    QCOMPARE(ClickOK(again), int(QDialog::Accepted));
    QVERIFY(record.RoomTypeID.isEmpty());
  }

  // A lookup value that could not be saved is reported, and the editor does not list it.
  void failedLookupSaveIsNotListed() {
    FSession->BreakWrites(QStringLiteral("Lookup"));
    QString error;
    // Starts at -1, a count no grid can give, so the check also fails if the handler did not run.
    int listed = -1;
    QueueModalAnswer([&](QDialog& AEditor) {
      TGridView& grid = Child<TGridView>(AEditor, QStringLiteral("MainGrid"));
      QueueModalAnswer([&](QDialog& AValue) {
        Child<QLineEdit>(AValue, QStringLiteral("edtName")).setText(QStringLiteral("Bunk"));
        QueueMessageAnswer(QDialog::Accepted, &error);
        return ClickOK(AValue);
      });
      QTest::keyClick(&grid, Qt::Key_Insert);
      // Counted inside the handler, while the editor and its grid still exist.
      listed = grid.model()->rowCount();
      return int(QDialog::Accepted);
    });
    ShowLookupEditor(ltBedType, QStringLiteral("Bed Type"), QStringLiteral("Bed Type"));
    QVERIFY(error.contains(QStringLiteral("disk full")));
    QCOMPARE(listed, 0);
  }

  // "SINGLE" differs from the stored "Single" in case alone and must be refused; the list then
  // keeps its 1 row. The same name under ltBedType is still free.
  void duplicateLookupNameIsRefusedWithinItsType() {
    TLookup single;
    single.LookupName = QStringLiteral("Single");
    single.LookupTypeID = ltRoomType;
    FSession->Manager().InsertOrUpdateLookup(single);
    QString message;
    int listed = -1;
    QueueModalAnswer([&](QDialog& AEditor) {
      TGridView& grid = Child<TGridView>(AEditor, QStringLiteral("MainGrid"));
      QueueModalAnswer([&](QDialog& AValue) {
        Child<QLineEdit>(AValue, QStringLiteral("edtName")).setText(QStringLiteral("SINGLE"));
        QueueMessageAnswer(QDialog::Accepted, &message);
        return ClickOK(AValue);
      });
      QTest::keyClick(&grid, Qt::Key_Insert);
      listed = grid.model()->rowCount();
      return int(QDialog::Accepted);
    });
    ShowLookupEditor(ltRoomType, QStringLiteral("Room Type"), QStringLiteral("Room Type"));
    QCOMPARE(message, QStringLiteral("This Room Type exists"));
    QCOMPARE(listed, 1);
    // Another type may use the name.
    QVERIFY(!FSession->Manager().ExistLookup({}, ltBedType, QStringLiteral("Single")));
  }

  // Column 2 is stored under the key colRoomNo. Its width must be written by the time the page is
  // destroyed, and the second page has to read the 133 back.
  void columnWidthsOutliveThePage() {
    Open();
    Grid().setColumnWidth(2, 133);
    FPage.reset();
    QCOMPARE(ReadColumnWidths(QStringLiteral("RoomSectionForm"), {QStringLiteral("colRoomNo")}),
             QList<int>{133});
    Open();
    QCOMPARE(Grid().columnWidth(2), 133);
  }

  void exportProposesRooms() {
    Open();
    QString proposed;
    // The export dialog opens a file dialog of its own; both are rejected, so the test leaves no
    // file behind.
    QueueModalAnswer([&](QDialog& AExport) {
      QueueAnswer(QDialog::Rejected, [&](QDialog& AFiles) {
        // The cast relies on this dialog being a QFileDialog. With nothing selected, value(0)
        // gives an empty string, and the comparison fails without a crash.
        proposed = QFileInfo(static_cast<QFileDialog&>(AFiles).selectedFiles().value(0)).baseName();
      });
      QTest::mouseClick(&Child<QPushButton>(AExport, QStringLiteral("btnExport")), Qt::LeftButton);
      return int(QDialog::Rejected);
    });
    QTest::mouseClick(&Child<QToolButton>(*FPage, QStringLiteral("ExportImage")), Qt::LeftButton);
    QCOMPARE(proposed, QStringLiteral("Rooms"));
  }

 private:
  // The new page is built before the assignment destroys an earlier one, so a test that needs the
  // old page gone first has to reset FPage itself.
  void Open() {
    FPage = CreateSectionForm<TRoomSectionForm>();
    FPage->show();
    FPage->RefreshSection();
  }
  // The reference is good only as long as the current FPage lives; fetch it again after Open.
  TGridView& Grid() { return Child<TGridView>(*FPage, QStringLiteral("MainGrid")); }
  QAction& Action(const QString& AName) { return Child<QAction>(*FPage, AName); }
  // The room number is fixed at "1", so rooms saved in one test need different blocks. The
  // returned room carries the ID it was given on saving.
  TRoom SaveRoom(const QString& ABlock, int ABeds) {
    TRoom room;
    room.BlockNo = ABlock;
    room.RoomNo = QStringLiteral("1");
    room.BedNum = ABeds;
    FSession->Manager().InsertOrUpdateRoom(room);
    return room;
  }

  // Declared before the page, so that the page is destroyed first even without cleanup.
  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TRoomSectionForm> FPage;
};

HALVERN_FORMS_TEST_MAIN(TRoomScreensTest)
#include "RoomScreensTest.moc"
