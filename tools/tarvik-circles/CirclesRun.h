// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the circles tool: monitor lines in, the station cache and the
// measured reach kept as the program keeps them, circles or the coverage
// table out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "aprs/APRSCache.h"
#include "stations/df/DfStore.h"
#include "stations/reach/Coverage.h"
#include "stations/reach/MeasuredReach.h"
#include "tools/tarvik-circles/CirclesOptions.h"

namespace tarvik::circles {

// The note for `count` circles left out as too small.
std::string TooSmallNote(std::size_t count);

class TCirclesRun {
 public:
  explicit TCirclesRun(const Options& options);

  // One monitor line, a trailing carriage return allowed. An accepted packet
  // teaches the measured reach and enters the cache; a DF report, accepted or
  // not, goes to the DF store.
  void Line(std::string_view line);

  // Expires what is older than the expiry age at the clock's time, then
  // writes the output the options ask for.
  std::string Finish();

  const aprs::TPacketCache& Cache() const { return m_cache; }

  // What Finish has to tell beside its output: the DF groups without a fix,
  // the circles too small for the map of the bounds.
  const std::vector<std::string>& Notes() const { return m_notes; }

 private:
  const Options& m_options;
  aprs::TPacketCache m_cache;
  TMeasuredReach m_reach;
  TDfStore m_df;
  std::vector<std::string> m_notes;

  std::string FinishDf();
  // Notes how many of the circles within the bounds' parts were not `drawn`.
  void NoteTooSmall(const std::vector<TGeoBounds>& parts, const std::vector<TCoverageRow>& rows, std::size_t drawn);
};

}  // namespace tarvik::circles
