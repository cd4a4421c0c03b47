// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between what draws on the host's map and the host: every circle,
// bounds read and DF overlay goes through a TMapSource, so tests hand in a
// fake map and the program the connected host's.
#pragma once

#include <memory>

#include "host/Oxbel32_TLB.h"

namespace tarvik {

// Where the host map gets its map object: a fresh one for every operation,
// as the host wants it. Throws when the host cannot give one.
class TMapSource {
 public:
  virtual ~TMapSource() = default;
  virtual std::shared_ptr<host::_clsOxbMap> GetMap() = 0;
};

// The map source of a connected host application object.
class TOxbMapSource : public TMapSource {
 public:
  explicit TOxbMapSource(host::TclsOxb& oxb) : m_oxb(oxb) {}
  std::shared_ptr<host::_clsOxbMap> GetMap() override { return m_oxb.GetMap(); }

 private:
  host::TclsOxb& m_oxb;
};

}  // namespace tarvik
