// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/sending/MessagingMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <memory>

#include "standin/mapwindow/MapWindow.h"
#include "standin/sending/MessagesWindow.h"
#include "standin/sending/MessagingService.h"

namespace standin {

namespace {

// News stays in the status bar for 10 seconds.
constexpr int kNewsMilliseconds = 10000;

// The Messages menu, before Help when the window has it, so that Help stays last.
QMenu* AddMessagesMenu(QMenuBar& bar) {
  // The translated "&Help" text is compared, and the last match wins; with none, `before` stays
  // null and insertMenu appends at the end.
  auto* menu = new QMenu(QCoreApplication::translate("HostMenus", "&Messages"), &bar);
  menu->setObjectName(QStringLiteral("mnuMessages"));
  menu->setToolTipsVisible(true);
  QAction* before = nullptr;
  for (QAction* action : bar.actions())
    if (action->menu() && action->text() == QCoreApplication::translate("HostMenus", "&Help")) before = action;
  bar.insertMenu(before, menu);
  return menu;
}

}  // namespace

void AttachMessaging(TMapWindow& window, TMessagingService& service) {
  QMenuBar* bar = window.MenuBar();
  QStatusBar* status = window.StatusBar();
  // A window without a menu bar or status bar gets nothing at all, not even the status label.
  if (!bar || !status) return;
  QMenu* menu = AddMessagesMenu(*bar);

  // Made at its first opening, a window of its own that goes with the map window.
  auto messages = std::make_shared<QPointer<TMessagesWindow>>();
  QAction* open = menu->addAction(QCoreApplication::translate("MessagingMenu", "&Messages..."));
  open->setObjectName(QStringLiteral("actMessages"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  // With the service as context, the connection ends when the service goes.
  QObject::connect(open, &QAction::triggered, &service, [&window, &service, messages] {
    // Parented to the map window, so it is deleted with it; its own Qt::Window flag keeps it a
    // separate top-level window.
    if (!*messages) *messages = new TMessagesWindow(service, &window);
    TMessagesWindow* shown = messages->data();
    // Clears only the minimized bit so that a maximized state survives, then shows it, raises it
    // and gives it focus.
    shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
    shown->show();
    shown->raise();
    shown->activateWindow();
  });
  // The window must not outlive the service it reads.
  QObject::connect(&service, &QObject::destroyed, &window, [messages] { delete messages->data(); });

  menu->addSeparator();
  QAction* beacon = menu->addAction(QCoreApplication::translate("MessagingMenu", "Send &beacon now"));
  beacon->setObjectName(QStringLiteral("actSendBeacon"));
  // SendBeaconNow also emits Notice, which the connection at the end shows with the same text.
  QObject::connect(beacon, &QAction::triggered, &service,
                   [status, &service] { status->showMessage(service.SendBeaconNow(), kNewsMilliseconds); });
  // What the beacon would say, looked at each time the menu opens: the settings may have changed it.
  QAction* preview = menu->addAction(QString());
  preview->setObjectName(QStringLiteral("actBeaconText"));
  preview->setEnabled(false);
  // Updates the disabled preview item's text and both tips of "Send beacon now" from the current
  // settings.
  const auto showPreview = [beacon, preview, &service] {
    const QString text = service.BeaconPreview();
    preview->setText(QCoreApplication::translate("MessagingMenu", "Beacon: %1").arg(text));
    beacon->setToolTip(text);
    beacon->setStatusTip(text);
  };
  // Run once so the tips are set before the menu is first opened.
  showPreview();
  QObject::connect(menu, &QMenu::aboutToShow, &service, showPreview);

  auto* unread = new QLabel(status);
  unread->setObjectName(QStringLiteral("lblMessagesUnread"));
  unread->setAccessibleName(QCoreApplication::translate("MessagingMenu", "Unread messages"));
  unread->setToolTip(QCoreApplication::translate("MessagingMenu", "Messages > Messages... (Ctrl+M) shows them"));
  status->addPermanentWidget(unread);
  // The label is hidden whenever the count is zero, so it takes no room in the status bar.
  const auto showUnread = [unread, &service] {
    const int count = service.Unread();
    const QString text =
        count > 0 ? QCoreApplication::translate("MessagingMenu", "Messages: %1 unread").arg(count) : QString();
    unread->setText(text);
    unread->setVisible(!text.isEmpty());
  };
  showUnread();
  // With the label as context, the connection also ends if the status bar deletes the label.
  QObject::connect(&service, &TMessagingService::Changed, unread, showUnread);

  QObject::connect(
      &service, &TMessagingService::MessageArrived, status, [status](const QString& peer, const QString& text) {
        status->showMessage(QCoreApplication::translate("MessagingMenu", "Message from %1: %2").arg(peer, text),
                            kNewsMilliseconds);
      });
  QObject::connect(&service, &TMessagingService::Notice, status,
                   [status](const QString& text) { status->showMessage(text, kNewsMilliseconds); });
}

}  // namespace standin
