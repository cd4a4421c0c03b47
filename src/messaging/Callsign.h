// SPDX-License-Identifier: GPL-3.0-or-later
// What may stand as the own call sign and the APRS-IS passcode before
// anything is sent under them.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::messaging {

// Why `call` is not a call sign one may send under, or "" when it is: three
// to six letters and digits with at least one of each, then an optional SSID
// of 0 to 15 ("TV1ABC-9"). The placeholders N0CALL and NOCALL are refused.
std::string CallsignProblem(std::string_view call);

// Why `passcode` is no APRS-IS passcode, or "": one to five digits ("-1",
// the receive-only login, is no passcode to send with).
std::string PasscodeProblem(std::string_view passcode);

// The passcode an APRS-IS server expects with `call` (its SSID ignored).
int AprsIsPasscode(std::string_view call);

}  // namespace tarvik::messaging
