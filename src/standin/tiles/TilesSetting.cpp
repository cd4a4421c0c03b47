// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/tiles/TilesSetting.h"

#include "standin/tiles/TileAddress.h"
#include "text/Text.h"

namespace standin {

namespace {
constexpr char kSection[] = "Host";
}

TTilesAtStart TilesAtStart(const TStandInSettings& settings) {
  // A non-empty Tiles= entry turns tiles on even when the template is unusable.
  const std::string_view tiles = text::Trim(settings.Tiles);
  if (!tiles.empty()) return {std::string(tiles), true};
  const std::string_view last = text::Trim(settings.TilesLast);
  // TilesLast= is used only when TileTemplateProblem finds nothing wrong with it; otherwise, e.g.
  // when it is empty, the OpenStreetMap template is used, with tiles off.
  if (!last.empty() && TileTemplateProblem(last).empty()) return {std::string(last), false};
  return {std::string(kOsmTileTemplate), false};
}

settings::TWriteResult KeepTilesChoice(const std::string& iniPath, bool on, const std::string& tileTemplate) {
  // Turning on writes only Tiles=; TilesLast= keeps whatever it held.
  if (on) return settings::WritePrivateProfileString(kSection, "Tiles", tileTemplate, iniPath);
  // Both in one replace: a kill between them would lose the template turned off.
  return settings::WritePrivateProfileStrings({{kSection, "Tiles", ""}, {kSection, "TilesLast", tileTemplate}},
                                              iniPath);
}

}  // namespace standin
