// SPDX-License-Identifier: GPL-3.0-or-later
// The host's Messages window: the conversations on the left (the latest
// first, the unread ones in bold, the bulletins and announcements in an entry
// of their own), the chosen one on the right with each message's time, way
// and state, and below it a field to write to any call sign.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QWidget>

namespace standin {

class TMessagingService;

class TMessagesWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 500;

  // Follows `service` until it or the window goes.
  explicit TMessagesWindow(TMessagingService& service, QWidget* parent = nullptr);

  // Opens the conversation with `peer` (upper case) and counts it read.
  void SelectPeer(const QString& peer);
  void SelectBulletins();
  // The station whose conversation is shown; empty for none and for the bulletins.
  QString SelectedPeer() const { return m_peer; }
  bool BulletinsShown() const { return m_bulletins; }

  // Writes the text field to the "To:" station; why the service refused it shows under the field.
  void Send();

 protected:
  // Coming to the front reads the conversation it shows.
  void changeEvent(QEvent* event) override;

 private:
  // Everything again from the book, the choice kept; while the window is in
  // front, what arrived in the conversation shown counts read.
  void Refresh();
  void FillPeers();
  void FillRows();
  void PeerChosen();
  void UpdateSendButton();

  TMessagingService& m_service;
  QString m_peer;
  bool m_bulletins = false;
  QListWidget* m_peers = nullptr;
  QTableWidget* m_rows = nullptr;
  QLineEdit* m_to = nullptr;
  QLineEdit* m_text = nullptr;
  QPushButton* m_send = nullptr;
  QLabel* m_refusal = nullptr;
};

}  // namespace standin
