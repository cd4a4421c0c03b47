// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/PacedReader.h"

#include <QElapsedTimer>
#include <QTimer>

#include "standin/feeds/Feed.h"

namespace standin {

void TPacedReader::Attach(QIODevice* device) {
  // Detach runs first and bumps the generation, so a slice still scheduled for the previous device
  // is not read.
  Detach();
  m_device = device;
  m_readyRead = connect(device, &QIODevice::readyRead, this, [this] {
    // While a backlog is pending, readyRead is ignored; the scheduled turn will also read whatever
    // arrived meanwhile.
    if (!m_pending) ReadSome();  // else the backlog's turn comes first
  });
}

void TPacedReader::Detach() {
  ++m_generation;
  m_pending = false;
  disconnect(m_readyRead);
  m_device = nullptr;
}

bool TPacedReader::Slice(QIODevice* device, int generation) {
  const QByteArray slice = device->read(kSliceBytes);
  if (slice.isEmpty()) return false;
  // The generation is compared only after m_consume, because the consumer may call Detach from
  // inside it.
  m_consume(std::string_view(slice.constData(), static_cast<std::size_t>(slice.size())));
  return generation == m_generation;  // a receiver may have closed the connection
}

void TPacedReader::Drain() {
  const int generation = m_generation;
  if (QIODevice* device = m_device) {
    m_pending = false;
    // Unlike ReadSome, this ignores the time budget and reads until the device is empty or has
    // been left.
    while (device->bytesAvailable() > 0 && Slice(device, generation)) {
    }
  }
}

void TPacedReader::ReadSome() {
  m_pending = false;
  QIODevice* device = m_device;
  if (!device) return;
  const int generation = m_generation;
  QElapsedTimer spent;
  spent.start();
  // The elapsed time is checked before each slice, so each turn reads at least one slice. When the
  // time runs out, a zero-delay timer carries the generation, so it does nothing after a Detach.
  while (device->bytesAvailable() > 0) {
    if (spent.elapsed() >= TFeed::kBatchMilliseconds) {
      m_pending = true;
      QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation) ReadSome();
      });
      return;
    }
    if (!Slice(device, generation)) return;
  }
}

}  // namespace standin
