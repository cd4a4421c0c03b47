// SPDX-License-Identifier: GPL-3.0-or-later
// A TCP server on loopback for the feeds' tests.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <vector>

namespace standin {

// A server on loopback that accepts one client at a time and records what it sends.
class TLoopbackServer {
 public:
  TLoopbackServer() {
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        clients.push_back(s);
        QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
        ++accepted;
      }
    });
  }
  quint16 Port() const { return m_server.serverPort(); }
  QTcpSocket* Last() { return clients.empty() ? nullptr : clients.back(); }
  bool WaitForClient(int count) {
    return QTest::qWaitFor([&] { return accepted >= count; }, 5000);
  }

  std::vector<QTcpSocket*> clients;
  QByteArray received;
  int accepted = 0;

 private:
  QTcpServer m_server;
};

}  // namespace standin
