// SPDX-License-Identifier: GPL-3.0-or-later
#include "stations/df/DfLiveMap.h"

#include <utility>

#include "stations/df/DfOverlay.h"

namespace tarvik {

void TDfLiveMap::Follow(std::string frequency) {
  m_following = true;
  m_frequency = std::move(frequency);
  m_shown.reset();
  m_fix.reset();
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

bool TDfLiveMap::Update(TMapSource& host, const TDfStore& store, const std::shared_ptr<const TDfFix>& fix,
                        aprs::TDateTime now, const std::function<void()>& wipe, bool fixDue) {
  if (!m_following) return false;
  const TShown shown{fix.get(), store.WindowSummary(m_frequency, now), DfFixStateAt(fix.get(), now)};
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
  PlotDfHunt(host, store.InWindow(m_frequency, now), fix ? *fix : none, now, store.Window(), look);
  m_shown = shown;
  m_fix = fix;
  m_drawn = true;
  // The bounds after the wipe: a host may move its view as it redraws.
  m_bounds = BoundsOf(host);
  return true;
}

}  // namespace tarvik
