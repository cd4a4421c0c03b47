// SPDX-License-Identifier: GPL-3.0-or-later
// The circles tool's --coverage-json: who hears whom over days, from timed
// monitor lines or from a stored history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stations/reach/Network.h"

namespace tarvik::circles {

// One monitor line as the network builder wants it.
struct TCoverageLine {
  std::optional<std::int64_t> Time;  // nothing: the line carried no time
  std::string Tnc2;                  // the host's " Port=n <UI>" taken out
  bool OwnPort = false;              // heard on the own port
  bool HasPosition = false;          // the sender's own position
  double Latitude = 0.0;
  double Longitude = 0.0;
};

// What a monitor line, optionally led by "YYYY-MM-DDTHH:MM:SSZ" and a tab,
// tells the network builder; nothing for a blank line or a comment. A line
// that is no APRS packet still shows its path, with no position.
std::optional<TCoverageLine> CoverageLineOf(std::string_view text);

// The monitor lines of one run, held until the windows' end is known.
class TCoverageLines {
 public:
  void Add(std::string_view text);
  std::size_t Size() const { return m_lines.size(); }

  // The network of the lines held, the windows ending at `now`, else at the
  // latest time of a line, else at `clock`. A line without a time was
  // received with the timed line before it, or at the windows' end when none
  // came before. Lines are taken in receive-time order, those of one time in
  // the order read.
  TNetworkResult Network(std::optional<std::int64_t> now, std::int64_t clock, std::string_view myCall,
                         TReachWeighting weighting);

 private:
  std::vector<TCoverageLine> m_lines;
};

// The network of the history at `database` (a SQLite file, which must exist,
// or a "postgresql://" address), the windows ending at `now`, else at the
// newest packet stored. Throws THistoryError when it cannot be read.
TNetworkResult NetworkOfDatabase(const std::string& database, std::optional<std::int64_t> now, std::string_view myCall,
                                 TReachWeighting weighting);

}  // namespace tarvik::circles
