// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of feed the Feed setting names, one row each: its form (a row of
// FeedSetting.h, which composes and splits the setting), how the feed is made
// from the rest of the setting, its entry in the host window's Feed menu and
// its choice in the settings dialog. A new kind of feed is its class and a row
// here and in FeedSetting.h.
#pragma once

#include <QString>
#include <memory>
#include <span>
#include <string_view>

#include "standin/base/FeedSetting.h"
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
  TFeedKindId Id;  // the form of its setting
  std::unique_ptr<TFeed> (*Make)(const TFeedRequest& request);
  std::string_view MenuEntry;  // the caption in the Feed menu, empty when not there
  TFeedAsk Ask = TFeedAsk::NotInMenu;
  std::string_view AskTitle;    // the title of the dialog that asks
  std::string_view Suggestion;  // what the dialog offers first
  std::string_view Choice;      // the settings dialog's name for it in the Feed box
  // What the settings dialog offers for its fields while another kind is set.
  std::string_view OfferedPlace;
  std::string_view OfferedNumber;

  // The start of its setting, and the key of its chooser in the Feed menu.
  std::string_view Prefix() const { return FeedSyntax(Id).Prefix; }
};

// Every kind, in the order of the Feed menu and of the settings dialog's Feed box.
std::span<const TFeedKind> FeedKinds();
const TFeedKind& FeedKind(TFeedKindId id);

// One of a kind's texts (its menu entry, the title of the dialog that asks,
// its choice in the settings dialog) in the user's language.
QString FeedKindText(std::string_view text);

// The kind that the Feed setting `feed` (trimmed) names, or nothing.
const TFeedKind* FindFeedKind(const QString& feed);

// The feed that settings.Feed names; one that cannot run (TNoFeed) says why.
std::unique_ptr<TFeed> MakeFeed(const TStandInSettings& settings, const QString& applicationDir);

// "HOST:PORT" (the host may be a bracketed IPv6 address); false when unusable.
bool SplitHostPort(const QString& text, QString& host, quint16& port);

}  // namespace standin
