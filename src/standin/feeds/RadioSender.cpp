// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/RadioSender.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "standin/feeds/Kiss.h"
#include "text/Text.h"

namespace standin {

namespace {

// Path entries that only a packet from the Internet carries: the server's
// TCPIP/TCPXX and the q constructs (qAC, qAR, ...).
bool CameThroughTheInternet(std::string_view path) {
  // The path is split at commas and a trailing '*' (the used mark) is stripped before an
  // upper-case comparison. Any three-letter entry starting with QA counts, e.g. "qAR*" becomes
  // "QAR".
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    std::string_view entry = path.substr(0, comma);
    if (!entry.empty() && entry.back() == '*') entry.remove_suffix(1);
    const std::string call = text::Upper(entry);
    if (call == "TCPIP" || call == "TCPXX" || (call.size() == 3 && call[0] == 'Q' && call[1] == 'A')) return true;
    path = comma == std::string_view::npos ? std::string_view() : path.substr(comma + 1);
  }
  return false;
}

}  // namespace

std::string RadioRefusal(std::string_view line, std::string_view myCall) {
  // The reasons are tried in order (own line, Internet path, encodability), and the first one that
  // applies is returned.
  if (!tarvik::messaging::IsOwnLine(line, myCall)) return "not the own station's line";
  const std::size_t gt = line.find('>');
  const std::size_t colon = line.find(':');
  // The path is the text between the first '>' and the first ':'. Without a '>' before the colon,
  // the Internet check is skipped.
  if (colon != std::string_view::npos && gt < colon && CameThroughTheInternet(line.substr(gt + 1, colon - gt - 1)))
    return "a line from the Internet";
  if (const TAx25Frame frame = EncodeUiFrame(line); frame.Error != TAx25EncodeError::None)
    return std::string(Ax25EncodeProblem(frame.Error));
  return {};
}

TRadioSender::TRadioSender(std::string myCall, TWriter write) : m_myCall(std::move(myCall)), m_write(std::move(write)) {
  m_clock = [steady = std::make_shared<QElapsedTimer>()] {
    if (!steady->isValid()) steady->start();
    return static_cast<std::int64_t>(steady->elapsed());
  };
  m_later = [this](int ms, std::function<void()> then) { QTimer::singleShot(ms, this, std::move(then)); };
}

void TRadioSender::SetClock(TClock clock, TScheduler later) {
  m_clock = std::move(clock);
  m_later = std::move(later);
}

bool TRadioSender::Send(std::string_view line) {
  if (!RadioRefusal(line, m_myCall).empty()) return false;
  const QByteArray frame = QByteArray::fromStdString(KissEncode(EncodeUiFrame(line).Frame, 0));
  const std::int64_t now = m_clock();
  // A frame goes out at once only when nothing waits and the pacer is free now; otherwise it
  // queues behind the frames already waiting.
  if (m_waiting.empty() && m_pacer.NextFree(now) == now) return Write(frame);
  // Before queueing, the writer is called with no bytes, only to check that a TNC exists.
  if (m_waiting.size() >= kMaxWaiting || !m_write(QByteArray())) return false;
  m_waiting.push_back(frame);
  Pump();
  return true;
}

bool TRadioSender::Write(const QByteArray& frame) {
  if (!m_write(frame)) return false;
  // The pacer is charged only after a successful write, at a fresh clock reading.
  m_pacer.Take(m_clock());
  ++m_sent;
  return true;
}

void TRadioSender::Clear() {
  m_waiting.clear();
  // Bumping the generation turns a pending timer callback into a no-op, and clearing m_scheduled
  // lets the next Pump schedule again.
  ++m_generation;
  m_scheduled = false;
}

void TRadioSender::Pump() {
  const std::int64_t now = m_clock();
  // Each call sends at most one frame.
  if (!m_waiting.empty() && m_pacer.NextFree(now) == now) {
    const QByteArray frame = m_waiting.front();
    m_waiting.pop_front();
    if (!Write(frame)) m_waiting.clear();  // the TNC went: the rest would go to the next one
  }
  // m_scheduled keeps at most one timer pending at a time.
  if (m_waiting.empty() || m_scheduled) return;
  m_scheduled = true;
  // The wait is measured from when the pacer will be free and is at least 1 ms, e.g. NextFree 2500
  // at now 2000 gives 500 ms.
  const auto delay = static_cast<int>(std::max<std::int64_t>(1, m_pacer.NextFree(now) - now));
  m_later(delay, [this, generation = m_generation] {
    if (generation != m_generation) return;
    m_scheduled = false;
    Pump();
  });
}

}  // namespace standin
