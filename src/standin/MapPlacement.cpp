// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/MapPlacement.h"

#include <algorithm>
#include <array>

#include "text/Text.h"

namespace standin {

namespace {

// The stored value has five numbers: x, y, width and height of the normal rectangle, then the
// maximized flag.
constexpr int kPlacementWords = 5;
constexpr int kMinMapWidth = 600;  // narrower, a map of a region shows too little
// A window is found again when at least this much of it shows on a screen: its title bar can be grabbed.
constexpr int kGrabWidth = 100;
constexpr int kGrabHeight = 40;
constexpr int kMinBesideWidth = 300;  // beside an open window a narrow map is better than one over it

}  // namespace

// Reads comma-separated parts, each trimmed and read by text::ToInt, and stops after the fifth, so
// text after a fifth comma is ignored. Fewer than five parts, or a part that does not read as a
// number, gives nothing. For example, "10,20,800,600,1" gives the rectangle at (10,20), 800 by
// 600, maximized. "10,20,0,600,0" gives nothing because its width is zero. Any nonzero fifth
// number means maximized.
std::optional<TMapPlacement> ParseMapPlacement(std::string_view text) {
  std::array<int, kPlacementWords> numbers{};
  std::size_t count = 0;
  while (count < numbers.size()) {
    const std::size_t comma = text.find(',');
    const auto number = text::ToInt(text::Trim(text.substr(0, comma)));
    if (!number) return std::nullopt;
    numbers[count++] = *number;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != numbers.size() || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return TMapPlacement{QRect(numbers[0], numbers[1], numbers[2], numbers[3]), numbers[4] != 0};
}

// Writes the five numbers in the order ParseMapPlacement reads them, with the flag as '1' or '0',
// so a placement of positive size reads back equal.
std::string FormatMapPlacement(const TMapPlacement& placement) {
  const QRect& r = placement.Normal;
  return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ',' + std::to_string(r.width()) + ',' +
         std::to_string(r.height()) + ',' + (placement.Maximized ? '1' : '0');
}

// With a width of 1920: 1920 - 640 - 8 = 1272, at least 600, so the map fits. With a width of 1200
// there are 552 pixels left, and it does not.
bool SideBySideFits(const QRect& available, int clientRoom) {
  return available.width() - clientRoom - kPlacementMargin >= kMinMapWidth;
}

// Each side's room is measured from the client's frame to the area's edge, less the margin.
// QRect::right() is left + width - 1. Example: the area spans 0 to 1919 and the client spans 1000
// to 1599, so the left room is 992 and the right room is 312. The left side wins and the map is
// (0, top, 992, height). A tie goes left. On the right, x = right + 1 - rightRoom puts the map's
// edge on the area's edge.
std::optional<QRect> BesideClient(const QRect& available, const QRect& client) {
  const int leftRoom = client.left() - kPlacementMargin - available.left();
  const int rightRoom = available.right() - client.right() - kPlacementMargin;
  if (std::max(leftRoom, rightRoom) < kMinBesideWidth) return std::nullopt;
  if (leftRoom >= rightRoom) return QRect(available.left(), available.top(), leftRoom, available.height());
  return QRect(available.right() + 1 - rightRoom, available.top(), rightRoom, available.height());
}

// The width is at least kMinMapWidth but never wider than the area. For area widths of 1920, 1000
// and 500 the results are 1272, 600 and 500.
QRect FirstMapPlacement(const QRect& available, int clientRoom) {
  const int width = std::max(kMinMapWidth, available.width() - clientRoom - kPlacementMargin);
  return {available.left(), available.top(), std::min(width, available.width()), available.height()};
}

QRect FrameInside(const QRect& frame, const QRect& available) {
  // The size is bounded first, so each clamp's upper limit is never below its lower one. For
  // example, a 400-wide frame at x 1800 in an area 1920 wide moves to x 1520.
  const QSize size = frame.size().boundedTo(available.size());
  const int left = std::clamp(frame.left(), available.left(), available.right() + 1 - size.width());
  const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - size.height());
  return {left, top, size.width(), size.height()};
}

// The margins between window and frame are measured where the window is now, then taken off the
// moved frame, so the window moves with its frame.
QRect WindowForFrame(const QRect& window, const QRect& frame, const QRect& available) {
  const QRect inside = FrameInside(frame, available);
  // The borders: the title bar above, the frame's edges on the other sides.
  const QMargins borders(window.left() - frame.left(), window.top() - frame.top(), frame.right() - window.right(),
                         frame.bottom() - window.bottom());
  return inside.marginsRemoved(borders);
}

// The minimum with the stored size means a window smaller than 100 by 40 must show whole on a
// screen in that dimension. When no screen passes, the rectangle goes to the primary area's
// top-left corner, no larger than that area.
QRect KeepOnScreens(const QRect& stored, const QList<QRect>& screens, const QRect& primary) {
  for (const QRect& screen : screens) {
    const QRect shown = stored.intersected(screen);
    if (shown.width() >= std::min(kGrabWidth, stored.width()) &&
        shown.height() >= std::min(kGrabHeight, stored.height()))
      return stored;
  }
  const QSize size = stored.size().boundedTo(primary.size());
  return {primary.topLeft(), size};
}

}  // namespace standin
