// SPDX-License-Identifier: GPL-3.0-or-later
// The hunt's memory beside the station cache: every DF report with its time,
// grouped by frequency. A station's earlier reports stay as its trail instead
// of being replaced, and a fix uses only the reports inside the window.
#pragma once

#include <cstddef>
#include <cstdint>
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
// The longest window the user may choose: a week.
inline constexpr int kMaxDfWindowMinutes = 7 * 24 * 60;

// A report left out of the fix, and why.
struct TDfRejected {
  TDfReport Report;
  std::string Reason;
};

struct TDfGroup {
  std::string Frequency;        // "" gathers the reports that name no frequency
  std::uint64_t LastAdded = 0;  // the store's count of reports when this group took its latest
  // In arrival order; at kMaxReports the oldest goes as the next comes.
  std::deque<TDfReport> Reports;
  std::deque<TDfRejected> Rejected;
  // Each hunter's place in the order the hunt first heard it, which picks its
  // colour: a hunter who joins later takes the next, and nobody's changes.
  std::map<std::string, std::size_t, std::less<>> Hunters;
};

// What a fix made from a group's window rests on: the number of usable
// reports inside it and the sum of their times, which a report entering or
// leaving changes, and the first time after which one will enter or leave.
struct TDfWindowSummary {
  std::size_t Count = 0;
  double TimeSum = 0.0;
  aprs::TDateTime NextChange = 0.0;  // 0: none will
  bool operator==(const TDfWindowSummary&) const = default;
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
  TDfWindowSummary WindowSummary(std::string_view frequency, aprs::TDateTime now) const;

  // The group's usable reports stamped after `now`: they wait outside the
  // window until the clock reaches them, each with the reason.
  std::vector<TDfRejected> Ahead(std::string_view frequency, aprs::TDateTime now) const;

  // One station's reports in the window, oldest first: its trail.
  std::vector<TDfReport> Trail(std::string_view frequency, std::string_view station, aprs::TDateTime now) const;

  // Forgets every group with no report, usable or not, that the longest
  // window ending at `now` could still hold (nor any after it): reports that
  // no window brings back. Their frequencies.
  std::vector<std::string> Prune(aprs::TDateTime now);
  // Groups let go to stay within kMaxGroups.
  std::size_t GroupsLetGo() const { return m_groupsLetGo; }

  // Reports kept per group at most; the oldest go first.
  static constexpr std::size_t kMaxReports = 5000;
  // Groups kept at most: a made-up frequency in every report must not grow
  // the hunt without end. The group that took a report longest ago goes first.
  static constexpr std::size_t kMaxGroups = 100;

 private:
  // A new group for `frequency`, letting go the one that took a report
  // longest ago when the store is full.
  TDfGroup& NewGroup(const std::string& frequency);

  int m_windowMinutes;
  std::uint64_t m_added = 0;
  std::size_t m_groupsLetGo = 0;
  std::map<std::string, TDfGroup, std::less<>> m_groups;
};

}  // namespace tarvik
