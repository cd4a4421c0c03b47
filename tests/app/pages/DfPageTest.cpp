// SPDX-License-Identifier: GPL-3.0-or-later
// The "Direction Finding" page offscreen, fed through the real intake: two
// crossing bearings make a fix row, "Clear hunt" empties the group, the window
// edit sets the store's window, "Draw Fix" draws on the fake host's map.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/TarvikMain.h"
#include "aprs/APRSParser.h"
#include "stations/df/DfFixParts.h"
#include "stations/df/DfOverlay.h"
#include "tests/support/Child.h"
#include "tests/support/FakeHost.h"
#include "tests/support/QtPrinters.h"

namespace tarvik {
namespace {

using test::Child;

constexpr double kNow = 46363.5;
constexpr double kMinute = 1.0 / 1440;

// Due east from 45 N 93.3 W and due north from 44.9 N 93.2 W: they cross
// within a few hundred metres of 45 N 93.2 W. Q 8: a bearing good to 2 degrees.
const char* const kWest = "112:00:00 TV1DF>APDF01 <UI>:!4500.00N\\09318.00W\\000/000/090/858146.565MHz\r\n";
const char* const kBadBearing = "112:00:00 TV7DF>APDF01 <UI>:!4500.00N\\09300.00W\\000/000/400/858146.565MHz\r\n";
const char* const kSouth = "112:00:00 TV2DF>APDF01 <UI>:!4454.00N\\09312.00W\\000/000/000/858146.565MHz\r\n";

class DfPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousClock = aprs::SetUtcClock([this] { return utcNow; });
    registry.SetRunning(host);
    TMainFormServices services;
    services.Timing = TTiming([] { return 0u; }, [] { return kQuitMessage; }, {});
    services.MakeTray = [] { return std::make_unique<TNoTrayIcon>(); };
    services.MakeCacheTimer = [] { return std::make_unique<aprs::TManualCacheTimer>(); };
    services.Terminate = [] {};
    services.AskExportPath = [this](QWidget*) { return exportPath; };
    services.Clipboard = [this](const QString& text) { clipboard << text; };
    form = std::make_unique<TMainForm>(registry, std::move(services));
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host->Sinks.empty() && !form->MyCall.empty(); }, 5000));
    // The page is looked at: it shows new fixes as they come.
    Child<QTabWidget>(*form, "PageControl")->setCurrentWidget(Child<QWidget>(*form, "tsDirectionFinding"));
  }
  void TearDown() override { aprs::SetUtcClock(previousClock); }

  void Hear(const char* monitorText) {
    host->Hear(monitorText);
    QCoreApplication::sendPostedEvents(form.get());
  }
  // The fixes asked of the store's worker have arrived, and the window has taken them.
  void Settle() {
    form->Store.WaitForDfWorker();
    QCoreApplication::sendPostedEvents(form.get());
  }
  // The five-second clock, and the fixes it asked for.
  void Tick() {
    form->tmrClockTimer();
    Settle();
  }
  QTableWidget& Groups() const { return *Child<QTableWidget>(*form, "lvDfGroups"); }
  QAbstractItemModel& Reports() const { return *Child<QTableView>(*form, "lvDfReports")->model(); }
  QString Cell(const QTableWidget& t, int row, int column) const {
    return t.item(row, column) ? t.item(row, column)->text() : QString();
  }
  QString Cell(const QAbstractItemModel& m, int row, int column) const {
    return m.index(row, column).data().toString();
  }
  void SetWindow(const QString& minutes) {
    QLineEdit* edit = Child<QLineEdit>(*form, "edDfWindow");
    edit->setText(minutes);
    emit edit->returnPressed();
    Settle();
  }

  double utcNow = kNow;
  aprs::TUtcClock previousClock;
  QString exportPath;
  QStringList clipboard;
  std::shared_ptr<test::TFakeHost> host = std::make_shared<test::TFakeHost>();
  host::THostRegistry registry;
  std::unique_ptr<TMainForm> form;
};

TEST_F(DfPageTest, CrossingBearingsShowAFixThatTheWindowAndClearHuntTakeAway) {
  Hear(kWest);
  EXPECT_TRUE(Child<QTimer>(*form, "tmrDfFix")->isActive()) << "a DF report asks for a fix";
  EXPECT_EQ(Groups().rowCount(), 0) << "not before the timer";
  Hear(kSouth);
  Hear(kBadBearing);
  Tick();
  ASSERT_EQ(Groups().rowCount(), 1);
  EXPECT_EQ(Cell(Groups(), 0, 0), "146.565 MHz");
  // The great circle due east of 45 N dips 0.0026' below the parallel by 93.2 W.
  EXPECT_EQ(Cell(Groups(), 0, 1), "44° 59.997' N, 093° 12.000' W");
  // So the fix is in EN34, not EN35.
  EXPECT_EQ(Cell(Groups(), 0, 2), "EN34JX");
  EXPECT_EQ(Cell(Groups(), 0, 3), "2 used, 1 left out");
  // TV1DF is the nearer, so the crossing is surer north-south: the major axis lies east-west.
  // The ellipse matches the region's true shape, which the spread of the
  // bearings' class bends a little: east-west within a degree.
  const QString ellipse = Cell(Groups(), 0, 6);
  EXPECT_TRUE(ellipse.contains(" mi, ")) << ellipse.toStdString();
  EXPECT_NEAR(ellipse.section(QStringLiteral(", "), -1).chopped(1).toDouble(), 90.0, 1.0) << ellipse.toStdString();
  ASSERT_EQ(Reports().rowCount(), 3);
  EXPECT_EQ(Cell(Reports(), 2, 0), "TV7DF");
  EXPECT_TRUE(Cell(Reports(), 2, 4).startsWith("not used: ")) << Cell(Reports(), 2, 4).toStdString();
  EXPECT_EQ(QStringList({Cell(Reports(), 0, 0), Cell(Reports(), 1, 0)}), QStringList({"TV1DF", "TV2DF"}));
  EXPECT_EQ(QStringList({Cell(Reports(), 0, 3), Cell(Reports(), 1, 3)}), QStringList({"0.00", "0.00"}))
      << "two lines that cross fit exactly";
  EXPECT_TRUE(Child<QLabel>(*form, "lblDfWarnings")->text().contains("three")) << "fewer than three bearings";
  QTest::mouseClick(Child<QPushButton>(*form, "btnCopyFix"), Qt::LeftButton);
  EXPECT_EQ(clipboard, QStringList({Cell(Groups(), 0, 1)}));

  // Twenty minutes on, a window of fifteen holds no report: no fix, only the bad one listed; sixty brings it back.
  utcNow = kNow + 20 * kMinute;
  SetWindow("15");
  EXPECT_EQ(form->Store.Df().Window(), 15);
  ASSERT_EQ(Groups().rowCount(), 1);
  EXPECT_EQ(QStringList({Cell(Groups(), 0, 1), Cell(Groups(), 0, 3)}), QStringList({"no fix", "0 used, 1 left out"}));
  SetWindow("60");
  EXPECT_EQ(form->Store.Df().Window(), 60);
  EXPECT_EQ(Cell(Groups(), 0, 3), "2 used, 1 left out");
  // The clock ages them out of the window with no new report.
  utcNow = kNow + 61 * kMinute;
  Tick();
  EXPECT_EQ(Cell(Groups(), 0, 1), "no fix");

  QTest::mouseClick(Child<QPushButton>(*form, "btnClearHunt"), Qt::LeftButton);
  EXPECT_EQ(Groups().rowCount(), 0);
  EXPECT_EQ(Reports().rowCount(), 0);
  EXPECT_EQ(form->Store.Df().Group("146.565"), nullptr);
  Hear(kWest);  // the hunt starts again from one bearing: no fix yet
  Tick();
  EXPECT_EQ(Cell(Groups(), 0, 1), "no fix");
}

TEST_F(DfPageTest, DrawFixDrawsTheRegionCircleAndTheMarkThenExports) {
  Hear(kWest);
  Hear(kSouth);
  Tick();
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawFix"), Qt::LeftButton);
  const std::vector<test::TDrawnCircle>& circles = host->Map->Circles;
  ASSERT_EQ(circles.size(), 2U);
  for (const test::TDrawnCircle& c : circles) {
    EXPECT_EQ(c.Color, 0xFF00FF);
    EXPECT_NEAR(c.X, -93.2F * 60, 0.5F);  // within half a minute of the crossing
    EXPECT_NEAR(c.Y, 45.0F * 60, 0.5F);
  }
  EXPECT_GT(circles[0].Radius, circles[1].Radius * 5) << "the 95% region's circle, then the small mark";
  EXPECT_LT(circles[0].Radius, 10.0F) << "two bearings of 2 degrees at six miles: a region of a few miles";
  const std::vector<std::string> ops = host->Map->Ops();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "DrawCircle"), 2);

  QTemporaryDir dir;
  exportPath = dir.filePath("fix.geojson");
  QTest::mouseClick(Child<QPushButton>(*form, "btnExportFix"), Qt::LeftButton);
  QFile json(exportPath);
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  QStringList kinds;
  for (const QJsonValue& f : QJsonDocument::fromJson(json.readAll()).object()["features"].toArray())
    kinds << f.toObject()["properties"].toObject()["kind"].toString();
  EXPECT_EQ(kinds.count("df-fix"), 1) << kinds.join(",").toStdString();
  EXPECT_EQ(kinds.count("df-bearing"), 2) << kinds.join(",").toStdString();
  EXPECT_EQ(kinds.count("df"), 2) << "the two circles drawn: " << kinds.join(",").toStdString();
}

TEST_F(DfPageTest, DrawFixDrawsTheWholeHuntWhereTheMapOffersTheOverlay) {
  auto overlay = std::make_shared<test::TRecordingOverlayMap>();
  host->Map = overlay;
  Hear(kWest);
  Hear(kSouth);
  Tick();
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawFix"), Qt::LeftButton);
  EXPECT_TRUE(overlay->Circles.empty()) << "no circles beside the overlay";
  // Two wedges, the 95% and 50% regions, and the mark at the fix.
  ASSERT_EQ(overlay->Shapes.size(), 5U);
  EXPECT_EQ(overlay->Shapes[0].Fill, host::TOverlayFill::Solid);
  EXPECT_NE(overlay->Shapes[0].FillColor, overlay->Shapes[1].FillColor) << "a colour per hunter";
  EXPECT_EQ(overlay->Shapes[4].FillColor, 0xFF00FF);
  EXPECT_EQ(Child<QLabel>(*form, "lblDfStatus")->text(), "Hunt on 146.565 MHz drawn");
  // The likelihood's heat under the regions on asking: the hunt drawn again with it.
  Child<QCheckBox>(*form, "cbDfHeat")->setChecked(true);
  ASSERT_EQ(overlay->Shapes.size(), 5U + 5U + kDfHeatPercents.size());
  EXPECT_EQ(overlay->Shapes[5 + 2].FillAlpha, overlay->Shapes[5 + 3].FillAlpha) << "two faint contours";
  EXPECT_EQ(overlay->Shapes[5 + 2].PenWidth, 0);
}

// A hunter who joins later, south of TV1DF, bearing towards the crossing.
const char* const kLate = "112:00:00 TV0DF>APDF01 <UI>:!4454.00N\\09318.00W\\000/000/035/858146.565MHz\r\n";

// A map that keeps what is drawn on it as the host does: until the host's
// redraw or a pan or zoom wipes it all.
class THostLikeMap : public test::TRecordingOverlayMap {
 public:
  explicit THostLikeMap(const test::TFakeHost& host) : m_host(host) {}
  void DrawOverlay(const std::vector<host::TOverlayShape>& shapes) override {
    TRecordingOverlayMap::DrawOverlay(shapes);
    Picture();
    m_picture.insert(m_picture.end(), shapes.begin(), shapes.end());
  }
  void Pan() {
    Left += 30.0F;
    m_picture.clear();
  }
  const std::vector<host::TOverlayShape>& Picture() {
    if (m_host.CountOf("RedrawMap") != m_redraws) m_picture.clear();
    m_redraws = m_host.CountOf("RedrawMap");
    return m_picture;
  }
  // Each wedge's fill by the place it was reported from, in minutes of arc.
  std::map<std::pair<float, float>, std::int32_t> WedgeColours() {
    std::map<std::pair<float, float>, std::int32_t> out;
    for (const host::TOverlayShape& s : Picture())
      if (s.Closed && s.FillAlpha > 0 && s.FillColor != 0xFF00FF && s.FillColor != 0x808080)
        out[{s.Points[0].X, s.Points[0].Y}] = s.FillColor;
    return out;
  }

 private:
  const test::TFakeHost& m_host;
  std::size_t m_redraws = 0;
  std::vector<host::TOverlayShape> m_picture;
};

// Draw Fix keeps the hunt on the map: a new report's fix replaces the drawing
// (a redraw, then the hunt), a pan that wiped it brings it back, hunters keep
// their colours when another joins, an old fix turns grey, and bearings are
// drawn without a fix.
TEST_F(DfPageTest, TheHuntStaysLiveOnTheMap) {
  auto map = std::make_shared<THostLikeMap>(*host);
  host->Map = map;
  auto& page = *Child<TDfPage>(*form, "tsDirectionFinding");
  Hear(kWest);
  Hear(kSouth);
  Tick();
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawFix"), Qt::LeftButton);
  ASSERT_EQ(map->Picture().size(), 5U) << "two wedges and the fix";
  const auto before = map->WedgeColours();
  ASSERT_EQ(before.size(), 2U);
  const QTimer* watch = Child<QTimer>(*form, "tmrDfMap");
  EXPECT_TRUE(watch->isActive() && watch->interval() <= 1000) << "a pan is seen within a second";

  Hear(kLate);  // TV0DF sorts first by name, but joins third
  Tick();
  EXPECT_EQ(host->CountOf("RedrawMap"), 1U);
  EXPECT_EQ(map->Picture().size(), 6U) << "the new drawing replaces the old, three wedges and the fix";
  auto after = map->WedgeColours();
  ASSERT_EQ(after.size(), 3U);
  for (const auto& [at, colour] : before) EXPECT_EQ(after[at], colour) << "a hunter keeps its colour";
  after.erase(after.find(before.begin()->first));
  after.erase(after.find(std::next(before.begin())->first));
  EXPECT_FALSE(after.begin()->second == before.begin()->second ||
               after.begin()->second == std::next(before.begin())->second)
      << "the newcomer has a colour of its own";

  map->Pan();
  page.UpdateMap();  // what the watch does
  EXPECT_EQ(map->Picture().size(), 6U) << "drawn again after the pan";
  EXPECT_EQ(host->CountOf("RedrawMap"), 1U) << "a pan wiped the map already";
  page.UpdateMap();
  EXPECT_EQ(map->Picture().size(), 6U) << "nothing changed: drawn once";
  const std::vector<std::string> ops = map->Ops();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "DrawOverlay"), 3);

  utcNow = kNow + 11 * kMinute;
  Tick();
  const std::vector<host::TOverlayShape> stale = map->Picture();
  const auto labelStrokes = std::count_if(
      stale.begin(), stale.end(), [](const host::TOverlayShape& s) { return !s.Closed && s.LineColor == kDfLabelInk; });
  // "146.565 MHZ: STALE": 13 characters with strokes.
  EXPECT_GE(labelStrokes, 13) << "the map says so";
  ASSERT_EQ(stale.size() - 2 * static_cast<std::size_t>(labelStrokes), 6U);
  EXPECT_EQ(stale[5].FillColor, 0x808080) << "a stale fix is grey";
  EXPECT_TRUE(Child<QLabel>(*form, "lblDfDirections")->text().startsWith("Stale"));

  QTest::mouseClick(Child<QPushButton>(*form, "btnClearHunt"), Qt::LeftButton);
  EXPECT_TRUE(map->Picture().empty()) << "the cleared hunt leaves the map";
  Hear(kWest);
  Tick();
  QTest::mouseClick(Child<QPushButton>(*form, "btnDrawFix"), Qt::LeftButton);
  const std::vector<host::TOverlayShape> alone = map->Picture();
  EXPECT_EQ(std::count_if(alone.begin(), alone.end(), [](const host::TOverlayShape& s) { return s.Closed; }), 1)
      << "one bearing, no fix: the bearing is drawn, with the label";
}

// Enter applies the window box; a report stamped ahead of the clock is listed
// until the clock reaches it; the page says where to drive from the own position.
TEST_F(DfPageTest, EnterAheadOfTheClockAndWhereToDrive) {
  Hear("112:00:00 N0CALL-9>APRS <UI>:!4454.00N/09318.00W-PHG5130\r\n");
  Hear(kWest);
  Hear(kSouth);
  Hear("112:00:00 TV3DF>APDF01 <UI>:@071201z4454.00N\\09318.00W\\000/000/035/858146.565MHz\r\n");
  Tick();
  ASSERT_EQ(Reports().rowCount(), 3);
  EXPECT_EQ(Cell(Reports(), 2, 0), "TV3DF");
  EXPECT_EQ(Cell(Reports(), 2, 4), "not used: stamped 60 s ahead of the clock, until the clock reaches it");
  // From 44.9 N 93.3 W to the crossing at 45 N 93.2 W: 6.9 miles north, 4.9 east.
  EXPECT_TRUE(Child<QLabel>(*form, "lblDfDirections")->text().startsWith("From N0CALL-9: to the fix 35° 8.5 mi, "))
      << Child<QLabel>(*form, "lblDfDirections")->text().toStdString();
  utcNow = kNow + kMinute;
  Tick();
  EXPECT_EQ(Cell(Groups(), 0, 3), "3 used, 0 left out");

  QLineEdit* edit = Child<QLineEdit>(*form, "edDfWindow");
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "15");
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  EXPECT_EQ(form->Store.Df().Window(), 15);
  EXPECT_TRUE(edit->hasFocus()) << "the box keeps the focus";
}

}  // namespace
// The window's hunt takes every DF report, also those that never enter the
// station list (an object's bearing, one through the Internet), and so finds
// the fix the circles tool finds from the same lines.
TEST_F(DfPageTest, TheWindowsFixIsTheToolsFixObjectsAndInternetReportsIncluded) {
  const char* const lines[] = {
      "TV1DF>APDF01:!4500.00N\\09318.00W\\000/000/090/858146.565MHz",
      "TV2DF>APDF01,TCPIP*,qAC,T2TEST:!4454.00N\\09312.00W\\000/000/000/858146.565MHz",
      "TV3DF>APDF01:;HUNT3    *071200z4454.00N\\09318.00W\\000/000/045/858146.565MHz",
  };
  TDfStore tool;
  for (const char* line : lines) {
    tool.Add(*aprs::ParsePacket(line));
    const std::string text = std::string(line).find("TCPIP") == std::string::npos ? "112:00:00 " : "I12:00:00 ";
    const std::string raw(line);
    const std::size_t colon = raw.find(':');
    Hear((text + raw.substr(0, colon) + " <UI>:" + raw.substr(colon + 1) + "\r\n").c_str());
  }
  Tick();
  const TDfFix expected = ComputeDfFix(tool.InWindow("146.565", kNow), "146.565");
  const auto found = form->Store.DfFixes().find("146.565");
  ASSERT_NE(found, form->Store.DfFixes().end());
  const TDfFix& fix = *found->second;
  ASSERT_TRUE(expected.HasFix && fix.HasFix);
  EXPECT_EQ(Cell(Groups(), 0, 3), "3 used, 0 left out");
  EXPECT_EQ(expected.Used.size(), 3U);
  // Within a metre: 1e-5 degrees of latitude is 1.1 m.
  EXPECT_NEAR(fix.Lat, expected.Lat, 1e-5);
  EXPECT_NEAR(fix.Lon, expected.Lon, 1e-5);
}

}  // namespace tarvik
