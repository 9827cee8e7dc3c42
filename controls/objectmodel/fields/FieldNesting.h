#pragma once
// How deep fields nest in containers (groups, tabs, tables, internal
// windows): the walks up and down the nesting stop at this depth.
inline constexpr int kDeepestNesting = 64;
