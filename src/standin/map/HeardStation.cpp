// SPDX-License-Identifier: GPL-3.0-or-later
#include "standin/map/HeardStation.h"

#include "text/Text.h"

namespace standin {

std::string SourceOf(std::string_view header) {
  std::string source = text::Upper(text::Trim(header.substr(0, header.find('>'))));
  if (!source.empty() && source.back() == '*') source.pop_back();
  return source;
}

}  // namespace standin
