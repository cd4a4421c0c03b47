// SPDX-License-Identifier: GPL-3.0-or-later
// What the settings dialog accepts as a callsign, a position and a port.
#include <gtest/gtest.h>

#include "standin/base/MapFilter.h"
#include "standin/base/SettingsChecks.h"

namespace standin {
namespace {

// A nullopt result means the value is accepted. Accepted calls include lowercase letters, a
// leading digit and an SSID from 0 to 15. Rejected values include blanks, a call with no digit,
// one of eight characters, SSID 16, an empty SSID, a second hyphen, a space, letters in the SSID,
// and an SSID with no call.
TEST(SettingsChecks, CallsignsWithSsid) {
  for (const char* good : {"N0CALL", "ve2xyz-9", "K1A-15", "2E0ABC", "W1AW-0"})
    EXPECT_EQ(CheckOwnCall(good), std::nullopt) << good;
  for (const char* bad :
       {"", "   ", "NOCALL", "N0CALLXX", "N0CALL-16", "N0CALL-", "N0-CALL-1", "N0 CALL", "N0CALL-1A", "-1"})
    EXPECT_NE(CheckOwnCall(bad), std::nullopt) << bad;
}

// Degrees may be separated by a comma or a space. A 4- or 6-character locator gives the centre of
// its cell. For FN39: F puts the longitude at −80 and N the latitude at 40; square 3 adds 6° to
// reach −74, and 9 adds 9° to reach 49; the centre then adds 1° and 0.5°, giving 49.5 and −73.0.
// Letters in either case are accepted.
TEST(SettingsChecks, PositionsAsDegreesOrLocator) {
  struct Case {
    const char* typed;
    double latitude;
    double longitude;
  };
  // clang-format off
  const Case good[] = {
      {"49.05, -72.03", 49.05, -72.03}, {"-33.9 151.2", -33.9, 151.2}, {"90,180", 90, 180},
      {"FN39", 49.5, -73.0}, {"fn39wa", 49.0 + 1.25 / 60, -74.0 + 22.0 * 5 / 60 + 2.5 / 60},
      {"JJ00aa", 0.0 + 1.25 / 60, 0.0 + 2.5 / 60},
  };
  // clang-format on
  for (const Case& c : good) {
    const auto position = ParseOwnPosition(c.typed);
    ASSERT_TRUE(position.has_value()) << c.typed;
    EXPECT_NEAR(position->Latitude, c.latitude, 1e-9) << c.typed;
    EXPECT_NEAR(position->Longitude, c.longitude, 1e-9) << c.typed;
  }
  // Each of these fails for a different reason: out of range, not a number, only one number, a
  // short locator, a field letter or subsquare out of range, a value that overflows a double, or
  // text.
  for (const char* bad : {"91, 0", "0, 180.5", "nan, 0", "49.05", "FN3", "ZZ39", "FN39zz", "1e999, 0", "a, b"})
    EXPECT_NE(CheckOwnPosition(bad), std::nullopt) << bad;
  EXPECT_EQ(CheckOwnPosition(""), std::nullopt) << "the own position is optional";
}

// A port must be digits only, from 1 to 65535. A feed rate of 0 is accepted, but negative and
// infinite rates are not. A host name with a space is rejected. A file must exist and must not be
// a folder, and a device must exist.
TEST(SettingsChecks, PortsRatesAndSizes) {
  EXPECT_EQ(CheckPort("14580"), std::nullopt);
  for (const char* bad : {"0", "65536", "-1", "", "80x"}) EXPECT_NE(CheckPort(bad), std::nullopt) << bad;
  EXPECT_EQ(CheckFeedRate("0"), std::nullopt);
  EXPECT_NE(CheckFeedRate("-1"), std::nullopt);
  EXPECT_NE(CheckFeedRate("inf"), std::nullopt);
  EXPECT_NE(CheckHost("rotate aprs2"), std::nullopt);
  EXPECT_NE(CheckReadableFile("/nonexistent/capture.txt"), std::nullopt);
  EXPECT_NE(CheckReadableFile("/tmp"), std::nullopt) << "a folder is no file";
  EXPECT_NE(CheckDevice("/dev/ttyNOSUCH9"), std::nullopt);
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

// KindsValue writes the names of the enabled kinds as a comma list; here the first, third and
// fifth flags give "digis,mobiles,objects". The values written must read back equal to the filter
// they came from.
TEST(MapFilterSetting, WrittenValuesReadBackAndJunkShowsAll) {
  TMapFilter chosen;
  chosen.Kinds = {true, false, true, false, true, false};
  chosen.Internet = false;
  chosen.MaxAgeMinutes = 30;
  chosen.WithinKm = 100;
  const std::string kinds = KindsValue(chosen);
  const std::string heard = HeardValue(chosen);
  EXPECT_EQ(kinds, "digis,mobiles,objects");
  const std::string age = "30";
  const std::string within = "100";
  TMapFilter read;
  ReadMapFilter(&kinds, &heard, &age, &within, read);
  EXPECT_EQ(read, chosen);

  // Names are trimmed and matched without regard to case, and unknown names are dropped.
  const std::string junkKinds = " Digis , bogus,WEATHER";
  const std::string badAge = "-5";
  const std::string badKm = "nan";
  TMapFilter junk;
  // A null heard value leaves both Radio and Internet on. A negative age and a NaN distance both
  // read as 0.
  ReadMapFilter(&junkKinds, nullptr, &badAge, &badKm, junk);
  EXPECT_EQ(KindsValue(junk), "digis,weather");
  EXPECT_TRUE(junk.Radio && junk.Internet);
  EXPECT_EQ(junk.MaxAgeMinutes, 0);
  EXPECT_EQ(junk.WithinKm, 0.0);
}

}  // namespace
}  // namespace standin
