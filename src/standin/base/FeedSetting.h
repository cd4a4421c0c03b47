// SPDX-License-Identifier: GPL-3.0-or-later
// The Feed setting of [Host]: the kind of feed and its fields in one text,
// a row per kind. This table is the one place that knows the setting's
// form; the feeds (FeedKinds.h), the Feed menu, the settings dialog and the
// settings file compose and split it here.
//
//   demo                replays the demo feed in a loop
//   file:PATH           replays a file of TNC2 lines once
//   loop:PATH           replays a file again and again
//   aprsis:HOST:PORT    APRS-IS
//   kiss:HOST:PORT      KISS over TCP
//   serial:DEVICE:SPEED a KISS TNC on a serial device
//
// The kind's name is matched without regard to case ("KISS:host:8001").
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace standin {

// Every kind, in the order of the table: the Feed menu's and the settings dialog's.
enum class TFeedKindId { Demo, File, Loop, AprsIs, Kiss, Serial };
inline constexpr std::size_t kFeedKindCount = static_cast<std::size_t>(TFeedKindId::Serial) + 1;

// What follows the kind's name.
enum class TFeedFields {
  None,         // nothing: the name is the whole setting
  Path,         // a file; a relative one is taken from the settings folder
  HostPort,     // a server; an IPv6 address is bracketed ("[::1]:8001")
  DeviceSpeed,  // a serial device and its speed in bits per second
};

struct TFeedSyntax {
  TFeedKindId Id;
  // Followed by ':' the start of the setting; without, the whole setting.
  std::string_view Prefix;
  TFeedFields Fields;
};

// The fields of a setting, as written: a path, a host or a device in Place,
// a port or a speed in Number.
struct TFeedParts {
  std::string Place;
  std::string Number;
};

// A feed as the user chose it in the Feed menu: its setting and, when the
// choice sets one, the APRS-IS Filter setting that goes with it.
struct TFeedChoice {
  TFeedChoice(std::string feed, std::optional<std::string> filter = std::nullopt)  // NOLINT: a setting is a choice
      : Feed(std::move(feed)), Filter(std::move(filter)) {}
  std::string Feed;
  std::optional<std::string> Filter;
};

// The setting of a new installation.
inline constexpr std::string_view kDefaultFeed = "demo";

std::span<const TFeedSyntax> FeedSyntaxes();
const TFeedSyntax& FeedSyntax(TFeedKindId id);

// The kind that `feed` names, or nothing; `feed` is taken as it is, blanks and all.
const TFeedSyntax* FindFeedSyntax(std::string_view feed);

// The kind's name in words and messages: its prefix without the ':' ("aprsis").
std::string_view FeedName(TFeedKindId id);

// What the status bar calls a feed of kind `id`: "Replay", "APRS-IS" or "TNC".
std::string_view FeedShortName(TFeedKindId id);

// The setting of kind `id` with these fields. A host with a ':' of its own is
// an IPv6 address and gets its brackets; fields the kind has not are left out.
std::string ComposeFeed(TFeedKindId id, std::string_view place = {}, std::string_view number = {});

// The fields of `feed`, a setting of kind `syntax` (FindFeedSyntax), as written:
// nothing trimmed, brackets kept. A host or a device is split from its number
// at the last ':'; without one the number is empty.
TFeedParts SplitFeed(const TFeedSyntax& syntax, std::string_view feed);

// The form of a kind's setting for messages: "serial:DEVICE:SPEED".
std::string FeedForm(TFeedKindId id);

}  // namespace standin
