// The camp chart's drawing and reading: bars named once, the frozen bed column and its marks of
// beds to clean, zoom, the free-bed strip and the parts of the chart read near the view.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>

#include "FormsTestSupport.h"
#include "TwoBedCamp.h"
#include "common/DateUtils.h"
#include "forms/common/GridExport.h"
#include "forms/common/StatusColours.h"
#include "forms/roomsearch/CampBars.h"
#include "forms/roomsearch/CampBedHeader.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartExport.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/CampChartZoom.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"

namespace {

const QDate Monday(2026, 3, 2);

// The size the main window gives the page at 1280x800.
const QSize PageAt1280x800(1280, 655);

// Every part a source gives, joined.
TExportTable ReadAll(TExportSource& ASource) {
  TExportTable table{ASource.Captions(), {}};
  for (QList<QVariantList> part = ASource.NextRows(); !part.isEmpty(); part = ASource.NextRows())
    table.Rows += part;
  return table;
}

// Where a row's bed name and mark are drawn in the bed column: the ink's left and right edges
// (-1 when the row shows no name), and whether the mark's middle has the mark's colour.
struct TBedInk {
  int Left = -1;
  int Right = -1;
  bool Marked = false;
};

TBedInk BedInk(QHeaderView& AHeader, int ARow) {
  const QImage shot = AHeader.grab().toImage();
  const QRect section(0, AHeader.sectionViewportPosition(ARow), AHeader.width(),
                      AHeader.sectionSize(ARow));
  TBedInk ink;
  ink.Marked = shot.pixelColor(TCampBedHeader::MarkRect(section).center()) == BedNotReadyColour();
  const QRect mark = TCampBedHeader::MarkRect(section).adjusted(-1, -1, 1, 1);
  for (int x = section.left(); x < section.right(); ++x)
    for (int y = section.top() + 1; y < section.bottom(); ++y)
      if (!mark.contains(x, y) && qGray(shot.pixel(x, y)) < 110) {
        if (ink.Left < 0) ink.Left = x;
        ink.Right = x;
      }
  return ink;
}

}  // namespace

class TCampChartTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    FCamp = MakeTwoBedCamp(*FSession);
  }
  void cleanup() {
    FPage.reset();
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  // Each stay in view is named once, on its bar: at its first day, or at the view's left edge
  // when that day is scrolled off; two stays that meet are two bars.
  void barsNameEachStayOnce_data() {
    QTest::addColumn<int>("ScrolledDays");
    QTest::addColumn<QStringList>("Bed1");
    QTest::addColumn<QStringList>("Bed2");
    QTest::addColumn<bool>("AnnStartsOff");
    QTest::newRow("from the first day")
        << 0 << QStringList{"Ann"} << QStringList{"Bo", "Ann"} << false;
    QTest::newRow("starts scrolled off") << 4 << QStringList{"Ann"} << QStringList{"Ann"} << true;
  }
  void barsNameEachStayOnce() {
    QFETCH(int, ScrolledDays);
    QFETCH(QStringList, Bed1);
    QFETCH(QStringList, Bed2);
    QFETCH(bool, AnnStartsOff);
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Monday.addDays(2), Monday.addDays(12));
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, Monday, Monday.addDays(2), rsCheckIn);
    Reserve(*FSession, FCamp.Ann, FCamp.Bed2, Monday.addDays(2), Monday.addDays(6));
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(20));
    chart.horizontalScrollBar()->setValue(ScrolledDays * chart.columnWidth(1));
    QMap<int, QStringList> names;
    for (const TBarLabel& label : BarLabels(chart)) {
      names[label.Row] += label.Name;
      QVERIFY(chart.viewport()->rect().contains(label.Rect.topLeft()));
      if (label.Name == u"Ann" && label.Row == 0) QCOMPARE(label.Rect.left() == 0, AnnStartsOff);
    }
    QCOMPARE(names.value(0), Bed1);
    QCOMPARE(names.value(1), Bed2);
  }

  // Scrolled to the period's last day, each row still names its bed at the left.
  void bedColumnStaysWhileDaysScroll() {
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(60));
    const QRect bedColumn = chart.verticalHeader()->geometry();
    QScrollBar& across = *chart.horizontalScrollBar();
    across.setValue(across.maximum());
    QVERIFY(across.value() > 0);
    QCOMPARE(chart.verticalHeader()->geometry(), bedColumn);
    QVERIFY(chart.verticalHeader()->isVisible());
    QVERIFY(bedColumn.right() < chart.viewport()->geometry().left());
    QCOMPARE(chart.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("A-101-2"));
    QVERIFY(chart.isColumnHidden(0));  // not named twice
  }

  // A bed checked out on the chart is marked in the bed column, before its name and clear of
  // it at every zoom, and its tooltip says since when and why; once cleaned the mark is gone.
  void bedToCleanIsMarked_data() {
    QTest::addColumn<int>("Zoom");
    QTest::newRow("widest") << 0;
    QTest::newRow("narrowest") << CampZoomCount - 1;
  }
  void bedToCleanIsMarked() {
    QFETCH(int, Zoom);
    const QDate today = QDate::currentDate();
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, today.addDays(-3), today, rsCheckIn);
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, today.addDays(-3), today.addDays(3), rsCheckIn);
    TCampChartView& chart = ShowChart(today.addDays(-3), today.addDays(3));
    chart.SetZoom(Zoom);
    QHeaderView& beds = *chart.verticalHeader();
    const TBedInk before = BedInk(beds, 0);
    QVERIFY(!before.Marked);
    QVERIFY(before.Left >= 0);
    chart.setCurrentIndex(chart.model()->index(0, 2));
    QAction& checkOut = Child<QAction>(*FPage, QStringLiteral("CheckOutAction"));
    QVERIFY(checkOut.isEnabled());
    checkOut.trigger();
    QCOMPARE(chart.model()->headerData(0, Qt::Vertical, TCampChartModel::BedStateRole),
             QVariant(int(bcDirty)));
    QVERIFY(!chart.model()->headerData(1, Qt::Vertical, TCampChartModel::BedStateRole).isValid());
    const QString tip = chart.model()->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^A-101-1\\nDirty since \\d{1,2}:\\d\\d "
                                               "\\(check-out of Ann\\)$"))
                 .match(tip)
                 .hasMatch(),
             qPrintable(tip));
    const TBedInk marked = BedInk(beds, 0);
    QVERIFY(marked.Marked);
    QVERIFY(!BedInk(beds, 1).Marked);
    // The whole name still shows (as wide as unmarked, within a pixel of smoothing), right of
    // the mark and inside the column.
    QVERIFY(marked.Left > TCampBedHeader::MarkRect(QRect(0, 0, beds.width(), 1)).right());
    QVERIFY(qAbs((marked.Right - marked.Left) - (before.Right - before.Left)) <= 1);
    QVERIFY(marked.Right < beds.width() - 1);
    FSession->Manager().SetBedCleanStates({FCamp.Bed1}, bcClean);
    FPage->RefreshSection();
    QVERIFY(!BedInk(beds, 0).Marked);
    QCOMPARE(chart.model()->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
             QStringLiteral("A-101-1"));
  }

  // Zoom stops at its ends, answers Ctrl with the wheel and the page's keys, fits at least 35
  // beds by 40 days at its smallest, and is kept for the next start.
  void zoomLimitsAndKeeping() {
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(60));
    chart.SetZoom(-3);
    QCOMPARE(chart.rowHeight(0), 50);
    QCOMPARE(chart.columnWidth(1), 100);
    QWheelEvent wheel(QPointF(50, 50), chart.viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.viewport(), &wheel);
    QCOMPARE(chart.Zoom(), 1);
    chart.SetZoom(CampZoomCount + 5);
    QCOMPARE(chart.Zoom(), CampZoomCount - 1);
    QVERIFY(chart.rowHeight(0) <= 18);
    QVERIFY(chart.columnWidth(1) <= 24);
    QVERIFY(chart.viewport()->height() / chart.rowHeight(0) >= 35);
    QVERIFY(chart.viewport()->width() / chart.columnWidth(1) >= 40);
    FPage->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FPage.get()));
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(chart.Zoom(), CampZoomCount - 2);
    FPage.reset();
    QCOMPARE(ShowChart(Monday, Monday.addDays(6)).Zoom(), CampZoomCount - 2);
  }

  // The strip above the days counts, each night, the beds the free-bed list offers for it.
  void freeBedStripAgreesWithTheFreeBedList() {
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Monday.addDays(1), Monday.addDays(4), rsCheckIn);
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, Monday.addDays(3), Monday.addDays(5), rsCheckOut);
    TRoom other = SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 2);
    Reserve(*FSession, FCamp.Bo, other, 1, Monday, Monday.addDays(2));
    // A bed cut from its room while its nights stay on record is no bed to count.
    Reserve(*FSession, FCamp.Ann, other, 2, Monday.addDays(4), Monday.addDays(6));
    other.BedNum = 1;
    FSession->Manager().InsertOrUpdateRoom(other);
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(6));
    // Counted between the user's events, after the rows are painted.
    QTRY_VERIFY(
        chart.model()->headerData(7, Qt::Horizontal, TCampChartModel::FreeBedsRole).isValid());
    QSet<int> counts;
    for (int column = 1; column <= 7; ++column) {
      const QDate night = Monday.addDays(column - 1);
      TBedList free;
      FSession->Manager().RefreshRoomSelectList(free, DateToDateTime(night),
                                                DateToDateTime(night.addDays(1)), {}, {});
      QCOMPARE(chart.model()->headerData(column, Qt::Horizontal, TCampChartModel::FreeBedsRole),
               QVariant(free.Count()));
      counts += free.Count();
    }
    QVERIFY(counts.size() > 2);  // the nights differ, so a fixed count would not pass
  }

  // The block filter shows the chosen block's beds only, and every bed again on "All blocks",
  // each block under its heading.
  void blockFilterShowsItsBeds() {
    SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 1);
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(6));
    auto& block = Child<QComboBox>(*FPage, QStringLiteral("cbbBlock"));
    QCOMPARE(block.count(), 3);
    for (const auto& [entry, beds] :
         {std::pair{2, QStringList{"B-7-1"}},
          std::pair{0, QStringList{"\u25BE A", "A-101-1", "A-101-2", "\u25BE B", "B-7-1"}}}) {
      block.setCurrentIndex(entry);
      emit block.activated(entry);
      QCOMPARE(ShownRows(chart), beds);
    }
  }

  // A block closes and opens by a click on its heading, by Enter on it and by the page's
  // commands; its beds' stays read right at every step and the closing outlives a refresh.
  void blocksCloseAndOpen() {
    SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 1);
    Reserve(*FSession, FCamp.Ann, FCamp.Bed2, Monday, Monday.addDays(3));
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(6));
    const QStringList open{"\u25BE A", "A-101-1", "A-101-2", "\u25BE B", "B-7-1"};
    const QStringList closedA{"\u25B8 A", "\u25BE B", "B-7-1"};
    QHeaderView& beds = *chart.verticalHeader();
    QTest::mouseClick(beds.viewport(), Qt::LeftButton, {},
                      QPoint(beds.width() / 2, beds.sectionViewportPosition(0) + 5));
    QCOMPARE(ShownRows(chart), closedA);
    FPage->RefreshSection();
    QCOMPARE(ShownRows(chart), closedA);
    chart.setFocus();
    chart.setCurrentIndex(chart.model()->index(0, 1));
    QTest::keyClick(&chart, Qt::Key_Return);
    QCOMPARE(ShownRows(chart), open);
    QVERIFY(WaitForChart(chart));
    QCOMPARE(chart.model()->index(2, 1).data().toString(), QStringLiteral("Ann (Confirmed)"));
    QVERIFY(!(chart.model()->flags(chart.model()->index(0, 1)) & Qt::ItemIsSelectable));
    // Arrowed onto from a bed, the heading closes with Space and opens with Enter.
    chart.setCurrentIndex(chart.model()->index(1, 1));
    QTest::keyClick(&chart, Qt::Key_Up);
    QCOMPARE(chart.currentIndex().row(), 0);
    QTest::keyClick(&chart, Qt::Key_Space);
    QCOMPARE(ShownRows(chart), closedA);
    QTest::keyClick(&chart, Qt::Key_Return);
    QCOMPARE(ShownRows(chart), open);
    Child<QAction>(*FPage, QStringLiteral("CloseBlocksAction")).trigger();
    QCOMPARE(ShownRows(chart), (QStringList{"\u25B8 A", "\u25B8 B"}));
    Child<QAction>(*FPage, QStringLiteral("OpenBlocksAction")).trigger();
    QCOMPARE(ShownRows(chart), open);
    QCOMPARE(chart.model()->index(2, 1).data().toString(), QStringLiteral("Ann (Confirmed)"));
  }

  // The key names the colours the chart draws; a cancelled stay holds no bed and is never drawn.
  void keyNamesWhatTheChartDraws() {
    ShowChart(Monday, Monday.addDays(6));
    QStringList keys;
    for (const QLabel* label :
         Child<QWidget>(*FPage, QStringLiteral("StatusLegend")).findChildren<QLabel*>())
      if (!label->text().isEmpty()) keys += label->text();
    QCOMPARE(keys, (QStringList{"New", "Confirmed", "CheckIn", "CheckOut", "Out of service"}));
  }

  // Ctrl+F finds a lodger by his name's words in any order, blind to accents, or by a stay's code:
  // Enter opens his closed block and selects his bar, F3 goes on to his next stay.
  void findALodgerByTheKeyboard() {
    const TRoom b = SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 1);
    const TGuest jose = SaveGuest(FSession->Manager(), QStringLiteral("José Álvarez Pérez"));
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Monday, Monday.addDays(3));
    const TReservation first = Reserve(*FSession, jose, FCamp.Bed2, Monday, Monday.addDays(2));
    Reserve(*FSession, jose, b, 1, Monday.addDays(3), Monday.addDays(5));
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(6));
    Child<QAction>(*FPage, QStringLiteral("CloseBlocksAction")).trigger();
    FPage->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FPage.get()));
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_F, Qt::ControlModifier);
    auto& find = Child<QLineEdit>(*FPage, QStringLiteral("edtFind"));
    QCOMPARE(QApplication::focusWidget(), &find);
    QTest::keyClicks(&find, QStringLiteral("perez jose"));
    QTest::keyClick(&find, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), &chart);
    const auto selectedBar = [&] {
      QStringList cells;
      const QModelIndexList selected = chart.selectionModel()->selectedIndexes();
      for (const QModelIndex& cell : selected)
        cells += chart.model()->headerData(cell.row(), Qt::Vertical).toString() + u'/' +
                 QString::number(cell.column());
      cells.sort();
      return cells;
    };
    QCOMPARE(selectedBar(), (QStringList{"A-101-2/1", "A-101-2/2"}));
    QTest::keyClick(&chart, Qt::Key_F3);
    QCOMPARE(selectedBar(), (QStringList{"B-7-1/4", "B-7-1/5"}));
    QVERIFY(WaitForChart(chart));
    QCOMPARE(chart.model()->index(chart.currentIndex().row(), 4).data().toString(),
             QStringLiteral("José Álvarez Pérez (Confirmed)"));
    // By the code of a stay; a name nobody has says so.
    find.setFocus();
    find.setText(first.Code);
    QTest::keyClick(&find, Qt::Key_Return);
    QCOMPARE(selectedBar(), (QStringList{"A-101-2/1", "A-101-2/2"}));
    QString refusal;
    QueueMessageAnswer(QDialog::Accepted, &refusal);
    find.setText(QStringLiteral("Zed"));
    QTest::keyClick(&find, Qt::Key_Return);
    QVERIFY2(refusal.contains(QStringLiteral("\"Zed\"")), qPrintable(refusal));
  }

  // A bed's nights out of service are hatched and tell their reason; a drop onto them is refused
  // with it.
  void outOfServiceNightsShowTheirReason() {
    TOutOfService period;
    period.RoomID = FCamp.Room.ID;
    period.BedID = FCamp.Bed2;
    period.FromDate = DateToDateTime(Monday.addDays(2));
    period.ToDate = DateToDateTime(Monday.addDays(4));
    period.Reason = QStringLiteral("HVAC repair");
    FSession->Manager().InsertOrUpdateOutOfService(period);
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Monday.addDays(3), Monday.addDays(4));
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(6));
    QStringList reasons;
    for (int column = 1; column <= 7; ++column)
      reasons += chart.model()->index(1, column).data(TCampChartModel::OutOfServiceRole).toString();
    QCOMPARE(reasons, (QStringList{"", "", "HVAC repair", "HVAC repair", "HVAC repair", "", ""}));
    QVERIFY(!chart.model()->index(0, 4).data(TCampChartModel::OutOfServiceRole).isValid());
    // A stay's day tells the whole stay, not only the day.
    const QString annsDay = chart.model()->index(0, 4).data(Qt::ToolTipRole).toString();
    QVERIFY2(annsDay.endsWith(StayDatesText(DateToDateTime(Monday.addDays(3)),
                                            DateToDateTime(Monday.addDays(4))) +
                              QStringLiteral(", 1 night")),
             qPrintable(annsDay));
    QVERIFY(chart.model()
                ->index(1, 4)
                .data(Qt::ToolTipRole)
                .toString()
                .endsWith(QStringLiteral("Out of service: HVAC repair")));
    chart.setFocus();
    chart.setCurrentIndex(chart.model()->index(0, 4));
    QString shown;
    QueueMessageAnswer(QDialog::Accepted, &shown);
    QTest::keyClick(&chart, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY2(shown.contains(QStringLiteral("HVAC repair")), qPrintable(shown));
    // The export says so too, not a free bed: Ann's night stays hers.
    TCancelFlag cancel;
    const TExportTable table = ReadAll(*chart.ExportSource(VisibleColumns(chart), cancel));
    QStringList bed2;
    for (int column = 1; column <= 7; ++column) bed2 += ExportCellText(table.Rows[1][column]);
    const QString out = QStringLiteral("Out of service: HVAC repair");
    QCOMPARE(bed2, (QStringList{"", "", out, out, out, "", ""}));
    QVERIFY(table.Rows[1][3].metaType() == QMetaType::fromType<TShadedText>());
  }

  // The export holds every bed of the chart's list, in its order, and every day of the period
  // whatever is in view, however many beds each read and each part hold; the days of one stay
  // share one text.
  void exportHoldsEveryBedAndDay_data() {
    QTest::addColumn<int>("Block");  // the block filter's entry
    QTest::addColumn<int>("ReadBeds");
    QTest::addColumn<int>("BatchBeds");
    QTest::newRow("the chart's own sizes") << 0 << 0 << 0;
    QTest::newRow("a bed a part, two a read") << 0 << 2 << 1;
    QTest::newRow("two beds a part, three a read") << 0 << 3 << 2;
    QTest::newRow("block B, a bed a part") << 2 << 1 << 1;
  }
  void exportHoldsEveryBedAndDay() {
    QFETCH(int, Block);
    QFETCH(int, ReadBeds);
    QFETCH(int, BatchBeds);
    const TRoom other = SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 3);
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Monday.addDays(2), Monday.addDays(12));
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, Monday.addDays(-3), Monday.addDays(2), rsCheckIn);
    Reserve(*FSession, FCamp.Ann, other, 3, Monday.addDays(20), Monday.addDays(45));
    Reserve(*FSession, FCamp.Bo, other, 1, Monday.addDays(38), Monday.addDays(39));
    constexpr int Days = 40;
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(Days - 1));
    auto& block = Child<QComboBox>(*FPage, QStringLiteral("cbbBlock"));
    block.setCurrentIndex(Block);
    emit block.activated(Block);
    QVERIFY(WaitForChart(chart));
    const QAbstractItemModel& model = *chart.model();

    const TCancelFlag cancel{false};
    const std::unique_ptr<TExportSource> source =
        ReadBeds == 0 ? chart.ExportSource(VisibleColumns(chart), cancel)
                      : std::make_unique<TCampChartExport>(
                            dynamic_cast<const TCampChartModel&>(*chart.SourceModel()), cancel,
                            ReadBeds * Days, BatchBeds);
    const TExportTable table = ReadAll(*source);

    QStringList captions{model.headerData(0, Qt::Horizontal).toString()};
    for (int day = 1; day <= Days; ++day)
      captions += model.headerData(day, Qt::Horizontal).toString().replace(u'\n', u' ');
    QCOMPARE(table.Captions, captions);
    // Every bed row; a block's heading is no bed.
    const auto& beds = dynamic_cast<const TCampChartModel&>(*chart.SourceModel());
    QList<QStringList> expected;
    for (int row = 0; row < model.rowCount(); ++row) {
      if (beds.IsHeading(row)) continue;
      QStringList cells{model.headerData(row, Qt::Vertical).toString()};
      for (int day = 1; day <= Days; ++day) cells += model.index(row, day).data().toString();
      expected += cells;
    }
    QList<QStringList> rows;
    for (const QVariantList& values : table.Rows) {
      QStringList cells;
      for (const QVariant& value : values) cells += value.toString();
      rows += cells;
    }
    QCOMPARE(rows, expected);
    QCOMPARE(rows.size(), Block == 0 ? 5 : 3);
    const QString ann = QStringLiteral("Ann (Confirmed)");
    QCOMPARE(rows.back().mid(20), QStringList{QString()} + QStringList(20, ann));
    const QString first = table.Rows.back()[21].toString();
    QCOMPARE(table.Rows.back()[Days].toString().constData(), first.constData());
  }

  // Cancel stops the export before its next part.
  void exportStopsWhenCancelled() {
    SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("7"), 3);
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(9));
    TCancelFlag cancel{false};
    TCampChartExport source(dynamic_cast<const TCampChartModel&>(*chart.SourceModel()), cancel,
                            TCampChartExport::ReadCells, 2);
    QCOMPARE(source.NextRows().size(), 2);
    cancel = true;
    QVERIFY_THROWS_EXCEPTION(EWorkCancelled, source.NextRows());
  }

  // A stay saved elsewhere after the chart read its days shows at the next refresh, which the
  // page's search and the other desks' notice both run.
  void savedElsewhereShowsAfterRefresh() {
    TCampChartView& chart = ShowChart(Monday, Monday.addDays(40));
    const QModelIndex day = chart.model()->index(0, 3);
    QVERIFY(!day.data().isValid());
    QVERIFY(day.data(TCampChartModel::LoadedRole).toBool());
    Reserve(*FSession, FCamp.Bo, FCamp.Bed1, Monday.addDays(2), Monday.addDays(4));
    FPage->RefreshSection();
    QVERIFY(WaitForChart(chart));
    QCOMPARE(chart.model()->index(0, 3).data().toString(), QStringLiteral("Bo (Confirmed)"));
    QCOMPARE(chart.model()->index(0, 5).data(), QVariant());
  }

 private:
  static QStringList ShownRows(const TCampChartView& AChart) {
    QStringList shown;
    for (int row = 0; row < AChart.model()->rowCount(); ++row)
      shown += AChart.model()->headerData(row, Qt::Vertical).toString();
    return shown;
  }

  TCampChartView& ShowChart(const QDate& AFrom, const QDate& ATo) {
    FPage = CreateSectionForm<TRoomSearchSectionForm>();
    FPage->resize(PageAt1280x800);
    FPage->show();
    Child<QDateEdit>(*FPage, QStringLiteral("edtFrom")).setDate(AFrom);
    Child<QDateEdit>(*FPage, QStringLiteral("edtTo")).setDate(ATo);
    FPage->RefreshSection();
    TCampChartView& chart = Child<TCampChartView>(*FPage, QStringLiteral("GridTable"));
    chart.viewport()->repaint();
    if (!WaitForChart(chart)) qWarning("the chart was not read within 5 s");
    return chart;
  }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TRoomSearchSectionForm> FPage;
  TTwoBedCamp FCamp;
};

HALVERN_FORMS_TEST_MAIN(TCampChartTest)
#include "CampChartTest.moc"
