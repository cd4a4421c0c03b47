// SPDX-License-Identifier: GPL-3.0-or-later
// The digipeater path of a header: its facts read in one pass over the text,
// and the element and reverse-path strings built only for those who ask.
//
//   DIGI1*,WIDE2-1        heard through DIGI1, one hop used
//   TCPIP*,qAC,T2TEST     from the Internet: no hops, no reverse path
#include <array>
#include <bit>
#include <cstdint>

#include "aprs/APRSParser.h"
#include "text/Text.h"

namespace aprs {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The used-hop pairs "n-m" (7 >= n > m >= 1) that occur in a path element, as
// bits n * 8 + m: one scan instead of a search per pair.
std::uint64_t HopPairs(std::string_view element) {
  std::uint64_t pairs = 0;
  for (std::size_t i = 1; i + 1 < element.size(); ++i) {
    if (element[i] != '-') continue;
    const int n = element[i - 1] - '0';
    const int m = element[i + 1] - '0';
    if (n >= 2 && n <= 7 && m >= 1 && m < n) pairs |= std::uint64_t{1} << (n * 8 + m);
  }
  return pairs;
}

int HopsOfPairs(std::uint64_t pairs) {
  int hops = 0;
  for (; pairs != 0; pairs &= pairs - 1) {
    const int bit = std::countr_zero(pairs);
    hops += bit / 8 - bit % 8;  // n - m
  }
  return hops;
}

// "Q" constructs (qAR, qAC, ...) of three characters are not digipeaters.
bool IsQConstruct(std::string_view element) { return element.size() == 3 && text::ToUpper(element[0]) == 'Q'; }

// Whether `s` holds the upper-case `upperNeedle` at `at`, in any case.
bool UpperAt(std::string_view s, std::size_t at, std::string_view upperNeedle) {
  if (s.size() - at < upperNeedle.size()) return false;
  for (std::size_t k = 0; k < upperNeedle.size(); ++k)
    if (text::ToUpper(s[at + k]) != upperNeedle[k]) return false;
  return true;
}

bool IsGenericAlias(std::string_view element) {
  return UpperAt(element, 0, "WIDE") || UpperAt(element, 0, "IGATE") || UpperAt(element, 0, "TRACE") ||
         UpperAt(element, 0, "RELAY") || IsQConstruct(element);
}

// Hops one element has used: WIDE3* three, WIDE3-1* and a plain call with
// "*" one, a Q construct one, WIDE3-1 (no "*") two.
int HopsOfElement(std::string_view element, std::uint64_t pairs) {
  if (!element.empty() && element.back() == '*') {
    const char before = element.size() >= 2 ? element[element.size() - 2] : '\0';
    const bool countedAlias = element.find('-') == npos && before >= '1' && before <= '7';
    return countedAlias ? before - '0' : 1;
  }
  if (IsQConstruct(element)) return 1;
  return HopsOfPairs(pairs);
}

// TCPXX, TCPIP and "<UI C>", in any case, within one comma-separated segment
// (none of them holds a comma).
struct TInternetMarks {
  bool TcpXX = false;
  bool Internet = false;
};

void AddInternetMarks(std::string_view segment, TInternetMarks& marks) {
  for (std::size_t i = 0; i < segment.size(); ++i) {
    const char c = segment[i];
    if (c == 'T' || c == 't') {
      if (UpperAt(segment, i, "TCPXX")) {
        marks.TcpXX = true;
        marks.Internet = true;
      } else if (UpperAt(segment, i, "TCPIP")) {
        marks.Internet = true;
      }
    } else if (c == '<' && UpperAt(segment, i, "<UI C>")) {
      marks.Internet = true;
    }
  }
}

// The bytes ScanPath acts on.
enum TPathByte : std::uint8_t { pbPlain, pbComma, pbStar, pbDash, pbT, pbAngle };

constexpr std::array<TPathByte, 256> kPathBytes = [] {
  std::array<TPathByte, 256> kinds{};
  kinds[','] = pbComma;
  kinds['*'] = pbStar;
  kinds['-'] = pbDash;
  kinds['T'] = pbT;
  kinds['t'] = pbT;
  kinds['<'] = pbAngle;
  return kinds;
}();

// Calls `element` with each trimmed element of the path, up to the first empty one.
template <typename Visit>
void ForEachPathElement(std::string_view path, Visit&& element) {
  std::string_view rest = path;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view token = text::Trim(rest.substr(0, comma));
    if (token.empty()) return;
    element(token);
    if (comma == npos) return;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace

TPathFacts ScanPath(std::string_view path) {
  TPathFacts facts;
  TInternetMarks marks;
  std::uint64_t pairs = 0;
  int hops = 0;
  bool elements = true;  // the elements end at the first empty one; the marks count anywhere
  const std::size_t size = path.size();
  std::size_t start = 0;
  while (start <= size) {
    // One segment up to the next comma, each byte looked up once: its marks,
    // a "*" or "-" in it and its used-hop pairs.
    bool star = false;
    bool dash = false;
    std::uint64_t elementPairs = 0;
    std::size_t i = start;
    for (; i < size; ++i) {
      const TPathByte kind = kPathBytes[static_cast<unsigned char>(path[i])];
      if (kind == pbPlain) continue;
      if (kind == pbComma) break;
      switch (kind) {
        case pbStar: star = true; break;
        case pbDash:
          dash = true;
          if (i > start && i + 1 < size) {
            const int n = path[i - 1] - '0';
            const int m = path[i + 1] - '0';
            if (n >= 2 && n <= 7 && m >= 1 && m < n) elementPairs |= std::uint64_t{1} << (n * 8 + m);
          }
          break;
        case pbT:
          if (UpperAt(path, i, "TCPXX")) {
            marks.TcpXX = true;
            marks.Internet = true;
          } else if (UpperAt(path, i, "TCPIP")) {
            marks.Internet = true;
          }
          break;
        default:
          if (UpperAt(path, i, "<UI C>")) marks.Internet = true;
          break;
      }
    }
    if (elements) {
      const std::string_view element = text::Trim(path.substr(start, i - start));
      if (element.empty()) {
        elements = false;
      } else {
        if (star) facts.HeardDirectly = false;
        pairs |= elementPairs;
        if (element.back() == '*') {
          // WIDE3* has used three hops; WIDE3-1* and a plain call one.
          const char before = element.size() >= 2 ? element[element.size() - 2] : '\0';
          hops += !dash && before >= '1' && before <= '7' ? before - '0' : 1;
        } else if (IsQConstruct(element)) {
          hops += 1;
        } else {
          hops += HopsOfPairs(elementPairs);  // WIDE3-1 has used two
        }
      }
    }
    start = i + 1;
  }
  // A WIDEn-N whose N is below n has been through a digipeater even without a "*".
  if (pairs != 0) facts.HeardDirectly = false;
  facts.ViaTcpXX = marks.TcpXX;
  facts.ViaInternet = marks.Internet;
  facts.HopCount = facts.ViaInternet ? 0 : hops;
  return facts;
}

std::string_view PathOfHeader(std::string_view header) {
  const std::size_t gt = header.find('>');
  const std::string_view rest = gt == npos ? header : header.substr(gt + 1);
  const std::size_t comma = rest.find(',');
  return comma == npos ? std::string_view() : rest.substr(comma + 1);
}

void AppendPathElements(std::string_view path, std::vector<std::string>& elements) {
  ForEachPathElement(path, [&](std::string_view element) { elements.emplace_back(element); });
}

std::string ReversePathOf(std::string_view path) {
  std::string reverse;
  ReversePathInto(path, reverse);
  return reverse;
}

void ReversePathInto(std::string_view path, std::string& reverse) {
  reverse.clear();
  const TPathFacts facts = ScanPath(path);
  if (facts.ViaInternet || facts.HeardDirectly) return;
  // The elements end where the last one does; walk them back from there.
  std::size_t end = 0;
  ForEachPathElement(path, [&](std::string_view element) {
    end = static_cast<std::size_t>(element.data() - path.data()) + element.size();
  });
  std::string_view list = path.substr(0, end);
  bool first = true;
  while (!list.empty()) {
    const std::size_t comma = list.rfind(',');
    std::string_view element = text::Trim(comma == npos ? list : list.substr(comma + 1));
    list = comma == npos ? std::string_view() : list.substr(0, comma);
    if (IsGenericAlias(element)) continue;
    if (element.back() == '*') element.remove_suffix(1);
    if (!first) reverse += ',';
    first = false;
    for (const char c : element) reverse += text::ToUpper(c);
  }
}

int CountHops(const TAprsPacket& packet) {
  if (packet.ViaInternet) return 0;
  int hops = 0;
  for (const std::string& element : packet.Digipeaters) hops += HopsOfElement(element, HopPairs(element));
  return hops;
}

void SetPathFlags(std::string_view path, TAprsPacket& packet) {
  TInternetMarks marks;
  AddInternetMarks(path, marks);
  packet.ViaTcpXX = marks.TcpXX;
  packet.ViaInternet = marks.Internet;
}

void ParsePath(std::string_view path, TAprsPacket& packet) {
  const TPathFacts facts = ScanPath(path);
  packet.ViaTcpXX = facts.ViaTcpXX;
  packet.ViaInternet = facts.ViaInternet;
  if (!facts.HeardDirectly) packet.HeardDirectly = false;
  packet.HopCount = facts.HopCount;
  AppendPathElements(path, packet.Digipeaters);
  packet.ReversePath = ReversePathOf(path);
}

void SetPathStrings(TAprsPacket& packet) {
  const std::string_view path = PathOfHeader(packet.Header);
  // Into the strings the packet already has: a reused packet keeps their memory.
  std::vector<std::string>& digipeaters = packet.Digipeaters;
  std::size_t count = 0;
  ForEachPathElement(path, [&](std::string_view element) {
    if (count < digipeaters.size())
      digipeaters[count].assign(element);
    else
      digipeaters.emplace_back(element);
    ++count;
  });
  digipeaters.resize(count);
  ReversePathInto(path, packet.ReversePath);
}

}  // namespace aprs
