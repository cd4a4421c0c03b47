// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map window sits on the desktop, and how that is kept in [Host]
// (kMapWindowKey, written with the rest of the view by ViewStateEntries):
//
//   MapWindow=x,y,width,height,maximized   ; the normal rectangle in pixels, 1 when maximized
//
// At first start the map opens beside the client's window already open, on
// its wider side; with none open, on the left part of the screen's available
// area, leaving the right part for the client's window to come.
#pragma once

#include <QList>
#include <QRect>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// Room left on the right for the client's window (its designed width and its frame).
inline constexpr int kClientWindowRoom = 640;
inline constexpr int kPlacementMargin = 8;

struct TMapPlacement {
  QRect Normal;
  bool Maximized = false;
  bool operator==(const TMapPlacement&) const = default;
};

// "x,y,width,height,maximized"; nothing when a number is missing or the size is not positive.
std::optional<TMapPlacement> ParseMapPlacement(std::string_view text);
std::string FormatMapPlacement(const TMapPlacement& placement);

// Whether `available` is wide enough for a usable map beside `clientRoom`.
bool SideBySideFits(const QRect& available, int clientRoom);
// The map's rectangle at first start beside `client`, the client's windows
// already open: on the wider side of them within `available`, as tall as the
// area; nothing when neither side leaves room for a map.
std::optional<QRect> BesideClient(const QRect& available, const QRect& client);
// The map's rectangle at first start within `available`: from its left edge,
// as wide as leaves `clientRoom` and a margin on the right, and as tall as the area.
QRect FirstMapPlacement(const QRect& available, int clientRoom);

// The frame `frame` (the window with the desktop's title bar and borders)
// moved to lie whole inside `available`, and cut to it where it is larger; a
// frame already inside is kept as it is.
QRect FrameInside(const QRect& frame, const QRect& available);
// The window's own rectangle that gives it the frame FrameInside finds, the
// frame's borders kept as they are: `window` lies inside `frame`.
QRect WindowForFrame(const QRect& window, const QRect& frame, const QRect& available);

// A stored rectangle that no screen of `screens` shows enough of to grab is
// moved onto `primary`, cut to fit it; one that a screen shows is kept as it is.
QRect KeepOnScreens(const QRect& stored, const QList<QRect>& screens, const QRect& primary);

}  // namespace standin
