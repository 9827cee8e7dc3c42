#pragma once
// The own part of a calendar field's record, as the library's calendar
// reads it: version, record length, style flags, the limits, the title
// format, the day initials, the today caption, the first day of the week,
// the value format and the background image.
#include <cstdint>
#include <string>

#include "tools/fixturekit/StoredFormats.h"

namespace fixture {

struct CalendarPartSpec {
  uint32_t style = 10;
  std::u16string minimum, maximum, titleFormat = u"MMMM AAAA", initials, todayCaption;
  uint32_t firstDayOfWeek = 1;
  std::u16string valueFormat = u"AAAAMMJJ", backgroundImage;
};

Bytes CalendarPart(const CalendarPartSpec& spec);

}  // namespace fixture
