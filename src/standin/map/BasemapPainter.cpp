// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/BasemapPainter.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace standin {

namespace {

// Only the four side neighbours, not the diagonals: each name costs four halo draws and one more
// for the name itself.
const std::array<QPointF, 4> kHaloOffsets{QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)};
constexpr double kCoastWidth = 1.0;
constexpr double kBorderWidth = 0.8;
constexpr double kLakeShoreWidth = 0.6;
constexpr double kRiverWidth = 0.9;
constexpr double kRegionWidth = 0.6;
constexpr double kRegionDash = 4;
// Names by size: a city of a million or more, of 100,000 or more, and the rest.
constexpr std::array<std::uint32_t, 2> kSizeSteps{1000000, 100000};
constexpr std::array<double, 3> kNamePoints{9.5, 8.5, 7.5};
constexpr qsizetype kMostNamesKept = 20000;  // laid-out names; a long tour of the map starts afresh

// The window in world coordinates, and a shift of whole worlds to draw a copy at.
struct TWindowInWorld {
  // The window's bounds stay fixed for every copy; only Shift changes from copy to copy.
  double MinX, MinY, MaxX, MaxY;
  double Shift = 0;
  // The shift moves the piece's box east or west by whole worlds but never its y, since copies
  // repeat only sideways; for example, a piece from x 0.95 to 1.02 seen with shift -1 spans -0.05
  // to 0.02 and so reaches a window starting at 0.
  bool Sees(const TBasemapPiece& piece) const {
    return piece.MaxX + Shift >= MinX && piece.MinX + Shift <= MaxX && piece.MaxY >= MinY && piece.MinY <= MaxY;
  }
};

// Decodes one part into `points` and projects it into `polygon`, both buffers owned by the caller
// and reused from part to part, so a layer draw does not allocate once per part.
void AddPart(const TBasemapLayer& layer, std::uint32_t part, const TMercatorView& view, double shift,
             std::vector<TBasemapPoint>& points, QPolygonF& polygon) {
  layer.PartPoints(part, points);
  polygon.clear();
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TBasemapPoint& point : points) {
    const TPixel pixel = view.WorldToPixel({point.X + shift, point.Y});
    polygon.append(QPointF(pixel.X, pixel.Y));
  }
}

// Land cells meet edge to edge: without antialiasing no seam shows between
// them. Lakes are whole, one a piece, and drawn with a shore.
void PaintFilled(QPainter& painter, const TBasemapLayer& layer, const TMercatorView& view, const TWindowInWorld& window,
                 const QColor& fill, const QPen& shore) {
  // The pen decides: land passes Qt::NoPen and stays aliased, while lakes pass a shore pen and get
  // smooth edges.
  painter.setRenderHint(QPainter::Antialiasing, shore.style() != Qt::NoPen);
  painter.setPen(shore);
  painter.setBrush(fill);
  std::vector<TBasemapPoint> points;
  QPolygonF polygon;
  for (const TBasemapPiece& piece : layer.Pieces) {
    if (!window.Sees(piece)) continue;
    QPainterPath path;
    // All parts of a piece go into one path and each is closed as its own ring, so a ring inside
    // another is left unfilled.
    path.setFillRule(Qt::OddEvenFill);
    for (std::uint32_t part = piece.FirstPart; part < piece.FirstPart + piece.PartCount; ++part) {
      AddPart(layer, part, view, window.Shift, points, polygon);
      path.addPolygon(polygon);
      path.closeSubpath();
    }
    painter.drawPath(path);
  }
  painter.setBrush(Qt::NoBrush);
}

void PaintLines(QPainter& painter, const TBasemapLayer& layer, const TMercatorView& view, const TWindowInWorld& window,
                const QPen& pen) {
  // Lines are always smoothed, unlike filled land.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(pen);
  std::vector<TBasemapPoint> points;
  QPolygonF polygon;
  for (const TBasemapPiece& piece : layer.Pieces) {
    if (!window.Sees(piece)) continue;
    for (std::uint32_t part = piece.FirstPart; part < piece.FirstPart + piece.PartCount; ++part) {
      AddPart(layer, part, view, window.Shift, points, polygon);
      painter.drawPolyline(polygon);
    }
  }
}

// Calls `paint` for every copy of the world the window reaches, west to east
// (a world view holds several); lines that cross the 180th meridian run on
// east of the first copy.
void ForEachCopy(QPainter& painter, const TMercatorView& view,
                 const std::function<void(const TWindowInWorld&)>& paint) {
  // The window's corners in world coordinates, where a whole world is one unit wide, so copy n
  // sits at a shift of n.
  const TWorldPoint topLeft = view.ToWorld({0, 0});
  const TWorldPoint bottomRight = view.ToWorld({double(view.PixelWidth()), double(view.PixelHeight())});
  TWindowInWorld window{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  // Saved once around every copy, so the pens, brushes and hints each paint sets do not reach the
  // caller.
  painter.save();
  // The extra copy to the west catches lines that leave it past 180 E into the window; for
  // example, a window from x 0.2 to 0.6 gets copies -1 and 0, and one from 1.9 to 2.3 gets copies
  // 0, 1 and 2.
  for (double copy = std::floor(topLeft.X) - 1; copy <= std::floor(bottomRight.X); ++copy) {
    window.Shift = copy;
    paint(window);
  }
  painter.restore();
}

// For example, a population of 250,000 is under the first step but not under the second, so the
// step is 1; 5,000 gives 2, and 2,000,000 gives 0.
std::size_t SizeStep(std::uint32_t population) {
  std::size_t step = 0;
  while (step < kSizeSteps.size() && population < kSizeSteps[step]) ++step;
  return step;
}

}  // namespace

// Land goes down first, then borders, then the coast, so where a border meets the sea the
// coastline lies on top.
void PaintBasemap(QPainter& painter, const TBasemap& basemap, const TMercatorView& view, const TMapStyle& look) {
  const TBasemapLevel* level = basemap.LevelFor(view.WorldPixels());
  if (!level) return;
  const QPen coast(look.Coast, kCoastWidth);
  const QPen border(look.Border, kBorderWidth);
  ForEachCopy(painter, view, [&](const TWindowInWorld& window) {
    PaintFilled(painter, level->Layer(TBasemapLayerKind::Land), view, window, look.Land, Qt::NoPen);
    PaintLines(painter, level->Layer(TBasemapLayerKind::Borders), view, window, border);
    PaintLines(painter, level->Layer(TBasemapLayerKind::Coast), view, window, coast);
  });
}

// Region lines come first so a lake covers them where they cross it, and rivers come last so they
// run over lakes.
void PaintMapDetail(QPainter& painter, const TBasemap& detail, const TMercatorView& view, const TMapStyle& look) {
  const TBasemapLevel* level = detail.LevelFor(view.WorldPixels());
  if (!level) return;
  const QPen shore(look.Coast, kLakeShoreWidth);
  const QPen river(look.River, kRiverWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen region(look.Region, kRegionWidth, Qt::CustomDashLine);
  // The dash runs four pen widths, then a gap of two.
  region.setDashPattern({kRegionDash, kRegionDash / 2});
  ForEachCopy(painter, view, [&](const TWindowInWorld& window) {
    PaintLines(painter, level->Layer(TMapDetailLayerKind::Regions), view, window, region);
    PaintFilled(painter, level->Layer(TMapDetailLayerKind::Lakes), view, window, look.Lake, shore);
    PaintLines(painter, level->Layer(TMapDetailLayerKind::Rivers), view, window, river);
  });
}

void PaintPlaceNames(QPainter& painter, const TPlaces& places, const TMercatorView& view, const TLabelBox& room,
                     TPlaceNameCache& cache, const TDeclutter* stations, const TMapStyle& look) {
  // Each size step gets its own copy of the painter's current font; only the largest places are
  // bold.
  std::array<QFont, kNamePoints.size()> fonts;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    fonts[i] = painter.font();
    fonts[i].setPointSizeF(kNamePoints[i]);
    fonts[i].setBold(i == 0);
  }
  const qreal ratio = painter.device()->devicePixelRatioF();
  // Layouts made for another pixel ratio would be drawn at the wrong scale, so the cache is
  // emptied whole; past the limit it is emptied whole too, not trimmed.
  if (cache.Ratio != ratio || cache.Texts.size() > kMostNamesKept) cache = {{}, ratio};
  const auto laidOut = [&](const TPlace& place) -> const QStaticText& {
    // The key is the place's position in places.Items, so `place` must be an element of that
    // vector, and keys only mean the same place while the same TPlaces is used.
    const auto index = static_cast<std::uint32_t>(&place - places.Items.data());
    auto found = cache.Texts.find(index);
    if (found == cache.Texts.end()) {
      const std::string_view name = places.Name(place);
      QStaticText text(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
      text.setTextFormat(Qt::PlainText);
      // The font is fixed into the layout here, so the cached text keeps the size step of the
      // place it was made for.
      text.prepare(QTransform(), fonts[SizeStep(place.Population)]);
      found = cache.Texts.insert(index, text);
    }
    return *found;
  };
  // PickPlaces measures the same cached layouts that are drawn below, so the boxes it keeps clear
  // match the drawn names; the name it passes is not needed.
  const auto measure = [&](const TPlace& place, std::string_view) {
    const QSizeF size = laidOut(place).size();
    return TLabelSize{size.width(), size.height()};
  };
  const std::vector<TPlaceLabel> labels = PickPlaces(places, view, measure, room, stations);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const TPlaceLabel& label : labels) {
    const TPlace& place = places.Items[label.Place];
    const std::size_t step = SizeStep(place.Population);
    // The dot shrinks by half a pixel per size step, so the smallest places get a dot one pixel
    // smaller in radius than the largest.
    const double radius = kPlaceDotRadius - static_cast<double>(step) * 0.5;
    painter.setPen(QPen(look.PlaceHalo, 1));
    painter.setBrush(look.PlaceName);
    painter.drawEllipse(QPointF(label.At.X, label.At.Y), radius, radius);
    painter.setFont(fonts[step]);
    const QStaticText& text = laidOut(place);
    // The name is centred vertically on the place's point and starts where the picker placed its
    // left edge.
    const QPointF topLeft(label.NameLeft, label.At.Y - text.size().height() / 2);
    // A halo of the ground's tone keeps the name readable over lines and water: the name in
    // the halo's colour a pixel off each way (cached glyphs, unlike a stroked outline).
    painter.setPen(look.PlaceHalo);
    for (const QPointF& off : kHaloOffsets) painter.drawStaticText(topLeft + off, text);
    painter.setPen(look.PlaceName);
    painter.drawStaticText(topLeft, text);
  }
  painter.restore();
}

}  // namespace standin
