// SPDX-License-Identifier: GPL-3.0-or-later
// Text on a host map that draws only lines: each character a few strokes,
// drawn as open lines over a wider light underlay so that it reads over land,
// sea and the hunt's own colours. The label tells a hunter at a glance what
// the picture is worth ("NO FIX", "STALE") and where to drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stations/df/DfOverlay.h"

namespace tarvik {

// Upper case letters, digits, blank and . : - / ° have strokes; any other
// character leaves a blank. Lowercase is drawn as upper case.
// `lines` from the top down, their top left corner at (leftLon, topLat), each
// `lineHeightDeg` degrees of latitude high; characters are as wide on the
// map as they are high at that latitude.
std::vector<TDfShape> DfLabelShapes(const std::vector<std::string>& lines, double leftLon, double topLat,
                                    double lineHeightDeg);

// Strokes of one character on a grid 4 wide and 6 high, y up; empty for a blank.
std::vector<std::vector<TLonLat>> DfGlyphStrokes(char32_t c);

}  // namespace tarvik
