// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/feeds/SerialFeed.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <charconv>

#include "standin/base/FeedSetting.h"

namespace standin {

namespace {

// Far above any serial TNC, low enough to be a typing error.
constexpr qint32 kMaxSerialSpeed = 4000000;

// True only for a non-empty run of ASCII digits, so a trailing colon with nothing after it, a sign
// or an inner space is not a speed.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Trims spaces, then splits at the last colon: "/dev/ttyUSB0:9600" gives Device "/dev/ttyUSB0" and
// Speed 9600, while "/dev/ttyUSB0" alone keeps kDefaultSerialSpeed because substr(0, npos) takes
// the whole text.
TSerialSetting ParseSerialSetting(std::string_view text, const std::function<bool(const std::string&)>& exists) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  TSerialSetting setting;
  const std::size_t colon = text.rfind(':');
  const std::string_view speed = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  setting.Device = std::string(text.substr(0, colon));
  // Text after the last colon that is not a number may still be part of a device path; it is taken
  // whole only when `exists` is set and confirms the path, else the setting is refused.
  if (colon != std::string_view::npos && !AllDigits(speed)) {
    if (exists && exists(std::string(text))) {
      setting.Device = std::string(text);  // a device name with colons of its own, at the usual speed
    } else {
      setting.Problem = "unusable serial speed \"" + std::string(speed) + "\" (bits per second, such as 9600)";
      return setting;
    }
  } else if (colon != std::string_view::npos) {
    qint32 value = 0;
    const auto [end, error] = std::from_chars(speed.data(), speed.data() + speed.size(), value);
    // from_chars reports a value too large for qint32 as an error; zero and anything above
    // kMaxSerialSpeed are refused too, so "0" and "4000001" both fail.
    if (error != std::errc() || end != speed.data() + speed.size() || value <= 0 || value > kMaxSerialSpeed) {
      setting.Problem = "unusable serial speed \"" + std::string(speed) + "\" (bits per second, such as 9600)";
      return setting;
    }
    setting.Speed = value;
  }
  // Checked last, so ":9600" parses its speed but is still refused for having no device.
  if (setting.Device.empty()) setting.Problem = "no serial device given (" + FeedForm(TFeedKindId::Serial) + ")";
  return setting;
}

std::string UnescapeSerialInit(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'r' || next == 'n' || next == '\\') {
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

QString SerialOpenProblem(QSerialPort::SerialPortError error, const QString& device, const QString& why,
                          bool accessible) {
  switch (error) {
    case QSerialPort::DeviceNotFoundError:
      return QCoreApplication::translate("standin::TSerialFeed", "%1 not found (is the TNC plugged in or paired?)")
          .arg(device);
    case QSerialPort::PermissionError:
      // A missing path counts as accessible in Open, so this dialout hint appears only for an
      // existing device this user cannot both read and write; otherwise the refusal is taken as
      // another program holding it.
      if (!accessible)
        return QCoreApplication::translate(
                   "standin::TSerialFeed",
                   "permission denied on %1: join the dialout group (sudo usermod -aG dialout $USER) and log in again")
            .arg(device);
      return QCoreApplication::translate("standin::TSerialFeed", "%1 is in use by another program (%2)")
          .arg(device, why);
    case QSerialPort::OpenError:
      return QCoreApplication::translate("standin::TSerialFeed", "%1 is already open").arg(device);
    default: return QCoreApplication::translate("standin::TSerialFeed", "cannot open %1: %2").arg(device, why);
  }
}

TSerialFeed::TSerialFeed(QString device, qint32 speed, bool hardwareFlow, QByteArray init, std::string myCall)
    : m_device(std::move(device)),
      m_speed(speed),
      m_hardwareFlow(hardwareFlow),
      m_init(std::move(init)),
      m_reader([this](std::string_view bytes) {
        // The decoder's counts only grow, so the difference around one Feed is what this slice of
        // bytes lost.
        const int before = m_decoder.Dropped + m_decoder.Oversize;
        m_decoder.Feed(bytes);
        const int after = m_decoder.Dropped + m_decoder.Oversize;
        if (after != before) {
          CountDropped(after - before);
          ShowCounts();
        }
      }),
      m_radio(std::move(myCall), [this](const QByteArray& bytes) {
        // False while no port is open, for example between a drop and the next opening; a short
        // write also counts as failure.
        if (!m_port || !m_port->isOpen()) return false;
        return m_port->write(bytes) == bytes.size();
      }) {
  m_decoder.OnLine = [this](const std::string& line, int kissPort) {
    CountLine();
    // The decoder numbers KISS ports from 0; the signal carries them one higher.
    emit RadioLineReceived(QByteArray::fromStdString(line), kissPort + 1);
  };
}

TSerialFeed::~TSerialFeed() { ClosePort(); }

QString TSerialFeed::Description() const {
  const std::string_view kind = FeedName(TFeedKindId::Serial);
  return tr("%1: %2 at %3 bit/s%4")
      .arg(QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())), m_device)
      .arg(m_speed)
      .arg(m_hardwareFlow ? QStringLiteral(", RTS/CTS") : QString());
}

void TSerialFeed::Close(bool politely) {
  (void)politely;  // a serial line has nothing to say goodbye with
  ClosePort();
}

void TSerialFeed::ClosePort() {
  // Detaching first keeps bytes from the old port away from the decoder. Releasing m_port leaves
  // it null, so the sender's check and the errorOccurred guard both see the port as gone.
  m_reader.Detach();
  if (m_port) {
    // The port may be inside its own signal: let the event loop delete it.
    QSerialPort* old = m_port.release();
    old->disconnect(this);
    old->close();
    old->deleteLater();
  }
}

void TSerialFeed::Open() {
  m_port = std::make_unique<QSerialPort>();
  QSerialPort* port = m_port.get();
  port->setPortName(m_device);
  port->setBaudRate(m_speed);
  port->setDataBits(QSerialPort::Data8);
  port->setParity(QSerialPort::NoParity);
  port->setStopBits(QSerialPort::OneStop);
  port->setFlowControl(m_hardwareFlow ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
  port->setReadBufferSize(kPortBufferBytes);
  if (!port->open(QIODevice::ReadWrite)) {
    const QFileInfo info(m_device);
    // Decides which PermissionError text SerialOpenProblem returns.
    const bool accessible = !info.exists() || (info.isReadable() && info.isWritable());
    Drop(SerialOpenProblem(port->error(), m_device, port->errorString(), accessible));
    return;
  }
  // Counts only openings that succeeded.
  ++m_openings;
  Opened();
  m_reader.Attach(port);
  connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError error) {
    // NoError and TimeoutError are not drops. The port comparison ignores signals from a port
    // already let go of.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_port.get() != port) return;
    Drop(QStringLiteral("%1: %2").arg(m_device, port->errorString()));
  });
  // Sent after every successful opening, so a TNC that lost power is put back into its mode when
  // it returns.
  if (!m_init.isEmpty()) port->write(m_init);
  ShowState();
}

}  // namespace standin
