// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/FeedMenu.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLayout>
#include <QMenuBar>
#include <QSerialPortInfo>
#include <QSignalBlocker>

#include "standin/feeds/AprsIsDialog.h"
#include "standin/feeds/FeedKinds.h"

namespace standin {

// The kind name becomes a setting prefix by adding ':', so "kiss" is looked up as "kiss:". The
// port goes into the setting as the number that was parsed, not as the text that was typed.
std::optional<std::string> NetworkFeedSetting(const QString& kind, const QString& typed) {
  const TFeedSyntax* syntax = FindFeedSyntax(kind.toStdString() + ':');
  QString host;
  quint16 port = 0;
  if (!syntax || syntax->Fields != TFeedFields::HostPort || !SplitHostPort(typed.trimmed(), host, port))
    return std::nullopt;
  return ComposeFeed(syntax->Id, host.toStdString(), std::to_string(port));
}

namespace {

// A string_view need not end in a terminator, so its size is passed explicitly.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

TFeedChooser AskFile(QWidget* parent, const TFeedKind& kind) {
  // The kind's id and its translated title are captured by value when the chooser is made, so the
  // lambda never refers back to the kind row. An empty path means the user cancelled.
  return [parent, id = kind.Id, title = FeedKindText(kind.AskTitle)]() -> std::optional<TFeedChoice> {
    const QString path = QFileDialog::getOpenFileName(parent, title);
    if (path.isEmpty()) return std::nullopt;
    return ComposeFeed(id, path.toStdString());
  };
}

TFeedChooser AskAprsIs(QWidget* parent, const TStandInSettings& current) {
  // `current` is captured by reference, which is why the dialog sees the settings as they are at
  // the moment the user chooses.
  return [parent, &current]() -> std::optional<TFeedChoice> {
    TAprsIsDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
  };
}

TFeedChooser AskAddress(QWidget* parent, const TFeedKind& kind) {
  // The name comes from FeedName and goes back into NetworkFeedSetting, which appends ':' to find
  // the syntax. A text that does not split into host and port yields nothing, just as a cancel
  // does.
  return [parent, name = Latin1(FeedName(kind.Id)), title = FeedKindText(kind.AskTitle),
          suggestion = Latin1(kind.Suggestion)]() -> std::optional<TFeedChoice> {
    bool ok = false;
    const QString typed =
        QInputDialog::getText(parent, title, QCoreApplication::translate("FeedMenu", "Server (HOST:PORT):"),
                              QLineEdit::Normal, suggestion, &ok);
    if (!ok) return std::nullopt;
    return NetworkFeedSetting(name, typed);
  };
}

TFeedChooser AskSerial(QWidget* parent, const TFeedKind& kind) {
  return [parent, title = FeedKindText(kind.AskTitle)]() -> std::optional<TFeedChoice> {
    bool ok = false;
    // Editable: a device Qt does not list (a Bluetooth rfcomm link, a symlink) can be typed.
    const QString device = QInputDialog::getItem(parent, title, QCoreApplication::translate("FeedMenu", "Device:"),
                                                 SerialDeviceChoices(), 0, true, &ok);
    if (!ok) return std::nullopt;
    // 9600 comes first so that it is the default at index 0. The box is editable, so any other
    // speed can be typed; SerialFeedSetting then checks it.
    const QStringList speeds{"9600", "1200", "4800", "19200", "38400", "57600", "115200"};
    const QString speed = QInputDialog::getItem(
        parent, title, QCoreApplication::translate("FeedMenu", "Speed (bits per second):"), speeds, 0, true, &ok);
    if (!ok) return std::nullopt;
    return SerialFeedSetting(device, speed);
  };
}

}  // namespace

// Only kinds whose Ask is File, Address or Serial get a chooser, and the APRS-IS kind gets its own
// dialog instead of the address box. Choosers are keyed by Prefix(), the same key that AddFeedMenu
// looks them up by.
TFeedChoosers DialogFeedChoosers(QWidget* parent, const TStandInSettings& current) {
  TFeedChoosers choosers;
  for (const TFeedKind& kind : FeedKinds()) {
    TFeedChooser chooser;
    switch (kind.Ask) {
      case TFeedAsk::File: chooser = AskFile(parent, kind); break;
      case TFeedAsk::Address:
        chooser = kind.Id == TFeedKindId::AprsIs ? AskAprsIs(parent, current) : AskAddress(parent, kind);
        break;
      case TFeedAsk::Serial: chooser = AskSerial(parent, kind); break;
      case TFeedAsk::NotInMenu:
      case TFeedAsk::Nothing: break;
    }
    // A kind left with an empty function gets no map entry.
    if (chooser) choosers.emplace(kind.Prefix(), std::move(chooser));
  }
  return choosers;
}

QStringList SerialDeviceChoices() {
  QStringList devices;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) devices << port.systemLocation();
  // Sorted, so the list is offered in a stable order whatever order Qt reports.
  devices.sort();
  return devices;
}

std::optional<std::string> SerialFeedSetting(const QString& device, const QString& speed) {
  bool ok = false;
  // Both texts are trimmed first. The speed is written from the parsed value, so " 09600 " becomes
  // "9600", and 0 or text that is not a number is refused.
  const uint value = speed.trimmed().toUInt(&ok);
  if (device.trimmed().isEmpty() || !ok || value == 0) return std::nullopt;
  return ComposeFeed(TFeedKindId::Serial, device.trimmed().toStdString(), std::to_string(value));
}

QAction* AddFilterFollowsMapEntry(QWidget& window, bool on, std::function<void(bool on)> onToggle) {
  // The menu is found by the object name that AddFeedMenu sets. If this runs before that menu
  // exists, nothing is added and nullptr is returned.
  auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuFeed"));
  if (!menu) return nullptr;
  menu->addSeparator();
  QAction* action = menu->addAction(QCoreApplication::translate("FeedMenu", "&Filter follows map"));
  action->setObjectName(QStringLiteral("actFilterFollowsMap"));
  action->setCheckable(true);
  action->setChecked(on);
  // The window is the connection's context, so the handler goes away with the window.
  QObject::connect(action, &QAction::toggled, &window, std::move(onToggle));
  return action;
}

void ShowFilterFollowsMap(QWidget& window, bool on) {
  // The action is found by the object name set in AddFilterFollowsMapEntry. The blocker suppresses
  // toggled, so onToggle does not hear this change.
  auto* action = window.findChild<QAction*>(QStringLiteral("actFilterFollowsMap"));
  if (!action) return;
  const QSignalBlocker quiet(action);
  action->setChecked(on);
}

void AddFeedMenu(QWidget& window, TFeedChoosers choosers, const std::function<void(const TFeedChoice&)>& onFeed) {
  // A window that has its menu bar already gets the Feed menu on it.
  auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  // `made` records whether this function created the bar; only a bar it created is handed to the
  // layout at the end.
  const bool made = !bar;
  if (made) bar = new QMenuBar(&window);
  QMenu* menu = bar->addMenu(QCoreApplication::translate("HostMenus", "&Feed"));
  menu->setObjectName(QStringLiteral("mnuFeed"));
  for (const TFeedKind& kind : FeedKinds()) {
    if (kind.MenuEntry.empty()) continue;
    TFeedChooser choose;
    // A kind that asks nothing composes its setting once, here. A kind with no chooser in the map
    // still gets an entry, which does nothing when triggered.
    if (kind.Ask == TFeedAsk::Nothing) {
      choose = [setting = ComposeFeed(kind.Id)] { return std::optional<TFeedChoice>(setting); };
    } else if (const auto it = choosers.find(kind.Prefix()); it != choosers.end()) {
      choose = std::move(it->second);
    }
    QAction* action = menu->addAction(FeedKindText(kind.MenuEntry));
    QObject::connect(action, &QAction::triggered, &window, [choose = std::move(choose), onFeed] {
      if (!choose) return;
      // A cancelled or unusable choice never reaches onFeed.
      if (const auto feed = choose()) onFeed(*feed);
    });
  }
  // Without a layout, a bar created here stays a child of the window but is not placed by any
  // layout.
  if (made && window.layout()) window.layout()->setMenuBar(bar);
}

}  // namespace standin
