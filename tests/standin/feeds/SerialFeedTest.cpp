// SPDX-License-Identifier: GPL-3.0-or-later
// The serial KISS feed on a pseudo-terminal pair: the test holds the TNC's
// side (the master), the feed opens the device side as it would a USB TNC.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "standin/feeds/FeedKinds.h"
#include "standin/feeds/SerialFeed.h"

using namespace standin;

namespace {

// The TNC's end of a pseudo-terminal; the feed opens Path.
struct TPty {
  // The device side is closed at once; the feed opens it again by name. If openpty fails, Path
  // stays empty.
  TPty() {
    int device = -1;
    char name[128] = {};
    if (openpty(&master, &device, name, nullptr, nullptr) != 0) return;
    ::close(device);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    Path = name;
  }
  ~TPty() { ::close(master); }
  // The master is non-blocking, so with nothing waiting, read fails and this returns an empty
  // array.
  QByteArray Read() const {
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
  }
  // Writes everything, letting the event loop run while the line is full.
  bool Write(const QByteArray& bytes) const {
    // Handles partial writes. On EAGAIN, the event loop runs for up to 10 ms so the feed can read
    // and free the pseudo-terminal's buffer. Any other error gives false.
    for (qsizetype done = 0; done < bytes.size();) {
      const ssize_t n = ::write(master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      if (n < 0 && errno != EAGAIN) return false;
      done += std::max<ssize_t>(n, 0);
      if (n <= 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }
  int master = -1;
  QString Path;
};

// A line Tnc2ToAx25 refuses becomes a KISS frame around an empty body.
QByteArray Kiss(const std::string& tnc2, int port = 0) {
  return QByteArray::fromStdString(KissEncode(Tnc2ToAx25(tnc2).value_or(""), port));
}

// Returns the same vector it was given, now filled by each RadioLineReceived signal.
std::vector<std::pair<std::string, int>>& Record(TSerialFeed& feed, std::vector<std::pair<std::string, int>>& lines) {
  QObject::connect(&feed, &TFeed::RadioLineReceived,
                   [&lines](const QByteArray& line, int port) { lines.emplace_back(line.toStdString(), port); });
  return lines;
}

TEST(SerialFeed, SettingsAndWhyADeviceWillNotOpen) {
  // Only this by-path name counts as existing. Because of that, the whole text is taken as the
  // device despite its colons, while "/dev/ttyUSB0:9600" is split into device and speed.
  const auto exists = [](const std::string& path) { return path == "/dev/serial/by-path/pci-0:1.0"; };
  // clang-format off
  const std::vector<std::tuple<const char*, std::string, qint32, std::string>> rows = {
      {"/dev/ttyUSB0:9600",             "/dev/ttyUSB0",                  9600,   ""},
      {"/dev/ttyS0",                    "/dev/ttyS0",                    9600,   ""},
      {"/dev/serial/by-path/pci-0:1.0", "/dev/serial/by-path/pci-0:1.0", 9600,   ""},
      {"/dev/ttyUSB0:fast",  "/dev/ttyUSB0", 9600, "unusable serial speed \"fast\" (bits per second, such as 9600)"},
      {"/dev/ttyUSB0:0",     "/dev/ttyUSB0", 9600, "unusable serial speed \"0\" (bits per second, such as 9600)"},
      {":9600",              "",             9600, "no serial device given (serial:DEVICE:SPEED)"},
  };
  // clang-format on
  for (const auto& [text, device, speed, problem] : rows) {
    // A missing or unusable speed leaves 9600, and the problem is reported in Problem.
    const TSerialSetting s = ParseSerialSetting(text, exists);
    EXPECT_EQ(std::tie(s.Device, s.Speed, s.Problem), std::tie(device, speed, problem)) << text;
  }
  EXPECT_EQ(UnescapeSerialInit("KISS ON\\rRESTART\\r"), "KISS ON\rRESTART\r");
  EXPECT_EQ(UnescapeSerialInit("a\\nb\\\\r\\x\\"), "a\nb\\r\\x\\");
  EXPECT_TRUE(SerialOpenProblem(QSerialPort::PermissionError, "/dev/ttyS0", "", false).contains("dialout group"));
  EXPECT_FALSE(SerialOpenProblem(QSerialPort::PermissionError, "/dev/ttyS0", "locked", true).contains("dialout"));

  TStandInSettings settings;
  settings.Feed = "serial:/dev/ttyUSB0:fast";
  EXPECT_TRUE(MakeFeed(settings, {})->Description().contains("unusable serial speed \"fast\""));
  QTemporaryDir folder;
  const QString missing = folder.filePath("no-such-tnc");
  // The scheduler is swallowed, so the state shows the first 1 s retry, which never runs.
  TSerialFeed feed(missing, 1200, false, {});
  feed.SetRetryScheduler([](int, const std::function<void()>&) {});
  feed.Start();
  EXPECT_EQ(feed.State(), missing + " not found (is the TNC plugged in or paired?); retrying in 1 s");
}

TEST(SerialFeed, FramesInBothEscapeFormsAndTheInitStringOnce) {
  TPty tnc;
  TSerialFeed feed(tnc.Path, 9600, true, "KISS ON\rRESTART\r");
  std::vector<std::pair<std::string, int>> got;
  Record(feed, got);
  feed.Start();
  termios line{};
  // The master's termios shows what the feed set on the device side. It must be 9600 bits per
  // second, 8 data bits, no parity and one stop bit. With true as the third argument, CRTSCTS must
  // also be set.
  ASSERT_EQ(tcgetattr(tnc.master, &line), 0) << feed.State().toStdString();
  EXPECT_EQ(cfgetispeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8 | CRTSCTS));

  // 0xC0 and 0xDB in the information field travel as FESC TFEND and FESC TFESC.
  const std::string fend = "N0CALL>APRS,WIDE1-1:>fend \xC0 here", fesc = "N0CALL-9>APRS:>fesc \xDB here";
  ASSERT_TRUE(Kiss(fend).contains("\xDB\xDC") && Kiss(fesc).contains("\xDB\xDD"));
  // The echoed text before the first FEND is skipped. The second frame goes on KISS port 1.
  ASSERT_TRUE(tnc.Write("cmd:KISS ON\r\n" + Kiss(fend) + Kiss(fesc, 1)));  // a TNC echoes its commands first
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 5000));
  // The reported port is the KISS port plus one: port 0 gives 1 and port 1 gives 2.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{fend, 1}, {fesc, 2}}));
  // The init string reaches the TNC exactly once.
  EXPECT_EQ(tnc.Read(), QByteArray("KISS ON\rRESTART\r"));
  EXPECT_EQ(feed.State(), "open, 2 lines received");
}

TEST(SerialFeed, AClosedPeerIsReopenedAndItsHalfFrameForgotten) {
  QTemporaryDir folder;
  const QString link = folder.filePath("kisstnc");
  auto tnc = std::make_unique<TPty>();
  ASSERT_TRUE(QFile::link(tnc->Path, link));
  // The feed opens the symlink, so a new pseudo-terminal behind the same name can stand for a
  // re-plugged device.
  TSerialFeed feed(link, 9600, false, "\r");
  std::vector<int> delays;
  std::function<void()> retry;
  feed.SetRetryScheduler([&](int ms, std::function<void()> again) {
    delays.push_back(ms);
    retry = std::move(again);
  });
  std::vector<std::pair<std::string, int>> got;
  Record(feed, got);
  feed.Start();
  // left(12) ends inside the second frame, leaving a half frame buffered in the feed.
  ASSERT_TRUE(tnc->Write(Kiss("N0CALL>APRS:>whole") + Kiss("N0CALL>APRS:>half").left(12)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 1; }, 5000));
  tnc.reset();  // the USB cable comes out
  // Losing the master is noticed without any write, and a retry is scheduled at 1000 ms.
  ASSERT_TRUE(QTest::qWaitFor([&] { return delays.size() == 1; }, 5000)) << feed.State().toStdString();
  // The link now dangles, so the retry fails with "not found" and schedules 2000 ms.
  std::exchange(retry, nullptr)();  // still gone: the delay grows
  EXPECT_EQ(delays, (std::vector<int>{1000, 2000}));
  EXPECT_EQ(feed.State(), link + " not found (is the TNC plugged in or paired?); retrying in 2 s");

  // Back (a new device behind the same name): opened, the init string sent again,
  // and the rest of the frame the drop cut off does not complete it.
  tnc = std::make_unique<TPty>();
  ASSERT_TRUE(QFile::remove(link) && QFile::link(tnc->Path, link));
  std::exchange(retry, nullptr)();
  // The first bytes here are the tail of the cut frame. got ends with two lines, so that tail was
  // not joined to the forgotten half.
  ASSERT_TRUE(tnc->Write(Kiss("N0CALL>APRS:>half").mid(12) + Kiss("N0CALL>APRS:>after")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.back().first == "N0CALL>APRS:>after"; }, 5000));
  EXPECT_EQ(got.size(), 2u);
  // The init string "\r" is sent again on the new opening. This pseudo-terminal saw nothing else.
  EXPECT_EQ(tnc->Read(), QByteArray("\r"));
  EXPECT_EQ(feed.Openings(), 2);
}

TEST(SerialFeed, GarbageAndATenMegabyteBurstWithoutAFrameEnd) {
  TPty tnc;
  TSerialFeed feed(tnc.Path, 9600, false, {});
  std::vector<std::pair<std::string, int>> got;
  Record(feed, got);
  feed.Start();
  QByteArray garbage;
  // The values run 0 to 250, so FEND 0xC0 and FESC 0xDB both occur among them.
  for (int i = 0; i < 65536; ++i) garbage += static_cast<char>((i * 131 + 7) % 251);  // with FENDs and FESCs
  // After the garbage come a FEND and 10 MiB with no frame end, then a valid frame. The wait is
  // long because writing this much runs the event loop many times.
  ASSERT_TRUE(tnc.Write(garbage + '\xC0' + QByteArray(10 << 20, 'x') + Kiss("N0CALL>APRS:>still here")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !got.empty(); }, 30000)) << feed.State().toStdString();
  EXPECT_EQ(got.back().first, "N0CALL>APRS:>still here");
  EXPECT_EQ(feed.Decoder().Oversize, 1);  // the burst; the garbage's frames are short
  EXPECT_TRUE(feed.Dropped() > 0 && feed.State().contains("dropped")) << feed.State().toStdString();
}

}  // namespace

namespace {

TEST(SerialFeed, SendsTheOwnFramesToTheTncAndNoOneElses) {
  TPty tnc;
  // The fifth argument is the feed's own call; only lines from that source are sent.
  TSerialFeed feed(tnc.Path, 9600, false, {}, "TV1ABC-7");
  EXPECT_FALSE(feed.Send("TV1ABC-7>APZTVK,WIDE1-1,WIDE2-1:>closed")) << "no TNC yet";
  feed.Start();
  // The pseudo-terminal opens within Start, so the state is already open with nothing received.
  ASSERT_EQ(feed.State(), "open, 0 lines received");
  EXPECT_FALSE(feed.Send("TV2XYZ>APZTVK,WIDE1-1,WIDE2-1:>not mine"));
  ASSERT_TRUE(feed.Send("TV1ABC-7>APZTVK,WIDE1-1,WIDE2-1:>own"));
  std::vector<std::string> heard;
  TKissDecoder decoder;
  decoder.OnLine = [&heard](const std::string& line, int port) {
    EXPECT_EQ(port, 0);
    heard.push_back(line);
  };
  // Each poll reads whatever the master holds into one decoder, so a frame split across reads
  // still decodes.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        decoder.Feed(tnc.Read().toStdString());
        return !heard.empty();
      },
      5000));
  EXPECT_EQ(heard, std::vector<std::string>{"TV1ABC-7>APZTVK,WIDE1-1,WIDE2-1:>own"});
}

}  // namespace
