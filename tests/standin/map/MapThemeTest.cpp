// SPDX-License-Identifier: GPL-3.0-or-later
// The map's colours: text readable in both looks, classes apart on the dark map.
#include "standin/map/MapTheme.h"

#include <gtest/gtest.h>

#include <string>

#include "stations/circles/DrawPass.h"
#include "stations/df/DfOverlay.h"
#include "theme/Contrast.h"

using namespace standin;
using namespace tarvik;
using theme::ContrastRatio;
using theme::Over;

namespace {

// For both looks and for every ground a label can fall on, each text must reach kTextContrast
// against what is behind it; text drawn on a halo or back is measured against Over(back, ground),
// the back as it lands on that ground, not against the bare ground.
TEST(MapTheme, EveryTextReadsOnTheGroundsAndBacksItIsDrawnOn) {
  for (const TMapStyle* look : {&LightMapStyle(), &DarkMapStyle()}) {
    const TMapStyle& s = *look;
    for (const QColor& ground : {s.Land, s.Sea, s.Lake, s.Background}) {
      // What is written straight on the map, on a halo or a back of its own.
      const struct {
        const char* What;
        QColor Text, Back;
      } texts[] = {
          {"station label", s.StationLabel, ground},
          {"place name", s.PlaceName, ground},
          {"place name on its halo", s.PlaceName, Over(s.PlaceHalo, ground)},
          {"graticule label", s.GraticuleLabel, ground},
          {"basemap problem", s.Problem, ground},
          {"scale", s.ScaleBar, Over(s.ScaleBarBack, ground)},
          {"credit", s.Attribution, Over(s.AttributionBack, ground)},
          {"heard-by count", s.HeardByDirect, Over(s.HeardByCountBack, ground)},
      };
      // The message names the look, the text and the ground, so a failure points to the one colour
      // pair to change.
      for (const auto& t : texts)
        EXPECT_GE(ContrastRatio(t.Text, t.Back), theme::kTextContrast)
            << (look == &DarkMapStyle() ? "dark " : "light ") << t.What << " on " << ground.name().toStdString();
    }
  }
}

// Each class colour is a BGR integer put through MapInk for the dark style; the result must reach
// kShapeContrast on dark land and sea.
TEST(MapTheme, StationClassesStandOutOnTheDarkMapAndFromEachOther) {
  const TMapStyle& dark = DarkMapStyle();
  const std::int32_t classes[] = {kColorDigi,       kColorIGate,          kColorMobile,   kColorOther,
                                  kColorDefaultPhg, kColorNonStandardPhg, kColorDfSignal, kColorDfNoSignal};
  for (const std::int32_t bgr : classes) {
    const QColor ink = MapInk(dark, bgr);
    for (const QColor& ground : {dark.Land, dark.Sea})
      EXPECT_GE(ContrastRatio(ink, ground), theme::kShapeContrast) << std::hex << bgr;
    // Every ordered pair of classes is compared, skipping a class against itself, so no two
    // classes may share one ink on the dark map.
    for (const std::int32_t other : classes) {
      if (other == bgr) continue;
      EXPECT_NE(ink, MapInk(dark, other)) << std::hex << bgr << " and " << other;
    }
  }
  // The DF hunt's colours, made for paper, are lifted off the dark land too.
  for (std::size_t index = 0; index < 8; ++index)
    EXPECT_GE(ContrastRatio(MapInk(dark, tarvik::DfStationColor(index)), dark.Land), theme::kShapeContrast) << index;
}

// On the light map, MapInk with an alpha of 0x40 must give the same colour as ColorFromBgr, even
// for an arbitrary value such as 0x123456.
TEST(MapTheme, TheLightMapDrawsTheColoursAsked) {
  for (const std::int32_t bgr : {kColorOther, kColorDigi, kColorDefaultPhg, std::int32_t{0x123456}})
    EXPECT_EQ(MapInk(LightMapStyle(), bgr, 0x40), ColorFromBgr(bgr, 0x40)) << std::hex << bgr;
}

}  // namespace
