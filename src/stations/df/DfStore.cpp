// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfStore.h"

#include <algorithm>
#include <cmath>

#include "text/Units.h"

namespace tarvik {

namespace {

bool SameReport(const TDfReport& a, const TDfReport& b) {
  return a.Kind == b.Kind && a.Station == b.Station && a.Time == b.Time && a.Lat == b.Lat && a.Lon == b.Lon &&
         a.Bearing == b.Bearing && a.Hits == b.Hits && a.RangeDigit == b.RangeDigit && a.Quality == b.Quality &&
         a.Strength == b.Strength;
}

bool Inside(const TDfReport& r, aprs::TDateTime now, int windowMinutes) {
  return r.Time <= now && r.Time >= now - windowMinutes / units::kMinutesPerDay;
}

}  // namespace

const TDfGroup* TDfStore::Add(const aprs::TAprsPacket& packet) { return Add(DecodeDfReport(packet)); }

const TDfGroup* TDfStore::Add(const TDfDecoded& decoded) {
  if (!decoded.Found) return nullptr;
  const std::string& frequency = decoded.Report.Frequency;
  const auto it = m_groups.find(frequency);
  TDfGroup& group = it == m_groups.end() ? NewGroup(frequency) : it->second;
  group.LastAdded = ++m_added;
  if (!decoded.Reason.empty()) {
    group.Rejected.push_back({decoded.Report, decoded.Reason});
    if (group.Rejected.size() > kMaxReports) group.Rejected.pop_front();
    return &group;
  }
  // Repeats arrive close together: look back over the latest few only.
  constexpr std::size_t kRepeatLookBack = 16;
  const std::size_t from = group.Reports.size() > kRepeatLookBack ? group.Reports.size() - kRepeatLookBack : 0;
  for (std::size_t i = from; i < group.Reports.size(); ++i)
    if (SameReport(group.Reports[i], decoded.Report)) return nullptr;
  group.Reports.push_back(decoded.Report);
  group.Hunters.try_emplace(decoded.Report.Station, group.Hunters.size());
  if (group.Reports.size() > kMaxReports) group.Reports.pop_front();
  return &group;
}

TDfGroup& TDfStore::NewGroup(const std::string& frequency) {
  if (m_groups.size() >= kMaxGroups) {
    const auto oldest = std::min_element(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
      return a.second.LastAdded < b.second.LastAdded;
    });
    m_groups.erase(oldest);
    ++m_groupsLetGo;
  }
  TDfGroup& group = m_groups[frequency];
  group.Frequency = frequency;
  return group;
}

std::vector<std::string> TDfStore::Prune(aprs::TDateTime now) {
  const aprs::TDateTime start = now - kMaxDfWindowMinutes / units::kMinutesPerDay;
  const auto current = [start](const TDfReport& r) { return r.Time >= start; };
  std::vector<std::string> gone;
  for (auto it = m_groups.begin(); it != m_groups.end();) {
    const TDfGroup& group = it->second;
    // The newest arrivals are the likeliest to be current: look from the back.
    const bool kept = std::any_of(group.Reports.rbegin(), group.Reports.rend(), current) ||
                      std::any_of(group.Rejected.rbegin(), group.Rejected.rend(),
                                  [&current](const TDfRejected& r) { return current(r.Report); });
    if (kept) {
      ++it;
      continue;
    }
    gone.push_back(it->first);
    it = m_groups.erase(it);
  }
  return gone;
}

void TDfStore::Clear(std::string_view frequency) {
  if (const auto it = m_groups.find(frequency); it != m_groups.end()) m_groups.erase(it);
}

const TDfGroup* TDfStore::Group(std::string_view frequency) const {
  const auto it = m_groups.find(frequency);
  return it == m_groups.end() ? nullptr : &it->second;
}

std::vector<std::string> TDfStore::Frequencies() const {
  std::vector<std::string> out;
  for (const auto& [frequency, group] : m_groups) out.push_back(frequency);
  return out;
}

std::vector<TDfReport> TDfStore::InWindow(std::string_view frequency, aprs::TDateTime now) const {
  std::vector<TDfReport> out;
  if (const TDfGroup* group = Group(frequency)) {
    out.reserve(group->Reports.size());
    for (const TDfReport& r : group->Reports)
      if (Inside(r, now, m_windowMinutes)) out.push_back(r);
  }
  return out;
}

TDfWindowSummary TDfStore::WindowSummary(std::string_view frequency, aprs::TDateTime now) const {
  TDfWindowSummary summary;
  const TDfGroup* group = Group(frequency);
  if (group == nullptr) return summary;
  const aprs::TDateTime length = m_windowMinutes / units::kMinutesPerDay;
  const auto changeAt = [&summary](aprs::TDateTime time) {
    if (summary.NextChange == 0.0 || time < summary.NextChange) summary.NextChange = time;
  };
  for (const TDfReport& r : group->Reports) {
    if (r.Time > now) {
      changeAt(r.Time);  // enters when the window reaches it
    } else if (Inside(r, now, m_windowMinutes)) {
      ++summary.Count;
      summary.TimeSum += r.Time;
      changeAt(r.Time + length);  // leaves then
    }
  }
  return summary;
}

std::vector<TDfRejected> TDfStore::Ahead(std::string_view frequency, aprs::TDateTime now) const {
  std::vector<TDfRejected> out;
  const TDfGroup* group = Group(frequency);
  if (group == nullptr) return out;
  for (const TDfReport& r : group->Reports) {
    if (r.Time <= now) continue;
    const auto seconds = std::llround((r.Time - now) * units::kSecondsPerDay);
    out.push_back({r, "stamped " + std::to_string(seconds) + " s ahead of the clock, until the clock reaches it"});
  }
  return out;
}

std::vector<TDfReport> TDfStore::Trail(std::string_view frequency, std::string_view station,
                                       aprs::TDateTime now) const {
  std::vector<TDfReport> out = InWindow(frequency, now);
  std::erase_if(out, [station](const TDfReport& r) { return r.Station != station; });
  std::stable_sort(out.begin(), out.end(), [](const TDfReport& a, const TDfReport& b) { return a.Time < b.Time; });
  return out;
}

}  // namespace tarvik
