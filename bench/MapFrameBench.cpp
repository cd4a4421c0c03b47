// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host's map window: one frame with 100,000 stations heard
// (half spread over the world, half crowded around 49N 72W as in the packet
// mix), 1,000 circles drawn, in a world view, a country and a 2-degree view, with the
// basemap on, and with the map's detail (lakes, rivers, regions) and place
// names on as well; the basemap alone, loaded and drawn at three scales; and
// all the offline map data loaded.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "standin/StandInHost.h"
#include "standin/map/Basemap.h"
#include "standin/map/BasemapPainter.h"
#include "standin/map/Places.h"
#include "standin/map/StandInMap.h"
#include "standin/mapwindow/MapWindow.h"

namespace {

using standin::TMapRect;

constexpr int kStations = 100000;
constexpr int kCircles = 1000;
const TMapRect kWorld{-10800, 4800, 21600, -9600};
const TMapRect kCountry{-80.0 * 60, 52.0 * 60, 16.0 * 60, -8.0 * 60};  // Quebec and Ontario, the crowd in it
const TMapRect kTwoDegrees{-73.0 * 60, 49.75 * 60, 2.0 * 60, -1.5 * 60};
const std::string kBasemapPath = TARVIK_SOURCE_DIR "/data/basemap.bin";
const std::string kDetailPath = TARVIK_SOURCE_DIR "/data/detail.bin";
const std::string kPlacesPath = TARVIK_SOURCE_DIR "/data/places.bin";

standin::THeardStations MakeStations() {
  std::mt19937 random(4907);
  std::uniform_real_distribution<double> anyLongitude(-180, 180), anyLatitude(-60, 70);
  std::uniform_real_distribution<double> nearLongitude(-73, -71), nearLatitude(48, 50);
  const std::string symbols = "/>/-/#/&/_/k/v/[/b/</O/^/s/y/K/h/r\\#\\&\\>\\!1#S&/x";
  standin::THeardStations stations(kStations);
  for (int i = 0; i < kStations; ++i) {
    standin::THeardStation& s = stations[static_cast<std::size_t>(i)];
    const std::string callsign = "TV" + std::to_string(i) + "-" + std::to_string(i % 16);
    s.SetCallsign(callsign);
    const bool crowd = i % 2 == 0;
    s.Latitude = crowd ? nearLatitude(random) : anyLatitude(random);
    s.Longitude = crowd ? nearLongitude(random) : anyLongitude(random);
    s.HasPosition = true;
    const std::size_t symbol = 2 * (static_cast<std::size_t>(i) % (symbols.size() / 2));
    s.SymbolTable = symbols[symbol];
    s.SymbolCode = symbols[symbol + 1];
    s.SetLine(callsign + ">APRS,WIDE1-1", "!4903.50N/07201.75W>comment");
  }
  return stations;
}

struct TMapFixture {
  std::shared_ptr<standin::TStandInMap> Map;
  std::unique_ptr<standin::TMapWindow> Window;
  standin::THeardStations Stations = MakeStations();

  TMapFixture(const TMapRect& area, int circles, bool detail = false)
      : Map(std::make_shared<standin::TStandInMap>(area, std::string())) {
    Window = std::make_unique<standin::TMapWindow>(Map);
    auto basemap = std::make_shared<standin::TBasemap>();
    std::string error;
    if (!standin::LoadBasemap(kBasemapPath, *basemap, error)) throw std::runtime_error(error);
    Window->SetBasemap(basemap, {});
    if (detail) {
      auto lakesAndRivers = std::make_shared<standin::TBasemap>();
      auto places = std::make_shared<standin::TPlaces>();
      if (!standin::LoadMapDetail(kDetailPath, *lakesAndRivers, error) ||
          !standin::LoadPlaces(kPlacesPath, *places, error))
        throw std::runtime_error(error);
      Window->SetMapDetail(lakesAndRivers, places, {});
    }
    Window->SetHeardStations(&Stations);
    // Circles in view, as a draw pass leaves them.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> x(area.Left, area.Left + area.Width), y(area.Top + area.Height, area.Top);
    for (int i = 0; i < circles; ++i) {
      std::int16_t pen = 2, fill = 1;
      std::int32_t fillColor = 0xFFFF00, color = 0x0000FF;
      float cx = static_cast<float>(x(random)), cy = static_cast<float>(y(random)), r = 5;
      float start = 6.2831855F, aspect = 1;
      double end = 6.283185307179586;
      Map->SetPenWidth(pen);
      Map->SetFillMode(fill);
      Map->SetFillColor(fillColor);
      Map->DrawCircle(cx, cy, r, color, start, end, aspect);
    }
  }
};

// Frames after a line each: one station moved, everything painted over the kept basemap.
void RunFrames(benchmark::State& state, TMapFixture& f) {
  QImage image(f.Window->size(), QImage::Format_ARGB32_Premultiplied);
  f.Window->render(&image);  // the basemap drawn once for the view
  std::size_t line = 0;
  for (auto _ : state) {
    standin::THeardStation& s = f.Stations[line++ % f.Stations.size()];
    s.Longitude += 0.001;
    f.Window->StationHeard(line % f.Stations.size());
    f.Window->render(&image);
  }
  state.counters["stations"] = static_cast<double>(f.Window->Stations().Placed());
  state.counters["circles"] = static_cast<double>(f.Map->Circles().size());
}

void BM_MapFrame(benchmark::State& state, TMapRect area, int circles) {
  TMapFixture f(area, circles);
  RunFrames(state, f);
}

// The same with the View menu's filters on: two kinds hidden, an age and a distance.
void BM_MapFrameFiltered(benchmark::State& state, TMapRect area) {
  TMapFixture f(area, kCircles);
  standin::TMapFilter filter;
  filter.Kinds[static_cast<std::size_t>(standin::TStationKind::Digi)] = false;
  filter.Kinds[static_cast<std::size_t>(standin::TStationKind::Weather)] = false;
  filter.MaxAgeMinutes = 60;
  filter.WithinKm = 500;
  f.Window->SetOwnPosition(standin::TOwnPosition{49.0, -72.0});
  f.Window->SetFilter(filter);
  RunFrames(state, f);
}
BENCHMARK_CAPTURE(BM_MapFrameFiltered, world, kWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameFiltered, country, kCountry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameFiltered, two_degrees, kTwoDegrees)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, world, kWorld, kCircles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, country, kCountry, kCircles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, two_degrees, kTwoDegrees, kCircles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, world_no_circles, kWorld, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, two_degrees_no_circles, kTwoDegrees, 0)->Unit(benchmark::kMillisecond);

// The same with the map's detail and place names on.
void BM_MapFrameDetail(benchmark::State& state, TMapRect area) {
  TMapFixture f(area, kCircles, true);
  RunFrames(state, f);
}
BENCHMARK_CAPTURE(BM_MapFrameDetail, world, kWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameDetail, country, kCountry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameDetail, two_degrees, kTwoDegrees)->Unit(benchmark::kMillisecond);

// A click on a station: its info panel filled and laid out with 100,000 heard,
// a digipeater with PHG and a path and a weather station in turn.
void BM_MapInfoPanel(benchmark::State& state) {
  TMapFixture f(kCountry, 0);
  f.Stations[0].SetLine("TV0-0>APRS,N1AAA*,WIDE2-1", "!4903.50N/07201.75W#PHG5130 hilltop digipeater");
  f.Stations[2].SetLine("TV2-2>APRS,TCPIP*,qAC,T2TEST",
                        "@092345z4903.50N/07201.75W_220/004g005t077r010p000P000h50b09900");
  f.Window->SetOwnPosition(standin::TOwnPosition{49.0, -72.0});
  f.Window->resize(1000, 700);
  auto* panel = f.Window->findChild<standin::TStationInfoPanel*>();
  QImage image(panel->size().expandedTo({standin::TStationInfoPanel::kWidth, 700}),
               QImage::Format_ARGB32_Premultiplied);
  std::size_t click = 0;
  for (auto _ : state) {
    f.Window->OpenInfo(2 * (click++ % 2));
    panel->render(&image);
  }
}
BENCHMARK(BM_MapInfoPanel)->Unit(benchmark::kMillisecond);

// A frame after a pan: the basemap drawn again as well (a pan drops the circles).
void BM_MapFrameAfterPan(benchmark::State& state, TMapRect area, bool detail) {
  TMapFixture f(area, kCircles, detail);
  QImage image(f.Window->size(), QImage::Format_ARGB32_Premultiplied);
  bool east = false;
  for (auto _ : state) {
    QKeyEvent key(QEvent::KeyPress, (east = !east) ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(f.Window.get(), &key);
    f.Window->render(&image);
  }
}
BENCHMARK_CAPTURE(BM_MapFrameAfterPan, world, kWorld, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameAfterPan, two_degrees, kTwoDegrees, false)->Unit(benchmark::kMillisecond);
// Everything drawn again with the detail and names on: the frame a pan or zoom costs.
BENCHMARK_CAPTURE(BM_MapFrameAfterPan, world_detail, kWorld, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameAfterPan, country_detail, kCountry, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrameAfterPan, two_degrees_detail, kTwoDegrees, true)->Unit(benchmark::kMillisecond);

void BM_BasemapLoad(benchmark::State& state) {
  for (auto _ : state) {
    standin::TBasemap basemap;
    std::string error;
    if (!standin::LoadBasemap(kBasemapPath, basemap, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(basemap);
  }
}
BENCHMARK(BM_BasemapLoad)->Unit(benchmark::kMillisecond);

// All the offline map data, as the program loads it when it opens the map.
void BM_MapDataLoad(benchmark::State& state) {
  for (auto _ : state) {
    standin::TBasemap basemap;
    standin::TBasemap detail;
    standin::TPlaces places;
    std::string error;
    if (!standin::LoadBasemap(kBasemapPath, basemap, error) || !standin::LoadMapDetail(kDetailPath, detail, error) ||
        !standin::LoadPlaces(kPlacesPath, places, error))
      state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(basemap);
    benchmark::DoNotOptimize(detail);
    benchmark::DoNotOptimize(places);
  }
}
BENCHMARK(BM_MapDataLoad)->Unit(benchmark::kMillisecond);

// The basemap alone at a scale (world view, a country, the 2-degree demo view).
void BM_BasemapPaint(benchmark::State& state, TMapRect area) {
  standin::TBasemap basemap;
  std::string error;
  if (!standin::LoadBasemap(kBasemapPath, basemap, error)) state.SkipWithError(error.c_str());
  const standin::TMercatorView view = standin::TMercatorView::Fitting(area, 900, {120, 1400});
  QImage image(view.PixelWidth(), view.PixelHeight(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    standin::PaintBasemap(painter, basemap, view);
  }
}
BENCHMARK_CAPTURE(BM_BasemapPaint, world, kWorld)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BasemapPaint, north_east_america, TMapRect{-5400, 3300, 1800, -900})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BasemapPaint, two_degrees_coast, TMapRect{-70.5 * 60, 49.5 * 60, 2.0 * 60, -1.5 * 60})
    ->Unit(benchmark::kMillisecond);

// The detail and the place names alone, as a pan or zoom draws them.
void BM_MapDetailPaint(benchmark::State& state, TMapRect area, bool names) {
  standin::TBasemap detail;
  standin::TPlaces places;
  std::string error;
  if (!standin::LoadMapDetail(kDetailPath, detail, error) || !standin::LoadPlaces(kPlacesPath, places, error))
    state.SkipWithError(error.c_str());
  const standin::TMercatorView view = standin::TMercatorView::Fitting(area, 900, {120, 1400});
  QImage image(view.PixelWidth(), view.PixelHeight(), QImage::Format_ARGB32_Premultiplied);
  const standin::TLabelBox room{0, 0, double(view.PixelWidth()), double(view.PixelHeight())};
  standin::TPlaceNameCache laidOut;  // kept from frame to frame, as the window keeps it
  for (auto _ : state) {
    QPainter painter(&image);
    if (names)
      standin::PaintPlaceNames(painter, places, view, room, laidOut);
    else
      standin::PaintMapDetail(painter, detail, view);
  }
}
BENCHMARK_CAPTURE(BM_MapDetailPaint, world, kWorld, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDetailPaint, country, kCountry, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDetailPaint, two_degrees, kTwoDegrees, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDetailPaint, world_names, kWorld, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDetailPaint, country_names, kCountry, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapDetailPaint, two_degrees_names, kTwoDegrees, true)->Unit(benchmark::kMillisecond);

}  // namespace
