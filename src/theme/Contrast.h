// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast between colours as the WCAG measures it: relative luminance of
// sRGB, and the ratio (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker,
// from 1 (the same) to 21 (black on white). Text wants 4.5 at least, lines
// and shapes 3.
#pragma once

#include <QColor>

namespace theme {

inline constexpr double kTextContrast = 4.5;
inline constexpr double kShapeContrast = 3.0;

double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// `top`, which may be translucent, laid over the opaque `under`: what the eye sees.
QColor Over(const QColor& top, const QColor& under);

// `colour` mixed towards white in small steps until it stands `ratio` apart
// from `against`, with its alpha kept: a dark line made readable on a dark
// ground without losing its hue. White at the last.
QColor LightenTo(const QColor& colour, const QColor& against, double ratio);

// A text colour the user asked for, as it can be read on `ground`: itself
// when it stands kTextContrast apart, else mixed towards white on a dark
// ground or towards black on a light one until it does (a red warning stays
// red in both themes).
QColor ReadableOn(const QColor& text, const QColor& ground);

}  // namespace theme
