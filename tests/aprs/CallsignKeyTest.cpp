// The callsign key and the open-addressing index the cache and the reach share.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "aprs/CallsignIndex.h"
#include "aprs/CallsignKey.h"

namespace aprs {
namespace {

using namespace std::string_literals;

TEST(CallsignKey, EqualExactlyWhenTheNamesAre) {
  struct Case {
    std::string a, b;
    bool upper, equal;
  };
  const Case cases[] = {
      {"N0CALL-9", "N0CALL-9", false, true},
      {"N0CALL-9", "N0CALL-8", false, false},
      {"n0call-9", "N0CALL-9", false, false},
      {"n0call-9", "N0CALL-9", true, true},
      {"\xE9t\xE9", "\xE9T\xE9", true, true},  // 8-bit letters keep their case
      {"AB", "AB\0"s, false, false},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNP", false, false},    // the fifteenth character
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", false, false},   // a longer name
      {"ABCDEFGH-LONG-1X", "ABCDEFGH-LONG-2X", false, false},  // longer names differing past the key
      {"ABCDEFGH-long-1x", "ABCDEFGH-LONG-1X", true, true},
  };
  for (const Case& c : cases) {
    const auto key = [&c](const std::string& s) { return c.upper ? TCallsignKey::Upper(s) : TCallsignKey::Of(s); };
    EXPECT_EQ(key(c.a) == key(c.b), c.equal) << c.a << " " << c.b;
  }
  EXPECT_FALSE(TCallsignKey::Of("").Empty());
  EXPECT_TRUE(TCallsignKey{}.Empty());
  EXPECT_FALSE(TCallsignKey::Of("ABCDEFGHIJKLMNOP").Exact());
  EXPECT_EQ(TCallsignKey::Of("ABCDEFGHIJKLMNOP").Text(), "ABCDEFGH");
}

// Every byte value at every place of names of every length: the key keeps
// it where Text finds it again, and Upper folds exactly 'a' to 'z'.
TEST(CallsignKey, HoldsEveryByteOfEveryLength) {
  for (std::size_t length = 0; length <= TCallsignKey::kChars; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string name(length, 'x');
        name[at] = static_cast<char>(b);
        ASSERT_EQ(TCallsignKey::Of(name).Text(), name) << length << " " << at << " " << b;
        ASSERT_EQ(TCallsignKey::Upper(name).Text(), text::Upper(name)) << length << " " << at << " " << b;
      }
    }
  }
}

TEST(CallsignKey, SsidsOfOneCallStartInDifferentSlots) {
  for (const std::string base : {"AB1CD", "N0CALL", "K1AB"}) {
    std::set<std::size_t> homes;
    for (int ssid = 0; ssid < 16; ++ssid)
      homes.insert(TCallsignKey::Of(ssid == 0 ? base : base + "-" + std::to_string(ssid)).Hash() & 0x1FFFF);
    EXPECT_EQ(homes.size(), 16U) << base;
  }
}

// A hash of two bits crowds every key into long probe runs that wrap round
// the end of the table, where a wrong backward shift would lose keys.
struct TCrowdingHash {
  std::size_t operator()(const TCallsignKey& key) const noexcept { return key.Hash() & 3; }
};

TEST(CallsignIndex, AgreesWithAMapUnderCrowdedInsertsAndErases) {
  TCallsignIndex<int, TCrowdingHash> index;
  std::map<std::string, int> model;
  std::mt19937 rng(99);
  for (int step = 0; step < 20000; ++step) {
    const std::string name = "TV" + std::to_string(rng() % 64);
    const TCallsignKey key = TCallsignKey::Of(name);
    if (step % 1000 == 999) {
      EXPECT_EQ(index.EraseIf([](const auto& slot) { return slot.Value % 3 == 0; }),
                std::erase_if(model, [](const auto& entry) { return entry.second % 3 == 0; }));
    } else if (rng() % 3 == 0) {
      if (auto* slot = index.Find(key)) index.Erase(*slot);
      model.erase(name);
    } else {
      const auto [slot, made] = index.Insert(key);
      EXPECT_EQ(made, !model.contains(name)) << step;
      slot->Value = model[name] = step;
    }
    ASSERT_EQ(index.Count(), model.size()) << step;
    for (int k = 0; k < 64; ++k) {
      const std::string other = "TV" + std::to_string(k);
      const auto* slot = index.Find(TCallsignKey::Of(other));
      const auto it = model.find(other);
      ASSERT_EQ(slot != nullptr, it != model.end()) << step << " " << other;
      if (slot) {
        ASSERT_EQ(slot->Value, it->second) << step << " " << other;
      }
    }
  }
}

}  // namespace
}  // namespace aprs
