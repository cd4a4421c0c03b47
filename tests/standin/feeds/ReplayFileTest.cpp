// SPDX-License-Identifier: GPL-3.0-or-later
// Replays of what is no file of packets: none may hold the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "standin/feeds/Feed.h"

using namespace standin;

namespace {

constexpr qint64 kPromptMs = 500;  // far more than a start or a turn that never waits takes

TEST(ReplayFeed, WhatIsNoRegularFileIsRefusedAtOnceSayingWhat) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const auto& [path, what] : {std::pair{fifo, "a FIFO"}, {dir.path(), "a folder"}, {"/dev/zero", "a device"}}) {
    SCOPED_TRACE(what);
    // Should the start wait for a FIFO's writer after all, one comes after two seconds: the test fails, never hangs.
    std::atomic_bool started = false;
    std::thread writer([&started, &fifo] {
      for (int i = 0; i < 200 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!started) close(open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
    });
    TReplayFeed feed(path, false, 0, "file");
    QElapsedTimer took;
    took.start();
    feed.Start();
    started = true;
    writer.join();
    EXPECT_LT(took.elapsed(), kPromptMs);
    EXPECT_EQ(feed.State().toStdString(),
              QStringLiteral("cannot replay %1: it is %2, not a regular file").arg(path, what).toStdString());
  }
}

TEST(ReplayFeed, OneEndlessLineIsPassedOverAPieceAtATurn) {
  QTemporaryDir dir;
  QFile sparse(dir.filePath("endless.txt"));  // its holes read as NUL bytes, none of them a line end
  ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64{4} << 30));
  sparse.close();
  TReplayFeed feed(sparse.fileName(), false, 0, "file");
  feed.Start();
  QElapsedTimer run;
  run.start();
  qint64 longest = 0;
  while (run.elapsed() < kPromptMs) {
    QElapsedTimer turn;
    turn.start();
    QCoreApplication::processEvents();
    longest = std::max(longest, turn.elapsed());
  }
  EXPECT_LT(longest, kPromptMs / 2);
  EXPECT_EQ(feed.State().toStdString(), "running");  // still in that line
  feed.Stop();
}

}  // namespace
