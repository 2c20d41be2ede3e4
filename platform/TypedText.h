#pragma once

namespace platform {

// The most characters a player can type into a text box (a line edit's own limit, which neither program lowers):
// a name or a track's description in a file is never longer, unless the file is damaged.
inline constexpr int kMaxTypedTextLength = 32767;

}  // namespace platform
