/*
 * Tests the shared grid helpers from the outside: the text of a record count, the footer that
 * shows it, column widths kept in the configuration, and the common look of a grid. Each test
 * builds its own models and views, so the tests can run in any order. What they share is the
 * process-wide default locale, which the count tests set and cleanup puts back. The width tests
 * create a camp session before they load or save any widths.
 */
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "FormsTestSupport.h"
#include "common/IniFiles.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridStyle.h"
#include "forms/common/GridView.h"
#include "forms/common/RecordCountFooter.h"
#include "records/SysUserDSClasses.h"

class TGridTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after each test function and data row, so a row that sets de_DE can't
  // change the separators a later test expects.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // A comma before the 0 asks for grouping, zeros after the point ask for decimals, and the rest
  // of the format is copied as it stands. So 12345 with "0 Record(s)" stays 12345, while ",0"
  // under de_DE gives 12.345.
  void countFormatGroupsDigitsTheLocalesWay_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<qlonglong>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << "en_US"
                          << ",0 Room(s)" << 0LL << "0 Room(s)";
    QTest::newRow("thousands") << "en_US"
                               << ",0 Room(s)" << 1234567LL << "1,234,567 Room(s)";
    QTest::newRow("german") << "de_DE"
                            << ",0 Reservation(s)" << 12345LL << "12.345 Reservation(s)";
    QTest::newRow("ungrouped") << "en_US"
                               << "0 Record(s)" << 12345LL << "12345 Record(s)";
    QTest::newRow("text first") << "en_US"
                                << "Total: ,0" << 1000LL << "Total: 1,000";
    QTest::newRow("decimals") << "de_DE"
                              << ",0.00 Bed(s)" << 1500LL << "1.500,00 Bed(s)";
    // The C locale omits the separator unless asked for it.
    QTest::newRow("c locale") << "C"
                              << ",0 Reservation(s)" << 1234LL << "1,234 Reservation(s)";
    QTest::newRow("c locale decimals") << "C"
                                       << ",0.00 Bed(s)" << 1500LL << "1,500.00 Bed(s)";
  }
  void countFormatGroupsDigitsTheLocalesWay() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(qlonglong, count);
    QFETCH(QString, text);
    // FormatCount takes no locale argument, so the row's locale reaches it through the default
    // one.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(FormatCount(format, count), text);
  }

  void footerFollowsTheModelAndSitsUnderTheGrid() {
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* view = new QTableView(&page);
    view->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(view);
    QStandardItemModel model(0, 3);
    view->setModel(&model);
    TRecordCountFooter* footer = AddRecordCountFooter(*view, QStringLiteral(",0 Room(s)"), 1);
    QCOMPARE(layout->indexOf(footer), layout->indexOf(view) + 1);
    QCOMPARE(footer->Text(), QStringLiteral("0 Room(s)"));
    // No event loop runs between the inserts and the next check, so the footer text has to be
    // current as soon as the rows are in.
    for (int i = 0; i < 1200; ++i) model.appendRow(new QStandardItem);
    QCOMPARE(footer->Text(), QStringLiteral("1,200 Room(s)"));
    // Swapping the model shows that the footer is tied to the view and not to the model it started
    // with: the count drops from 1,200 to 3.
    QStandardItemModel other(3, 3);
    view->setModel(&other);
    QCOMPARE(footer->Text(), QStringLiteral("3 Room(s)"));
  }

  void columnWidthsSurviveInConfigFile() {
    TCampSession session;
    TSysUserList users;
    TSysUserDataSource source(&users);
    const QStringList names = ColumnNames(source);
    QCOMPARE(names.front(), QStringLiteral("colName"));
    const QString section = QStringLiteral("AdminSectionForm");

    QTableView first;
    first.setModel(&source);
    // Nothing stored: a grid keeps its own widths (a TGridView then fits them to its width).
    LoadGridColumnWidths(section, first, names);
    for (int column = 0; column < names.size(); ++column)
      QCOMPARE(first.columnWidth(column), first.horizontalHeader()->defaultSectionSize());
    first.setColumnWidth(0, 150);
    first.setColumnWidth(2, 33);
    // Qt reports width 0 for a hidden column. The 99 stored next under that column's name shows
    // that saving skips hidden columns instead of writing the 0.
    first.setColumnHidden(1, true);
    WriteConfigInteger(section, names[1], 99);
    SaveGridColumnWidths(section, first, names);

    QTableView second;
    second.setModel(&source);
    LoadGridColumnWidths(section, second, names);
    QCOMPARE(second.columnWidth(0), 150);
    QCOMPARE(second.columnWidth(1), 99);  // hidden: its stored width stays
    QCOMPARE(second.columnWidth(2), 33);
    QCOMPARE(second.columnWidth(3), first.columnWidth(3));
  }

  // A grid with no stored widths shares its width among the columns once rows arrive.
  void gridWithoutStoredWidthsFillsItsWidth() {
    TCampSession session;
    TSysUserList users;
    TSysUserDataSource source(&users);
    TGridView grid(QStringLiteral("StaffTable"));
    grid.resize(800, 300);
    grid.show();
    // The grid needs its real on-screen size before widths are shared out.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.SetSourceModel(&source);
    LoadGridColumnWidths(QStringLiteral("AdminSectionForm"), grid, ColumnNames(source));
    // The first row arrives after the load found no stored widths, and that is what triggers the
    // fitting.
    users.Add(std::make_unique<TSysUser>());
    int total = 0;
    for (int column = 0; column < source.columnCount(); ++column) total += grid.columnWidth(column);
    // The columns may not exceed the 800 pixels of the grid; the 100 below that leave room for its
    // frame and other parts.
    QVERIFY2(total > 700 && total <= 800, qPrintable(QString::number(total)));
  }

  void gridStyleIsReadOnlyRowSelectionWithTheHouseColours() {
    QTableView view;
    ApplyGridStyle(view);
    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(view.alternatingRowColors());
    // Both groups are checked so that a selected row looks the same when the window loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      QCOMPARE(view.palette().color(group, QPalette::AlternateBase), QColor(242, 242, 242));
      QCOMPARE(view.palette().color(group, QPalette::Highlight), QColor(215, 215, 255));
      QCOMPARE(view.palette().color(group, QPalette::HighlightedText),
               view.palette().color(QPalette::WindowText));
    }
    QVERIFY(view.styleSheet().contains(QStringLiteral("rgb(223, 223, 255)")));
  }
};

HALVERN_FORMS_TEST_MAIN(TGridTest)
#include "GridTest.moc"
