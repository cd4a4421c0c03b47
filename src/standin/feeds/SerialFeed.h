// SPDX-License-Identifier: GPL-3.0-or-later
// A hardware or Bluetooth KISS TNC on a serial device:
//
//   Feed=serial:/dev/ttyUSB0:9600   ; 8 data bits, no parity, 1 stop bit
//   SerialFlow=rtscts               ; hardware flow control (default: none)
//   SerialInit=KISS ON\rRESTART\r   ; sent once after each opening
//
// The frames go through the same KISS deframer and AX.25 conversion as the
// KISS-over-TCP feed, and the own lines out through the same paced sender. A device that goes away (USB unplugged,
// Bluetooth link lost) or cannot be opened is tried again as every TReconnectingFeed is, with the network feeds'
// growing delay; the host window shows why.
#pragma once

#include <QSerialPort>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "standin/feeds/Kiss.h"
#include "standin/feeds/PacedReader.h"
#include "standin/feeds/RadioSender.h"
#include "standin/feeds/ReconnectingFeed.h"

namespace standin {

inline constexpr qint32 kDefaultSerialSpeed = 9600;

struct TSerialSetting {
  std::string Device;
  qint32 Speed = kDefaultSerialSpeed;
  std::string Problem;  // why the setting cannot be used, or empty
};

// "DEVICE:SPEED" (its Feed setting after the kind); a device without ":SPEED" runs at
// kDefaultSerialSpeed. `exists` tells whether a path names a file, for device
// names that hold colons themselves (/dev/serial/by-path/...).
TSerialSetting ParseSerialSetting(std::string_view text, const std::function<bool(const std::string&)>& exists);

// SerialInit text with "\r", "\n" and "\\" turned into CR, LF and a backslash.
std::string UnescapeSerialInit(std::string_view text);

// The state line for a device that would not open; `accessible` tells whether
// this user may read and write it (when not, the dialout group is the cure).
QString SerialOpenProblem(QSerialPort::SerialPortError error, const QString& device, const QString& why,
                          bool accessible);

class TSerialFeed : public TReconnectingFeed {
  Q_OBJECT
 public:
  // The port holds no more than this ahead of the frames handed on, so a TNC
  // that floods us waits in the kernel, not in memory.
  static constexpr qint64 kPortBufferBytes = 16384;

  // `myCall`: the host's own call; only its lines are sent (none without one).
  TSerialFeed(QString device, qint32 speed, bool hardwareFlow, QByteArray init, std::string myCall = {});
  ~TSerialFeed() override;

  QString Description() const override;
  // Frames the line for the TNC's port 0, paced (see RadioSender.h).
  bool Send(std::string_view tnc2Line) override { return m_radio.Send(tnc2Line); }
  TRadioSender& Radio() { return m_radio; }

  int Openings() const { return m_openings; }
  const TKissDecoder& Decoder() const { return m_decoder; }

 protected:
  void Open() override;
  void Close(bool politely) override;
  void OnReset() override {
    m_decoder.Reset();
    m_radio.Clear();
  }
  QString OpenState() const override { return tr("open"); }

 private:
  void ClosePort();

  QString m_device;
  qint32 m_speed;
  bool m_hardwareFlow;
  QByteArray m_init;
  std::unique_ptr<QSerialPort> m_port;
  TKissDecoder m_decoder;
  TPacedReader m_reader;
  TRadioSender m_radio;
  int m_openings = 0;
};

}  // namespace standin
