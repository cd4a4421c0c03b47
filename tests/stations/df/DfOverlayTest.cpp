// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aprs/APRSParser.h"
#include "stations/df/DfLabel.h"
#include "stations/df/DfOverlay.h"

using namespace tarvik;

namespace {

constexpr aprs::TDateTime kNow = 46363.5;
constexpr aprs::TDateTime kMinute = 1.0 / 1440.0;

// Each beam report as decoded from the air: the wedge spreads half the Q
// class's bound each side of the bearing and reaches 2^R miles.
TEST(DfWedge, WidthFromQualityLengthFromRange) {
  const struct {
    const char* line;
    double halfWidthDeg, miles;
  } rows[] = {
      {"TV1DF>APRS:!4500.00N\\09300.00W\\000/000/030/809", 0.5, 1.0},
      {"TV1DF>APRS:!4500.00N\\09300.00W\\000/000/030/835", 8.0, 8.0},
      {"TV1DF>APRS:!4500.00N\\09300.00W\\000/000/030/847", 2.0, 16.0},
      {"TV1DF>APRS:!4500.00N\\09300.00W\\000/000/350/861", 120.0, 64.0},
      {"TV1DF>APRS:!4500.00N\\17955.00E\\000/000/090/854", 16.0, 32.0},  // across the 180th meridian
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const auto packet = aprs::ParsePacket(row.line);
    ASSERT_TRUE(packet);
    const TDfReport r = DecodeDfReport(*packet).Report;
    const std::vector<TLonLat> wedge = DfWedge(r);
    ASSERT_GE(wedge.size(), 3U);
    EXPECT_EQ(wedge.front(), (TLonLat{r.Lon, r.Lat}));
    for (std::size_t i = 1; i < wedge.size(); ++i) {
      EXPECT_NEAR(GreatCircleMiles(r.Lat, r.Lon, wedge[i].Lat, wedge[i].Lon), row.miles, 1e-6 * row.miles);
      EXPECT_LT(std::fabs(wedge[i].Lon - wedge[i - 1].Lon), 5.0) << "a jump across the meridian at " << i;
    }
    const auto edge = [&](const TLonLat& p) {
      return std::remainder(InitialBearing(r.Lat, r.Lon, p.Lat, p.Lon) - r.Bearing, 360.0);
    };
    EXPECT_NEAR(edge(wedge[1]), -row.halfWidthDeg, 1e-6);
    EXPECT_NEAR(edge(wedge.back()), row.halfWidthDeg, 1e-6);
  }
}

TEST(DfAgeOpacity, FadesEvenlyOverTheWindowAndNoFurther) {
  const struct {
    double age;
    int window;
    double opacity;
  } rows[] = {{0, 60, 1.0}, {30, 60, 0.625}, {60, 60, 0.25}, {600, 60, 0.25}, {-5, 60, 1.0}, {15, 30, 0.625}};
  for (const auto& row : rows)
    EXPECT_DOUBLE_EQ(DfAgeOpacity(row.age, row.window), row.opacity) << row.age << " of " << row.window;
}

TDfReport Report(const char* station, double lat, double lon, int bearing, aprs::TDateTime time) {
  TDfReport r;
  r.Station = station;
  r.Lat = lat;
  r.Lon = lon;
  r.Time = time;
  r.Bearing = bearing;
  r.Quality = 8;
  r.RangeMiles = 16;
  r.SigmaDeg = BearingSigmaDeg(8);
  return r;
}

// A hunter who moved, a second one, and an omni station that hears nothing:
// the ruled-out ground at the bottom, then the wedges oldest first, the
// mover's trail, and the fix's regions and mark on top.
TEST(DfHuntShapes, LayersColoursTrailsAndFade) {
  TDfReport deaf = Report("TV3DF", 45.2, -93.2, 0, kNow - 5 * kMinute);
  deaf.Kind = TDfKind::Omni;
  deaf.RangeMiles = 3;
  const std::vector<TDfReport> reports = {Report("TV1DF", 45.0, -93.3, 90, kNow - 40 * kMinute),
                                          Report("TV2DF", 44.9, -93.2, 0, kNow - 2 * kMinute), deaf,
                                          Report("TV1DF", 44.95, -93.35, 65, kNow)};
  const TDfFix fix = ComputeDfFix(reports, "146.565");
  ASSERT_TRUE(fix.HasFix);
  const std::vector<TDfShape> shapes = DfHuntShapes(reports, fix, kNow, 60);

  std::vector<TDfShapeRole> roles;
  for (const TDfShape& s : shapes) roles.push_back(s.Role);
  using enum TDfShapeRole;
  EXPECT_EQ(roles, (std::vector<TDfShapeRole>{Excluded, Bearing, Bearing, Bearing, Trail, Region95, Region50, Fix}));
  EXPECT_NEAR(shapes[1].Opacity, 0.5, 1e-9);  // 40 of 60 minutes old
  EXPECT_DOUBLE_EQ(shapes[3].Opacity, 1.0);
  EXPECT_EQ(shapes[1].Color, shapes[3].Color) << "one colour per station";
  EXPECT_NE(shapes[1].Color, shapes[2].Color);
  EXPECT_FALSE(shapes[4].Closed);
  EXPECT_EQ(shapes[4].Points, (std::vector<TLonLat>{{-93.3, 45.0}, {-93.35, 44.95}}));

  const std::vector<host::TOverlayShape> overlay = DfOverlayShapes(shapes);
  EXPECT_EQ(overlay[0].Fill, host::TOverlayFill::Hatched) << "not heard reads as excluded ground";
  EXPECT_LT(overlay[1].FillAlpha, overlay[3].FillAlpha) << "the older wedge is fainter";
  EXPECT_LT(overlay[5].FillAlpha, overlay[6].FillAlpha) << "the 50% region is denser than the 95%";
  EXPECT_FLOAT_EQ(overlay[4].Points[1].X, -93.35F * 60);

  // The heat picture: its contours between the trail and the regions,
  // outermost first, each smaller than the one before, the regions in place among them.
  const std::vector<TDfShape> heated = DfHuntShapes(reports, fix, kNow, 60, {.Heat = true});
  ASSERT_EQ(heated.size(), shapes.size() + kDfHeatPercents.size());
  EXPECT_EQ(heated[5].Role, Heat);
  EXPECT_EQ(heated[5 + kDfHeatPercents.size()].Role, Region95);
  ASSERT_EQ(fix.Heat.size(), kDfHeatPercents.size());
  for (std::size_t k = 1; k < fix.Heat.size(); ++k)
    EXPECT_LT(fix.Heat[k].AreaSquareMiles, fix.Heat[k - 1].AreaSquareMiles) << fix.Heat[k].Level;
  EXPECT_GT(fix.Regions[1].AreaSquareMiles, fix.Heat.front().AreaSquareMiles) << "95% outside 90%";
  EXPECT_LT(fix.Regions[0].AreaSquareMiles, fix.Heat[3].AreaSquareMiles) << "50% inside 60%";
  EXPECT_GT(fix.Regions[0].AreaSquareMiles, fix.Heat[4].AreaSquareMiles) << "50% outside 40%";
}

// Every character the live map's label uses has strokes, and a line of text
// sits in its box: as high as asked, its characters as wide on the map as
// they are high (a degree of longitude at 60 N is half one of latitude).
TEST(DfLabel, EveryLabelCharacterIsDrawnInsideItsLine) {
  for (const char c : std::string("0123456789.:-/ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    EXPECT_FALSE(DfGlyphStrokes(static_cast<unsigned char>(c)).empty()) << c;
  EXPECT_FALSE(DfGlyphStrokes(0xB0).empty()) << "the degree sign";
  const std::vector<TDfShape> shapes = DfLabelShapes({"FIX 35\u00B0 8.5 MI", "no fix"}, 10.0, 60.0, 0.1);
  ASSERT_FALSE(shapes.empty());
  double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
  for (const TDfShape& s : shapes) {
    EXPECT_FALSE(s.Closed);
    EXPECT_GE(s.Points.size(), 2U);
    for (const TLonLat& p : s.Points) {
      minLon = std::min(minLon, p.Lon), maxLon = std::max(maxLon, p.Lon);
      minLat = std::min(minLat, p.Lat), maxLat = std::max(maxLat, p.Lat);
    }
  }
  EXPECT_NEAR(maxLat, 60.0, 1e-9) << "the first line's top at the corner";
  EXPECT_NEAR(minLat, 60.0 - 0.1 - 0.14, 1e-9) << "the second line's baseline";
  EXPECT_NEAR(minLon, 10.0, 1e-9);
  // From F's left edge to the right of the 14th character, an I 3 units in, each character 6 units on;
  // a unit is a sixth of the line, and a degree of longitude at 60 N is half as long on the map.
  EXPECT_NEAR(maxLon - minLon, (13 * 6 + 3) * (0.1 / 6) * 2, 1e-6);
  // Under every stroke its underlay, under all of them.
  EXPECT_EQ(shapes.front().Role, TDfShapeRole::LabelUnderlay);
  EXPECT_EQ(shapes.back().Role, TDfShapeRole::Label);
}

}  // namespace
