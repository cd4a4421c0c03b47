// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/StandInMap.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "text/Text.h"

namespace standin {

std::string TraceArg(float value) { return text::FormatReal(value); }
std::string TraceArg(double value) { return text::FormatReal(value); }
std::string TraceArg(std::int32_t value) { return std::to_string(value); }

// For example, TraceLine("SetPenWidth", {"2"}) gives "SetPenWidth 2"; with no arguments the line
// is just the name.
std::string TraceLine(std::string_view operation, std::initializer_list<std::string> arguments) {
  std::string line(operation);
  for (const std::string& argument : arguments) {
    line += ' ';
    line += argument;
  }
  return line;
}

TStandInMap::TStandInMap(TMapRect bounds, std::string tracePath)
    : m_bounds(bounds), m_tracePath(std::move(tracePath)) {}

// The trace opens lazily on the first traced call, so it may never have been opened.
TStandInMap::~TStandInMap() {
  if (m_trace) std::fclose(m_trace);
}

// The host interface passes arguments by reference; they are only read here.
void TStandInMap::SetPenWidth(std::int16_t& width) {
  m_penWidth = width;
  Trace(TraceLine("SetPenWidth", {TraceArg(std::int32_t{width})}));
}

void TStandInMap::SetFillMode(std::int16_t& mode) {
  m_fillMode = mode;
  Trace(TraceLine("SetFillMode", {TraceArg(std::int32_t{mode})}));
}

void TStandInMap::SetFillColor(std::int32_t& color) {
  m_fillColor = color;
  Trace(TraceLine("SetFillColor", {TraceArg(color)}));
}

void TStandInMap::DrawCircle(float& x, float& y, float& radius, std::int32_t& color, float& startAngle,
                             double& endAngle, float& aspect) {
  // The circle keeps the pen and fill set by the latest Set calls; the angles and aspect are
  // traced but not stored.
  m_circles.Add({x, y, radius, color, m_penWidth, m_fillMode, m_fillColor});
  Trace(TraceLine("DrawCircle", {TraceArg(x), TraceArg(y), TraceArg(radius), TraceArg(color), TraceArg(startAngle),
                                 TraceArg(endAngle), TraceArg(aspect)}));
  Changed();
}

void TStandInMap::DrawOverlay(const std::vector<host::TOverlayShape>& shapes) {
  // With 19,000 shapes held and 2,000 arriving, the 5,000 oldest (a quarter of the limit) go,
  // which leaves 16,000.
  if (m_overlay.size() + shapes.size() > kMaxOverlayShapes)
    m_overlay.erase(m_overlay.begin(),
                    m_overlay.begin() + static_cast<std::ptrdiff_t>(std::min(m_overlay.size(), kMaxOverlayShapes / 4)));
  m_overlay.insert(m_overlay.end(), shapes.begin(), shapes.end());
  Trace(TraceLine("DrawOverlay", {TraceArg(static_cast<std::int32_t>(shapes.size()))}));
  Changed();
}

void TStandInMap::Redraw() {
  m_circles.Clear();
  m_overlay.clear();
  // The host's name for the operation, RedrawMap, is what appears in the trace.
  Trace("RedrawMap");
  Changed();
}

void TStandInMap::SetBounds(TMapRect bounds) {
  // Unlike MoveView, this keeps the drawn circles and shapes and writes no trace line.
  m_bounds = bounds;
  if (OnViewMoved) OnViewMoved(m_bounds);
  Changed();
}

void TStandInMap::MoveView(TMapRect bounds) {
  m_bounds = bounds;
  m_circles.Clear();
  m_overlay.clear();
  Trace(TraceLine("MapView",
                  {TraceArg(bounds.Left), TraceArg(bounds.Top), TraceArg(bounds.Width), TraceArg(bounds.Height)}));
  if (OnViewMoved) OnViewMoved(m_bounds);
  Changed();
}

void TStandInMap::Changed() {
  if (OnChanged) OnChanged();
}

void TStandInMap::Trace(const std::string& line) {
  // Once writing has failed, tracing stops for the rest of the map's life; the path is not
  // retried.
  if (m_tracePath.empty() || !m_traceError.empty()) return;
  if (!m_trace) {
    // Opened for appending, so traces of earlier runs are kept, and in binary mode, so lines end
    // in a bare newline.
    m_trace = std::fopen(m_tracePath.c_str(), "ab");
    if (!m_trace) {
      // Drawing goes on without the trace; the host window shows why.
      m_traceError = "cannot write trace " + m_tracePath + ": " + std::strerror(errno);
      return;
    }
  }
  // Flushed per line, so a reader sees every call as soon as it is made.
  if (std::fprintf(m_trace, "%s\n", line.c_str()) < 0 || std::fflush(m_trace) != 0)
    m_traceError = "cannot write trace " + m_tracePath;
}

}  // namespace standin
