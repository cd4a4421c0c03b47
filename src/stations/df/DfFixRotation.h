// SPDX-License-Identifier: GPL-3.0-or-later
// A common rotation of the bearings: every hunter's bearing turned by the
// same angle, as when compasses read magnetic north. Estimated jointly with
// the position by Gauss-Newton on the bearings that agree with the fix.
#pragma once

#include "stations/df/DfFixModel.h"

namespace tarvik::dffix {

struct TRotation {
  double Deg = 0.0;       // clockwise: the bearings read this much more than the truth
  double SigmaDeg = 0.0;  // its standard error
  int Bearings = 0;       // the bearings it rests on
};

// The rotation that best explains the bearings about `fix`, their spreads
// `scale` times their class (its own scale re-estimated from what is left
// after the rotation, within the class). Needs four bearings within
// kDfFlagSigmas; with fewer, Bearings says so and Deg is 0.
TRotation CommonRotation(const TLikelihood& ll, TPoint fix, double scale);

}  // namespace tarvik::dffix
