// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/CirclesRun.h"

#include <algorithm>
#include <iterator>

#include "aprs/APRSParser.h"
#include "aprs/FeedLine.h"
#include "stations/CircleCollector.h"
#include "stations/Intake.h"
#include "stations/df/DfExport.h"
#include "stations/df/DfFix.h"
#include "stations/reach/Coverage.h"
#include "text/Units.h"
#include "tools/tarvik-circles/OwnMapCircles.h"

namespace tarvik::circles {

namespace {

constexpr std::string_view kKmlDocumentName = "Tarvik circles";
constexpr std::string_view kDfKmlDocumentName = "Tarvik DF fixes";

}  // namespace

// A count of 1 gives "1 circle"; every other count takes the plural.
std::string TooSmallNote(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " circle" : " circles") +
         " left out as too small for the map of --bounds (2% of its height across or less)";
}

// m_options is a reference, so the Options must outlive the run; the DF store is built with the
// --window minutes.
TCirclesRun::TCirclesRun(const Options& options) : m_options(options), m_df(options.Window) {
  // The cache expires by the --max-age minutes, which Finish also applies to the measured reach.
  m_cache.MaxAge = options.MaxAge;
}

void TCirclesRun::Line(std::string_view line) {
  // Only one carriage return is removed, that of a CRLF line read in binary mode.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (aprs::IsSkippedFeedLine(line)) return;
  auto packet = aprs::ParsePacket(line);
  if (!packet) return;
  // A beam report via the Internet carries no PHG or DFS, so the cache would
  // turn it away; the hunt wants it all the same.
  if (m_options.DfFix) m_df.Add(*packet);
  if (!AcceptPacket(*packet)) return;
  // Learn must come before Update, which takes the packet by move.
  m_reach.Learn(*packet, m_options.MyCall);
  m_cache.Update(std::move(packet));
}

std::string TCirclesRun::FinishDf() {
  const aprs::TDateTime now = aprs::NowUtc();
  std::vector<TDfFix> fixes;
  for (const std::string& frequency : m_df.Frequencies()) {
    // Notes start with the group's name: a frequency F gives "F MHz: ", reports without one "no
    // frequency: ".
    std::string name = frequency.empty() ? "no frequency" : frequency + " MHz";
    name += ": ";
    if (const TDfGroup* group = m_df.Group(frequency)) {
      // Rejected reports are noted for every group, even one with no report left in the window.
      for (const TDfRejected& r : group->Rejected) m_notes.push_back(name + r.Report.Station + ": " + r.Reason);
    }
    const std::vector<TDfReport> reports = m_df.InWindow(frequency, now);
    // A frequency with no report in the window gives no entry at all.
    if (reports.empty()) continue;
    TDfFix fix = ComputeDfFix(reports, frequency);
    // Warnings are noted only when no fix came out; the result is written either way.
    if (!fix.HasFix) {
      for (const std::string& w : fix.Warnings) m_notes.push_back(name + w);
    }
    fixes.push_back(std::move(fix));
  }
  return m_options.Mode == OutputMode::Kml ? DfFixesToKml(fixes, kDfKmlDocumentName) : DfFixesToGeoJson(fixes);
}

void TCirclesRun::NoteTooSmall(const std::vector<TGeoBounds>& parts, const std::vector<TCoverageRow>& rows,
                               std::size_t drawn) {
  const TPlaceFilter inBounds = [&parts](double latitude, double longitude) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const TGeoBounds& part) { return part.Contains(latitude, longitude); });
  };
  // CirclesOnOwnMaps applies no size test, so this counts every circle placed within the parts; 12
  // there against 9 drawn notes 3 left out.
  std::size_t all = CirclesOnOwnMaps(m_cache, m_options.Choice, m_options.FullSize, inBounds).size();
  if (m_options.Reach) all += ReachCirclesOnOwnMaps(m_cache, rows, inBounds).size();
  if (all > drawn) m_notes.push_back(TooSmallNote(all - drawn));
}

std::string TCirclesRun::Finish() {
  if (m_options.DfFix) return FinishDf();
  // One cutoff for both, so the cache and the measured reach forget the same span.
  const aprs::TDateTime cutOff = aprs::NowUtc() - m_cache.MaxAge / units::kMinutesPerDay;
  m_cache.Purge(cutOff);
  m_reach.Expire(cutOff);

  // The rows are built after the purge from what is still fresh; --report needs nothing more.
  const std::vector<TCoverageRow> rows = CoverageRows(m_cache, m_reach, cutOff);
  if (m_options.Mode == OutputMode::Report) return CoverageReport(rows);

  std::vector<TExportCircle> circles;
  const auto append = [&circles](std::vector<TExportCircle> more) {
    circles.insert(circles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  };
  if (!m_options.Bounds) {
    // No map, so no circle is too small for it: every circle is written.
    const TPlaceFilter everywhere = [](double, double) { return true; };
    append(CirclesOnOwnMaps(m_cache, m_options.Choice, m_options.FullSize, everywhere));
    if (m_options.Reach) append(ReachCirclesOnOwnMaps(m_cache, rows, everywhere));
  } else {
    // A box crossing the 180th meridian is collected as its separate parts.
    const std::vector<TGeoBounds> parts = SplitAtAntimeridian(*m_options.Bounds);
    for (const TGeoBounds& part : parts) append(CollectCircles(m_cache, part, m_options.Choice, m_options.FullSize));
    if (m_options.Reach) {
      for (const TGeoBounds& part : parts) append(CollectReachCircles(m_cache, rows, part));
    }
    NoteTooSmall(parts, rows, circles.size());
  }
  // KML for --kml, GeoJSON otherwise.
  return m_options.Mode == OutputMode::Kml ? CirclesToKml(circles, kKmlDocumentName) : CirclesToGeoJson(circles);
}

}  // namespace tarvik::circles
