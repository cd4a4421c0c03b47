// SPDX-License-Identifier: GPL-3.0-or-later
// The host window's Feed menu: Demo, Replay file..., APRS-IS..., KISS TNC..., Serial KISS TNC...,
// and the check "Filter follows map".
#pragma once

#include <QAction>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "standin/base/FeedSetting.h"
#include "standin/base/StandInSettings.h"

namespace standin {

// A chooser asks the user for a feed of one kind and returns the choice, or
// nothing when the user cancelled.
using TFeedChooser = std::function<std::optional<TFeedChoice>()>;
// The choosers by the prefix of their kind (TFeedKind::Prefix).
// A kind whose entry asks nothing needs none. Tests pass their own.
using TFeedChoosers = std::map<std::string, TFeedChooser, std::less<>>;

// Choosers that ask with the desktop's file dialog and input boxes, and the APRS-IS
// dialog, which starts from `current` as it is when the user chooses (it must
// outlive the choosers).
TFeedChoosers DialogFeedChoosers(QWidget* parent, const TStandInSettings& current);

// Adds the Feed menu to `window`'s menu bar, or to a new one that its layout takes, an
// entry for each kind of feed that has one; `onFeed` receives the choice.
void AddFeedMenu(QWidget& window, TFeedChoosers choosers, const std::function<void(const TFeedChoice&)>& onFeed);

// The Feed menu's check "Filter follows map", on when `on`; `onToggle` hears the user's choice.
QAction* AddFilterFollowsMapEntry(QWidget& window, bool on, std::function<void(bool on)> onToggle);
// Shows the check on or off, as a filter chosen elsewhere set it, without telling `onToggle`.
void ShowFilterFollowsMap(QWidget& window, bool on);

// The serial devices Qt finds, as paths to offer ("/dev/ttyUSB0", "/dev/rfcomm0").
QStringList SerialDeviceChoices();

// A device and a speed as chosen by the user to a serial Feed setting; nothing when
// the device is empty or the speed is not a whole number above 0.
std::optional<std::string> SerialFeedSetting(const QString& device, const QString& speed);

// "HOST:PORT" as typed by the user to a Feed setting of `kind` (a name such as
// "kiss"); nothing when unusable or when that kind does not name a server.
std::optional<std::string> NetworkFeedSetting(const QString& kind, const QString& typed);

}  // namespace standin
