// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/Feed.h"

#include "aprs/FeedLine.h"
#include "text/Units.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace standin {

void TFeed::SetState(const QString& state) {
  if (state == m_state) return;
  m_state = state;
  emit StateChanged(state);
}

TReplayFeed::TReplayFeed(QString path, bool loop, double rate, QString name)
    : m_path(std::move(path)), m_loop(loop), m_name(std::move(name)) {
  const double interval =
      rate > 0 ? std::min(units::kMillisecondsPerSecond / rate, static_cast<double>(units::kMillisecondsPerDay)) : 0;
  m_timer.setInterval(static_cast<int>(std::llrint(interval)));
  connect(&m_timer, &QTimer::timeout, this, &TReplayFeed::Tick);
}

QString TReplayFeed::Description() const { return m_name + QStringLiteral(": ") + m_path; }

void TReplayFeed::Start() {
  if (m_timer.isActive()) return;
  m_file.setFileName(m_path);
  if (!m_file.open(QIODevice::ReadOnly)) {
    SetState(QStringLiteral("cannot open %1: %2").arg(m_path, m_file.errorString()));
    return;
  }
  SetState(QStringLiteral("running"));
  m_timer.start();
}

void TReplayFeed::Stop() {
  m_timer.stop();
  m_file.close();
  if (State() == QStringLiteral("running")) SetState(QStringLiteral("stopped"));
}

bool TReplayFeed::NextLine(QByteArray& line) {
  while (!m_file.atEnd()) {
    line = m_file.readLine(kMaxLineBytes + 1);
    if (line.isEmpty()) return false;  // a read error ends the file for us
    if (!line.endsWith('\n') && !m_file.atEnd()) {
      // Too long for a packet: drop it and the rest of it.
      QByteArray rest;
      do rest = m_file.readLine(kMaxLineBytes + 1);
      while (!rest.isEmpty() && !rest.endsWith('\n'));
      continue;
    }
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (aprs::IsSkippedFeedLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())))) continue;
    return true;
  }
  return false;
}

void TReplayFeed::Tick() {
  // As fast as possible: as many lines as fit in a few milliseconds per turn of
  // the event loop, so that the receivers' per-turn work (a repaint) is shared
  // by many lines while the window stays responsive. At a set rate, one line.
  QElapsedTimer batch;
  batch.start();
  const QPointer<TReplayFeed> alive(this);
  do {
    QByteArray line;
    bool found = NextLine(line);
    if (!found && m_loop && m_sent > 0 && m_file.seek(0)) found = NextLine(line);
    if (!found) {
      m_timer.stop();
      m_file.close();
      SetState(m_sent > 0 ? QStringLiteral("finished") : QStringLiteral("no packets in %1").arg(m_path));
      return;
    }
    ++m_sent;
    emit LineReceived(line);
    // A receiver may have stopped the feed, or let go of it.
    if (!alive || !m_timer.isActive()) return;
  } while (m_timer.interval() == 0 && batch.elapsed() < kBatchMilliseconds);
}

QString FindDemoFeed(const QString& applicationDir) {
  return FindDataFile(QStringLiteral("demo-feed.txt"), applicationDir);
}

QString FindDataFile(const QString& name, const QString& applicationDir) {
  const QDir folder(applicationDir);
  const QStringList candidates{folder.filePath(name), folder.filePath(QStringLiteral("data/") + name),
                               folder.filePath(QStringLiteral("../share/tarvik/") + name)};
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  return {};
}

}  // namespace standin
