// SPDX-License-Identifier: GPL-3.0-or-later
// The Feed setting split into its kind and fields as the settings dialog shows
// them, and put together again as the dialog and the Feed menu write it.
#include <gtest/gtest.h>

#include <optional>

#include "standin/base/FeedSetting.h"

namespace standin {
namespace {

// The prefix is matched without regard to case, and a composed setting always uses the lowercase
// prefix. "demox" and a bare "file" match nothing, so a prefix must match as a whole word. Spaces
// inside the fields are kept as typed. File and loop kinds keep everything after the prefix as the
// place, colons included. For kinds with a number, the split is at the last colon: a serial device
// path keeps "0:1.0", and kiss without a port gives an empty number, which composes as
// "kiss:localhost:".
TEST(FeedSetting, SplitsEveryKindAsWrittenAndComposesItAgain) {
  struct Row {
    const char* feed;
    std::optional<TFeedKindId> kind;
    // The empty defaults let rows that match no kind list only the feed and the kind.
    const char* place = "";
    const char* number = "";
    const char* composed = "";  // the setting composed from the kind and the fields
  };
  using enum TFeedKindId;
  // clang-format off
  const Row rows[] = {
      {"demo",                                    Demo,   "",                              "",       "demo"},
      {"Demo",                                    Demo,   "",                              "",       "demo"},
      {"demox",                                   std::nullopt},
      {"file",                                    std::nullopt},
      {"agw:127.0.0.1:8000",                      std::nullopt},
      {"FILE:C:/logs/a:b.txt",                    File,   "C:/logs/a:b.txt",               "",       "file:C:/logs/a:b.txt"},
      {"loop: feeds/b.txt",                       Loop,   " feeds/b.txt",                  "",       "loop: feeds/b.txt"},
      {"aprsis:rotate.aprs2.net:14580",           AprsIs, "rotate.aprs2.net",              "14580",  "aprsis:rotate.aprs2.net:14580"},
      {"aprsis: host : 14580",                    AprsIs, " host ",                        " 14580", "aprsis: host : 14580"},
      {"KISS:[::1]:8001",                         Kiss,   "[::1]",                         "8001",   "kiss:[::1]:8001"},
      {"kiss:localhost",                          Kiss,   "localhost",                     "",       "kiss:localhost:"},
      {"serial:/dev/serial/by-path/pci-0:1.0:9600", Serial, "/dev/serial/by-path/pci-0:1.0", "9600",   "serial:/dev/serial/by-path/pci-0:1.0:9600"},
      {"serial:",                                 Serial, "",                              "",       "serial::"},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.feed);
    const TFeedSyntax* syntax = FindFeedSyntax(row.feed);
    // Both sides are compared as optionals, so a null syntax must pair with a nullopt row.
    ASSERT_EQ(syntax ? std::optional(syntax->Id) : std::nullopt, row.kind);
    if (!syntax) continue;
    const TFeedParts parts = SplitFeed(*syntax, row.feed);
    EXPECT_EQ(parts.Place, row.place);
    EXPECT_EQ(parts.Number, row.number);
    // The setting is composed from the split parts, not from the row's fields, so every row is
    // tested as a full round trip.
    EXPECT_EQ(ComposeFeed(syntax->Id, parts.Place, parts.Number), row.composed);
  }
}

// An IPv6 host is wrapped in brackets so that the last colon still separates the port. The loop
// composes each kind from "place" and "1" and requires FindFeedSyntax to return that same kind,
// which shows that no prefix hides another.
TEST(FeedSetting, AnIpv6HostGetsItsBracketsAndEveryKindIsFoundAgain) {
  EXPECT_EQ(ComposeFeed(TFeedKindId::AprsIs, "2001:db8::1", "14580"), "aprsis:[2001:db8::1]:14580");
  EXPECT_EQ(FeedForm(TFeedKindId::Kiss), "kiss:HOST:PORT");
  for (const TFeedSyntax& syntax : FeedSyntaxes()) {
    const TFeedSyntax* found = FindFeedSyntax(ComposeFeed(syntax.Id, "place", "1"));
    ASSERT_NE(found, nullptr) << syntax.Prefix;
    EXPECT_EQ(found->Id, syntax.Id) << syntax.Prefix;
  }
}

}  // namespace
}  // namespace standin
