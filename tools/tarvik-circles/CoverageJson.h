// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom as JSON, for the circles tool's --coverage-json:
//
//   {"percentile": 90, "weighting": "stations_max",
//    "receivers": [{"call", "window_days", "lat", "lon", "claimed_km", "measured_km",
//                   "ci_low_km", "ci_high_km", "n_direct", "verdict"}, ...],
//    "edges": [{"from", "to", "count", "last_heard", "counts": {"1", "7", "30"}}, ...],
//    "hops": {"0": n, "1": n, ...}}
//
// One receiver entry a receiver and window of 1, 7 and 30 days, by call then
// window; an absent figure (no claim, too few stations for a reach or a
// bound, no position) is null. An edge's count is that of 30 days. Calls come
// from the air: their bytes are read as Latin-1, so the text is always UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "stations/reach/Network.h"

namespace tarvik::circles {

// "about_right", "too_much", "too_little", "no_phg", "too_few".
std::string_view VerdictName(TReachVerdict verdict);

// The JSON text of `network`, one line with its line feed.
std::string CoverageJson(const TNetworkResult& network);

}  // namespace tarvik::circles
