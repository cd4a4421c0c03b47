// SPDX-License-Identifier: GPL-3.0-or-later
// Who hears whom, read from the stored history: the packets of the longest
// window before `now`, in receive-time order, into a network builder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "history/HistoryRecord.h"
#include "history/HistoryStore.h"
#include "stations/reach/Network.h"

namespace tarvik {

// The heard line of a stored packet: its position counts only when it is
// the sender's own (not an object's or an item's). The views point into `record`.
THeardLine HeardLineOf(const THistoryRecord& record);

// Told the share read so far, 0 to 1; returning false stops the reading and
// gives the figures of what was read.
using TCoverageProgress = std::function<bool(double fraction)>;

// Where the own station is, when the user told (its reach needs it).
struct TOwnPosition {
  double Latitude = 0.0;
  double Longitude = 0.0;
};

// The network of the packets received in the longest window up to `now`.
// Throws THistoryError when the store cannot be read.
TNetworkResult NetworkOfHistory(THistoryStore& store, std::int64_t now, std::string_view myCall,
                                TReachWeighting weighting = TReachWeighting::StationsMax,
                                const TCoverageProgress& progress = {},
                                std::optional<TOwnPosition> myPosition = std::nullopt);

}  // namespace tarvik
