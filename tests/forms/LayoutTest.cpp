// Every window at its real size: no text clipped, no controls overlapping, icons present. With
// HALVERN_SCREENSHOT_DIR set, each window is also saved there as a PNG for a person to look at;
// with HALVERN_DEMO_DB set too, the windows show that camp (it is used in place).
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "forms/admin/PasswordFrm.h"
#include "forms/admin/SysUserEditFrm.h"
#include "forms/common/ExportFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/guests/GuestEditFrm.h"
#include "forms/guests/GuestSelectFrm.h"
#include "forms/lookups/LookupEditFrm.h"
#include "forms/lookups/TypeEditFrm.h"
#include "forms/main/AboutFrm.h"
#include "forms/main/LoginFrm.h"
#include "forms/main/MainFrm.h"
#include "forms/options/OptionFrm.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "forms/rooms/RoomEditFrm.h"

namespace {

// Picks the widgets whose size and place are checked; plain containers are left out because they
// rightly enclose or touch others. Names starting with qt_ belong to helper widgets that Qt
// creates inside its own controls, such as the viewport of a scroll area. The casts also accept
// subclasses, so a QListWidget counts as an item view.
bool IsControl(const QWidget& AWidget) {
  // A grid's headers are part of the grid, sized by it.
  if (AWidget.objectName().startsWith(u"qt_") || qobject_cast<const QHeaderView*>(&AWidget))
    return false;
  return qobject_cast<const QLabel*>(&AWidget) || qobject_cast<const QAbstractButton*>(&AWidget) ||
         qobject_cast<const QLineEdit*>(&AWidget) || qobject_cast<const QComboBox*>(&AWidget) ||
         qobject_cast<const QGroupBox*>(&AWidget) ||
         qobject_cast<const QAbstractItemView*>(&AWidget);
}

// Identifies a widget in a fault line by class, object name and class of its window, in the form
// QLabel 'lblName' TLoginForm.
QString Name(const QWidget& AWidget) {
  return QStringLiteral("%1 '%2' %3")
      .arg(QString::fromLatin1(AWidget.metaObject()->className()), AWidget.objectName())
      .arg(QString::fromLatin1(AWidget.window()->metaObject()->className()));
}

// What is wrong with the layout of AWindow, one line per fault.
QStringList LayoutFaults(QWidget& AWindow) {
  QStringList faults;
  // The search is recursive, so controls nested in group boxes, pages and scroll areas are found
  // too.
  const QList<QWidget*> widgets = AWindow.findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    // Visibility is asked relative to the window, which skips controls on tab pages that aren't in
    // front.
    if (!widget->isVisibleTo(&AWindow) || !IsControl(*widget)) continue;
    // Inside a scroll area a control may lie outside the window: the area scrolls to it.
    QWidget* area = &AWindow;
    // The walk doesn't stop at the first scroll area, so with nested ones the outermost content
    // widget becomes the frame of reference.
    for (QWidget* up = widget->parentWidget(); up && up != &AWindow; up = up->parentWidget())
      if (qobject_cast<QScrollArea*>(up)) area = static_cast<QScrollArea*>(up)->widget();
    const QRect inArea(widget->mapTo(area, QPoint(0, 0)), widget->size());
    if (!area->rect().contains(inArea)) faults += Name(*widget) + QStringLiteral(" sticks out");
    // An invalid hint means that the widget states no minimum, and then its size isn't judged.
    const QSize needed = widget->minimumSizeHint();
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
      // The height a wrapped label needs depends on the width it got, so its plain minimum hint
      // says too little. If the text takes 48 pixels at the current width and the label is 32
      // high, a line is cut.
      if (label->heightForWidth(label->width()) > label->height())
        faults += Name(*widget) + QStringLiteral(" cuts its wrapped text");
    } else if (needed.isValid() &&
               (widget->width() < needed.width() || widget->height() < needed.height())) {
      // Falling short in one direction is enough: a 60x20 button that needs 75x20 is reported as
      // 60x20 < 75x20.
      faults += Name(*widget) + QStringLiteral(" is clipped: %1x%2 < %3x%4")
                                    .arg(widget->width())
                                    .arg(widget->height())
                                    .arg(needed.width())
                                    .arg(needed.height());
    }
    for (QWidget* other : widgets) {
      // Comparing the pointers takes each pair once and never a widget with itself. Only siblings
      // are compared, because geometry() is relative to the parent and a group box is meant to
      // cover its own children.
      if (other <= widget || other->parentWidget() != widget->parentWidget() ||
          !other->isVisibleTo(&AWindow) || !IsControl(*other))
        continue;
      // Controls that merely touch pass: one at x 0 with width 50 ends at pixel 49, so a neighbour
      // starting at 50 doesn't intersect it.
      if (widget->geometry().intersects(other->geometry()))
        faults += Name(*widget) + QStringLiteral(" overlaps ") + Name(*other);
    }
  }
  // Unlike the checks above, this one also covers buttons that are hidden at the moment.
  for (QToolButton* button : AWindow.findChildren<QToolButton*>())
    if (button->objectName().startsWith(u"bar") && button->icon().isNull())
      faults += Name(*button) + QStringLiteral(" has no icon");
  return faults;
}

void Screenshot(QWidget& AWindow, const QString& AName) {
  const QString folder = qEnvironmentVariable("HALVERN_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // A failed QVERIFY marks the test as failed but returns from this function alone, so Check still
  // goes on to report the layout faults.
  QVERIFY(AWindow.grab().save(folder + u'/' + AName + QStringLiteral(".png")));
}

// The demo camp's stays lie in 2024: a page with a period shows two weeks of June 2024 there,
// the report June 2024 and the home page a busy day of it.
void ShowDemoPeriod(TSectionBaseForm& APage) {
  if (!qEnvironmentVariableIsSet("HALVERN_DEMO_DB")) return;
  auto* from = APage.findChild<QDateEdit*>(QStringLiteral("edtFrom"));
  auto* to = APage.findChild<QDateEdit*>(QStringLiteral("edtTo"));
  auto* month = APage.findChild<QComboBox*>(QStringLiteral("cbbPeriod"));
  auto* day = APage.findChild<QDateEdit*>(QStringLiteral("edtDate"));
  // The order of the branches decides for a page with several of these fields: a from/to pair wins
  // over the month list, and that over the single day. The month is chosen only if the list offers
  // it.
  if (from && to) {
    from->setDate(QDate(2024, 6, 10));
    to->setDate(QDate(2024, 6, 23));
  } else if (month && month->findText(QStringLiteral("202406")) >= 0) {
    month->setCurrentText(QStringLiteral("202406"));
  } else if (day) {
    day->setDate(QDate(2024, 6, 12));
  } else {
    return;
  }
  // Reloads the page once, after both ends of the period are in place.
  APage.RefreshSection();
}

// Shows the window, collects its faults, saves the picture and only then fails, so a faulty window
// still leaves a screenshot to look at. The QVERIFY macros return from Check and not from its
// caller, so a test that checks several dialogs goes on to the next one after a failure.
void Check(QWidget& AWindow, const QString& AName) {
  AWindow.show();
  QVERIFY(QTest::qWaitForWindowExposed(&AWindow));
  // Gives pending layout and paint events time to finish, so that the sizes measured are the final
  // ones.
  QTest::qWait(50);
  const QStringList faults = LayoutFaults(AWindow);
  Screenshot(AWindow, AName);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

}  // namespace

class TLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // Each test function and each data row gets a fresh session, started before any window is
    // built.
    FSession = std::make_unique<TCampSession>(qEnvironmentVariable("HALVERN_DEMO_DB"));
    FSession->Start();
  }
  // The windows are locals of the test functions, so they are gone before the session they may use
  // is released.
  void cleanup() { FSession.reset(); }

  void loginDialog() {
    TLoginForm login;
    Check(login, QStringLiteral("login"));
  }

  void messageDialogs() {
    TInfoDialogForm info;
    // A long sentence puts the wrapped text of the dialog to the test.
    info.InitialInstance(ApplicationTitle(),
                         QStringLiteral("The restore operation has been completed successfully, "
                                        "please restart the application."),
                         QStringLiteral("&Close"));
    Check(info, QStringLiteral("info-dialog"));
    TConfirmDialogForm confirm;
    confirm.InitialInstance(
        ApplicationTitle(),
        QStringLiteral("File [DailyAccommodationReport.xlsx] exists. Overwrite?"),
        QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    Check(confirm, QStringLiteral("confirm-dialog"));
    TOpenFileConfirmForm openFile;
    openFile.InitialInstance();
    Check(openFile, QStringLiteral("open-file-dialog"));
  }

  void aboutBox() {
    TAboutForm about;
    Check(about, QStringLiteral("about"));
  }

  void exportDialog() {
    // Declared before the dialog, which is handed its address, so the grid outlives it.
    QTableView grid;
    TExportForm dialog;
    dialog.InitialInstance(&grid, QStringLiteral("Rooms"));
    Check(dialog, QStringLiteral("export-dialog"));
  }

  void settingsDialog() {
    TOptionForm dialog;
    dialog.InitialInstance(QStringLiteral("CommonOptionFrame"));
    Check(dialog, QStringLiteral("settings-dialog"));
  }

  void editDialogs() {
    // Each record is declared ahead of the form that receives it, here and below, so it is
    // destroyed after that form.
    TRoom room;
    TRoomEditForm roomForm;
    roomForm.InitialInstance(room);
    Check(roomForm, QStringLiteral("room-dialog"));
    TLookupEditForm lookups;
    lookups.InitialInstance(ltNationality, QStringLiteral("Nationality"),
                            QStringLiteral("Nationality"));
    Check(lookups, QStringLiteral("lookup-list-dialog"));
    TLookup value;
    TTypeEditForm valueForm;
    valueForm.InitialInstance(value, QStringLiteral("Nationality"));
    Check(valueForm, QStringLiteral("lookup-value-dialog"));
    TGuest guest;
    TGuestEditForm guestForm;
    guestForm.InitialInstance(guest);
    Check(guestForm, QStringLiteral("lodger-dialog"));
    TGuestSelectForm selectForm;
    selectForm.InitialInstance(guest);
    Check(selectForm, QStringLiteral("lodger-select-dialog"));
    TSysUser user;
    TSysUserEditForm userForm;
    userForm.InitialInstance(user);
    Check(userForm, QStringLiteral("user-dialog"));
    TPasswordForm passwordForm;
    passwordForm.InitialInstance();
    Check(passwordForm, QStringLiteral("password-dialog"));
    TReservation reservation;
    TReservationEditForm reservationForm;
    reservationForm.InitialInstance(reservation);
    Check(reservationForm, QStringLiteral("reservation-dialog"));
    TRoomSelectForm bedForm;
    bedForm.InitialInstance(DateToDateTime(QDate(2024, 6, 10)), DateToDateTime(QDate(2024, 6, 17)),
                            {});
    // Without this wait the check would measure the dialog while its list is still empty.
    QTest::qWait(700);  // the list fills after the input pause
    Check(bedForm, QStringLiteral("free-bed-dialog"));
  }

  void listPages_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("section");
    for (const auto& [name, section] :
         {std::pair{"rooms", TSection::Room}, std::pair{"lodgers", TSection::Guest},
          std::pair{"reservations", TSection::Reservation},
          std::pair{"camp-search", TSection::RoomSearch}, std::pair{"users", TSection::Admin},
          std::pair{"report", TSection::DailyAccommodationReport},
          std::pair{"home", TSection::Home}}) {
      // Every section yields two rows, such as rooms at 1280x800 and rooms-smallest at 700x500.
      // The section travels as an int and is cast back in the test, so the enum need not be known
      // to Qt's type system.
      QTest::newRow(name) << QSize(1280, 800) << int(section);
      QTest::newRow(qPrintable(QStringLiteral("%1-smallest").arg(QLatin1String(name))))
          << QSize(700, 500) << int(section);
    }
  }
  void listPages() {
    QFETCH(QSize, size);
    QFETCH(int, section);
    // The login comes before the main window is built, so the form starts with a user in place.
    FSession->LogIn();
    TMainForm form;
    form.resize(size);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TSectionBaseForm* page = form.SectionPage(TSection(section));
    // The page has to be in front before the check, since controls on pages that aren't shown are
    // skipped.
    form.ShowSection(page);
    ShowDemoPeriod(*page);
    // The row's tag becomes part of the file name, as in page-rooms-smallest, so rows don't
    // overwrite each other's pictures.
    Check(form, QStringLiteral("page-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
  }

  void mainWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    QTest::newRow("home") << QSize(1280, 800) << 0;
    QTest::newRow("maintenance") << QSize(1280, 800) << 1;
    QTest::newRow("smallest") << QSize(700, 500) << 0;
  }
  // Unlike listPages, this doesn't log in, so it checks the window as it stands before a login.
  void mainWindow() {
    QFETCH(QSize, size);
    QFETCH(int, tab);
    TMainForm form;
    form.resize(size);
    // The result of findChild is used directly, so the tab widget must keep the object name
    // MainMenu.
    form.findChild<QTabWidget*>(QStringLiteral("MainMenu"))->setCurrentIndex(tab);
    Check(form, QStringLiteral("main-window-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    // Qt enlarges a window whose layout needs more room than it was given, so an unchanged size
    // proves that the contents fit, even at 700x500.
    QCOMPARE(form.size(), size);
  }

 private:
  // Holds a session only between init and cleanup.
  std::unique_ptr<TCampSession> FSession;
};

HALVERN_FORMS_TEST_MAIN(TLayoutTest)
#include "LayoutTest.moc"
