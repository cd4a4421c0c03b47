// SPDX-License-Identifier: GPL-3.0-or-later
// Hands on what a connection receives in slices, as the replay feed hands on
// its lines: at most TFeed::kBatchMilliseconds of the receivers' work in one
// turn of the event loop, the rest in the next turn. While a backlog waits,
// nothing more is taken in: the device holds no more than its read buffer
// (set by its owner), so a peer that floods us waits in the kernel, not in our
// memory, and the window goes on being served.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string_view>

namespace standin {

class TPacedReader : public QObject {
 public:
  // Bytes handed on at a time: some tens of packet lines.
  static constexpr qint64 kSliceBytes = 4096;

  explicit TPacedReader(std::function<void(std::string_view bytes)> consume) : m_consume(std::move(consume)) {}

  // Reads `device` from now on, leaving the one before.
  void Attach(QIODevice* device);
  // Leaves the device; a slice scheduled for it is not read.
  void Detach();
  // Hands on all the device holds now (at most its read buffer): it is going away.
  void Drain();
  // A backlog waits for the next turn.
  bool Pending() const { return m_pending; }

 private:
  void ReadSome();
  // One slice of `device`; false when there was nothing or the device was left meanwhile.
  bool Slice(QIODevice* device, int generation);

  std::function<void(std::string_view bytes)> m_consume;
  QPointer<QIODevice> m_device;
  QMetaObject::Connection m_readyRead;
  int m_generation = 0;
  bool m_pending = false;
};

}  // namespace standin
