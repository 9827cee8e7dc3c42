#pragma once
// The value an item carries into an item of another type when a file's
// structure changes. Texts that cannot be dates, and numbers that cannot be
// times, become the empty or zero value; time and date texts become the
// date-times and durations they spell; a duration gives its hours.
class CItemDescription;
class CTypedValue;


#include <cstdint>

// The code pages of the 8-bit texts of the old file and of the new one.
struct STextCodePages {
  uint32_t oldFile = 1252;
  uint32_t newFile = 1252;
};

// Changes the value read from `from` before it is assigned to `to`; the
// assignment then converts it to the new item's type. An 8-bit text and
// a Unicode text convert into each other with the 8-bit text's code page.
void AdaptValueToNewType(const CItemDescription& to, const CItemDescription& from, CTypedValue& value,
                         const STextCodePages& codePages);
