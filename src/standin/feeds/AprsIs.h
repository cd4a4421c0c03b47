// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of an APRS-IS client that need no socket: the login line, the
// server's answer to it, what may be sent, the range filter and the line
// splitter that bounds what a server can make us hold.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace standin {

struct TAprsIsLogin {
  std::string Login;            // defaults to the host's own call
  std::string Passcode = "-1";  // -1: receive only
  std::string Filter;
  std::string Version;
};

// "user <Login> pass <Passcode> vers Tarvik <version> filter <Filter>" and CR LF;
// the filter part is left out when there is no filter.
std::string AprsIsLoginLine(const TAprsIsLogin& login);

// What the server answered to the login. A port-14580 server sends only what a
// filter asks for, so an unverified login (passcode -1, or a wrong one) still
// receives; it may not send.
//   # logresp N0CALL unverified, server T2TEST
enum class TLoginAnswer { None, Verified, Unverified };
TLoginAnswer ParseLoginAnswer(std::string_view line);

struct TLogResp {
  TLoginAnswer Answer = TLoginAnswer::None;
  std::string Call;    // the login the server answered for
  std::string Server;  // its name, when it gave one
};
TLogResp ParseLogResp(std::string_view line);

// True when `answer` lets `login` send: the server verified this very login,
// and the login carried a passcode (a server that says "verified" to -1 is wrong).
bool LoginMaySend(const TLogResp& answer, const TAprsIsLogin& login);

// The longest line a client may send, without its CR LF.
inline constexpr std::size_t kMaxSentLine = 510;

// Why `line` may not be sent to APRS-IS under `login`, or "" when it may: it
// must be one packet line ("SRC>DST,PATH:info", no CR, LF or NUL, not a
// "#" command to the server) whose source has the login's call: the passcode
// vouches for that call and no other.
std::string_view AprsIsSendProblem(std::string_view line, std::string_view login);

// The server-side range filter for the stations within `km` of a place in
// degrees, north and east positive, to a hundredth of a degree (about a kilometre):
//   r/49.05/-72.03/100
std::string RangeFilter(double latitude, double longitude, double km);
// The range the APRS-IS dialog offers around the own position.
inline constexpr double kDefaultRangeKm = 100.0;

// True for a server's comment line (banner, keep-alive, login answer).
inline bool IsServerComment(std::string_view line) { return !line.empty() && line[0] == '#'; }

// Splits a byte stream into lines at LF (a CR before it is dropped). A line
// longer than kMaxLine is dropped and counted; its bytes are not kept.
class TLineSplitter {
 public:
  static constexpr std::size_t kMaxLine = 512;

  std::function<void(std::string_view line)> OnLine;
  void Feed(std::string_view bytes);
  void Reset();

  int Overlong = 0;

 private:
  std::string m_line;
  bool m_discarding = false;
};

}  // namespace standin
