// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in host's map: bounds from the settings, the circles and overlay
// shapes drawn since the last redraw, and an optional trace file with one line
// per map operation. It offers the overlay extension (host/OxbOverlay.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/OxbOverlay.h"
#include "host/Oxbel32_TLB.h"
#include "standin/base/MapRect.h"
#include "standin/map/DrawnCircles.h"

namespace standin {

class TStandInMap : public host::_clsOxbMap, public host::_clsOxbOverlay {
 public:
  // `tracePath` empty: no trace.
  TStandInMap(TMapRect bounds, std::string tracePath);
  ~TStandInMap() override;
  TStandInMap(const TStandInMap&) = delete;
  TStandInMap& operator=(const TStandInMap&) = delete;

  float GetMapLeft() override { return static_cast<float>(m_bounds.Left); }
  float GetMapTop() override { return static_cast<float>(m_bounds.Top); }
  float GetMapWidth() override { return static_cast<float>(m_bounds.Width); }
  float GetMapHeight() override { return static_cast<float>(m_bounds.Height); }
  void SetPenWidth(std::int16_t& width) override;
  void SetFillMode(std::int16_t& mode) override;
  void SetFillColor(std::int32_t& color) override;
  void DrawCircle(float& x, float& y, float& radius, std::int32_t& color, float& startAngle, double& endAngle,
                  float& aspect) override;
  // Keeps the shapes to paint over the circles. Traced as "DrawOverlay n"
  // with the number of shapes. Past kMaxOverlayShapes the oldest quarter goes.
  void DrawOverlay(const std::vector<host::TOverlayShape>& shapes) override;
  static constexpr std::size_t kMaxOverlayShapes = 20000;

  // The host's RedrawMap: the map is repainted and every circle and shape is gone.
  void Redraw();

  // Pan and zoom of a map window change what the Get calls report.
  void SetBounds(TMapRect bounds);
  // The map window moved or zoomed: new bounds, and the map repainted without
  // its circles, as the real host does. Traced as "MapView left top width height".
  void MoveView(TMapRect bounds);
  TMapRect Bounds() const { return m_bounds; }
  const std::vector<TDrawnCircle>& Circles() const { return m_circles.All(); }
  // Oldest first: each is painted over the ones before it.
  const std::vector<host::TOverlayShape>& Overlay() const { return m_overlay; }
  // Why the trace file cannot be written, or empty.
  const std::string& TraceError() const { return m_traceError; }

  // Called after every change, for a window that draws the map.
  std::function<void()> OnChanged;
  // Called when the bounds change, for a feed that follows the view.
  std::function<void(const TMapRect& bounds)> OnViewMoved;

 private:
  void Trace(const std::string& line);
  void Changed();

  TMapRect m_bounds;
  std::int16_t m_penWidth = 1;
  std::int16_t m_fillMode = 0;
  std::int32_t m_fillColor = 0;
  TDrawnCircles m_circles;
  std::vector<host::TOverlayShape> m_overlay;
  std::string m_tracePath;
  std::FILE* m_trace = nullptr;
  std::string m_traceError;
};

// One trace line: the operation's name and its arguments separated by single blanks,
// reals in shortest round-trip form (a float argument as a float).
std::string TraceLine(std::string_view operation, std::initializer_list<std::string> arguments);
std::string TraceArg(float value);
std::string TraceArg(double value);
std::string TraceArg(std::int32_t value);

}  // namespace standin
