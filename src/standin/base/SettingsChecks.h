// SPDX-License-Identifier: GPL-3.0-or-later
// The checks the settings dialog makes before anything is written: each
// answers the reason a value is refused, or nothing when it is fine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

using TRefusal = std::optional<std::string>;

// A callsign with an optional SSID: one to six letters and digits with at
// least one digit, then "-" and 0 to 15 ("N0CALL", "VE2XYZ-9").
TRefusal CheckOwnCall(std::string_view call);

// The own station's place on the globe, in degrees, north and east positive.
struct TOwnPosition {
  double Latitude = 0.0;
  double Longitude = 0.0;
};

// "49.05, -72.03" (degrees, north and east positive; a space may stand for the
// comma) or a Maidenhead locator of four or six characters ("FN39wa").
std::optional<TOwnPosition> ParseOwnPosition(std::string_view text);
// Empty is fine: the own position is optional.
TRefusal CheckOwnPosition(std::string_view text);

// A TCP port, 1 to 65535.
TRefusal CheckPort(std::string_view port);
// A host name or address: not empty, no blanks, no ":".
TRefusal CheckHost(std::string_view host);
// Packets per second of a replay: 0 (as fast as possible) or more.
TRefusal CheckFeedRate(std::string_view rate);
// A file that exists and can be read.
TRefusal CheckReadableFile(const std::string& path);
// A serial device that exists.
TRefusal CheckDevice(const std::string& device);
// A serial speed in bits per second above 0.
TRefusal CheckSpeed(std::string_view speed);
// MiB of tiles on disk, 0 to `most`.
TRefusal CheckTilesCacheMB(std::string_view megabytes, int most);

// A digipeater path for the program's radio packets: up to eight calls or
// aliases, each one to six letters and digits with an optional SSID, by commas
// ("WIDE1-1,WIDE2-1"); empty sends direct.
TRefusal CheckRadioPath(std::string_view path);
// Minutes between beacons: a whole number from 1 to 1440.
TRefusal CheckBeaconMinutes(std::string_view minutes);
// A symbol: its table ("/", "\\" or an overlay letter or digit), then its code.
TRefusal CheckSymbol(std::string_view symbol);
// Empty, or "PHG" and four digits.
TRefusal CheckPhg(std::string_view phg);
// Up to 43 printable characters, no "|" or "~".
TRefusal CheckBeaconComment(std::string_view comment);
// A passcode to log in with: "-1" (receive only) or up to five digits.
TRefusal CheckPasscode(std::string_view passcode);

}  // namespace standin
