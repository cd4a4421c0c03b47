// SPDX-License-Identifier: GPL-3.0-or-later
// Packet feeds of the stand-in host. A feed emits TNC2 lines ("SRC>DST,PATH:info")
// from the Qt event loop; the host turns each into a DataAvailable event. New
// sources derive from TFeed and get a row in the table of FeedKinds.h (and
// the form of their setting one in FeedSetting.h).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string_view>

#include "standin/base/MapRect.h"

namespace standin {

class TFeed : public QObject {
  Q_OBJECT
 public:
  // A feed that has more waiting hands on lines for at most this long in one
  // turn of the event loop and goes on in the next, so that a flood shares the
  // receivers' per-turn work (a repaint) among many lines yet never holds the window.
  static constexpr qint64 kBatchMilliseconds = 4;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  // What the feed is, for the host window ("demo: /path/demo-feed.txt").
  virtual QString Description() const = 0;
  QString State() const { return m_state; }
  // The host map now shows `view` (minutes of arc); a feed that asks a server
  // for the stations in view follows it.
  virtual void ViewChanged(const TMapRect& view) { (void)view; }
  // Whether the feed asks for the stations around the view, and turning that
  // on or off while it runs; a feed that cannot follow the view ignores it.
  virtual bool FollowsView() const { return false; }
  virtual void FollowView(bool on) { (void)on; }
  // Hands one TNC2 line ("SRC>DST,PATH:info", without its line end) to the
  // feed to transmit: to the APRS-IS server, or framed for the TNC's radio.
  // True when the feed took it; false when it will not send it: the replays
  // have nowhere to send, APRS-IS sends only on a verified login, a TNC only
  // the own station's lines, and none sends a line it cannot carry whole.
  virtual bool Send(std::string_view tnc2Line) {
    (void)tnc2Line;
    return false;
  }
  // Whether the server verified the login, so that Send may reach it: only an
  // APRS-IS feed ever is; a radio feed's sending does not depend on it.
  virtual bool Verified() const { return false; }

 signals:
  // One line without its line end.
  void LineReceived(const QByteArray& line);
  // A frame heard on a radio port of a TNC; `port` counts from 1 as the host's ports do.
  void RadioLineReceived(const QByteArray& line, int port);
  void StateChanged(const QString& state);
  // The connection went, for `why`; the feed tries again by itself.
  void Lost(const QString& why);
  // Verified() changed: the server answered the login, or the connection went.
  void VerifiedChanged(bool verified);

 protected:
  void SetState(const QString& state);
  // The state changes without StateChanged: the one who changes it announces it later.
  void SetStateQuietly(const QString& state) { m_state = state; }

 private:
  QString m_state = tr("stopped");
};

// Replays a file of TNC2 lines, skipping empty lines and lines that begin with "#",
// once or in a loop, at `rate` lines per second (0: as fast as possible, as many
// lines in each event-loop turn as fit in TFeed::kBatchMilliseconds). Only a
// regular file is replayed (see ReplayFile.h), and no turn reads for longer
// than that, however long a line the file holds.
class TReplayFeed : public TFeed {
  Q_OBJECT
 public:
  // Longest line handed on; a longer one cannot be a packet and is skipped whole.
  static constexpr qint64 kMaxLineBytes = 2048;

  TReplayFeed(QString path, bool loop, double rate, QString name);
  void Start() override;
  void Stop() override;
  QString Description() const override;
  int LinesSent() const { return m_sent; }

 private:
  enum class TStep { Line, Passed, End };

  void Tick();
  // One read: a usable line, a piece passed over (a comment, an empty line, a
  // piece of a line too long to be a packet) or the end of the file.
  TStep Read(QByteArray& line);
  void Finish();

  QString m_path;
  bool m_loop;
  QString m_name;
  QFile m_file;
  QTimer m_timer;
  int m_sent = 0;
  bool m_skipping = false;  // inside a line too long to be a packet
  bool m_rewound = false;   // looped back to the start, no line since
};

// A feed that cannot run (an unknown or unusable Feed setting); it says why.
class TNoFeed : public TFeed {
  Q_OBJECT
 public:
  explicit TNoFeed(QString why) : m_why(std::move(why)) {}
  void Start() override { SetState(m_why); }
  void Stop() override {}
  QString Description() const override { return m_why; }

 private:
  QString m_why;
};

// The demo feed file: beside the executable or in its "data" folder (a
// portable copy, or a build folder, where the build puts a copy), else in
// "../share/tarvik" (an installed program). No path of the build machine is kept.
QString FindDemoFeed(const QString& applicationDir);
// A data file (the demo feed, the basemap) beside the executable, in its data
// folder, or in the source tree's; empty when there is none.
QString FindDataFile(const QString& name, const QString& applicationDir);

}  // namespace standin
