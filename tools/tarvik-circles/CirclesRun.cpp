// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tarvik-circles/CirclesRun.h"

#include "aprs/APRSParser.h"
#include "aprs/FeedLine.h"
#include "stations/CircleCollector.h"
#include "stations/Coverage.h"
#include "stations/Intake.h"
#include "text/Units.h"

namespace tarvik::circles {

namespace {

constexpr std::string_view kKmlDocumentName = "Tarvik circles";

}  // namespace

TCirclesRun::TCirclesRun(const Options& options) : m_options(options) { m_cache.MaxAge = options.MaxAge; }

void TCirclesRun::Line(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (aprs::IsSkippedFeedLine(line)) return;
  auto packet = aprs::ParsePacket(line);
  if (!packet || !AcceptPacket(*packet)) return;
  m_reach.Learn(*packet, m_options.MyCall);
  m_cache.Update(std::move(packet));
}

std::string TCirclesRun::Finish() {
  const aprs::TDateTime cutOff = aprs::NowUtc() - m_cache.MaxAge / units::kMinutesPerDay;
  m_cache.Purge(cutOff);
  m_reach.Expire(cutOff);

  const std::vector<TCoverageRow> rows = CoverageRows(m_cache, m_reach, cutOff);
  if (m_options.Mode == OutputMode::Report) return CoverageReport(rows);

  // Without bounds the map shows the stations read: the whole world would make every circle too small to draw.
  const TGeoBounds bounds = m_options.Bounds ? *m_options.Bounds : StationExtent(m_cache).value_or(kWholeWorld);
  std::vector<TExportCircle> circles;
  const auto append = [&circles](std::vector<TExportCircle> more) {
    circles.insert(circles.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  };
  const std::vector<TGeoBounds> parts = SplitAtAntimeridian(bounds);
  for (const TGeoBounds& part : parts) append(CollectCircles(m_cache, part, m_options.Choice, m_options.FullSize));
  if (m_options.Reach) {
    for (const TGeoBounds& part : parts) append(CollectReachCircles(m_cache, rows, part));
  }
  return m_options.Mode == OutputMode::Kml ? CirclesToKml(circles, kKmlDocumentName) : CirclesToGeoJson(circles);
}

}  // namespace tarvik::circles
