// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/MapFilter.h"

#include <cmath>

#include "text/Text.h"

namespace standin {

namespace {

// Calls `each` with every trimmed, lower-case word of a comma-separated list.
template <typename F>
void ForEachWord(std::string_view list, F each) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // Without a comma, substr takes the rest of the list. Case is folded for ASCII letters only.
    // An empty word from ",," or a trailing comma is still passed on and matches nothing.
    std::string word(text::Trim(list.substr(0, comma)));
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    each(word);
    if (comma == std::string_view::npos) break;
    list = list.substr(comma + 1);
  }
}

// Joins the words whose flag is set, by commas: {true, "radio"}, {false, "internet"} gives
// "radio".
std::string Join(std::initializer_list<std::pair<bool, std::string_view>> words) {
  std::string out;
  for (const auto& [on, word] : words) {
    if (!on) continue;
    if (!out.empty()) out += ',';
    out += word;
  }
  return out;
}

}  // namespace

// The words come out in kKindWords order, however they were written when read.
std::string KindsValue(const TMapFilter& filter) {
  std::string out;
  for (std::size_t i = 0; i < kStationKinds; ++i) {
    if (!filter.Kinds[i]) continue;
    if (!out.empty()) out += ',';
    out += kKindWords[i];
  }
  return out;
}

std::string HeardValue(const TMapFilter& filter) {
  return Join({{filter.Radio, "radio"}, {filter.Internet, "internet"}});
}

void ReadMapFilter(const std::string* kinds, const std::string* heard, const std::string* ageMinutes,
                   const std::string* withinKm, TMapFilter& filter) {
  // A present key replaces the default outright: all kinds go off and only the named ones come
  // back, so an empty ShowKinds= shows no kind. A null pointer, a missing key, leaves the field as
  // it was.
  if (kinds) {
    filter.Kinds.fill(false);
    ForEachWord(*kinds, [&filter](const std::string& word) {
      for (std::size_t i = 0; i < kStationKinds; ++i)
        if (word == kKindWords[i]) filter.Kinds[i] = true;
    });
  }
  if (heard) {
    // As with kinds, an empty ShowHeard= turns off both radio and internet.
    filter.Radio = filter.Internet = false;
    ForEachWord(*heard, [&filter](const std::string& word) {
      filter.Radio = filter.Radio || word == "radio";
      filter.Internet = filter.Internet || word == "internet";
    });
  }
  if (ageMinutes) {
    const auto minutes = text::ToInt(text::Trim(*ageMinutes));
    // "abc", "0" or "-5" all give 0, which shows every age.
    filter.MaxAgeMinutes = minutes && *minutes > 0 ? *minutes : 0;
  }
  if (withinKm) {
    const auto km = text::ToDouble(text::Trim(*withinKm));
    filter.WithinKm = km && std::isfinite(*km) && *km > 0 ? *km : 0.0;
  }
}

}  // namespace standin
