// SPDX-License-Identifier: GPL-3.0-or-later
// Making the user's own folders for settings.
#pragma once

#include <string>

#include "settings/PrivateProfile.h"

namespace settings {

// Makes `folder` and its missing parents, each readable by the user alone as
// the XDG rules ask. A folder that is there already is success.
TWriteResult MakeFolder(const std::string& folder);

}  // namespace settings
