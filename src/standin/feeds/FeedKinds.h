// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of feed the Feed setting names, one row each: the setting's
// prefix, how the feed is made from the rest of the setting, and its entry in
// the host window's Feed menu. A new kind of feed is its class and one row.
//
//   demo                replays the demo feed in a loop
//   file:PATH           replays a file of TNC2 lines once
//   loop:PATH           replays a file again and again (not in the menu)
//   aprsis:HOST:PORT    APRS-IS
//   kiss:HOST:PORT      KISS over TCP
//   serial:DEVICE:SPEED a KISS TNC on a serial device
#pragma once

#include <QString>
#include <memory>
#include <span>
#include <string_view>

#include "standin/base/StandInSettings.h"
#include "standin/feeds/Feed.h"

namespace standin {

// What a kind's maker is given: the whole setting, the part after the prefix,
// the other settings and where the program is.
struct TFeedRequest {
  QString Setting;
  QString Rest;
  const TStandInSettings& Settings;
  QString ApplicationDir;
};

// How the Feed menu's entry asks the user for a feed of its kind.
enum class TFeedAsk {
  NotInMenu,
  Nothing,  // the prefix is the whole setting
  File,     // a file to replay
  Address,  // HOST:PORT of a server
  Serial,   // a serial device and its speed
};

struct TFeedKind {
  // Followed by ':' the start of the setting; without, the whole setting (case-insensitive).
  std::string_view Prefix;
  std::unique_ptr<TFeed> (*Make)(const TFeedRequest& request);
  std::string_view MenuEntry;  // the caption in the Feed menu, empty when not there
  TFeedAsk Ask = TFeedAsk::NotInMenu;
  std::string_view AskTitle;    // the title of the dialog that asks
  std::string_view Suggestion;  // what the dialog offers first
};

// Every kind, in the Feed menu's order.
std::span<const TFeedKind> FeedKinds();

// The kind that the Feed setting `feed` (trimmed) names, or nothing.
const TFeedKind* FindFeedKind(const QString& feed);

// The feed that settings.Feed names; one that cannot run (TNoFeed) says why.
std::unique_ptr<TFeed> MakeFeed(const TStandInSettings& settings, const QString& applicationDir);

// "HOST:PORT" (the host may be a bracketed IPv6 address); false when unusable.
bool SplitHostPort(const QString& text, QString& host, quint16& port);

}  // namespace standin
