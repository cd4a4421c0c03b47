// SPDX-License-Identifier: GPL-3.0-or-later
// The hunt kept live on the host's map. The host paints shapes onto its map
// picture and wipes them all when the map is panned, zoomed or redrawn; it
// never takes back one drawing alone. So the hunt is drawn again whenever
// what it shows changes (a new fix, reports entering or leaving the window,
// the fix going stale), after the old picture is wiped, and drawn again
// after the map moved, which wiped it already. Asking the map's bounds is
// how a pan or zoom shows: the host tells nothing else.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stations/circles/MapSource.h"
#include "stations/df/DfDirections.h"
#include "stations/df/DfStore.h"

namespace tarvik {

class TDfLiveMap {
 public:
  // Follows the hunt on `frequency` from now on; the next Update draws it,
  // in place of any hunt drawn before.
  void Follow(std::string frequency);
  // Follows no hunt; the drawing on the map goes with `wipe`.
  void Stop(TMapSource& host, const std::function<void()>& wipe);
  bool Following() const { return m_following; }
  // The likelihood's heat picture under the regions (TDfHuntLook::Heat); the
  // next Update draws the hunt again with or without it.
  void ShowHeat(bool on);
  bool Heat() const { return m_heat; }
  const std::string& Frequency() const { return m_frequency; }

  // Draws the followed hunt when it changed since it was drawn, calling
  // `wipe` first to take the old drawing off (the host's redraw and whatever
  // must come back after it), or when the map moved since. Nothing when the
  // picture on the map is still right. While `fixDue` (a new fix is on its
  // way, and will call again) only a moved map is drawn again. Whether it drew.
  // A label in the view's top left corner says "NO FIX" or "STALE" when so,
  // and with the own position `own`, the way to the fix and to the far edge
  // of its region.
  bool Update(TMapSource& host, const TDfStore& store, const std::shared_ptr<const TDfFix>& fix, aprs::TDateTime now,
              const std::function<void()>& wipe, bool fixDue = false, const std::optional<TLonLat>& own = {});

 private:
  struct TBounds {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TBounds&) const = default;
  };
  // What the drawing shows: a new fix object, a change of reports in the
  // window, or a new state each ask for a new drawing.
  struct TShown {
    const TDfFix* Fix = nullptr;
    TDfWindowSummary Inputs;
    TDfFixState State = TDfFixState::NoFix;
    std::optional<TLonLat> Own;
    bool operator==(const TShown&) const = default;
  };
  static TBounds BoundsOf(TMapSource& host);
  // The label's lines; none when the fix is fresh and the own position unknown.
  std::vector<std::string> LabelLines(const TDfFix* fix, TDfFixState state, const std::optional<TLonLat>& own) const;

  bool m_following = false;
  std::string m_frequency;
  std::optional<TShown> m_shown;
  std::shared_ptr<const TDfFix> m_fix;  // held so that a new fix never takes the drawn one's address
  TBounds m_bounds;
  bool m_drawn = false;
  bool m_heat = false;  // a drawing of ours is on the map, unless it moved since
};

}  // namespace tarvik
