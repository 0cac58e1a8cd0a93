// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace calc {

/// The family that the window's texts ask for.
inline constexpr auto FONT_FAMILY = "Arial";
/// The family drawn where "Arial" is not installed: Nimbus Sans (Debian package
/// fonts-urw-base35), metric-compatible with Arial and, unlike Liberation Sans, with every
/// superscript digit, the middle dot and the radical sign in the same face.
inline constexpr auto FONT_STAND_IN = "Nimbus Sans";

/// The window's font: family "Arial", with FONT_STAND_IN next in its list of families, so
/// that one face draws every character of the display where "Arial" is missing.
/// @return the font at the application's default size; the caller sets the size
QFont arial_font();

}  // namespace calc
