// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/mapwindow/layers/StationsLayer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>

#include "aprs/APRSParser.h"
#include "geo/Geodesy.h"
#include "standin/map/TrackStyle.h"
#include "standin/map/WeatherLabel.h"
#include "standin/mapwindow/layers/MapStyle.h"

namespace standin {

namespace {

constexpr double kStationMargin = 40;  // pixels beyond the window where a symbol may still show
constexpr int kSymbolCell = 10;        // one symbol per cell of this many pixels
constexpr int kMaxLabels = 400;        // more labels than this no one reads
constexpr std::size_t kAsciiCount = 128;
// Laid-out labels kept for the next frames, each with its glyphs: a few frames' worth.
constexpr qsizetype kMaxCachedLabels = qsizetype{4} * kMaxLabels;
constexpr double kIconInset = 1.0;              // icons keep this clear of their box's edge
constexpr double kFanOutPixelsPerMinute = 4.0;  // stations at one spot fan out from a degree in 240 pixels
constexpr double kFanGap = 2.0;                 // pixels between fanned-out icons
constexpr double kFanReach = 120.0;             // pixels from its place a fanned-out icon may lie

}  // namespace

QString TStationsLayer::LabelText(std::size_t index, const TMapStation& station) const {
  const std::string_view name = m_source.NameAt(index);
  QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  if (!station.Weather || !m_source.WeatherUnits().Show) return text;
  const std::string weather = WeatherLabelText(*station.Weather, m_source.WeatherUnits());
  if (!weather.empty()) text += QStringLiteral(" ") + QString::fromStdString(weather);
  return text;
}

std::size_t TStationsLayer::StationNear(QPointF pixel, const TMercatorView& view) const {
  // Fanned-out icons lie away from their places: those are searched a ring further.
  const double reach = m_fanned.isEmpty() ? kPickPixels : kPickPixels + kFanReach;
  const TWorldPoint a = view.ToWorld({pixel.x() - reach, pixel.y() - reach});
  const TWorldPoint b = view.ToWorld({pixel.x() + reach, pixel.y() + reach});
  double nearest = kPickPixels * kPickPixels;
  const TMapStations& stations = m_source.Stations();
  std::size_t found = stations.Size();
  const double now = m_source.Filtering() ? m_source.Now() : 0.0;
  stations.ForEachIn(a.X, a.Y, b.X, b.Y, [&](std::uint32_t index, TWorldPoint world) {
    if (!m_source.Shown(index, now)) return;  // what is not drawn cannot be clicked
    const TPixel at = DrawnAt(index, world, view);
    const double distance = (at.X - pixel.x()) * (at.X - pixel.x()) + (at.Y - pixel.y()) * (at.Y - pixel.y());
    if (distance <= nearest) {
      nearest = distance;
      found = index;
    }
  });
  return found;
}

TPixel TStationsLayer::DrawnAt(std::uint32_t index, TWorldPoint world, const TMercatorView& view) const {
  TPixel at = view.WorldToPixel({view.NearestCopy(world.X), world.Y});
  if (const auto fanned = m_fanned.constFind(index); fanned != m_fanned.constEnd()) {
    at.X += fanned->X;
    at.Y += fanned->Y;
  }
  return at;
}

void TStationsLayer::Gather(const TLayerView& view) {
  // Only the grid cells in view, and of a crowd one symbol per few pixels: a
  // frame costs what the window can show, not what has been heard. Zoomed in
  // far enough, the stations on the very spot of a cell's first are kept too, to be fanned out.
  const TMercatorView& map = view.Map;
  const int width = view.Rect.width();
  const int height = view.Rect.height();
  const bool fanOut = map.PixelsPerMinuteX() >= kFanOutPixelsPerMinute;
  const TWorldPoint from = map.ToWorld({-kStationMargin, -kStationMargin});
  const TWorldPoint to = map.ToWorld({width + kStationMargin, height + kStationMargin});
  const int columns = width / kSymbolCell + 1;
  const int rows = height / kSymbolCell + 1;
  constexpr std::int64_t kFree = -1;
  std::vector<std::int64_t> taken(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kFree);
  m_drawn.clear();
  bool sameSpot = false;
  // A station filtered out takes no cell: the next in it shows instead.
  const double now = m_source.Filtering() ? m_source.Now() : 0.0;
  m_source.Stations().ForEachIn(from.X, from.Y, to.X, to.Y, [&](std::uint32_t index, TWorldPoint world) {
    const double copy = map.NearestCopy(world.X) - world.X;
    const TPixel at = map.WorldToPixel({world.X + copy, world.Y});
    if (at.X < -kStationMargin || at.Y < -kStationMargin || at.X > width + kStationMargin ||
        at.Y > height + kStationMargin)
      return;
    const std::int64_t key = (std::llround(at.Y + kStationMargin) << 32) + std::llround(at.X + kStationMargin);
    const int column = static_cast<int>(at.X) / kSymbolCell;
    const int row = static_cast<int>(at.Y) / kSymbolCell;
    if (column >= 0 && row >= 0 && column < columns && row < rows) {
      std::int64_t& first =
          taken[(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)) + static_cast<std::size_t>(column)];
      if (first != kFree && !(fanOut && first == key)) return;
      // Asked only of the stations that would be drawn: a crowd costs its cells.
      if (!m_source.Shown(index, now)) return;
      sameSpot = sameSpot || first == key;
      first = key;
    } else if (!m_source.Shown(index, now)) {
      return;
    }
    m_drawn.push_back({index, at, at, copy, key});
  });
  m_fanned.clear();
  if (sameSpot) FanOut();
}

void TStationsLayer::FanOut() {
  // Stations drawn on one pixel go round it on a ring, in the order they came.
  std::stable_sort(m_drawn.begin(), m_drawn.end(),
                   [](const TDrawnStation& a, const TDrawnStation& b) { return a.Key < b.Key; });
  const double step = m_symbols.Size() + kFanGap;
  for (auto first = m_drawn.begin(); first != m_drawn.end();) {
    const auto last =
        std::find_if(first, m_drawn.end(), [key = first->Key](const TDrawnStation& s) { return s.Key != key; });
    const auto count = static_cast<double>(last - first);
    if (count > 1) {
      const double radius = std::max(step, count * step / (2 * tarvik::kPi));
      double angle = -tarvik::kPi / 2;
      for (auto station = first; station != last; ++station, angle += 2 * tarvik::kPi / count) {
        const TPixel offset{radius * std::cos(angle), radius * std::sin(angle)};
        station->At = {station->Spot.X + offset.X, station->Spot.Y + offset.Y};
        m_fanned.insert(station->Index, offset);
      }
    }
    first = last;
  }
}

void TStationsLayer::PaintTrack(QPainter& painter, const TLayerView& layer, std::span<const TTrackPoint> track,
                                double copy, double now) {
  // Oldest first: each segment as old as its newer end, fading with it, with
  // an arrow the way the station went where the segment is long enough.
  for (std::size_t i = 1; i < track.size(); ++i) {
    const double age = now - track[i].Time;
    if (age > TMapStations::kTrackAgeSeconds) continue;
    const TMercatorView& view = layer.Map;
    const TPixel from = view.WorldToPixel({track[i - 1].World.X + copy, track[i - 1].World.Y});
    const TPixel to = view.WorldToPixel({track[i].World.X + copy, track[i].World.Y});
    const QColor colour = style::TrackColour(TrackOpacity(age, TMapStations::kTrackAgeSeconds), layer.Style);
    painter.setPen(QPen(colour, style::kTrackWidth));
    painter.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
    if (const auto arrow = TrackArrow(from, to, style::kTrackArrow)) {
      painter.setBrush(colour);
      const std::array<QPointF, 3> corners = {QPointF((*arrow)[0].X, (*arrow)[0].Y),
                                              QPointF((*arrow)[1].X, (*arrow)[1].Y),
                                              QPointF((*arrow)[2].X, (*arrow)[2].Y)};
      painter.drawPolygon(corners.data(), static_cast<int>(corners.size()));
    }
  }
  painter.setBrush(Qt::NoBrush);
}

void TStationsLayer::Paint(QPainter& painter, const TLayerView& view) {
  if (!qFuzzyCompare(m_symbolsRatio, painter.device()->devicePixelRatioF())) {
    m_symbolsRatio = painter.device()->devicePixelRatioF();
    m_symbols = TSymbolPainter(m_symbolsRatio);
  }
  Gather(view);
  // Icons first, none over another; then labels, none over an icon or a label.
  m_taken = TDeclutter(view.Rect.width(), view.Rect.height());
  PaintIcons(painter, view, m_taken);
  PaintLabels(painter, m_taken, view.Style);
}

void TStationsLayer::PaintIcons(QPainter& painter, const TLayerView& view, TDeclutter& placed) {
  const double half = m_symbols.Size() / 2.0;
  const double now = m_source.Now();
  const QPen leaderPen(view.Style.FanLeader, 1.0);
  std::size_t shown = 0;
  for (const TDrawnStation& drawn : m_drawn) {
    const TLabelBox box{drawn.At.X - half + kIconInset, drawn.At.Y - half + kIconInset, drawn.At.X + half - kIconInset,
                        drawn.At.Y + half - kIconInset};
    if (!placed.Free(box)) continue;
    placed.Add(box);
    m_drawn[shown++] = drawn;
    const TMapStation* const heard = m_source.Stations().At(drawn.Index);
    if (heard == nullptr) continue;  // the grid only holds placed stations, but never trust an index
    const TMapStation& station = *heard;
    if (station.History.Track().size() > 1 && aprs::IsMobileSymbol(station.SymbolTable, station.SymbolCode))
      PaintTrack(painter, view, station.History.Track(), drawn.Copy, now);
    if (drawn.At.X != drawn.Spot.X || drawn.At.Y != drawn.Spot.Y) {
      painter.setPen(leaderPen);
      painter.drawLine(QPointF(drawn.Spot.X, drawn.Spot.Y), QPointF(drawn.At.X, drawn.At.Y));
      painter.setBrush(view.Style.FanLeader);
      painter.drawEllipse(QPointF(drawn.Spot.X, drawn.Spot.Y), 2, 2);
    }
    painter.drawPixmap(QPointF(std::round(drawn.At.X - half), std::round(drawn.At.Y - half)),
                       m_symbols.Icon(station.SymbolTable, station.SymbolCode));
  }
  m_drawn.resize(shown);
}

void TStationsLayer::PaintLabels(QPainter& painter, TDeclutter& placed, const TMapStyle& look) {
  const double half = m_symbols.Size() / 2.0;
  const QFont font = style::LabelFont(painter.font());
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  // Callsigns are ASCII: their widths are summed from a table, not shaped per station.
  std::array<double, kAsciiCount> advance{};
  for (std::size_t c = 0; c < advance.size(); ++c) advance[c] = metrics.horizontalAdvance(QChar(char16_t(c)));
  const auto labelWidth = [&](std::size_t index, const TMapStation& station) {
    if (station.Weather && m_source.WeatherUnits().Show) return metrics.horizontalAdvance(LabelText(index, station));
    double sum = 0;
    for (const char c : m_source.NameAt(index))
      sum += static_cast<unsigned char>(c) < kAsciiCount ? advance[static_cast<unsigned char>(c)]
                                                         : metrics.averageCharWidth();
    return sum;
  };
  if (m_labels.size() > kMaxCachedLabels) m_labels.clear();
  painter.setPen(QPen(look.StationLabel));
  int labelCount = 0;
  for (const TDrawnStation& drawn : m_drawn) {
    if (labelCount >= kMaxLabels) break;
    const TMapStation* const station = m_source.Stations().At(drawn.Index);
    if (station == nullptr) continue;
    const double width = labelWidth(drawn.Index, *station);
    const double top = drawn.At.Y - metrics.ascent() / 2 - 1;
    const double bottom = drawn.At.Y + metrics.ascent() / 2 + 1;
    // Right of the icon, else left of it.
    const double right = drawn.At.X + half + 1;
    const double left = drawn.At.X - half - 1 - width;
    TLabelBox box{right, top, right + width, bottom};
    if (!placed.Place(box)) {
      box = {left, top, left + width, bottom};
      if (!placed.Place(box)) continue;
    }
    ++labelCount;
    // Laid out once per station and kept: a label is drawn in many frames.
    auto label = m_labels.find(drawn.Index);
    if (label == m_labels.end()) {
      QStaticText text(LabelText(drawn.Index, *station));
      text.setTextFormat(Qt::PlainText);
      text.prepare(QTransform(), font);
      label = m_labels.insert(drawn.Index, text);
    }
    painter.drawStaticText(QPointF(box.Left, drawn.At.Y - label->size().height() / 2), *label);
  }
}

}  // namespace standin
