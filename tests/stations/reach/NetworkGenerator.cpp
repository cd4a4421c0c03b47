// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/stations/reach/NetworkGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>

#include "geo/Geodesy.h"

namespace tarvik::test {

namespace {

// Destination and GreatCircleMiles work in miles, so kilometres are divided by this on the way in
// and multiplied on the way out.
constexpr double kKmPerMile = 1.609344;
// All times are whole seconds counted back from this fixed moment, so a run never depends on the
// clock.
constexpr std::int64_t kNow = 1'781'000'000;
// Draw reads kWindowSeconds as ascending, so its last entry is the longest window, the month that
// bounds all truth.
constexpr std::int64_t kMonth = kWindowSeconds[kNetworkWindows - 1];
// Together with the 60-second spacing of a station's packets, this keeps drawn times clear of
// window edges, so the window a packet falls in never depends on rounding.
constexpr std::int64_t kBoundaryMargin = 60;  // drawn packets keep this far from window ends

// Tracing digis insert their call before the used alias, Substituting ones replace it, FillIn
// takes only WIDE1-1, IGate gates with qAR, RxIGate with qAo, and Own writes lines on its own
// port.
enum class TKind { Tracing, Substituting, FillIn, IGate, RxIGate, Own };

// One receiver and the disc of stations around it; index 0 gets the extra test stations and the
// call letter of each station comes from the site's index.
struct TSite {
  const char* Call;  // "" for the fill-in
  TKind Kind;
  // EastKm and NorthKm place the site from the origin; ReachKm is its disc's radius.
  double EastKm, NorthKm, ReachKm;
  int Stations;
  const char* Comment;  // of its own beacon
  std::optional<double> ClaimKm;
  TReachVerdict Verdict;
  // Indexes into Sites() of the senders whose relays this site hears; its own disc's stations it
  // always hears.
  std::vector<int> Hears;  // the sites whose transmissions reach it
};

// The ranges of the claims by PHG: sqrt(sqrt(power / 10) * 2 height * gain / 2) miles,
// the gain as a whole ratio (3 dB is 2, 1 dB is 1); RNG gives miles.
const std::vector<TSite>& Sites() {
  // PHG2330 is 4 W, 80 ft and 3 dB: sqrt(sqrt(0.4) * 160 * 2 / 2) is 10.06 miles, 16.19 km,
  // against a 90th percentile of 20 * sqrt(0.9) = 18.97 km, within 30 per cent, so AboutRight.
  static const std::vector<TSite> sites = {
      {"TV1DGA", TKind::Tracing, 0, 0, 20, 200, "#PHG2330", 16.189, TReachVerdict::AboutRight, {1, 4}},
      {"TV2DGB", TKind::Substituting, 60, 0, 30, 300, "#PHG5530", 51.195, TReachVerdict::ClaimsTooMuch, {0}},
      {"TV3IG1", TKind::IGate, 0, 45, 15, 100, "&PHG2000", 4.047, TReachVerdict::ClaimsTooLittle, {0, 1}},
      {"TV0OWN", TKind::Own, -45, 0, 12, 100, "-", std::nullopt, TReachVerdict::NoPhg, {0, 4}},
      {"", TKind::FillIn, -25, 25, 5, 10, "", std::nullopt, TReachVerdict::TooFew, {}},
      {"TV5IG2", TKind::RxIGate, 60, 45, 8, 7, "&RNG0002", 3.219, TReachVerdict::TooFew, {1}},
      {"TV6IG3", TKind::RxIGate, -45, 45, 8, 8, "&PHG1000", 2.862, TReachVerdict::ClaimsTooLittle, {}},
  };
  return sites;
}

struct TPoint {
  double Lat, Lon;
};

// "DDMM.mmN/DDDMM.mmE" for `point`, and `point` moved to what the text says.
std::string PositionText(TPoint& point) {
  std::string text;
  for (double* degrees : {&point.Lat, &point.Lon}) {
    // The loop tells latitude from longitude by the address it is working on.
    const bool latitude = degrees == &point.Lat;
    const char hemisphere = *degrees < 0 ? (latitude ? 'S' : 'W') : (latitude ? 'N' : 'E');
    const long hundredths = std::lround(std::fabs(*degrees) * 6000.0);  // of a minute
    char field[32];
    // The star width pads the degrees to two digits for latitude and three for longitude.
    std::snprintf(field, sizeof field, "%0*ld%02ld.%02ld%c", latitude ? 2 : 3, hundredths / 6000,
                  hundredths % 6000 / 100, hundredths % 100, hemisphere);
    *degrees = std::copysign(static_cast<double>(hundredths) / 6000.0, *degrees);
    text += (latitude ? "" : "/") + std::string(field);
  }
  return text;
}

// Bearings are in degrees, 0 north and 90 east, as the constructor uses them.
TPoint Offset(TPoint from, double bearing, double km) {
  const TLonLat to = Destination(from.Lat, from.Lon, bearing, km / kKmPerMile);
  return {to.Lat, to.Lon};
}

// One path element; Used marks it as already digipeated.
struct TElement {
  std::string Name;
  bool Used = false;
};

// A transmission on the air: the path as it stands, who sent it (a site, or
// -1 for the station itself), the relays so far ("" for the fill-in) and the
// links they show.
struct TOnAir {
  // Sender indexes Sites(), Road lists relay calls in order, and Links holds the (heard, receiver)
  // pairs the copy shows.
  std::vector<TElement> Path;
  int Sender = -1;
  std::vector<std::string> Road;
  std::vector<std::pair<std::string, std::string>> Links;
};

// The path as TNC2 writes it: every used element starred, or only the last.
std::string PathText(const std::vector<TElement>& path, bool everyStar) {
  // lastUsed stays at size() when nothing is used, so then no element is starred.
  std::size_t lastUsed = path.size();
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i].Used) lastUsed = i;
  std::string text;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // With WIDE1 used after TV3RDG, one star gives ",TV3RDG,WIDE1*,WIDE2-1"; everyStar stars both.
    const bool star = path[i].Used && (everyStar || i == lastUsed);
    text += "," + path[i].Name + (star ? "*" : "");
  }
  return text;
}

// The path after `site` digipeats it, or nothing when it does not.
std::optional<std::vector<TElement>> Digipeat(const TSite& site, std::vector<TElement> path) {
  // Only the first unused element is acted on; a fully used path is never repeated.
  const auto next = std::find_if(path.begin(), path.end(), [](const TElement& e) { return !e.Used; });
  if (next == path.end()) return std::nullopt;
  const std::string alias = next->Name;  // WIDE1-1 or WIDE2-1
  // The fill-in relays only the first hop, so it can never be the second relay.
  if (site.Kind == TKind::FillIn && alias != "WIDE1-1") return std::nullopt;
  if (site.Kind == TKind::Substituting) {
    *next = {site.Call, true};
  } else {
    *next = {alias.substr(0, alias.size() - 2), true};
    // The insert happens after the element is rewritten, and next is not used again once the
    // insert may have moved it.
    if (site.Kind == TKind::Tracing) path.insert(next, TElement{site.Call, true});
  }
  return path;
}

class TGenerator {
 public:
  // Every site's place is pushed, the unnamed fill-in's too, so m_at stays aligned with Sites();
  // only named sites become receivers, with a beacon over TCPIP 30 s inside the month.
  explicit TGenerator(unsigned seed) : m_random(seed) {
    m_net.Now = kNow;
    m_net.MyCall = "TV0OWN";
    const TPoint origin{51.0, 10.0};
    for (const TSite& site : Sites()) {
      TPoint at = Offset(Offset(origin, 90.0, site.EastKm), 0.0, site.NorthKm);
      const std::string position = PositionText(at);
      m_at.push_back(at);
      if (*site.Call == '\0') continue;
      // Stations spread evenly over the area, so 90 per cent lie within sqrt(0.9) of the radius,
      // 18.97 km for 20 km.
      m_net.Receivers[site.Call] = {at.Lat, at.Lon, site.ReachKm * std::sqrt(0.9), site.ClaimKm, site.Verdict, {},
                                    {},     {}};
      Emit(kNow - kMonth + 30, std::string(site.Call) + ">APRS,TCPIP*,qAC,T2EDGE:!" + position + site.Comment, false,
           at);
    }
  }

  TGeneratedNetwork Run() {
    for (std::size_t s = 0; s < Sites().size(); ++s) AddStations(static_cast<int>(s));
    // Five stations 8 km around site 0 at bearings 72 degrees apart, heard by nobody on the air.
    for (int i = 0; i < 5; ++i) {  // on the Internet only
      TPoint at = Offset(m_at[0], 72.0 * i, 8.0);
      Emit(Draw(),
           "TV9NE" + std::string(1, static_cast<char>('A' + i)) + ">APRS,TCPIP*,qAC,T2EDGE:!" + PositionText(at) + "-",
           false, at);
    }
    // The stable sort keeps lines of one moment, such as copies of one packet, in the order they
    // were made.
    std::stable_sort(m_net.Lines.begin(), m_net.Lines.end(),
                     [](const TGeneratedLine& a, const TGeneratedLine& b) { return a.Time < b.Time; });
    // Views are taken only after the sort, since moving a short string during it can move its
    // characters.
    for (TGeneratedLine& line : m_net.Lines) line.Line = line.Text;
    return std::move(m_net);
  }

 private:
  // Evenly over the disc: the i-th of n at the (i + 1/2)/n quantile of the
  // distance, on a random bearing.
  void AddStations(int site) {
    // Shuffled ranks give distances sqrt((rank + 0.5) / n) of the radius: rank 179 of 200 is
    // 0.947.
    const TSite& s = Sites()[static_cast<std::size_t>(site)];
    std::vector<int> order(static_cast<std::size_t>(s.Stations));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), m_random);
    for (int j = 0; j < s.Stations; ++j) {
      const double fraction = std::sqrt((order[static_cast<std::size_t>(j)] + 0.5) / s.Stations);
      const double bearing = std::uniform_real_distribution<double>(0.0, 360.0)(m_random);
      char call[16];
      // Site 0's 28th station (j = 27) is "TA0ABB".
      std::snprintf(call, sizeof call, "T%c%dA%c%c", 'A' + site, j / 676, 'A' + j / 26 % 26, 'A' + j % 26);
      // Every 20th station of site 0 drives out and back along kDrive under a "-9" call.
      const bool mobile = site == 0 && j % 20 == 7;
      const bool chatty = site == 0 && j % 40 == 13;  // statuses and objects besides
      std::vector<std::int64_t> times;
      // The first eight of site 0 send 10 s beyond each window's oldest edge, and once at now or 5
      // s after it, which Direct and Radio then leave out of the truth.
      if (site == 0 && j < 8) {  // just outside each window, at its end and after it
        for (const std::int64_t w : kWindowSeconds) times.push_back(kNow - w - 10);
        times.push_back(j == 0 ? kNow : kNow + 5);
      }
      // Nearer stations send more: fraction 0.947 gives 1 + int(0.265) = 1 packet, one near the
      // centre up to 5.
      const int packets = mobile ? 5 : 1 + static_cast<int>(5.0 * (1.0 - fraction));
      while (static_cast<int>(times.size()) < packets + (site == 0 && j < 8 ? 5 : 0)) {
        const std::int64_t t = Draw();
        // Drawn times stay 60 s apart, so the status at +20 and the object at +40 never overlap
        // the next packet.
        if (std::none_of(times.begin(), times.end(), [t](std::int64_t u) { return std::llabs(t - u) < 60; }))
          times.push_back(t);
      }
      std::sort(times.begin(), times.end());
      static constexpr std::array<double, 5> kDrive = {0.3, 0.6, 1.0, 0.8, 0.5};  // out and back
      for (std::size_t k = 0; k < times.size(); ++k) {
        TPoint at = Offset(m_at[static_cast<std::size_t>(site)], bearing,
                           s.ReachKm * fraction * (mobile ? kDrive[k % kDrive.size()] : 1.0));
        const std::string info = "!" + PositionText(at) + (mobile ? ">" : "-");
        Send(site, mobile ? std::string(call) + "-9" : call, info, times[k], at);
        // Statuses and objects carry no sender position, so they make history lines but no direct
        // hearings.
        if (chatty) {
          Send(site, call, ">on the air " + std::to_string(k), times[k] + 20, std::nullopt);
          TPoint far = Offset(at, 0.0, 100.0);
          std::string object = "OBJ" + std::to_string(j);
          // APRS object names are exactly nine characters, padded with spaces.
          object.resize(9, ' ');
          Send(site, call, ";" + object + "*141200z" + PositionText(far) + "-", times[k] + 40, std::nullopt);
        }
      }
    }
  }

  // Cumulative shares send 8, 17, 25 and 50 per cent of draws to the slices between consecutive
  // windows; u = 0.3 picks w = 2, between kWindowSeconds[1] + 60 and kWindowSeconds[2] - 60
  // seconds ago.
  std::int64_t Draw() {
    static constexpr std::array<double, kNetworkWindows> kShare = {0.08, 0.25, 0.5, 1.0};
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
    const auto w = static_cast<std::size_t>(
        std::find_if(kShare.begin(), kShare.end(), [u](double share) { return u < share; }) - kShare.begin());
    const std::int64_t from = w == 0 ? 0 : kWindowSeconds[w - 1] + kBoundaryMargin;
    const std::int64_t until = kWindowSeconds[w] - kBoundaryMargin;
    return kNow - std::uniform_int_distribution<std::int64_t>(from, until)(m_random);
  }

  // One packet from a station of `site`'s disc, and every line it makes.
  void Send(int site, const std::string& call, const std::string& info, std::int64_t time,
            std::optional<TPoint> position) {
    ++m_packet;
    // Copies are spread breadth first from the station's own unused WIDE1-1,WIDE2-1 transmission;
    // relayed lets each site repeat a packet at most once.
    std::vector<TOnAir> air = {{{{"WIDE1-1", false}, {"WIDE2-1", false}}, -1, {}, {}}};
    std::set<int> relayed;
    for (std::size_t a = 0; a < air.size(); ++a) {
      // A copy, since push_back below can reallocate air.
      const TOnAir onAir = air[a];  // a copy: `air` grows below
      for (std::size_t l = 0; l < Sites().size(); ++l) {
        const TSite& listener = Sites()[l];
        const bool hears = onAir.Sender < 0
                               ? static_cast<int>(l) == site
                               : std::count(listener.Hears.begin(), listener.Hears.end(), onAir.Sender) > 0;
        if (!hears) continue;
        TOnAir heard = onAir;
        // The fill-in adds "" to Road, so no link leads from or to it.
        const std::string& last = onAir.Road.empty() ? call : onAir.Road.back();
        if (!last.empty() && *listener.Call != '\0') heard.Links.emplace_back(last, listener.Call);
        // Only the station's own transmission with a position counts as a direct hearing.
        if (onAir.Sender < 0 && position && *listener.Call != '\0') Direct(listener.Call, call, time, *position);
        const bool gate = listener.Kind == TKind::IGate || listener.Kind == TKind::RxIGate;
        // Gates star every used element and add qAR or qAo with their call; the own station marks
        // only the last, and its line is flagged as its port.
        if (gate || listener.Kind == TKind::Own) {  // a line of the history
          std::string line = call + ">APRS";
          line += PathText(onAir.Path, gate);
          if (gate) line.append(listener.Kind == TKind::IGate ? ",qAR," : ",qAo,").append(listener.Call);
          line.append(":").append(info);
          Radio(time, line, !gate, heard, position);
        } else if (!relayed.contains(static_cast<int>(l))) {
          if (auto path = Digipeat(listener, onAir.Path)) {
            relayed.insert(static_cast<int>(l));
            heard.Path = std::move(*path);
            heard.Sender = static_cast<int>(l);
            heard.Road.emplace_back(listener.Call);
            air.push_back(std::move(heard));
          }
        }
      }
    }
  }

  // `receiver` heard `call`'s own transmission.
  void Direct(const std::string& receiver, const std::string& call, std::int64_t time, TPoint at) {
    // Hearings after now are left out of the truth.
    if (time > kNow) return;
    TTrueReceiver& truth = m_net.Receivers[receiver];
    const double km = GreatCircleMiles(at.Lat, at.Lon, truth.Latitude, truth.Longitude) * kKmPerMile;
    for (std::size_t w = 0; w < kNetworkWindows; ++w) {
      // A hearing counts in every window that still contains it, the month always among them.
      if (time <= kNow - kWindowSeconds[w]) continue;
      truth.Farthest[w][call] = std::max(truth.Farthest[w][call], km);
      truth.Last[w][call] = km;
      ++truth.Packets[w];
    }
  }

  void Radio(std::int64_t time, const std::string& line, bool ownPort, const TOnAir& heard,
             std::optional<TPoint> position) {
    Emit(time, line, ownPort, position);
    // Every line is emitted, but future or month-old ones add no hops or edges.
    if (time > kNow || time <= kNow - kMonth) return;
    // Copies that came the same road are one.
    if (m_roads.insert({m_packet, heard.Road}).second) ++m_net.Hops[static_cast<int>(heard.Road.size())];
    for (const auto& link : heard.Links) {
      // The set keyed by packet counts a link once per packet, however many copies show it.
      if (!m_counted.insert({m_packet, link}).second) continue;  // a copy of one already counted
      TTrueEdge& edge = m_net.Edges[link];
      edge.LastHeard = std::max(edge.LastHeard, time);
      for (std::size_t w = 0; w < kNetworkWindows; ++w) edge.Counts[w] += time > kNow - kWindowSeconds[w] ? 1 : 0;
    }
  }

  void Emit(std::int64_t time, std::string text, bool ownPort, std::optional<TPoint> at) {
    // Lines without a position get 0, 0 and the flag cleared.
    const TPoint place = at.value_or(TPoint{0.0, 0.0});
    m_net.Lines.push_back({{time, {}, ownPort, at.has_value(), place.Lat, place.Lon}, std::move(text)});
  }

  std::mt19937 m_random;
  TGeneratedNetwork m_net;
  std::vector<TPoint> m_at;
  // Numbers each Send so the dedup sets key copies by packet.
  long m_packet = 0;
  std::set<std::pair<long, std::pair<std::string, std::string>>> m_counted;
  std::set<std::pair<long, std::vector<std::string>>> m_roads;
};

}  // namespace

// With the same seed and standard library the same network comes out.
TGeneratedNetwork GenerateNetwork(unsigned seed) { return TGenerator(seed).Run(); }

}  // namespace tarvik::test
