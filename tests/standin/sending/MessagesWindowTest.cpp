// SPDX-License-Identifier: GPL-3.0-or-later
// The Messages window and the map window's Messages menu over a real
// messaging service with sending off.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "standin/mapwindow/MapWindow.h"
#include "standin/sending/MessagesWindow.h"
#include "standin/sending/MessagingMenu.h"
#include "standin/sending/MessagingService.h"
#include "tests/support/Child.h"

namespace standin {
namespace {

using tarvik::test::Child;

constexpr std::int64_t kNow = 1765720800;
constexpr int kWaitMs = 5000;

// The service tells its changes a moment after they happen, and the window shows them at its next turn.
void WaitForChange(TMessagingService& service) {
  QSignalSpy changed(&service, &TMessagingService::Changed);
  ASSERT_TRUE(changed.wait(kWaitMs));
  QCoreApplication::processEvents();
}

struct TService : TMessagingService {
  TService() : TMessagingService({.MyCall = "TV9OWN", .MyPosition = {}, .Transmit = {}, .Beacon = {}}, nullptr) {
    SetClock([] { return kNow; });
  }
};

TEST(MessagesWindow, ShowsWhySendingIsRefusedAndAHeardConversationUntilItIsRead) {
  auto service = std::make_unique<TService>();
  TMessagesWindow window(*service);
  window.show();
  auto* to = Child<QLineEdit>(window, "edTo");
  auto* text = Child<QLineEdit>(window, "edMessage");
  auto* send = Child<QPushButton>(window, "btnSend");
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->objectName().startsWith(QLatin1String("qt_")) && !control->objectName().isEmpty()) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
  }

  EXPECT_FALSE(send->isEnabled());
  QTest::keyClicks(to, "tv1abc");
  QTest::keyClicks(text, "Hello there");
  ASSERT_TRUE(send->isEnabled());
  QTest::mouseClick(send, Qt::LeftButton);
  // The service's own reason, asked again: refused, it writes nothing.
  const std::string reason = service->Write("TV1ABC", "Hello there");
  EXPECT_NE(reason, "");
  EXPECT_EQ(Child<QLabel>(window, "lblRefusal")->text().toStdString(), "Not sent: " + reason);
  EXPECT_EQ(text->text(), "Hello there");  // kept, to send once sending is on

  service->Heard("TV1ABC>APRS", ":TV9OWN   :hello{1", 0);
  WaitForChange(*service);
  auto* peers = Child<QListWidget>(window, "lstConversations");
  ASSERT_EQ(peers->count(), 2);  // the station and the bulletins
  EXPECT_EQ(peers->item(0)->text(), "TV1ABC (1)");
  EXPECT_TRUE(peers->item(0)->font().bold());

  to->clear();
  QTest::mouseClick(peers->viewport(), Qt::LeftButton, {}, peers->visualItemRect(peers->item(0)).center());
  WaitForChange(*service);
  EXPECT_EQ(window.SelectedPeer(), "TV1ABC");
  EXPECT_EQ(to->text(), "TV1ABC");
  EXPECT_EQ(service->Unread(), 0);
  EXPECT_EQ(peers->item(0)->text(), "TV1ABC");
  EXPECT_FALSE(peers->item(0)->font().bold());
  auto* rows = Child<QTableWidget>(window, "tblConversation");
  ASSERT_EQ(rows->rowCount(), 1);
  const QStringList cells{"14:00", "received", "hello", "received"};
  for (int column = 0; column < 4; ++column) EXPECT_EQ(rows->item(0, column)->text(), cells[column]);

  // What arrives in the conversation shown while the window is in front is read at once.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  service->Heard("TV1ABC>APRS", ":TV9OWN   :hello again{2", 0);
  WaitForChange(*service);
  EXPECT_EQ(rows->rowCount(), 2);
  WaitForChange(*service);
  EXPECT_EQ(service->Unread(), 0);
}

TEST(MessagesMenu, CountsUnreadInTheStatusBarAndOpensTheWindow) {
  auto service = std::make_unique<TService>();
  TMapWindow map(std::make_shared<TStandInMap>(TMapRect{-4500, 3000, 120, -90}, std::string()));
  AttachMessaging(map, *service);
  auto* unread = Child<QLabel>(map, "lblMessagesUnread");
  EXPECT_TRUE(unread->isHidden());

  service->Heard("TV1ABC>APRS", ":TV9OWN   :hello{1", 0);
  WaitForChange(*service);
  EXPECT_FALSE(unread->isHidden());
  EXPECT_EQ(unread->text(), "Messages: 1 unread");
  EXPECT_EQ(map.StatusBar()->currentMessage(), "Message from TV1ABC: hello");

  auto* open = Child<QAction>(map, "actMessages");
  open->trigger();
  auto* window = Child<TMessagesWindow>(map, "MessagesWindow");
  EXPECT_TRUE(window->isVisible());
  window->SelectPeer("TV1ABC");
  WaitForChange(*service);
  EXPECT_TRUE(unread->isHidden());

  Child<QAction>(map, "actSendBeacon")->trigger();
  EXPECT_FALSE(map.StatusBar()->currentMessage().isEmpty());

  service.reset();  // the window goes with the service it reads
  EXPECT_EQ(map.findChild<TMessagesWindow*>(), nullptr);
}

}  // namespace
}  // namespace standin
