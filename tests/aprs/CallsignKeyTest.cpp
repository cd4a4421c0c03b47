// SPDX-License-Identifier: GPL-3.0-or-later
// The callsign key and the open-addressing index the cache and the reach share.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "aprs/CallsignIndex.h"

namespace aprs {
namespace {

using namespace std::string_literals;

TEST(CallsignKey, EqualExactlyWhenTheNamesAre) {
  // clang-format off
  const std::tuple<std::string, std::string, bool, bool> cases[] = {  // names, upper-cased, equal
      {"N0CALL-9", "N0CALL-8", false, false}, {"n0call-9", "N0CALL-9", false, false}, {"n0call-9", "N0CALL-9", true, true},
      {"\xE9t", "\xE9T", true, true}, {"AB", "AB\0"s, false, false}, {"", "\0"s, false, false},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNP", false, false}, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", false, false},
      {"ABCDEFGH-LONG-1X", "ABCDEFGH-LONG-2X", false, false}, {"ABCDEFGH-long-1x", "ABCDEFGH-LONG-1X", true, true},
  };
  // clang-format on
  for (const auto& [a, b, upper, equal] : cases) {
    const auto key = [upper](const std::string& s) { return upper ? TCallsignKey::Upper(s) : TCallsignKey::Of(s); };
    EXPECT_EQ(key(a) == key(b), equal) << a << " " << b;
  }
  EXPECT_FALSE(TCallsignKey::Of("").Empty());
}

TEST(CallsignKey, TextGivesBackEveryByteAtEveryPlaceAndUpperFoldsOnlyAToZ) {
  for (std::size_t length = 1; length <= TCallsignKey::kChars; ++length) {
    for (std::size_t at = 0; at < length * 256; ++at) {
      std::string name(length, 'x');
      name[at / 256] = static_cast<char>(at % 256);
      ASSERT_EQ(TCallsignKey::Of(name).Text(), name) << length << " " << at;
      ASSERT_EQ(TCallsignKey::Upper(name).Text(), text::Upper(name)) << length << " " << at;
    }
  }
}

TEST(CallsignKey, SsidsOfOneCallStartInDifferentSlots) {
  for (const std::string call : {"AB1CD", "N0CALL", "K1AB"}) {
    std::set<std::size_t> homes = {TCallsignKey::Of(call).Hash() & 0x1FFFF};
    for (int n = 1; n < 16; ++n) homes.insert(TCallsignKey::Of(call + "-" + std::to_string(n)).Hash() & 0x1FFFF);
    EXPECT_EQ(homes.size(), 16U) << call;
  }
}

// Two bits of hash: runs wrap round the table's end, where a wrong backward shift loses keys.
struct TCrowdingHash {
  std::size_t operator()(const TCallsignKey& key) const noexcept { return key.Hash() & 3; }
};

TEST(CallsignIndex, AgreesWithAMapUnderCrowdedInsertsAndErases) {
  TCallsignIndex<int, TCrowdingHash> index;
  std::map<std::string, int> model;
  std::mt19937 rng(99);
  const auto name = [](unsigned k) { return "TV" + std::to_string(k); };
  for (int step = 0; step < 20000; ++step) {
    const std::string call = name(rng() % 64);
    if (rng() % 3 == 0) {
      if (const auto* slot = index.Find(TCallsignKey::Of(call))) index.Erase(*slot);
      model.erase(call);
    } else {
      const auto [slot, made] = index.Insert(TCallsignKey::Of(call));
      EXPECT_EQ(made, !model.contains(call)) << step;
      slot->Value = model[call] = step;
    }
    ASSERT_EQ(index.Count(), model.size()) << step;
    for (unsigned k = 0; k < 64; ++k) {
      const auto* slot = index.Find(TCallsignKey::Of(name(k)));
      ASSERT_EQ(slot ? slot->Value : -1, model.contains(name(k)) ? model[name(k)] : -1) << step << " " << k;
    }
  }
}

}  // namespace
}  // namespace aprs
