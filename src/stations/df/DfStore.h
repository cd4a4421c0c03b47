// SPDX-License-Identifier: GPL-3.0-or-later
// The hunt's memory beside the station cache: every DF report with its time,
// grouped by frequency. A station's earlier reports stay as its trail instead
// of being replaced, and a fix uses only the reports inside the window.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "aprs/APRSData.h"
#include "stations/df/DfReport.h"

namespace tarvik {

inline constexpr int kDefaultDfWindowMinutes = 60;

// A report left out of the fix, and why.
struct TDfRejected {
  TDfReport Report;
  std::string Reason;
};

struct TDfGroup {
  std::string Frequency;  // "" gathers the reports that name no frequency
  // In arrival order; at kMaxReports the oldest goes as the next comes.
  std::deque<TDfReport> Reports;
  std::deque<TDfRejected> Rejected;
};

class TDfStore {
 public:
  explicit TDfStore(int windowMinutes = kDefaultDfWindowMinutes) : m_windowMinutes(windowMinutes) {}

  // The packet's DF report, if it has one, into its group: usable, or listed
  // with its reason. The group it went into; null for a packet without DF
  // data or an exact repeat of a report already kept (a second copy through
  // another digipeater would count one bearing twice).
  const TDfGroup* Add(const aprs::TAprsPacket& packet);
  const TDfGroup* Add(const TDfDecoded& decoded);

  // The window in minutes; 0 or less keeps the default.
  void SetWindow(int minutes) { m_windowMinutes = minutes > 0 ? minutes : kDefaultDfWindowMinutes; }
  int Window() const { return m_windowMinutes; }

  // "Clear hunt": the group's reports and rejections are forgotten.
  void Clear(std::string_view frequency);

  const TDfGroup* Group(std::string_view frequency) const;
  std::vector<std::string> Frequencies() const;

  // The group's usable reports with times inside the window that ends at
  // `now`: not older than the window and not later than `now`.
  std::vector<TDfReport> InWindow(std::string_view frequency, aprs::TDateTime now) const;
  // How many reports InWindow would give, and the sum of their times: what
  // tells whether a fix made from them is still up to date, without a copy.
  std::pair<std::size_t, double> WindowSummary(std::string_view frequency, aprs::TDateTime now) const;

  // One station's reports in the window, oldest first: its trail.
  std::vector<TDfReport> Trail(std::string_view frequency, std::string_view station, aprs::TDateTime now) const;

  // Reports kept per group at most; the oldest go first.
  static constexpr std::size_t kMaxReports = 5000;

 private:
  int m_windowMinutes;
  std::map<std::string, TDfGroup, std::less<>> m_groups;
};

}  // namespace tarvik
