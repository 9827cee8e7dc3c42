#pragma once
// The special days the code defines: codes of 2 or 4 to 8 characters,
// each kept once, in the order they were added.
#include <string>
#include <string_view>
#include <vector>

class CXError;

// Adds each line of the text (lines end with "\r\n"); the first line of a
// wrong length raises 10417 naming it and stops, the lines before it stay.
// The list counts as defined from the first call on.
void AddSpecialDays(std::u16string_view lines, CXError* error);
bool bSpecialDaysDefined() noexcept;
std::vector<std::u16string> SpecialDays();
