// SPDX-License-Identifier: GPL-3.0-or-later
// Each map layer painted into an image, without a window.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin/map/Basemap.h"
#include "standin/mapwindow/layers/BackgroundLayer.h"
#include "standin/mapwindow/layers/CirclesLayer.h"
#include "standin/mapwindow/layers/CreditLayer.h"
#include "standin/mapwindow/layers/GraticuleLayer.h"
#include "standin/mapwindow/layers/HeardByLayer.h"
#include "standin/mapwindow/layers/LayerStack.h"
#include "standin/mapwindow/layers/MapStyle.h"
#include "standin/mapwindow/layers/OverlayLayer.h"
#include "standin/mapwindow/layers/PlaceNamesLayer.h"
#include "standin/mapwindow/layers/ScaleLayer.h"
#include "standin/mapwindow/layers/StationsLayer.h"
#include "standin/tiles/TileFetcher.h"

using namespace standin;

namespace {

// 95 W to 91 W, 46 N to 44 N, 900 pixels wide.
const TMapRect kArea{-5700.0, 2760.0, 240.0, -120.0};
const QColor kPaper(Qt::white);

struct Canvas {
  TMercatorView Map = TMercatorView::Fitting(kArea, 900, {});
  QImage Image{Map.PixelWidth(), Map.PixelHeight(), QImage::Format_ARGB32_Premultiplied};
  int Foot = 0;

  // The layer over white paper, antialiased as the window's frames are.
  QImage& Paint(TMapLayer& layer) {
    Image.fill(kPaper);
    QPainter painter(&Image);
    painter.setRenderHint(QPainter::Antialiasing);
    layer.Paint(painter, {Map, Image.rect(), 0, Foot});
    return Image;
  }
  QPoint At(double xMinutes, double yMinutes) const {
    const TPixel p = Map.ToPixel(xMinutes, yMinutes);
    return {static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y))};
  }
  // How many pixels of `box` are not the paper.
  int Inked(const QRect& box) const {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) count += Image.pixelColor(x, y) != kPaper;
    return count;
  }
  bool Blank() const { return Inked(Image.rect()) == 0; }
};

bool Near(const QColor& got, const QColor& want, int tolerance = 40) {
  return std::abs(got.red() - want.red()) < tolerance && std::abs(got.green() - want.green()) < tolerance &&
         std::abs(got.blue() - want.blue()) < tolerance;
}

TEST(MapLayers, BackgroundIsTheSeaUnderTheBasemapOrAPlainChartAndIsCached) {
  Canvas canvas;
  TBackgroundLayer layer;
  EXPECT_TRUE(layer.Cached());
  EXPECT_EQ(canvas.Paint(layer).pixelColor(450, 200), style::kBackground);
  // Mid-Atlantic, far from any coast: the basemap leaves the sea showing.
  auto basemap = std::make_shared<TBasemap>();
  std::string error;
  ASSERT_TRUE(LoadBasemap(TARVIK_SOURCE_DIR "/data/basemap.bin", *basemap, error)) << error;
  layer.SetBasemap(basemap);
  canvas.Map = TMercatorView::Fitting({-40 * 60, 35 * 60, 240, -120}, 900, {});
  EXPECT_EQ(canvas.Paint(layer).pixelColor(450, 200), style::kSea);
}

TEST(MapLayers, GraticuleLinesFallOnTheirMeridiansAndParallels) {
  Canvas canvas;
  TGraticuleLayer layer;
  EXPECT_TRUE(layer.Cached());
  canvas.Paint(layer);
  // Half-degree steps over a 4-degree view: 93 W and 45 N are lines, 92°50' W and 44°50' N are not.
  const QPoint line = canvas.At(-93 * 60, 45 * 60 - 50);
  const QPoint between = canvas.At(-93 * 60 + 10, 45 * 60 - 10);
  EXPECT_GT(canvas.Inked({line.x() - 1, 300, 3, 1}), 0);
  EXPECT_EQ(canvas.Inked({between.x() - 1, 300, 3, 1}), 0);
  EXPECT_GT(canvas.Inked({600, canvas.At(0, 45 * 60).y() - 1, 1, 3}), 0);
  EXPECT_EQ(canvas.Inked({600, between.y() - 1, 1, 3}), 0);
}

void Draw(TStandInMap& map, float x, float y, float radius, std::int32_t color, std::int16_t fill) {
  std::int16_t pen = 2;
  map.SetPenWidth(pen);
  map.SetFillMode(fill);
  map.SetFillColor(color);
  float start = 6.2831855F;
  double end = 6.283185307179586;
  float aspect = 1.0F;
  map.DrawCircle(x, y, radius, color, start, end, aspect);
}

TEST(MapLayers, CirclesAreDrawnRoundTheirCentreAndNothingWithoutThem) {
  Canvas canvas;
  TStandInMap map(kArea, std::string());
  TCirclesLayer layer(map);
  EXPECT_FALSE(layer.Cached());
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  // A small circle (a sprite) hollow, a big one (drawn as it is) filled with a wash.
  Draw(map, -5500, 2700, 10, 0x0000FF, 1);
  Draw(map, -5640, 2720, 60, 0x008000, 0);
  canvas.Paint(layer);
  const QPoint red = canvas.At(-5500, 2700);
  const int r = static_cast<int>(std::lround(canvas.Map.GroundRadius(10, 2700)));
  EXPECT_TRUE(Near(canvas.Image.pixelColor(red + QPoint(r, 0)), Qt::red));
  EXPECT_TRUE(Near(canvas.Image.pixelColor(red - QPoint(0, r)), Qt::red));
  EXPECT_EQ(canvas.Image.pixelColor(red + QPoint(r / 2, 0)), kPaper);
  const QPoint green = canvas.At(-5640, 2720);
  const QColor wash = canvas.Image.pixelColor(green + QPoint(20, 0));
  EXPECT_LT(wash.red(), 255);
  EXPECT_GT(wash.green(), wash.red());
}

TEST(MapLayers, OverlayFillsClosedShapesAndSkipsThoseOutOfView) {
  Canvas canvas;
  TStandInMap map(kArea, std::string());
  TOverlayLayer layer(map);
  host::TOverlayShape shape;
  shape.Points = {{-5650, 2680}, {-5600, 2690}, {-5620, 2650}};
  shape.Closed = true;
  shape.Fill = host::TOverlayFill::Solid;
  shape.FillColor = 0xFF0000;  // blue
  shape.FillAlpha = 255;
  shape.PenWidth = 0;
  host::TOverlayShape away = shape;
  for (auto& p : away.Points) p.X += 3000;
  map.DrawOverlay({away});
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  map.DrawOverlay({shape});
  EXPECT_EQ(canvas.Paint(layer).pixelColor(canvas.At(-5623, 2673)), QColor(Qt::blue));
  EXPECT_EQ(canvas.Image.pixelColor(canvas.At(-5660, 2673)), kPaper);
}

// Stations at given places, all shown unless hidden.
struct FakeSource : TStationSource {
  TMapStations stations;
  std::vector<std::string> names;
  std::vector<bool> hidden;
  TWeatherUnits units;
  void Add(const std::string& name, char table, char code, double latitude, double longitude) {
    stations.Update(names.size(), table, code, true, latitude, longitude, 0.0);
    names.push_back(name);
    hidden.push_back(false);
  }
  const TMapStations& Stations() const override { return stations; }
  bool Filtering() const override { return true; }
  bool Shown(std::uint32_t index, double) const override { return !hidden[index]; }
  std::string_view NameAt(std::size_t index) const override { return names[index]; }
  const TWeatherUnits& WeatherUnits() const override { return units; }
  double Now() const override { return 10.0; }
};

TEST(MapLayers, StationsShowTheirIconAndLabelAndAreFoundWhereDrawn) {
  Canvas canvas;
  FakeSource source;
  TStationsLayer layer(source);
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  source.Add("N0CALL-7", '/', '-', 44.5, -94.0);
  canvas.Paint(layer);
  const QPoint at = canvas.At(-94 * 60, 44.5 * 60);
  // The house's red door just below its centre, the callsign to the right of the icon.
  const QColor door = canvas.Image.pixelColor(at + QPoint(0, 3));
  EXPECT_TRUE(Near(door, QColor(200, 0, 0), 80)) << door.name().toStdString();
  EXPECT_GT(canvas.Inked({at.x() + 10, at.y() - 4, 40, 8}), 10);
  EXPECT_EQ(canvas.Inked({at.x() - 60, at.y() - 4, 40, 8}), 0);
  EXPECT_EQ(layer.StationNear(QPointF(at), canvas.Map), 0U);
  EXPECT_EQ(layer.StationNear(QPointF(at) + QPointF(30, 0), canvas.Map), 1U) << "none: the stations' size";
  // Hidden by the filters: neither drawn nor found.
  source.hidden[0] = true;
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  EXPECT_EQ(layer.StationNear(QPointF(at), canvas.Map), 1U);
}

TEST(MapLayers, PlaceNamesGiveWayToAStationOnTheirDot) {
  auto places = std::make_shared<TPlaces>();
  std::string error;
  ASSERT_TRUE(LoadPlaces(TARVIK_SOURCE_DIR "/data/places.bin", *places, error)) << error;
  Canvas canvas;
  FakeSource source;
  TStationsLayer stations(source);
  TPlaceNamesLayer layer(stations);
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank()) << "no places, no names";
  layer.SetPlaces(places);
  const QPoint minneapolis = canvas.At(-93.265 * 60, 44.98 * 60);
  const QRect dot(minneapolis - QPoint(3, 3), QSize(7, 7));
  canvas.Paint(stations);
  canvas.Paint(layer);
  EXPECT_GT(canvas.Inked(dot), 0) << "the city's dot";
  source.Add("N0CALL", '/', '-', 44.98, -93.265);
  canvas.Paint(stations);  // lays out the station, as the stack does before the names
  canvas.Paint(layer);
  EXPECT_EQ(canvas.Inked(dot), 0) << "a name whose dot lies under a station's icon is left out";
}

TEST(MapLayers, StationsAtOneSpotFanOutWhenZoomedIn) {
  Canvas canvas;
  canvas.Map = TMercatorView::Fitting({-94 * 60 - 10, 44 * 60 + 35, 20, -10}, 900, {});
  FakeSource source;
  for (const char* name : {"A1", "A2", "A3"}) source.Add(name, '/', '-', 44.5, -94.0);
  TStationsLayer layer(source);
  canvas.Paint(layer);
  const QPointF spot(canvas.At(-94 * 60, 44.5 * 60));
  // The first goes above the spot, the others round the ring; each is found where it was drawn.
  std::vector<std::size_t> found;
  for (const QPointF offset : {QPointF(0, -18), QPointF(15.6, 9), QPointF(-15.6, 9)})
    found.push_back(layer.StationNear(spot + offset, canvas.Map));
  EXPECT_EQ(found, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_GT(canvas.Inked({static_cast<int>(spot.x()) - 4, static_cast<int>(spot.y()) - 26, 8, 8}), 10);
}

TEST(MapLayers, ScaleBarsSitOverTheFootInTheBottomLeftCorner) {
  Canvas canvas;
  TScaleLayer layer;
  const int height = canvas.Image.height();
  for (const int foot : {0, 100}) {
    canvas.Foot = foot;
    canvas.Paint(layer);
    const QRect corner(0, height - foot - 60, 200, 60);
    EXPECT_GT(canvas.Inked(corner), 200) << foot;
    EXPECT_EQ(canvas.Inked({0, 0, canvas.Image.width(), height - foot - 60}), 0) << foot;
    EXPECT_EQ(canvas.Inked({250, 0, canvas.Image.width() - 250, height}), 0) << foot;
  }
}

TEST(MapLayers, CreditNamesTheTilesWhileOnAndSaysWhyThereIsNoBasemap) {
  Canvas canvas;
  TCreditLayer layer;
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  const QRect bottomRight(700, canvas.Image.height() - 20, 200, 20);
  const QRect bottomLeft(0, canvas.Image.height() - 30, 200, 30);
  QTemporaryDir cache;
  TTileFetcher tiles("http://127.0.0.1:9/{z}/{x}/{y}.png", QStringLiteral("Tiles by someone"), cache.path());
  layer.SetTiles(&tiles);
  tiles.SetEnabled(false);
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank()) << "tiles off";
  tiles.SetEnabled(true);
  canvas.Paint(layer);
  EXPECT_GT(canvas.Inked(bottomRight), 20);
  EXPECT_EQ(canvas.Inked(bottomLeft), 0);
  layer.SetTiles(nullptr);
  layer.SetBasemapProblem(QStringLiteral("No basemap: basemap.bin not found"));
  canvas.Paint(layer);
  EXPECT_EQ(canvas.Inked(bottomRight), 0);
  int problem = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = bottomLeft.top(); y <= bottomLeft.bottom(); ++y)
      problem += Near(canvas.Image.pixelColor(x, y), style::kProblem, 30);
  EXPECT_GT(problem, 10);
}

// Fills its rectangle and counts its paints.
struct Patch : TMapLayer {
  Patch(QRect rect, QColor colour, bool cached) : Rect(rect), Colour(colour), IsCached(cached) {}
  void Paint(QPainter& painter, const TLayerView&) override {
    ++Paints;
    painter.fillRect(Rect, Colour);
  }
  bool Cached() const override { return IsCached; }
  QRect Rect;
  QColor Colour;
  bool IsCached;
  int Paints = 0;
};

TEST(MapLayers, TheStackDrawsTheCachedLayersOncePerViewAndUnderTheOthers) {
  Canvas canvas;
  Patch over({0, 0, 20, 20}, Qt::red, false);
  Patch ground({10, 10, 20, 20}, Qt::blue, true);  // listed last, drawn first
  TLayerStack stack{&over, &ground};
  const auto frame = [&] {
    canvas.Image.fill(kPaper);
    QPainter painter(&canvas.Image);
    stack.Paint(painter, {canvas.Map, canvas.Image.rect(), 0, 0}, 1.0);
  };
  frame();
  frame();
  EXPECT_EQ(canvas.Image.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(canvas.Image.pixelColor(25, 25), QColor(Qt::blue));
  EXPECT_EQ((std::vector<int>{ground.Paints, over.Paints}), (std::vector<int>{1, 2}));
  stack.BackgroundChanged();
  frame();
  EXPECT_EQ(ground.Paints, 2);
}

// A mobile at 93 W 45 N heard by a digipeater at 92 W 45.5 N, which an IGate
// at 91.5 W 44.5 N heard; a receiver at 94 W 45 N with its reach of 30 km
// (20 to 40) and one direct station.
TEST(MapLayers, HeardByDrawsItsLinesCountsAndRingInMapCoordinatesThroughPans) {
  Canvas canvas;
  THeardByLayer layer;
  EXPECT_FALSE(layer.Cached());  // drawn in every frame, where the view puts it
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
  auto picture = std::make_shared<THeardByPicture>();
  const THeardByPlace mobile{-93 * 60.0, 45 * 60.0};
  const THeardByPlace digipeater{-92 * 60.0, 45.5 * 60.0};
  const THeardByPlace gate{-91.5 * 60.0, 44.5 * 60.0};
  picture->Lines = {{"MOB", "DIG", mobile, digipeater, 12, false}, {"DIG", "IGT", digipeater, gate, 3, true}};
  const THeardByPlace receiver{-94 * 60.0, 45 * 60.0};
  picture->Ring = THeardByRing{receiver, 30.0, 20.0, 40.0, 12};
  picture->Points = {{-94.2 * 60.0, 45.3 * 60.0}};
  layer.SetPicture(picture);
  {
    // The counts' bold font stays with this layer: the station labels after it keep theirs.
    QPainter painter(&canvas.Image);
    const QFont before = painter.font();
    layer.Paint(painter, {canvas.Map, canvas.Image.rect(), 0, 0});
    EXPECT_EQ(painter.font(), before);
  }
  canvas.Paint(layer);

  const auto along = [&canvas](THeardByPlace a, THeardByPlace b, double t) {
    const QPoint from = canvas.At(a.X, a.Y);
    const QPoint to = canvas.At(b.X, b.Y);
    return QPoint(static_cast<int>(std::lround(from.x() + (to.x() - from.x()) * t)),
                  static_cast<int>(std::lround(from.y() + (to.y() - from.y()) * t)));
  };
  const QPoint quarter = along(mobile, digipeater, 0.25);
  EXPECT_TRUE(Near(canvas.Image.pixelColor(quarter), style::kHeardByDirect))
      << canvas.Image.pixelColor(quarter).name().toStdString();
  // The count on white halfway, dark ink on it.
  const QPoint half = along(mobile, digipeater, 0.5);
  const QRect label(half.x() - 8, half.y() - 5, 17, 11);
  EXPECT_GT(canvas.Inked(label), 10);
  EXPECT_LT(canvas.Inked(label), label.width() * label.height());  // white in the box
  // The onward hop is lighter: dashed, its colour washed on the paper.
  const QPoint onward = along(digipeater, gate, 0.7);
  EXPECT_GT(canvas.Inked(QRect(onward - QPoint(6, 6), QSize(13, 13))), 5);
  // The ring at 30 km east of the receiver; the band of the interval lies between 20 and 40 km, nothing inside it.
  const QPoint centre = canvas.At(receiver.X, receiver.Y);
  const auto radius = [&](double km) { return canvas.Map.GroundRadius(KmToMinutes(km), receiver.Y); };
  const QPoint ring(static_cast<int>(std::lround(centre.x() + radius(30))), centre.y());
  EXPECT_TRUE(Near(canvas.Image.pixelColor(ring), style::kHeardByRing, 60))
      << canvas.Image.pixelColor(ring).name().toStdString();
  EXPECT_NE(canvas.Image.pixelColor(centre.x() + static_cast<int>(radius(35)), centre.y()), kPaper);
  EXPECT_EQ(canvas.Image.pixelColor(centre.x() + static_cast<int>(radius(10)), centre.y()), kPaper);
  EXPECT_EQ(canvas.Image.pixelColor(centre.x() + static_cast<int>(radius(45)), centre.y()), kPaper);
  // A direct station ringed round its spot, where the stations layer puts its icon.
  const QPoint point = canvas.At(-94.2 * 60, 45.3 * 60) + QPoint(static_cast<int>(style::kHeardByPointRadius), 0);
  EXPECT_TRUE(Near(canvas.Image.pixelColor(point), style::kHeardByPoint, 60));

  // Panned 100 pixels east, the line is drawn where the view now puts it.
  canvas.Map.PanBy(100, 0);
  canvas.Paint(layer);
  EXPECT_TRUE(Near(canvas.Image.pixelColor(quarter + QPoint(100, 0)), style::kHeardByDirect));
  EXPECT_EQ(canvas.Image.pixelColor(quarter), kPaper);
  layer.SetPicture(nullptr);
  canvas.Paint(layer);
  EXPECT_TRUE(canvas.Blank());
}

}  // namespace
