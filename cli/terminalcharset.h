// The character set of the user's terminal, from the locale.
#pragma once

namespace veltrum::cli {

// Whether the locale's character set is Shift_JIS (code page 932): text typed on the command
// line comes in it, and messages go out in it. Otherwise text is taken to be UTF-8 (ASCII, as
// in the C locale, being part of it).
bool terminalIsCp932();

} // namespace veltrum::cli
