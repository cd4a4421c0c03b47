// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "aprs/APRSParser.h"
#include "standin/StandInHost.h"
#include "standin/map/StationInfo.h"
#include "standin/mapwindow/MapWindow.h"

using namespace standin;

namespace {

// The row's value, its lines joined by '|'.
std::string Row(const TStationInfo& info, std::string_view label) {
  // Returns the first row whose label matches exactly. An absent row gives an empty string, so an
  // expected "" holds whether the row is missing or empty.
  for (const auto& [name, value] : info.Rows) {
    if (name != label) continue;
    std::string text = value;
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
  }
  return {};
}

TEST(StationInfo, RowsOfDigipeaterWeatherStationAndObject) {
  // In a path a starred call counts as used, and WIDE2-1 reads as 1 of 2 hops taken. The two PHG
  // cases differ only in the last digit, which turns omni into a beam to the west. In the second
  // weather line t999 is left out, and so is the rain it lacks.
  struct Case {
    const char* line;
    const char* sender;
    std::string_view label, want;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"DIGI>APRS,N1AAA*,WIDE2-1:!0000.00N/00100.00E#PHG5130 hilltop", "", "Path", "N1AAA, used|WIDE2-1, 1 of 2 hops taken|over radio, by digipeater"},
      {"DIGI>APRS,N1AAA*,WIDE2-1:!0000.00N/00100.00E#PHG5130 hilltop", "", "PHG", "25 W, 20 ft HAAT, 3 dBi, omni; range 8.0 mi (12.8 km)"},
      {"DIGI>APRS,N1AAA*,WIDE2-1:!0000.00N/00100.00E#PHG5130 hilltop", "", "Comment", "hilltop"},
      {"DIGI>APRS:!0000.00N/00100.00E#PHG5136", "", "PHG", "25 W, 20 ft HAAT, 3 dBi, beam to W; range 8.0 mi (12.8 km)"},
      {"DIGI>APRS,WIDE1-1,WIDE2-2:!0000.00N/00100.00E#", "", "Path", "WIDE1-1, not used|WIDE2-2, not used|heard directly"},
      {"DIGI>APRS:!0000.00N/00100.00E#", "", "PHG", ""},
      {"WX>APRS,TCPIP*,qAC,T2TEST:@092345z0000.00N/00100.00E_220/004g005t077r010p000P000h50b09900", "", "Path", "via the Internet, qAC from T2TEST"},
      {"WX>APRS,TCPIP*,qAC,T2TEST:@092345z0000.00N/00100.00E_220/004g005t077r010p000P000h50b09900", "", "Weather",
       "25\u00B0C 220\u00B0 6 km/h g8, 50% humidity, 990.0 hPa, rain 2.5 mm last hour"},
      {"WX>APRS:@092345z0000.00N/00100.00E_220/004g005t999h50", "", "Weather", "220\u00B0 6 km/h g8, 50% humidity"},
      {"N0CALL>APRS,WIDE1*,qAR,IG:;MEETING  *111111z0000.00N/00100.00E-net", "N0CALL", "Sent by", "N0CALL"},
      {"N0CALL>APRS,WIDE1*,qAR,IG:;MEETING  *111111z0000.00N/00100.00E-net", "N0CALL", "Path", "WIDE1, used|via the Internet, qAR from IG"},
  };
  // clang-format on
  const TOwnPosition own{0.0, 0.0};  // one degree west of every station: 69.05 statute miles on this sphere
  for (const Case& c : cases) {
    const auto packet = aprs::ParsePacket(c.line);
    ASSERT_TRUE(packet) << c.line;
    // The same facts go with every packet: position 0 N 1 E, 185 s since heard and 3 packets. The
    // distance, age and count rows must therefore come out the same whatever the packet says.
    const TStationFacts facts{"NAME", c.sender, '/', '#', true, 0.0, 1.0, "12:00:00", 185, 3};
    const TStationInfo info = DescribeStation(facts, &*packet, own, TWeatherUnits{});
    EXPECT_EQ(Row(info, c.label), c.want) << c.line;
    EXPECT_EQ(Row(info, "Distance"), "111.1 km (69.0 mi) at 90\u00B0 E") << c.line;
    EXPECT_EQ(Row(info, "Last heard"), "12:00:00, 3 min 5 s ago");
    EXPECT_EQ(Row(info, "Packets"), "3 in the last 60 min");
  }
  // A station with no position, no packet and no observer position gets "none heard" for its place
  // and no distance row.
  const TStationFacts alone{"NAME", "", '\\', '}', false, 0.0, 0.0, "", 0.0, 0};
  const TStationInfo info = DescribeStation(alone, nullptr, std::nullopt, TWeatherUnits{});
  EXPECT_EQ(Row(info, "Position"), "none heard");
  EXPECT_EQ(Row(info, "Distance"), "");
  // One degree north is 111.1 km at 0°, while 0.01° west at 45 N is only 0.79 km, because a degree
  // of longitude shrinks with the cosine of latitude (111.2 × 0.707 × 0.01).
  EXPECT_EQ(DistanceText({45.0, -93.0}, 46.0, -93.0), "111.1 km (69.0 mi) at 0\u00B0 N");
  EXPECT_EQ(DistanceText({45.0, -93.0}, 45.0, -93.01), "0.79 km (0.49 mi) at 270\u00B0 W");
  // Fractions are dropped (45.9 s is 45 s), up to two units are shown (7800 s is 2 h 10 min,
  // 273600 s is 3 d 4 h), and a negative age shows as 0 s.
  const std::vector<std::pair<double, std::string>> ages = {
      {45.9, "45 s"}, {185, "3 min 5 s"}, {7800, "2 h 10 min"}, {273600, "3 d 4 h"}, {-3, "0 s"}};
  for (const auto& [seconds, text] : ages) EXPECT_EQ(AgeText(seconds), text) << seconds;
}

// Course, speed, altitude and rain in the units the user reads the wind in.
TEST(StationInfo, MotionAndRainInTheChosenUnits) {
  // Course, speed and altitude are set by hand after parsing. Speed 18 comes out as knots (18 ×
  // 1.852 ≈ 33 km/h, ≈ 21 mph) and altitude 1234 as feet (376 m).
  const auto packet = aprs::ParsePacket("WX>APRS:@092345z0000.00N/00100.00E_220/004g005t077r010p053");
  ASSERT_TRUE(packet);
  packet->Position.Course = 85;
  packet->Position.Speed = 18;
  packet->Position.Altitude = 1234;
  const TStationFacts facts{"NAME", "", '/', '>', true, 0.0, 1.0, "12:00:00", 0, 1};
  // Only the units differ: the imperial choice also switches rain to inches, so p053 shows as 0.53
  // in against 13.5 mm.
  const TStationInfo metric = DescribeStation(facts, &*packet, std::nullopt, TWeatherUnits{});
  const TStationInfo imperial = DescribeStation(facts, &*packet, std::nullopt, TWeatherUnits{true, true, true});
  EXPECT_EQ(Row(metric, "Course"), "85\u00B0 E");
  EXPECT_EQ(Row(metric, "Speed"), "33 km/h");
  EXPECT_EQ(Row(metric, "Altitude"), "376 m");
  EXPECT_EQ(Row(imperial, "Speed"), "21 mph");
  EXPECT_NE(Row(metric, "Weather").find("rain 2.5 mm last hour, 13.5 mm in 24 h"), std::string::npos);
  EXPECT_NE(Row(imperial, "Weather").find("rain 0.10 in last hour, 0.53 in in 24 h"), std::string::npos);
}

TEST(StationInfoPanel, AClickOpensItAndItFollowsTheStation) {
  QTemporaryDir dir;
  TStandInSettings settings;
  settings.Feed = "file:" + dir.filePath("none.txt").toStdString();
  settings.Map = TMapRect{-5700.0, 2760.0, 240.0, -120.0};  // 95 W to 91 W, 46 N to 44 N
  auto host = std::make_shared<TStandInHost>(settings, dir.path());
  host->ShowWindow();
  TMapWindow& window = *host->MapWindow();
  window.resize(1000, 700);
  // GONE, OTHER and N0CALL-9 are heard in that order, and N0CALL-9 is heard twice, hence 2
  // packets.
  host->HandleLine("OTHER>APRS:;GONE     *111111z4600.00N/09400.00W-x");
  host->HandleLine("OTHER>APRS:!4400.50N/09400.00W-home");
  host->HandleLine("N0CALL-9>APRS,WIDE1-1:!4500.00N/09300.00W>mobile");
  host->HandleLine("N0CALL-9>APRS,WIDE1-1:!4500.00N/09300.00W>mobile");
  window.grab();  // a frame places the stations that a click can find
  // The view takes longitude and latitude in minutes, so degrees are multiplied by 60 before the
  // station's pixel is found.
  const TPixel at = window.View().ToPixel(-93.0 * 60, 45.0 * 60);
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(static_cast<int>(at.X), static_cast<int>(at.Y)));
  ASSERT_TRUE(window.InfoPanel().isVisible());
  EXPECT_EQ(window.InfoPanel().Title(), "N0CALL-9");
  EXPECT_EQ(window.InfoPanel().RowText("Packets"), "2 in the last 60 min");
  EXPECT_EQ(window.InfoPanel().RowText("Comment"), "mobile");
  EXPECT_EQ(window.InfoPanel().geometry().right(), window.width() - 1) << "on the map's right";

  // Copy puts the station's latitude and longitude, to five decimals, on the clipboard.
  QTest::mouseClick(window.findChild<QPushButton*>("btnInfoCopy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "45.00000, -93.00000");
  // With Follow on, N0CALL-9's next position recentres the view on 45.5 N 92.5 W and refreshes the
  // panel's comment row.
  QTest::mouseClick(window.findChild<QPushButton*>("btnInfoFollow"), Qt::LeftButton);
  host->HandleLine("N0CALL-9>APRS,WIDE1-1:!4530.00N/09230.00W>moved on");
  EXPECT_NEAR(window.View().Centre().X, ToWorld(-92.5 * 60, 45.5 * 60).X, 1e-9) << "followed";
  EXPECT_NEAR(window.View().Centre().Y, ToWorld(-92.5 * 60, 45.5 * 60).Y, 1e-9);
  EXPECT_EQ(window.InfoPanel().RowText("Comment"), "moved on");

  // The first station leaves the list: the panel stays on its station, moved to the freed index.
  host->HandleLine("OTHER>APRS:;GONE     _111111z4600.00N/09400.00W-x");
  // N0CALL-9 was heard after GONE and OTHER yet now sits at index 0, so the panel's stored index
  // has to move with it rather than keep its old value.
  EXPECT_EQ(window.InfoPanel().Title(), "N0CALL-9");
  ASSERT_TRUE(window.InfoStation());
  EXPECT_EQ(*window.InfoStation(), 0U);
  EXPECT_EQ(host->Stations()[0].Callsign(), "N0CALL-9");
}

}  // namespace
