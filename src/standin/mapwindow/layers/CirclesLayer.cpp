// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/CirclesLayer.h"

#include <algorithm>
#include <cmath>

#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

namespace {

// Circles wider than this are never cached; they are drawn directly, even when out of sight.
constexpr double kMaxSpriteRadius = 200.0;  // pixels; bigger circles are few, drawn as they are
// Radius 10.3 px keys as lround(20.6) = 21 and is drawn as 10.5 px, so near radii share one
// sprite.
constexpr int kSpriteSteps = 2;             // sprite radii in half pixels
// Past this count the cache is cleared whole at the next Paint.
constexpr std::size_t kMaxCircleSprites = 512;

void PaintCircle(QPainter& painter, const TDrawnCircle& circle, QPointF centre, double radius, const TMapStyle& look) {
  painter.setPen(style::CirclePen(circle, look));
  painter.setBrush(style::CircleBrush(circle, look));
  painter.drawEllipse(centre, radius, radius);
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

void TCirclesLayer::Paint(QPainter& painter, const TLayerView& view) {
  const qreal ratio = painter.device()->devicePixelRatioF();
  // Sprites are drawn in one look's colours, at the device's own pixel size.
  if (m_sprites.size() > kMaxCircleSprites || m_spritesStyle != &view.Style || m_spritesRatio != ratio)
    m_sprites.clear();
  m_spritesStyle = &view.Style;
  m_spritesRatio = ratio;
  const int width = view.Rect.width();
  const int height = view.Rect.height();
  for (const auto& circle : m_map.Circles()) {
    const TPixel centre = view.Map.ToPixel(circle.X, circle.Y);
    const double radius = view.Map.GroundRadius(circle.Radius, circle.Y);
    // Non-finite positions or radii are dropped before any cast to int.
    if (!std::isfinite(centre.X) || !std::isfinite(centre.Y) || !std::isfinite(radius)) continue;
    const int pen = std::max(1, static_cast<int>(circle.PenWidth));
    // Circles whose box plus pen lies wholly outside the view are skipped, unless they are over
    // kMaxSpriteRadius.
    if (radius > kMaxSpriteRadius || radius + pen < 0 || centre.X < -radius - pen || centre.Y < -radius - pen ||
        centre.X > width + radius + pen || centre.Y > height + radius + pen) {
      if (radius > kMaxSpriteRadius) PaintCircle(painter, circle, QPointF(centre.X, centre.Y), radius, view.Style);
      continue;
    }
    const TCircleLook look{static_cast<int>(std::lround(radius * kSpriteSteps)), circle.Color, circle.PenWidth,
                           circle.FillMode, circle.FillColor};
    auto sprite = m_sprites.find(look);
    // The sprite's half side holds the radius, the pen and 1 px for antialiasing: radius 10.3 with
    // pen 2 gives 11 + 2 + 1 = 14, a 28 by 28 pixmap.
    const int half = static_cast<int>(std::ceil(radius)) + pen + 1;
    if (sprite == m_sprites.end()) {
      // The pixmap has device pixels (size times ratio) but logical size 2 × half, so it is sharp
      // on high-density screens.
      QPixmap pixmap(QSize(2 * half, 2 * half) * ratio);
      pixmap.setDevicePixelRatio(ratio);
      pixmap.fill(Qt::transparent);
      QPainter sprites(&pixmap);
      sprites.setRenderHint(QPainter::Antialiasing);
      PaintCircle(sprites, circle, QPointF(half, half), std::get<0>(look) / double(kSpriteSteps), view.Style);
      sprites.end();
      sprite = m_sprites.emplace(look, std::move(pixmap)).first;
    }
    // The centre is rounded to a whole pixel, so a sprite can sit up to half a pixel from the
    // exact place.
    painter.drawPixmap(
        QPoint(static_cast<int>(std::lround(centre.X)) - half, static_cast<int>(std::lround(centre.Y)) - half),
        sprite->second);
  }
}

}  // namespace standin
