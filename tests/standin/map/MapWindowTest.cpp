// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "aprs/APRSParser.h"
#include "aprs/Calendar.h"
#include "host/OxbOverlay.h"
#include "standin/StandInHost.h"
#include "standin/map/StandInMap.h"
#include "standin/mapwindow/MapWindow.h"
#include "tests/support/HeardStation.h"

using namespace standin;

namespace {

using standin::test::HeardStation;

// 95 W to 91 W, 46 N to 44 N.
const TMapRect kArea{-5700.0, 2760.0, 240.0, -120.0};

// All four fields are compared within one tolerance; callers pass 0.0 where the map's bounds must
// equal the window's area value for value.
void ExpectArea(const TMapRect& got, const TMapRect& want, double tolerance = 1e-9) {
  EXPECT_NEAR(got.Left, want.Left, tolerance);
  EXPECT_NEAR(got.Top, want.Top, tolerance);
  EXPECT_NEAR(got.Width, want.Width, tolerance);
  EXPECT_NEAR(got.Height, want.Height, tolerance);
}

// The view itself (projection, opening area, zoom, pan) is tested in MapProjectionTest.

TEST(MapHelpers, ColoursLabelsAndSteps) {
  // The low byte is red and the third byte blue, so 0x0000FF is red.
  EXPECT_EQ(ColorFromBgr(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromBgr(0xFF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColorFromBgr(0x008000), QColor(0, 128, 0));
  // The top byte is ignored: 0xFF123456 gives red 0x56, green 0x34, blue 0x12.
  EXPECT_EQ(ColorFromBgr(static_cast<std::int32_t>(0xFF123456)), QColor(0x56, 0x34, 0x12));
  // clang-format off
  const std::vector<std::pair<double, QString>> latitudes = {
      {2700, "45°N"}, {2730, "45°30'N"}, {0, "0°"}, {-30, "0°30'S"}, {-5400, "90°S"}};
  // Latitudes are in minutes: 2730 is 45.5 degrees, written 45°30'N; zero has no hemisphere
  // letter; negative values are south.
  for (const auto& [minutes, text] : latitudes) EXPECT_EQ(GraticuleLabel(minutes, true), text) << minutes;
  EXPECT_EQ(GraticuleLabel(-5580, false), "93°W");
  EXPECT_EQ(GraticuleLabel(10800, false), "180°E");
  // Past the 180th meridian there is no wrap: -10830 minutes stays west, as 180°30'W.
  EXPECT_EQ(GraticuleLabel(-10830, false), "180°30'W");
  // A larger first argument gives a finer step: 1.0 gives 120 minutes, 70.0 gives one minute, and
  // a tiny value stops at 5400 minutes, ninety degrees.
  EXPECT_EQ(GraticuleStep(1.0, 70), 120);
  EXPECT_EQ(GraticuleStep(70.0, 70), 1);
  EXPECT_EQ(GraticuleStep(1e-6, 70), 5400);
}

// The cases fit max(33 - cost, cost) minus the time since the last frame ended, floored at zero.
// For example, a 10 ms frame that ended 20 ms ago waits 23 - 20 = 3 ms, and a 200 ms frame that
// ended 150 ms ago waits 50 ms.
TEST(MapWindow, FramesComeThirtyASecondAndSlowOnesLeaveAsLongFree) {
  struct Case {
    qint64 sinceLastEnd, lastCost, delay;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0,   0,  33},  // a cheap frame: the next one a frame's time after it began
      {0,   10, 23},
      {20,  10, 3},
      {40,  10, 0},
      {0,   16, 17},
      {0,   30, 30},  // slow frames: at most half of the time goes to painting
      {0,   200, 200},
      {150, 200, 50},
      {500, 200, 0},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(RepaintDelay(c.sinceLastEnd, c.lastCost), c.delay)
        << c.sinceLastEnd << " after a frame of " << c.lastCost;
}

// A feed's burst: at most four frames a second, a fifth of the time painting;
// a line after a quiet spell at once.
TEST(MapWindow, AFeedsFramesComeFourASecond) {
  // The cases fit max(250, 5 × cost) minus the time since the last frame ended, floored at zero:
  // 100 ms of painting holds the next frame off for 500 ms, and a 10 ms frame that ended 100 ms
  // ago waits 150 ms.
  struct Case {
    qint64 sinceLastEnd, lastCost, delay;
  };
  const std::vector<Case> cases = {
      {0, 0, 250}, {100, 10, 150}, {250, 10, 0}, {0, 100, 500}, {400, 100, 100}, {600, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FeedRepaintDelay(c.sinceLastEnd, c.lastCost), c.delay)
        << c.sinceLastEnd << " after a frame of " << c.lastCost;
}

// ---- the window ----

// Draws one circle through the host interface, as a client does.
void Draw(TStandInMap& map, float x, float y, float radius, std::int32_t color, std::int16_t pen, std::int16_t fill,
          std::int32_t fillColor) {
  // Pen, fill mode and fill colour are set on the map first, as the state that the DrawCircle call
  // below is drawn with.
  map.SetPenWidth(pen);
  map.SetFillMode(fill);
  map.SetFillColor(fillColor);
  // The start is a float and the end a double, both close to 2π; the wheel test expects the trace
  // to print each at its own precision.
  float start = 6.2831855F;
  double end = 6.283185307179586;
  float aspect = 1.0F;
  map.DrawCircle(x, y, radius, color, start, end, aspect);
}

// A trace that cannot be opened gives an empty list, so the tests fail on the count of lines
// rather than on a bad read; blank lines are dropped.
QStringList TraceLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Members are initialised in declaration order, so dir exists before tracePath is taken from it
// and the path exists before the map is built with it; moving map above tracePath would build the
// map from an empty string.
struct WindowFixture : ::testing::Test {
  QTemporaryDir dir;
  QString tracePath = dir.filePath("trace.txt");
  std::shared_ptr<TStandInMap> map = std::make_shared<TStandInMap>(kArea, tracePath.toStdString());
  TMapWindow window{map};
  // Each test starts with one circle in BGR 0x0000FF, red, at 93 W, 45 N, with radius 10, pen 3
  // and fill mode 1.
  void SetUp() override { Draw(*map, -5580.0F, 2700.0F, 10.0F, 0x0000FF, 3, 1, 0xFFFF00); }
};

TEST_F(WindowFixture, TheMapReportsWhatTheWindowShows) {
  // The map's bounds are the opening area to within 1e-6, and equal to the window's visible area
  // exactly.
  ExpectArea(map->Bounds(), kArea, 1e-6);
  ExpectArea(map->Bounds(), window.VisibleArea(), 0.0);
}

TEST_F(WindowFixture, WheelZoomsAndWipesTheCircles) {
  // One wheel notch (120) upward at (450, 225) must zoom in, so the visible width drops below the
  // opening width.
  QWheelEvent wheel(QPointF(450, 225), window.mapToGlobal(QPointF(450, 225)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &wheel);
  EXPECT_LT(window.VisibleArea().Width, kArea.Width);
  ExpectArea(map->Bounds(), window.VisibleArea(), 0.0);
  EXPECT_TRUE(map->Circles().empty());
  const QStringList trace = TraceLines(tracePath);
  // Five trace lines: the fixture's DrawCircle is fourth and the MapView written after the zoom is
  // last.
  ASSERT_EQ(trace.size(), 5);
  // The colour is the BGR integer printed in decimal, so red shows as 255.
  EXPECT_TRUE(trace[3].startsWith("DrawCircle -5580 2700 10 255 6.2831855 6.283185307179586 1"))
      << trace[3].toStdString();
  EXPECT_TRUE(trace[4].startsWith("MapView ")) << trace[4].toStdString();
}

TEST_F(WindowFixture, KeysZoomAndPanAndWipeTheCircles) {
  struct Row {
    Qt::Key Key;
    // The existing comments give the meaning of each field.
    double Width;  // of the area after the key, in the opening area's widths
    int East;      // which way the left edge moved: -1 west, 0 not, 1 east
    int North;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {Qt::Key_Plus,  0.5, 1, -1},  // in about the middle: the edges move inwards
      {Qt::Key_Minus, 1.0, -1, 1},
      {Qt::Key_Left,  1.0, -1, 0},  // the view moves west, the map east
      {Qt::Key_Right, 1.0, 1, 0},
      {Qt::Key_Up,    1.0, 0, 1},
      {Qt::Key_Down,  1.0, 0, -1},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Key);
    // The circle is drawn again on each row, because every key wipes the circles.
    Draw(*map, -5580.0F, 2700.0F, 10.0F, 0x0000FF, 3, 1, 0xFFFF00);
    const TMapRect before = map->Bounds();
    QTest::keyClick(&window, row.Key);
    const TMapRect after = map->Bounds();
    // Plus halves the width and Minus brings it back to the opening width; the arrows pan without
    // changing it.
    EXPECT_NEAR(after.Width, row.Width * kArea.Width, 1e-6);
    // The expression yields 1, 0 or -1, with a dead band of 1e-6 so rounding does not count as a
    // move.
    EXPECT_EQ((after.Left > before.Left + 1e-6) - (after.Left < before.Left - 1e-6), row.East);
    EXPECT_EQ((after.Top > before.Top + 1e-6) - (after.Top < before.Top - 1e-6), row.North);
    EXPECT_TRUE(map->Circles().empty());
  }
}

TEST_F(WindowFixture, DragPansAndWipesTheCircles) {
  // Pressing, moving 60 pixels right and releasing drags the map east, so the left edge must move
  // west by 60 pixels' worth of minutes, 60 × 240 / PixelWidth, while the top stays.
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(&window, QPoint(160, 100));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(160, 100));
  const TMapRect area = map->Bounds();
  EXPECT_NEAR(area.Left, kArea.Left - 60 * kArea.Width / window.View().PixelWidth(), 1e-6);  // dragged east
  EXPECT_NEAR(area.Top, kArea.Top, 1e-6);
  EXPECT_TRUE(map->Circles().empty());
}

TEST_F(WindowFixture, RedrawClearsAndCloseTellsTheHost) {
  // Redraw empties the circle list directly.
  map->Redraw();
  EXPECT_TRUE(map->Circles().empty());
  bool closing = false;
  // OnClosing is set before show and close; the test expects close to call it.
  window.OnClosing = [&] { closing = true; };
  window.show();
  window.close();
  EXPECT_TRUE(closing);
}

TEST(MapWindowStations, HeardStationsAreShownByTheirLastPosition) {
  QTemporaryDir dir;
  TStandInSettings settings;
  // The feed points at a file that is never written in the fresh temporary directory, so the only
  // lines the host sees are the ones given to HandleLine.
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Map = kArea;
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  TMapWindow& window = *host->MapWindow();
  host->HandleLine("N0CALL-9>APRS,WIDE1-1:!4500.00N/09300.00W>mobile");
  host->HandleLine("NOPOS>APRS:>just a status");
  const TMapStations& stations = window.Stations();
  // Only the first line carries a position; NOPOS still takes index 1 but is not placed.
  EXPECT_EQ(stations.Placed(), 1U);
  ASSERT_NE(stations.At(0), nullptr);
  EXPECT_EQ(window.NameAt(0), "N0CALL-9");
  EXPECT_NEAR(host->Stations()[0].Latitude, 45.0, 1e-9);
  EXPECT_NEAR(host->Stations()[0].Longitude, -93.0, 1e-9);
  EXPECT_FALSE(HeardStation(stations, 1).HasPosition);
  host->HandleLine("N0CALL-9>APRS,WIDE1-1:!4530.00N/09230.00W>moved");
  EXPECT_NEAR(host->Stations()[0].Latitude, 45.5, 1e-9);
  EXPECT_NEAR(host->Stations()[0].Longitude, -92.5, 1e-9);
  // The move adds a second point to the station's track instead of replacing the first.
  EXPECT_EQ(HeardStation(stations, 0).History.Track().size(), 2U);
  // An object the station sends is a station of its own, at its own place, with its own symbol.
  host->HandleLine("N0CALL-9>APRS:;MEETING  *111111z4600.00N/09400.00W-net");
  // The object line leaves its sender's place and symbol as they were, and MEETING takes index 2
  // with latitude 46 and symbol '-'.
  EXPECT_NEAR(host->Stations()[0].Latitude, 45.5, 1e-9);
  EXPECT_EQ(HeardStation(stations, 0).SymbolCode, '>');
  EXPECT_EQ(window.NameAt(2), "MEETING");
  EXPECT_NEAR(host->Stations()[2].Latitude, 46.0, 1e-9);
  EXPECT_EQ(HeardStation(stations, 2).SymbolCode, '-');

  // A click on the station gives its latest packet's report; a click on empty map nothing.
  const TPixel at = window.View().ToPixel(-92.5 * 60, 45.5 * 60);
  // A click 4 pixels right and 3 up from the station still hits it, and the report is from the
  // latest packet ("moved"), not from the object line it also sent; 40 pixels off, the result is
  // empty.
  const QString report = window.StationReportAt(QPointF(at.X + 4, at.Y - 3));
  EXPECT_TRUE(report.contains("moved")) << report.toStdString();
  EXPECT_FALSE(report.contains("MEETING")) << report.toStdString();
  EXPECT_TRUE(window.StationReportAt(QPointF(at.X + 40, at.Y)).isEmpty());
  const TPixel object = window.View().ToPixel(-94.0 * 60, 46.0 * 60);
  EXPECT_TRUE(window.StationReportAt(QPointF(object.X, object.Y)).startsWith("MEETING, sent by N0CALL-9"));

  // Killed, the object leaves the map; the last station takes its index, the sender stays.
  host->HandleLine("N0CALL-9>APRS:;MEETING  _111111z4600.00N/09400.00W-net");
  // With the object gone, one station is placed and two remain (N0CALL-9 and the unplaced NOPOS).
  EXPECT_EQ(stations.Placed(), 1U);
  EXPECT_EQ(stations.Size(), 2U);
  EXPECT_EQ(window.NameAt(0), "N0CALL-9");
  EXPECT_TRUE(window.StationReportAt(QPointF(object.X, object.Y)).isEmpty());
}

// Opened at 03:43:55, the report of a packet heard at 03:41:21 gives the packet's times.
TEST(MapWindowStations, TheFullReportGivesThePacketsOwnTimes) {
  QTemporaryDir dir;
  TStandInSettings settings;
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Map = kArea;
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  TMapWindow& window = *host->MapWindow();
  double seconds = 1000.0;
  // The window clock is replaced by a counter the test advances.
  window.Clock = [&seconds] { return seconds; };
  // The UTC clock is pinned, and the previous one is kept so the end of the test can put it back
  // for later tests.
  const aprs::TUtcClock previous = aprs::SetUtcClock([] { return *aprs::calendar::Join(2026, 12, 14, 3, 43, 55); });
  host->HandleLine("N0CALL-9>APRS:!4500.00N/09300.00W>mobile");
  // These 154 seconds are the gap between hearing the packet and reading the report, which the
  // report takes off the pinned UTC time.
  seconds += 154.0;
  // grab paints the window once at the later clock before the report is read.
  window.grab();
  const TPixel at = window.View().ToPixel(-93.0 * 60, 45.0 * 60);
  const std::string report = window.StationReportAt(QPointF(at.X, at.Y)).toStdString();
  EXPECT_NE(report.find("Received: 12/14/26 03:41:21"), std::string::npos) << report;
  EXPECT_NE(report.find("Time Stamp: 12/14/26 03:41:21"), std::string::npos) << report;
  aprs::SetUtcClock(previous);
}

// The map offers the overlay: a solid polygon shows at its place over the
// map, traced as one operation, and a redraw wipes it as it wipes circles.
TEST_F(WindowFixture, OverlayShapesArePaintedWhereTheyLieUntilTheRedraw) {
  // QueryOverlay must find the overlay interface on the map.
  const std::shared_ptr<host::_clsOxbOverlay> overlay = host::QueryOverlay(map);
  ASSERT_NE(overlay, nullptr);
  host::TOverlayShape square;
  square.Closed = true;
  // The square is 12 minutes on a side, centred on (-5610, 2700).
  square.Points = {{-5616, 2706}, {-5604, 2706}, {-5604, 2694}, {-5616, 2694}};
  square.Fill = host::TOverlayFill::Solid;
  square.FillColor = 0x0000FF;
  square.FillAlpha = 255;
  // The fill is solid BGR 0x0000FF at full alpha, so the centre pixel must be pure red; a point 20
  // minutes west lies outside the square.
  overlay->DrawOverlay({square});
  const TPixel centre = window.View().ToPixel(-5610, 2700);
  const TPixel outside = window.View().ToPixel(-5630, 2700);
  const QImage image = window.grab().toImage();
  EXPECT_EQ(image.pixelColor(static_cast<int>(centre.X), static_cast<int>(centre.Y)), QColor(255, 0, 0));
  EXPECT_NE(image.pixelColor(static_cast<int>(outside.X), static_cast<int>(outside.Y)), QColor(255, 0, 0));
  // The trace records the whole call as one line with its count of shapes.
  EXPECT_EQ(TraceLines(tracePath).back(), "DrawOverlay 1");
  map->Redraw();
  EXPECT_TRUE(map->Overlay().empty());
}

// The circle lies on its centre at its radius: the outline's colour is found
// a radius away in all four directions, the plain map at the centre, and a
// solid fill shows as a light wash inside.
TEST_F(WindowFixture, CirclesArePaintedAtTheirCentreAndRadius) {
  // A second circle in green, with pen 2, fill mode 0 and a green fill colour; the checks below
  // expect its inside to be tinted green.
  Draw(*map, -5640.0F, 2720.0F, 8.0F, 0x008000, 2, 0, 0x008000);
  const THeardStations heard = {
      {"N0CALL-7", "N0CALL-7>APRS", "!4450.00N/09400.00W-", '/', '-', true, 44 + 50 / 60.0, -94.0}};
  window.SetHeardStations(&heard);
  const QImage image = window.grab().toImage();
  const TMercatorView& view = window.View();
  // near accepts any pixel within one pixel of the point and within 60 on each channel, to allow
  // for antialiasing.
  const auto near = [&](QPointF p, QColor want) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor got =
            image.pixelColor(static_cast<int>(std::lround(p.x())) + dx, static_cast<int>(std::lround(p.y())) + dy);
        if (std::abs(got.red() - want.red()) < 60 && std::abs(got.green() - want.green()) < 60 &&
            std::abs(got.blue() - want.blue()) < 60)
          return true;
      }
    return false;
  };
  const auto at = [&](double x, double y) {
    const TPixel p = view.ToPixel(x, y);
    return QPointF(p.X, p.Y);
  };
  const QPointF red = at(-5580, 2700);
  // GroundRadius turns the circle's radius of 10 at latitude 2700 into pixels, and the outline is
  // looked for at that distance.
  const double r = view.GroundRadius(10, 2700);
  for (const QPointF d : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)})
    EXPECT_TRUE(near(red + d, QColor(255, 0, 0))) << d.x() << "," << d.y();
  // Half the radius along the diagonal is inside, and 1.3 radii is outside; neither may be red, so
  // only the ring is drawn in the pen colour.
  EXPECT_FALSE(near(red + QPointF(r / 2, r / 2), QColor(255, 0, 0)));
  EXPECT_FALSE(near(red + QPointF(r * 1.3, 0), QColor(255, 0, 0)));

  const QPointF green = at(-5640, 2720);
  const double g = view.GroundRadius(8, 2720);
  EXPECT_TRUE(near(green + QPointF(g, 0), QColor(0, 128, 0)));
  // Half the radius inside against half again outside: the inside must have less red and still
  // more than 150 green.
  const QColor wash = image.pixelColor(green.toPoint() + QPoint(static_cast<int>(g / 2), 0));
  const QColor outside = image.pixelColor(green.toPoint() + QPoint(static_cast<int>(g * 1.5), 0));
  EXPECT_LT(wash.red(), outside.red());  // tinted green inside, plain outside
  EXPECT_GT(wash.green(), 150);          // but light

  // The heard station's house symbol centred at its place: the red door just below the centre.
  const QPointF station = at(-94 * 60, 44 * 60 + 50);
  // The door is sampled 3 pixels below the station's pixel.
  const QColor door = image.pixelColor(station.toPoint() + QPoint(0, 3));
  EXPECT_GT(door.red(), 150) << door.name().toStdString();
  EXPECT_LT(door.green(), 100) << door.name().toStdString();
}

}  // namespace

namespace {

TEST_F(WindowFixture, FindCompletesOverPlacedStationsAndCentresOnTheOneChosen) {
  const THeardStations heard = {
      {"N0CALL-7", "N0CALL-7>APRS", "!4450.00N/09400.00W-", '/', '-', true, 44 + 50 / 60.0, -94.0},
      {"VE2XYZ", "VE2XYZ>APRS", ">no place yet", 0, 0, false, 0, 0},
      {"K1ABC-9", "K1ABC-9>APRS", "!4500.00N/09330.00W>", '/', '>', true, 45.0, -93.5}};
  window.SetHeardStations(&heard);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Control+F must show the find box, named edFind.
  QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
  auto* box = window.findChild<QLineEdit*>(QStringLiteral("edFind"));
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  const auto* names = qobject_cast<QStringListModel*>(box->completer()->model());
  ASSERT_NE(names, nullptr);
  // The completer lists only stations with a place, in name order rather than the order they were
  // heard.
  EXPECT_EQ(names->stringList(), (QStringList{"K1ABC-9", "N0CALL-7"})) << "only stations with a place";

  // Typed in lower case, the name still matches; the popup is hidden so that Return reaches the
  // box itself.
  QTest::keyClicks(box, QStringLiteral("k1abc-9"));
  box->completer()->popup()->hide();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());
  // Choosing the station hides the box, zooms to a width of at most 120 minutes, two degrees, and
  // centres exactly on the station's world point.
  EXPECT_LE(window.VisibleArea().Width, 120.0 + 1e-6) << "zoomed in from a 4-degree view";
  EXPECT_NEAR(window.View().Centre().X, ToWorld(-93.5 * 60, 45.0 * 60).X, 1e-9);
  EXPECT_NEAR(window.View().Centre().Y, ToWorld(-93.5 * 60, 45.0 * 60).Y, 1e-9);
  // A station without a position is not shown, and GoToStation returns false.
  EXPECT_FALSE(window.GoToStation(QStringLiteral("VE2XYZ"))) << "no place to show";
}

}  // namespace

namespace {

TEST_F(WindowFixture, EachKindFilterHidesExactlyItsKind) {
  // One station of each kind, in the order of TStationKind, well apart.
  const THeardStations heard = {
      {"DIGI", "DIGI>APRS", "!4450.00N/09400.00W#", '/', '#', true, 44.83, -94.0},
      {"GATE", "GATE>APRS", "!4450.00NI09330.00W&", 'I', '&', true, 44.83, -93.5},
      {"CAR-9", "CAR-9>APRS", "!4420.00N/09400.00W>", '/', '>', true, 44.33, -94.0},
      {"WX", "WX>APRS", "!4420.00N/09330.00W_", '/', '_', true, 44.33, -93.5},
      {"OBJ", "SENDER>APRS", ";OBJ      *111111z4435.00N/09345.00W-", '/', '-', true, 44.58, -93.75, true},
      {"HOME", "HOME>APRS,TCPIP*,qAC,T2", "!4435.00N/09415.00W-", '/', '-', true, 44.58, -94.25}};
  // The stations are listed in TStationKind order, so heard[kind] is the one station of that kind.
  window.SetHeardStations(&heard);
  const auto shown = [&] {
    window.grab();
    std::vector<bool> out;
    for (const THeardStation& s : heard) {
      const TPixel at = window.View().ToPixel(s.Longitude * 60, s.Latitude * 60);
      // A station counts as shown when StationTitleAt its own pixel returns a title.
      out.push_back(!window.StationTitleAt(QPointF(at.X, at.Y)).isEmpty());
    }
    return out;
  };
  ASSERT_EQ(shown(), std::vector<bool>(heard.size(), true));
  for (std::size_t kind = 0; kind < kStationKinds; ++kind) {
    TMapFilter filter;
    filter.Kinds[kind] = false;
    // Each filter is a fresh default one, and only one station is expected hidden at a time, so
    // SetFilter replaces the previous filter rather than adding to it.
    window.SetFilter(filter);
    std::vector<bool> expected(heard.size(), true);
    expected[kind] = false;
    EXPECT_EQ(shown(), expected) << kKindWords[kind];
  }
  TMapFilter radioOnly;
  radioOnly.Internet = false;
  window.SetFilter(radioOnly);
  // Only HOME, whose path carries TCPIP and qAC, is hidden when the Internet is excluded.
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, true, false})) << "HOME came through the Internet";

  TMapFilter near;
  near.WithinKm = 36;
  window.SetOwnPosition(TOwnPosition{44.83, -94.0});  // at DIGI: OBJ and HOME 34 km away, GATE 39 km
  window.SetFilter(near);
  // Within 36 km of DIGI, only DIGI, OBJ and HOME remain.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, true, true}));
}

}  // namespace
