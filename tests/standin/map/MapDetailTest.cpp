// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "standin/StandInHost.h"
#include "standin/map/Basemap.h"
#include "standin/map/PlacePicker.h"
#include "standin/map/Places.h"
#include "standin/mapwindow/MapWindow.h"

using namespace standin;

namespace {

// Both shipped data files are read from the source tree, so these tests need the real data
// directory and its places file of more than 100,000 entries.
const std::string kDetailPath = TARVIK_SOURCE_DIR "/data/detail.bin";
const std::string kPlacesPath = TARVIK_SOURCE_DIR "/data/places.bin";

// Writes places files as scripts/make-mapdetail does.
struct TPlacesWriter {
  // Six bytes of header, a four-byte tag then a two-byte version; the damaged cases patch offsets
  // 0 and 4 to reach each check, and the place count follows at offset 6.
  std::string Bytes = std::string("TVPL\x01\x00", 6);
  // Writes 32 bits low byte first, so 2 becomes 02 00 00 00.
  void Fixed(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) Bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  // Base-128 with the low seven bits first and the high bit set on every byte but the last: 300
  // gives 300 & 0x7F = 0x2C, then 300 >> 7 = 2 remains, so 0xAC then 0x02. Zero still writes one
  // byte.
  void Varint(std::uint64_t value) {
    do {
      const auto byte = static_cast<char>(value & 0x7F);
      value >>= 7;
      Bytes += static_cast<char>(value ? (byte | 0x80) : byte);
    } while (value);
  }
  // Coordinates are in thousandths of a degree (-72235 is -72.235 degrees). Zigzag maps signed to
  // unsigned so small magnitudes stay short: 0, -1, 1 become 0, 1, 2, and -72235 becomes 144469,
  // three varint bytes.
  void Place(std::int64_t lon, std::int64_t lat, std::uint64_t population, const std::string& name) {
    Varint(static_cast<std::uint64_t>((lon << 1) ^ (lon >> 63)));
    Varint(static_cast<std::uint64_t>((lat << 1) ^ (lat >> 63)));
    Varint(population);
    Varint(name.size());
    Bytes += name;
  }
};

std::string TwoPlaces() {
  TPlacesWriter w;
  w.Fixed(2);
  // The first place starts at byte 10: longitude in bytes 10-12, latitude 97040 in 13-15,
  // population 30000 in 16-18, and its name length at 19. The patches below aim at these offsets.
  w.Place(-72235, 48520, 30000, "Alma");  // bytes 10..
  // Places go from largest to smallest population; the reverse order is rejected below.
  w.Place(-72229, 48516, 10000, "Roberval");
  return w.Bytes;
}

TEST(Places, ReadsPlacesInWorldCoordinates) {
  TPlaces places;
  std::string error;
  ASSERT_TRUE(ParsePlaces(TwoPlaces(), places, error)) << error;
  ASSERT_EQ(places.Items.size(), 2U);
  EXPECT_EQ(places.Name(places.Items[0]), "Alma");
  EXPECT_EQ(places.Name(places.Items[1]), "Roberval");
  EXPECT_EQ(places.Items[1].Population, 10000U);
  // The parser converts thousandths of a degree to minutes before the world projection, hence the
  // factor 60 here.
  EXPECT_FLOAT_EQ(places.Items[0].X, static_cast<float>(WorldX(-72.235 * 60)));
  EXPECT_FLOAT_EQ(places.Items[0].Y, static_cast<float>(WorldY(48.520 * 60)));
}

TEST(Places, RejectsEveryDamagedFile) {
  const std::string good = TwoPlaces();
  TPlaces places;
  std::string error;
  // Every proper prefix, including the empty one, must fail, set an error and leave no items
  // behind, so a failed parse never leaves part of a file loaded.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::string cut = good.substr(0, size);  // an exact-size buffer for the sanitizers
    EXPECT_FALSE(ParsePlaces(cut, places, error)) << size;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(places.Items.empty());
  }
  const auto patched = [&](std::size_t at, std::string bytes) {
    std::string damaged = good;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  TPlacesWriter unordered;
  unordered.Fixed(2);
  unordered.Place(0, 0, 10, "Small");
  unordered.Place(0, 0, 20, "Larger");
  // A place keeps where its name starts in 24 bits.
  TPlacesWriter tooManyNames;
  const std::string longName(kMaxPlaceNameBytes, 'x');
  // One more place of maximum-length names than the 24-bit name start can address, so the names'
  // total passes kMaxNameStart.
  const std::uint32_t manyPlaces = kMaxNameStart / kMaxPlaceNameBytes + 1;
  tooManyNames.Fixed(manyPlaces);
  for (std::uint32_t i = 0; i < manyPlaces; ++i) tooManyNames.Place(0, 0, 1, longName);
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {patched(0, "TVBM"),                                 "not a places file"},
      {patched(4, std::string("\x02\x00", 2)),             "an unknown places version"},
      {patched(6, "\xFF\xFF\xFF\x7F"),                     "more places than the file holds"},
      {patched(10, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), "a place cut short"},  // an endless varint
      {patched(10, "\x80\xC0\x84\x3D"),                    "a place out of range"},         // 64,000 degrees
      {patched(16, "\x80\x80\x80\x80\x10"),                "a population out of range"},    // 2^32
      {patched(19, std::string("\x00", 1)),                "a name of a bad length"},
      {patched(19, "\x7F"),                                "a name cut short"},
      {unordered.Bytes,                                    "places out of order"},
      {good + '\0',                                        "data after the last place"},
      {tooManyNames.Bytes,                                 "too many bytes of names"},
  };
  // clang-format on
  for (const auto& [bytes, reason] : damaged) {
    // The error text itself is checked, so each damage must be caught by its own check rather than
    // by an earlier one.
    EXPECT_FALSE(ParsePlaces(bytes, places, error)) << reason;
    EXPECT_EQ(error, reason);
  }
}

TEST(MapDetail, TheShippedFilesLoadAndADamagedOneIsRejected) {
  TBasemap detail;
  std::string error;
  ASSERT_TRUE(LoadMapDetail(kDetailPath, detail, error)) << error;
  ASSERT_GE(detail.Levels.size(), 3U);
  // Smaller lakes and more rivers as the scale grows; regions from a country's scale on.
  const auto points = [&](double worldPixels, TMapDetailLayerKind kind) {
    // LevelFor chooses a detail level by the world's width in pixels; 1000 is the world at a small
    // scale and 1e6 a close one.
    return detail.LevelFor(worldPixels)->Layer(kind).PointCount();
  };
  EXPECT_LT(points(1000, TMapDetailLayerKind::Lakes), points(1e6, TMapDetailLayerKind::Lakes));
  EXPECT_LT(points(1000, TMapDetailLayerKind::Rivers), points(1e6, TMapDetailLayerKind::Rivers));
  EXPECT_LT(points(1000, TMapDetailLayerKind::Regions), points(1e6, TMapDetailLayerKind::Regions));
  // Not a basemap, and the basemap is not a detail file.
  TBasemap other;
  EXPECT_FALSE(LoadBasemap(kDetailPath, other, error));
  // Only this last call's error is checked for the wording; the call above it just has to fail.
  EXPECT_FALSE(LoadMapDetail(TARVIK_SOURCE_DIR "/data/basemap.bin", other, error));
  EXPECT_NE(error.find("not a map detail file"), std::string::npos) << error;

  TPlaces places;
  ASSERT_TRUE(LoadPlaces(kPlacesPath, places, error)) << error;
  EXPECT_GT(places.Items.size(), 100000U);
}

// A missing or damaged detail file leaves the map the rest and says which file.
TEST(MapDetail, AFileThatCannotBeReadIsNamedInTheStatusBar) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::copy(TARVIK_SOURCE_DIR "/data/basemap.bin", dir.filePath("basemap.bin")));
  // A detail file holding just five bytes, too short to load, while places.bin is absent, so one
  // load reports two different problems.
  std::ofstream(dir.filePath("detail.bin").toStdString(), std::ios::binary) << "TVBD\x01";
  TMapWindow window(std::make_shared<TStandInMap>(TMapRect{-4500, 3000, 120, -90}, std::string()));
  // The basemap copied above still loads, so the window keeps a map and only reports the detail
  // files.
  LoadMapBasemap(window, dir.path());
  const QString problem = window.MapDetailProblem();
  EXPECT_TRUE(problem.contains(dir.filePath("detail.bin"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains("places.bin not found")) << problem.toStdString();
  // With all files in place nothing is said.
  ASSERT_TRUE(QFile::remove(dir.filePath("detail.bin")));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(kDetailPath), dir.filePath("detail.bin")));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(kPlacesPath), dir.filePath("places.bin")));
  // Loading again with every file present must also empty the earlier problem text.
  LoadMapBasemap(window, dir.path());
  EXPECT_TRUE(window.MapDetailProblem().isEmpty()) << window.MapDetailProblem().toStdString();
}

// Strict comparisons: boxes that only share an edge, say a.Right equal to b.Left at 10, do not
// count as overlapping.
bool Overlap(const TLabelBox& a, const TLabelBox& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Names 7 pixels a character, 14 high.
TLabelSize Measure(const TPlace&, std::string_view name) { return {7.0 * static_cast<double>(name.size()), 14.0}; }

// Turns the picked labels into place names, keeping the picker's order.
std::vector<std::string> NamesIn(const TPlaces& places, const std::vector<TPlaceLabel>& labels) {
  std::vector<std::string> names;
  for (const TPlaceLabel& label : labels) names.emplace_back(places.Name(places.Items[label.Place]));
  return names;
}

TEST(PlacePicker, LabelsNeverCrowdAndZoomingInNamesMore) {
  TPlaces places;
  std::string error;
  ASSERT_TRUE(LoadPlaces(kPlacesPath, places, error)) << error;
  // The demo region, Lac Saint-Jean and the Saguenay, seen ever closer.
  const TMapRect demo{-73.0 * 60, 49.0 * 60, 2.5 * 60, -1.0 * 60};
  struct TCase {
    const char* Name;
    TMapRect Area;
  };
  const std::vector<TCase> cases = {
      {"world", {-10800, 4800, 21600, -9600}},
      {"country", {-80.0 * 60, 52.0 * 60, 16.0 * 60, -8.0 * 60}},
      {"two degrees", demo},
  };
  std::size_t namedInDemo = 0;
  for (const TCase& c : cases) {
    // Each area is fitted to a 1000-pixel view.
    const TMercatorView view = TMercatorView::Fitting(c.Area, 1000, {});
    // Leaves 20 pixels free at the top and bottom of the view, and every picked box must stay
    // inside.
    const TLabelBox room{0, 20, double(view.PixelWidth()), view.PixelHeight() - 20.0};
    const std::vector<TPlaceLabel> labels = PickPlaces(places, view, Measure, room);
    ASSERT_FALSE(labels.empty()) << c.Name;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const TLabelBox& box = labels[i].Box;
      EXPECT_TRUE(box.Left >= room.Left && box.Top >= room.Top && box.Right <= room.Right && box.Bottom <= room.Bottom)
          << c.Name << ' ' << i;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(box, labels[j].Box)) << c.Name << ' ' << i << ' ' << j;
      if (i > 0) {
        // Labels come out largest population first, with ties allowed.
        EXPECT_LE(places.Items[labels[i].Place].Population, places.Items[labels[i - 1].Place].Population);
      }
    }
    std::size_t inDemo = 0;
    for (const TPlaceLabel& label : labels) {
      const TPlace& place = places.Items[label.Place];
      // Each comparison yields a bool counted as 0 or 1, so inDemo counts the labelled places
      // inside the demo rectangle.
      inDemo += place.X >= WorldX(demo.Left) && place.X <= WorldX(demo.Left + demo.Width) &&
                place.Y >= WorldY(demo.Top) && place.Y <= WorldY(demo.Top + demo.Height);
    }
    // The world view has nothing before it to compare with; each closer view must name more places
    // in the demo region than the one before.
    if (&c != &cases.front()) {
      EXPECT_GT(inDemo, namedInDemo) << c.Name;
    }
    namedInDemo = inDemo;
    if (&c == &cases.back()) {
      const std::vector<std::string> names = NamesIn(places, labels);
      for (const char* town : {"Saguenay", "Alma", "Roberval", "Dolbeau-Mistassini"})
        EXPECT_NE(std::find(names.begin(), names.end(), town), names.end()) << town;
    }
  }
}

// A station's icon or label wins: a town whose name would touch it is left out, the others stay.
TEST(PlacePicker, ANameThatWouldTouchAStationIsLeftOut) {
  TPlaces places;
  std::string error;
  ASSERT_TRUE(LoadPlaces(kPlacesPath, places, error)) << error;
  const TMercatorView view = TMercatorView::Fitting({-73.0 * 60, 49.0 * 60, 2.5 * 60, -1.0 * 60}, 1000, {});
  const TLabelBox room{0, 0, double(view.PixelWidth()), double(view.PixelHeight())};
  const std::vector<TPlaceLabel> alone = PickPlaces(places, view, Measure, room);
  const std::vector<std::string> named = NamesIn(places, alone);
  const auto alma = std::find(named.begin(), named.end(), "Alma");
  ASSERT_NE(alma, named.end());
  // The index into the names is also the index into the labels, since NamesIn keeps their order.
  const TPixel at = alone[static_cast<std::size_t>(alma - named.begin())].At;
  const std::vector<std::pair<const char*, TLabelBox>> stations = {
      {"an icon on the town's dot", {at.X - 8, at.Y - 8, at.X + 8, at.Y + 8}},
      {"a label ending 2 pixels short of the dot", {at.X - 60, at.Y - 6, at.X - kPlaceDotRadius - 2, at.Y + 6}},
  };
  for (const auto& [what, box] : stations) {
    // A fresh declutter grid for each case, so only that one station box is taken.
    TDeclutter taken(view.PixelWidth(), view.PixelHeight());
    taken.Add(box);
    const std::vector<std::string> names = NamesIn(places, PickPlaces(places, view, Measure, room, &taken));
    EXPECT_EQ(std::find(names.begin(), names.end(), "Alma"), names.end()) << what;
    EXPECT_NE(std::find(names.begin(), names.end(), "Roberval"), names.end()) << what;
  }
}

TEST(PlacePicker, ACrowdOfPlacesAtOneSpotGetsOneLabel) {
  TPlacesWriter w;
  w.Fixed(50);
  // Fifty towns a thousandth of a degree apart in longitude, with populations falling so the file
  // stays in order; at this scale they all sit at one spot.
  for (int i = 0; i < 50; ++i) w.Place(10000 + i, 50000, static_cast<std::uint64_t>(100000 - i), "Town");
  TPlaces places;
  std::string error;
  ASSERT_TRUE(ParsePlaces(w.Bytes, places, error)) << error;
  const TMercatorView view = TMercatorView::Fitting({9.0 * 60, 51.0 * 60, 2.0 * 60, -2.0 * 60}, 800, {});
  const std::vector<TPlaceLabel> labels =
      PickPlaces(places, view, Measure, {0, 0, double(view.PixelWidth()), double(view.PixelHeight())});
  ASSERT_EQ(labels.size(), 1U);
  // Place 0 has the highest population, 100000.
  EXPECT_EQ(labels[0].Place, 0U);  // the largest
}

}  // namespace
