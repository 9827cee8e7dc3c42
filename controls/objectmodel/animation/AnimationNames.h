#pragma once
// The names of the animation settings and of the animation kinds: a French
// and an English name the language finds them by, and a message whose
// text is the display name.
#include <cstdint>
#include <string>

// The index of a setting among the first `count` (the base's, then the
// image strip's), found by either name regardless of case; -1 when none.
int32_t nFindSettingName(const std::u16string& name, int32_t count) noexcept;
// The display name of a setting (empty when its message is missing).
std::u16string SettingDisplayName(int32_t index) noexcept;

// The kinds of animation a field chooses (from position 0): their display
// names (false from position 3 on) and the control types they apply to.
// With a flag of 0 the first argument is a position, else a kind number.
bool GetKindName(int32_t position, std::u16string* name) noexcept;
bool bKindApplies(int32_t kindOrPosition, uint32_t controlType, int32_t flag) noexcept;
// The kind of a position (1 to 3), 0 past the last.
int32_t nKindAt(int32_t position) noexcept;
