// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/NameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/Text.h"

namespace standin {
namespace {

// Random sets, moves and erases of a few hundred names in mixed case, in a
// table small enough that probe runs meet and wrap, checked after each step
// against a plain map of the same names.
TEST(NameIndex, AgreesWithAPlainMapThroughSetsMovesAndErases) {
  std::vector<std::string> kept(64);  // the list the table points into, by place
  const auto nameAt = [&kept](std::uint32_t place) -> std::string_view { return kept.at(place); };
  std::map<std::string, std::uint32_t> model;
  TNameIndex index;
  std::mt19937 random(26);
  for (int step = 0; step < 20000; ++step) {
    const std::uint32_t place = random() % kept.size();
    std::string name = "TV" + std::to_string(random() % 300);
    if (random() % 2) name[1] = 'v';  // the list keeps a name in the case it was heard
    const std::string upper = text::Upper(name);
    if (random() % 3 == 0) {
      index.Erase(upper, nameAt);
      model.erase(upper);
    } else if (!model.contains(upper) && kept[place].empty()) {
      kept[place] = name;
      index.Set(upper, place, nameAt);
      model[upper] = place;
    }
    // Places whose name went are free again.
    for (std::uint32_t p = 0; p < kept.size(); ++p)
      if (!kept[p].empty() && !model.contains(text::Upper(kept[p]))) kept[p].clear();
    ASSERT_EQ(index.Count(), model.size());
    for (const auto& [key, at] : model) ASSERT_EQ(index.Find(key, nameAt), at) << key << " at step " << step;
    ASSERT_FALSE(index.Find("TV300", nameAt));
  }
  // A move, as the host makes one: the slot is found while the name is still
  // at its old place, and keeps its one slot.
  const auto [name, from] = *model.begin();
  std::uint32_t to = 0;
  while (!kept[to].empty()) ++to;
  index.Set(name, to, nameAt);
  kept[to] = std::exchange(kept[from], std::string());
  EXPECT_EQ(index.Count(), model.size());
  EXPECT_EQ(index.Find(name, nameAt), to);
}

TEST(UpperName, ShortAndLongNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"n0call-9", "N0CALL-9"},
      {"Leader 1*", "LEADER 1*"},
      {"sixteen chars ok", "SIXTEEN CHARS OK"},
      {"seventeen chars!!", "SEVENTEEN CHARS!!"},
      {std::string(300, 'q') + "\xe9", std::string(300, 'Q') + "\xe9"},
  };
  for (const auto& [name, upper] : cases) EXPECT_EQ(TUpperName(name).View(), upper) << name;
}

}  // namespace
}  // namespace standin
