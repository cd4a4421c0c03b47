// SPDX-License-Identifier: GPL-3.0-or-later
// The stations heard: of a crowd one symbol per few pixels, those at one spot
// fanned out round it when zoomed in, a mobile's track behind it, then the
// labels (callsign, and a weather station's weather), none over an icon or
// another label. It finds the station drawn under a pixel, for a click.
#pragma once

#include <QHash>
#include <QPointF>
#include <QStaticText>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "standin/base/WeatherUnits.h"
#include "standin/map/Declutter.h"
#include "standin/map/MapStations.h"
#include "standin/map/StationSymbols.h"
#include "standin/mapwindow/layers/MapLayer.h"

namespace standin {

// What the stations layer draws from: the stations on the map, which of them
// the filters show, their names, and the clock.
class TStationSource {
 public:
  TStationSource() = default;
  TStationSource(const TStationSource&) = delete;
  TStationSource& operator=(const TStationSource&) = delete;
  virtual ~TStationSource() = default;

  virtual const TMapStations& Stations() const = 0;
  // Whether any filter is on: when none is, every station shows and the clock is not read.
  virtual bool Filtering() const = 0;
  // Whether the filters let the station at `index` show, `now` on the clock.
  virtual bool Shown(std::uint32_t index, double now) const = 0;
  // Its callsign, or an object's name; empty for none.
  virtual std::string_view NameAt(std::size_t index) const = 0;
  virtual const TWeatherUnits& WeatherUnits() const = 0;
  // Seconds on a steady clock, as the stations' times are.
  virtual double Now() const = 0;
};

class TStationsLayer final : public TMapLayer {
 public:
  static constexpr double kPickPixels = 10.0;  // a click's reach

  explicit TStationsLayer(const TStationSource& source) : m_source(source) {}
  void Paint(QPainter& painter, const TLayerView& view) override;

  // The index of the station the last frame drew nearest `pixel` within a
  // click's reach, else the stations' Size().
  std::size_t StationNear(QPointF pixel, const TMercatorView& view) const;
  // A station's label is laid out again (it was heard, or left).
  void ForgetLabel(std::size_t index) { m_labels.remove(static_cast<std::uint32_t>(index)); }
  void ForgetLabels() { m_labels.clear(); }
  // The boxes of the icons and labels the last frame drew, which place names keep clear of.
  const TDeclutter& Taken() const { return m_taken; }

 private:
  struct TDrawnStation {
    std::uint32_t Index = 0;
    TPixel At;             // where its icon goes
    TPixel Spot;           // its place on the map
    double Copy = 0;       // the world copy it is drawn on, in world widths
    std::int64_t Key = 0;  // its place to the pixel, to find stations at one spot
  };
  // The stations a frame draws, spread apart where several share one spot.
  void Gather(const TLayerView& view);
  void FanOut();
  // Where a station is drawn: at its place, or fanned out from a crowd at one spot.
  TPixel DrawnAt(std::uint32_t index, TWorldPoint world, const TMercatorView& view) const;
  void PaintIcons(QPainter& painter, const TLayerView& view, TDeclutter& placed);
  void PaintLabels(QPainter& painter, TDeclutter& placed, const TMapStyle& look);
  // A mobile's track on the world copy `copy`, `now` on the clock.
  static void PaintTrack(QPainter& painter, const TLayerView& view, std::span<const TTrackPoint> track, double copy,
                         double now);
  QString LabelText(std::size_t index, const TMapStation& station) const;

  const TStationSource& m_source;
  TSymbolPainter m_symbols;
  qreal m_symbolsRatio = 1.0;                  // the device pixel ratio the icons are drawn for
  QHash<std::uint32_t, QStaticText> m_labels;  // by station index; dropped when the station is heard
  std::vector<TDrawnStation> m_drawn;          // the last frame's, in drawing order
  TDeclutter m_taken{0, 0};                    // the last frame's icons and labels
  QHash<std::uint32_t, TPixel> m_fanned;       // offsets of the last frame's fanned-out icons
};

}  // namespace standin
