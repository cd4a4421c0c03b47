// SPDX-License-Identifier: GPL-3.0-or-later
// An area of the host's map, as GetMapLeft, GetMapTop, GetMapWidth and
// GetMapHeight report it and the Map= setting keeps it.
#pragma once

namespace standin {

// The host map's bounds in minutes of arc; the height is negative
// (bottom = top + height).
struct TMapRect {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  bool operator==(const TMapRect&) const = default;
};

}  // namespace standin
