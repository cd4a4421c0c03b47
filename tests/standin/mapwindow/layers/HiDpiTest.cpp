// SPDX-License-Identifier: GPL-3.0-or-later
// At a device pixel ratio of 2 the map and its symbols are drawn at the
// device's own pixels: edges a 1x bitmap blown up to 2x could not have.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "standin/map/StationSymbols.h"
#include "standin/mapwindow/layers/CirclesLayer.h"
#include "standin/mapwindow/layers/GraticuleLayer.h"
#include "standin/mapwindow/layers/LayerStack.h"

using namespace standin;

namespace {

// Aligned 2x2 blocks whose four pixels differ: none in a bitmap blown up 2x.
int FineBlocks(const QImage& image) {
  int fine = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      fine += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
    }
  return fine;
}

TEST(HiDpi, SymbolsCirclesLabelsAndTheCachedGroundHaveDetailAtTwiceTheDensity) {
  const TMapRect area{-5700.0, 2760.0, 240.0, -120.0};
  const TMercatorView map = TMercatorView::Fitting(area, 300, {});
  TStandInMap drawn(area, std::string());
  float x = -5600, y = 2700, radius = 10, start = 0, aspect = 1;
  std::int32_t red = 0x0000FF;
  double end = 6.283185307179586;
  drawn.DrawCircle(x, y, radius, red, start, end, aspect);
  TCirclesLayer circles(drawn);
  TGraticuleLayer graticule;
  TLayerStack cached{&graticule};  // graticule only: drawn into the background
  TSymbolPainter symbols(2.0);
  const QRect view(0, 0, map.PixelWidth(), map.PixelHeight());
  const struct {
    const char* What;
    std::function<void(QPainter&)> Draw;
  } cases[] = {
      // clang-format off
      {"a primary symbol", [&](QPainter& p) { p.drawPixmap(0, 0, symbols.Icon('/', '>')); }},
      {"an overlaid symbol", [&](QPainter& p) { p.drawPixmap(0, 0, symbols.Icon('S', '#')); }},
      {"a symbol outside the tables", [&](QPainter& p) { p.drawPixmap(0, 0, symbols.Icon('x', '>')); }},
      {"a circle", [&](QPainter& p) { circles.Paint(p, {map, view}); }},
      {"the cached ground", [&](QPainter& p) { cached.Paint(p, {map, view}, 2.0); }},
      // clang-format on
  };
  for (const auto& c : cases) {
    QImage image(QSize(map.PixelWidth(), map.PixelHeight()) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::white);
    QPainter painter(&image);
    c.Draw(painter);
    painter.end();
    EXPECT_GE(FineBlocks(image), 8) << c.What;
    // The measure itself: the same picture blown up from half the pixels has none.
    EXPECT_EQ(FineBlocks(image.scaled(image.size() / 2).scaled(image.size())), 0) << c.What;
  }
}

}  // namespace
