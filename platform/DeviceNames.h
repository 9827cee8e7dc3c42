#pragma once
#include <string_view>

namespace platform {

// The device compares file and registry names without regard to case; names
// are compared by their simple case fold (ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters).
char16_t FoldDeviceChar(char16_t c) noexcept;
bool DeviceNamesEqual(std::u16string_view a, std::u16string_view b) noexcept;

// Matches a name against a pattern of the device's wildcards: `*` any run of
// characters, `?` one character; "*.*" matches every name, dotted or not.
bool MatchesDevicePattern(std::u16string_view name, std::u16string_view pattern) noexcept;

}  // namespace platform
