#pragma once
// The value an item carries into an item of another type when a file's
// structure changes. Texts that cannot be dates, and numbers that cannot be
// times, become the empty or zero value; time and date texts become the
// date-times and durations they spell; a duration gives its hours.
class CItemDescription;
class CTypedValue;


#include <cstdint>

// How the old file and the new one store their 8-bit texts: the code
// page of their character set, and whether they pad texts with blanks.
struct SStoredTexts {
  uint32_t oldCodePage = 1252;
  uint32_t newCodePage = 1252;
  bool oldPadded = false;
  bool newPadded = false;
};

// Changes the value read from `from` before it is assigned to `to`; the
// assignment then converts it to the new item's type. An 8-bit text and
// a Unicode text convert into each other with the 8-bit text's code page;
// a text leaves a padded file without its padding.
void AdaptValueToNewType(const CItemDescription& to, const CItemDescription& from, CTypedValue& value,
                         const SStoredTexts& texts);
