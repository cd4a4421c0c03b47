// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <string>

#include "standin/StandInHost.h"
#include "standin/map/MapReadout.h"
#include "standin/map/WeatherLabel.h"
#include "standin/mapwindow/MapWindow.h"

using namespace standin;

namespace {

// Readings give temperature in °F and wind in mph; metric converts them (50 °F is 10 °C, 10 mph is
// 16 km/h, a 20 gust is g32). Each field out of range is left out on its own: -130 and 140 °F are
// kept but -140 and 141 °F are dropped, 250 mph is kept but a 251 gust and a 300 speed are not, a
// 400° direction goes, and 360° shows as 0°.
TEST(WeatherLabel, TemperatureAndWindInTheChosenUnitsImpossibleValuesLeftOut) {
  const TWeatherUnits metric;
  const TWeatherUnits imperial{.Show = true, .Fahrenheit = true, .Mph = true};
  const struct {
    TWeatherReading Reading;
    TWeatherUnits Units;
    const char* Label;
  } cases[] = {
      {{true, 50, true, 270, 10, 20}, metric, "10°C 270° 16 km/h g32"},
      {{true, 50, true, 270, 10, 20}, imperial, "50°F 270° 10 mph g20"},
      {{true, -130, false, 0, 0, 0}, metric, "-90°C"},  // the coldest kept
      {{true, 140, false, 0, 0, 0}, metric, "60°C"},    // the hottest kept
      {{true, -140, true, 90, 300, 0}, metric, ""},     // -96 °C, 300 mph
      {{true, 141, true, 400, 5, 0}, imperial, "5 mph"},
      {{false, 0, true, 360, 250, 251}, metric, "0° 402 km/h"},
      {{false, 0, true, 180, 300, 40}, metric, "180° g64 km/h"},
  };
  for (const auto& c : cases) EXPECT_EQ(WeatherLabelText(c.Reading, c.Units), c.Label) << c.Label;
  EXPECT_NEAR(FahrenheitToCelsius(-40), -40, 1e-12);
  EXPECT_NEAR(MphToKmh(100), 160.9344, 1e-9);
}

// Values are matched regardless of case and surrounding spaces. A value that is not recognised
// leaves its field unchanged, while "1", "c" and "km/h" restore the defaults.
TEST(WeatherLabel, UnitsReadFromTheSettingsFile) {
  TWeatherUnits units;
  ReadWeatherUnits("0", " f", "MPH", units);
  EXPECT_EQ(units, (TWeatherUnits{false, true, true}));
  ReadWeatherUnits("yes", "K", "knots", units);  // unknown values leave what was there
  EXPECT_EQ(units, (TWeatherUnits{false, true, true}));
  ReadWeatherUnits("1", "c", "km/h", units);
  EXPECT_EQ(units, TWeatherUnits{});
}

// The first argument acts as metres per pixel. At 100 m/px a 120 px bar could span 12 km, which
// rounds down to 10 km at 100 px. In miles 12 km is 7.46 mi, which rounds to 5 mi at 80.4672 px.
// At 0.5 m/px the bar is 0.05 km, and a zero scale gives a zero-length bar.
TEST(MapReadout, ScaleBarsAndPointerPlace) {
  const TScaleBar km = RoundScaleBar(100, kMetresPerKilometre, 120);
  EXPECT_EQ(km.Units, 10);
  EXPECT_NEAR(km.Pixels, 100, 1e-9);
  const TScaleBar miles = RoundScaleBar(100, kMetresPerMile, 120);
  EXPECT_EQ(miles.Units, 5);
  EXPECT_NEAR(miles.Pixels, 80.4672, 1e-9);
  EXPECT_EQ(RoundScaleBar(0.5, kMetresPerKilometre, 120).Units, 0.05);
  EXPECT_EQ(RoundScaleBar(0, kMetresPerKilometre, 120).Pixels, 0);
  EXPECT_EQ(ScaleBarLabel(0.2, "mi"), "0.2 mi");
  // The readout is degrees and decimal minutes, with three digits for longitude, then a
  // six-character locator; a latitude beyond 90 gives no text.
  EXPECT_EQ(PointerReadout(49.2, -72.0205), "49°12.00'N 072°01.23'W  FN39xe");
  EXPECT_EQ(PointerReadout(-33.9, 151.2), "33°54.00'S 151°12.00'E  QF56oc");
  EXPECT_EQ(PointerReadout(95, 0), "");
}

// Forty halvings would go far past the limit, so zooming stops once one world, 21600 minutes of
// longitude, fills exactly the window's 1366 px. A 5000 px vertical pan then stops with the
// window's bottom row on the world's edge at Y 1.0.
TEST(MapProjection, ZoomOutStopsWhereOneWorldFillsTheWindow) {
  TMercatorView view = TMercatorView::Fitting({-4380, 2985, 120, -90}, 900, {120, 1400});
  view.Resize(1366, 768);
  for (int i = 0; i < 40; ++i) view.ZoomAt({100, 700}, 0.5);
  EXPECT_EQ(view.WorldPixels(), 1366);
  EXPECT_NEAR(view.VisibleArea().Width, 21600, 1e-6);
  view.PanBy(0, -5000);  // no empty band under Antarctica
  EXPECT_NEAR(view.ToWorld({0, 768}).Y, 1.0, 1e-12);
}

// A host showing 49 N 72 W close up, and what its map window draws.
struct TidyMap {
  QTemporaryDir dir;
  std::shared_ptr<TStandInHost> host;
  TMapWindow* window = nullptr;

  // The map rect is in minutes: 0.1° wide and 0.04° tall, with its west edge at 72.05 W. The ini
  // file sits in the temporary directory so that a test can read back what the window saves.
  TidyMap() {
    TStandInSettings settings;
    settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
    settings.Map = {-72.05 * 60, 49.02 * 60, 0.1 * 60, -0.04 * 60};
    settings.IniPath = dir.filePath("Oxbel32.INI").toStdString();
    host = std::make_shared<TStandInHost>(settings, dir.path());
    host->ShowWindow();
    window = host->MapWindow();
  }
  // Converts degrees to the view's minutes and returns the station's pixel.
  QPointF At(double latitude, double longitude) const {
    const TPixel p = window->View().ToPixel(longitude * 60, latitude * 60);
    return {p.X, p.Y};
  }
  // Grabbing renders a frame, and station placement and hit tests depend on one having been drawn.
  QImage Frame() const { return window->grab().toImage(); }
};

// Four stations at one spot are pushed 18 px up, right, down and left, and each hit test returns
// "call: symbol name"; the second station heard goes to the right.
TEST(TidyMapWindow, StationsAtOneSpotFanOutAndLabelsNeverCoverIcons) {
  TidyMap map;
  for (const char* call : {"W1AAA", "W1BBB", "W1CCC", "W1DDD"})
    map.host->HandleLine(QByteArray(call) + ">APRS:!4900.00N/07200.00W>");
  map.Frame();
  const QPointF spot = map.At(49, -72);
  std::set<QString> found;
  for (const QPointF d : {QPointF(0, -18), QPointF(18, 0), QPointF(0, 18), QPointF(-18, 0)})
    found.insert(map.window->StationTitleAt(spot + d).section(':', 0, 0));
  EXPECT_EQ(found, (std::set<QString>{"W1AAA", "W1BBB", "W1CCC", "W1DDD"}));
  EXPECT_EQ(map.window->StationTitleAt(spot + QPointF(18, 0)), "W1BBB: Car");

  // A long label that would run over its neighbour's icon goes to the other side or is left out.
  TidyMap alone;
  TidyMap both;
  // Both maps get K2ICON, but only the second adds K2LONG-15 more than 20 px to its west, whose
  // label would reach over K2ICON. The 14 px box around K2ICON must then look the same in both
  // frames.
  for (TidyMap* m : {&alone, &both}) m->host->HandleLine("K2ICON>APRS:!4901.00N/07201.00W_");
  both.host->HandleLine("K2LONG-15>APRS:!4901.00N/07201.19W-");
  const QPointF icon = alone.At(49 + 1 / 60.0, -(72 + 1 / 60.0));
  ASSERT_GT(icon.x() - both.At(49 + 1 / 60.0, -(72 + 1.19 / 60.0)).x(), 20);
  const QRect box = QRectF(icon - QPointF(7, 7), QSizeF(14, 14)).toRect();
  EXPECT_EQ(alone.Frame().copy(box), both.Frame().copy(box));
}

// Triggering the Fahrenheit action changes the window's units and writes them to the ini file,
// read back here. The pointer readout then follows a bare mouse move, with no click.
TEST(TidyMapWindow, WeatherChoicesAreKeptAndThePointerIsRead) {
  TidyMap map;
  map.host->Window()->findChild<QAction*>("actFahrenheit")->trigger();
  EXPECT_EQ(map.window->WeatherUnits(), (TWeatherUnits{true, true, false}));
  const TStandInSettings read = LoadStandInSettings(map.dir.filePath("Oxbel32.INI").toStdString());
  EXPECT_EQ(read.Weather, (TWeatherUnits{true, true, false}));
  QTest::mouseMove(map.window, map.At(49.005, -72.01).toPoint());
  EXPECT_TRUE(map.window->PointerText().startsWith("49°00.")) << map.window->PointerText().toStdString();
  EXPECT_TRUE(map.window->PointerText().endsWith("FN39xa")) << map.window->PointerText().toStdString();
}

}  // namespace
