// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfLiveMap.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "stations/df/DfDraw.h"
#include "stations/df/DfLabel.h"
#include "stations/df/DfOverlay.h"
#include "text/Units.h"

namespace tarvik {

namespace {

// The label's corner sits this share of the view in from its top left corner,
// and a line of it is this share of the view's height.
constexpr double kLabelMargin = 0.07;
constexpr double kLabelLinesPerView = 64.0;

}  // namespace

void TDfLiveMap::Follow(std::string frequency) {
  m_following = true;
  m_frequency = std::move(frequency);
  m_shown.reset();
  m_fix.reset();
}

void TDfLiveMap::ShowHeat(bool on) {
  if (on != m_heat) m_shown.reset();
  m_heat = on;
}

TDfLiveMap::TBounds TDfLiveMap::BoundsOf(TMapSource& host) {
  return {host.GetMap()->GetMapLeft(), host.GetMap()->GetMapTop(), host.GetMap()->GetMapWidth(),
          host.GetMap()->GetMapHeight()};
}

void TDfLiveMap::Stop(TMapSource& host, const std::function<void()>& wipe) {
  m_following = false;
  m_shown.reset();
  m_fix.reset();
  if (m_drawn && BoundsOf(host) == m_bounds && wipe) wipe();
  m_drawn = false;
}

std::vector<std::string> TDfLiveMap::LabelLines(const TDfFix* fix, TDfFixState state,
                                                const std::optional<TLonLat>& own) const {
  std::vector<std::string> lines;
  const std::string name = m_frequency.empty() ? std::string("DF") : m_frequency + " MHZ";
  if (state == TDfFixState::NoFix) lines.push_back(name + ": NO FIX");
  if (state == TDfFixState::Stale) lines.push_back(name + ": STALE");
  if (fix != nullptr && own) {
    if (const std::optional<TDfDirections> d = DfDirectionsFrom(own->Lat, own->Lon, *fix)) {
      constexpr std::size_t kLine = 64;
      char text[kLine];
      std::snprintf(text, sizeof text, "FIX %.0f\u00B0 %.1f MI", std::fmod(std::round(d->BearingToFix), 360.0),
                    d->MilesToFix);
      lines.emplace_back(text);
      std::snprintf(text, sizeof text, "EDGE %.0f\u00B0 %.1f MI", std::fmod(std::round(d->BearingToFar), 360.0),
                    d->MilesToFar);
      lines.emplace_back(text);
    }
  }
  return lines;
}

bool TDfLiveMap::Update(TMapSource& host, const TDfStore& store, const std::shared_ptr<const TDfFix>& fix,
                        aprs::TDateTime now, const std::function<void()>& wipe, bool fixDue,
                        const std::optional<TLonLat>& own) {
  if (!m_following) return false;
  const TShown shown{fix.get(), store.WindowSummary(m_frequency, now), DfFixStateAt(fix.get(), now), own};
  const TBounds bounds = BoundsOf(host);
  const bool moved = !(bounds == m_bounds);
  if (!moved && m_shown && (fixDue || *m_shown == shown)) return false;
  // The map moved: the host wiped the old drawing with it.
  if (m_drawn && !moved && wipe) wipe();
  TDfFix none;
  none.Frequency = m_frequency;
  const TDfGroup* group = store.Group(m_frequency);
  TDfHuntLook look;
  look.Hunters = group != nullptr ? &group->Hunters : nullptr;
  look.Stale = shown.State == TDfFixState::Stale;
  look.Heat = m_heat;
  const std::vector<TDfReport> reports = store.InWindow(m_frequency, now);
  if (const auto overlay = host::QueryOverlay(host.GetMap())) {
    std::vector<TDfShape> shapes = DfHuntShapes(reports, fix ? *fix : none, now, store.Window(), look);
    // The bounds after the wipe: a host may move its view as it redraws.
    const TBounds view = BoundsOf(host);
    const std::vector<TDfShape> label = DfLabelShapes(
        LabelLines(fix.get(), shown.State, own), (view.Left + kLabelMargin * view.Width) / units::kMinutesPerDegree,
        (view.Top + kLabelMargin * view.Height) / units::kMinutesPerDegree,
        std::fabs(view.Height) / units::kMinutesPerDegree / kLabelLinesPerView);
    shapes.insert(shapes.end(), label.begin(), label.end());
    overlay->DrawOverlay(DfOverlayShapes(shapes));
  } else {
    PlotDfFix(host, fix ? *fix : none);
  }
  m_shown = shown;
  m_fix = fix;
  m_drawn = true;
  m_bounds = BoundsOf(host);
  return true;
}

}  // namespace tarvik
