#pragma once
// Dates, times and date-times in the text forms the JSON writer gives them:
// "YYYY-MM-DD", "hh:mm:ss.mmm" (milliseconds optional) and
// "YYYY-MM-DDThh:mm:ss.mmm".
#include <string_view>

class CTypedValue;

// Sets *pOut to the value the text holds: a date text (24), a time text (25)
// or a date-time (26). False when the text is none of the three forms or
// names no valid date or time.
bool bParseJsonDateText(std::u16string_view text, CTypedValue* pOut) noexcept;
