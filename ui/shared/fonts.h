// The window's two font faces and the installed fonts that stand in for them.
#pragma once

#include <QFont>

namespace veltrum::fonts {

// Fixed-pitch face, for the problem and the solution digits, which must stand in columns.
QFont gothic(int pixelSize);
// Proportional face, the window's default.
QFont proportionalGothic(int pixelSize);

// Maps the two faces to the IPA Gothic fonts. Call once at start-up, before any window exists.
void installSubstitutes();

} // namespace veltrum::fonts
