// SPDX-License-Identifier: GPL-3.0-or-later
// The road a packet took, read from its TNC2 header as digipeaters leave it.
//
// A digipeater that traces inserts its call and marks it used; the alias it
// answered to, right after it, is marked used too and is no hop of its own:
//
//   TV1ABC>APRS,SHEPRD*,WIDE1*,ELY*,WIDE2*      two hops: SHEPRD, then ELY
//   TV1ABC>APRS,SHEPRD,WIDE1*,WIDE2-1           one hop: SHEPRD (the "*" marks
//                                               everything before it used)
//   TV1ABC>APRS,WIDE1*,WIDE2-1                  one hop by a digipeater that
//                                               did not name itself
//   TV1ABC>APRS,WIDE2-1,qAR,TV2IGT              no hop; the IGate TV2IGT heard it
//   TV1ABC>APRS,TCPIP*,qAC,T2EDGE               the Internet: no radio at all
//
// Aliases (WIDEn-N, RELAY, TRACE, ...), q-constructs, TCPIP and the
// destination never name a station.
#pragma once

#include <string_view>
#include <vector>

namespace tarvik {

struct TPathRoute {
  std::string_view Source;  // as sent, with its SSID
  std::string_view Destination;
  // One entry a digipeater hop, in order: the call of the digipeater as it
  // stands in the path (without "*"), or "" for a hop by one that did not
  // name itself.
  std::vector<std::string_view> Hops;
  // The IGate after qAR or qAo, which heard the last hop (or the source); "" else.
  std::string_view Gate;
  // Came through the Internet with no radio part to learn from: TCPIP, TCPXX,
  // a q-construct other than qAR/qAo, or third-party traffic.
  bool Internet = false;
};

// Reads the header of a TNC2 line ("SRC>DEST,PATH" with or without the ":"
// and information field after it). A header that is not one gives a route
// with an empty source. The views point into `line`.
TPathRoute RouteOfLine(std::string_view line);

// `route`'s hops, filled in place (no allocation once the vector has room).
void RouteOfLineInto(std::string_view line, TPathRoute& route);

}  // namespace tarvik
