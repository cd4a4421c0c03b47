// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/base/FeedSetting.h"

#include <array>

#include "text/Text.h"

namespace standin {

namespace {

// clang-format off
constexpr std::array kSyntaxes{
    TFeedSyntax{TFeedKindId::Demo,   kDefaultFeed, TFeedFields::None},
    TFeedSyntax{TFeedKindId::File,   "file:",      TFeedFields::Path},
    TFeedSyntax{TFeedKindId::Loop,   "loop:",      TFeedFields::Path},
    TFeedSyntax{TFeedKindId::AprsIs, "aprsis:",    TFeedFields::HostPort},
    TFeedSyntax{TFeedKindId::Kiss,   "kiss:",      TFeedFields::HostPort},
    TFeedSyntax{TFeedKindId::Serial, "serial:",    TFeedFields::DeviceSpeed},
};
// clang-format on

constexpr bool InIdOrder() {
  // Checked at compile time: row i must hold the kind whose id is i, so FeedSyntax can index the
  // table by id.
  for (std::size_t i = 0; i < kSyntaxes.size(); ++i)
    if (kSyntaxes[i].Id != static_cast<TFeedKindId>(i)) return false;
  return kSyntaxes.size() == kFeedKindCount;
}
// Adding a kind without its row, or rows out of order, stops the build.
static_assert(InIdOrder(), "a row for every kind, its place in the table its id");

// A prefix ending in ':' only starts a setting that has fields after it; "demo" has none and must
// match the whole text.
bool NamesFields(std::string_view prefix) { return !prefix.empty() && prefix.back() == ':'; }

}  // namespace

std::span<const TFeedSyntax> FeedSyntaxes() { return kSyntaxes; }

// at() throws std::out_of_range for an id outside the table instead of reading past it.
const TFeedSyntax& FeedSyntax(TFeedKindId id) { return kSyntaxes.at(static_cast<std::size_t>(id)); }

const TFeedSyntax* FindFeedSyntax(std::string_view feed) {
  for (const TFeedSyntax& syntax : kSyntaxes) {
    const std::string_view prefix = syntax.Prefix;
    // Example: for "KISS:host:8001", the first five characters "KISS:" are compared with "kiss:",
    // and upper-casing both sides makes them match. "demo " with a trailing blank is not the demo
    // kind.
    const std::string_view named = NamesFields(prefix) ? feed.substr(0, prefix.size()) : feed;
    if (text::Upper(named) == text::Upper(prefix)) return &syntax;
  }
  return nullptr;
}

std::string_view FeedName(TFeedKindId id) {
  const std::string_view prefix = FeedSyntax(id).Prefix;
  // "aprsis:" gives "aprsis"; "demo" is returned as it stands.
  return NamesFields(prefix) ? prefix.substr(0, prefix.size() - 1) : prefix;
}

std::string ComposeFeed(TFeedKindId id, std::string_view place, std::string_view number) {
  const TFeedSyntax& syntax = FeedSyntax(id);
  std::string feed(syntax.Prefix);
  switch (syntax.Fields) {
    case TFeedFields::None: break;
    case TFeedFields::Path: feed += place; break;
    case TFeedFields::HostPort:
      // A ':' in a host not already bracketed marks an IPv6 address: "::1" and "8001" give
      // "aprsis:[::1]:8001", while "[::1]" is passed through unchanged.
      if (place.find(':') != std::string_view::npos && !(place.starts_with('[') && place.ends_with(']')))
        feed.append("[").append(place).append("]");
      else
        feed += place;
      feed.append(":").append(number);
      break;
    // Devices are never bracketed: "/dev/ttyUSB0" and "9600" give "serial:/dev/ttyUSB0:9600".
    case TFeedFields::DeviceSpeed: feed.append(place).append(":").append(number); break;
  }
  return feed;
}

TFeedParts SplitFeed(const TFeedSyntax& syntax, std::string_view feed) {
  // The min keeps a feed shorter than its prefix from throwing in substr; the rest is then empty.
  const std::string_view rest = feed.substr(std::min(syntax.Prefix.size(), feed.size()));
  switch (syntax.Fields) {
    case TFeedFields::None: return {};
    case TFeedFields::Path: return {std::string(rest), {}};
    case TFeedFields::HostPort:
    case TFeedFields::DeviceSpeed: break;
  }
  // Splitting at the last ':' keeps a bracketed host whole: "kiss:[::1]:8001" gives "[::1]" and
  // "8001".
  const std::size_t colon = rest.rfind(':');
  // With no ':', the whole rest is the place and the number is empty: "kiss:host" gives "host" and
  // "".
  if (colon == std::string_view::npos) return {std::string(rest), {}};
  return {std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
}

std::string FeedForm(TFeedKindId id) {
  switch (FeedSyntax(id).Fields) {
    case TFeedFields::None: break;
    case TFeedFields::Path: return ComposeFeed(id, "PATH");
    case TFeedFields::HostPort: return ComposeFeed(id, "HOST", "PORT");
    case TFeedFields::DeviceSpeed: return ComposeFeed(id, "DEVICE", "SPEED");
  }
  // A kind without fields shows only its prefix, "demo".
  return ComposeFeed(id);
}

std::string_view FeedShortName(TFeedKindId id) {
  switch (id) {
    case TFeedKindId::Demo:
    case TFeedKindId::File:
    case TFeedKindId::Loop: return "Replay";
    case TFeedKindId::AprsIs: return "APRS-IS";
    case TFeedKindId::Kiss:
    case TFeedKindId::Serial: return "TNC";
  }
  // Reached only for a value outside the enum's named kinds.
  return "Feed";
}

}  // namespace standin
