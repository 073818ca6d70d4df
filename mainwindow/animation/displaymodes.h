// The two display modes' design widths and width constraints (the height keeps 336 to 672 in
// both).
#pragma once

namespace zorevik {

inline constexpr int kFullWidth = 432;      // full mode: 432 to 864
inline constexpr int kFullMaxWidth = 864;
inline constexpr int kCompactWidth = 160;   // compact mode: 160 to 320
inline constexpr int kCompactMaxWidth = 320;

}  // namespace zorevik
